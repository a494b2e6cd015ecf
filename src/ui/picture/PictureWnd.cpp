/*
 * Fills a window with one picture, places it and fades it in. ShowPicture drives the work: it
 * loads the pixels, works out the corner from the code and the shared settings, closes the window
 * if it is still open, then opens it with a fade motion. The shared settings are static, so they
 * act on whichever window shows a picture next and are reset on success and failure alike.
 */
#include "ui/picture/PictureWnd.h"

#include <algorithm>
#include <cstring>

#include "core/image/PictureCache.h"
#include "core/loop/Options.h"
#include "script/GameData.h"
#include "ui/talk/TalkWindowParts.h"

std::int32_t PictureWnd::fadeSpeed = 100;
bool PictureWnd::keepOnScreen = false;
std::int32_t PictureWnd::verticalShift = Unset;

std::array<PictureWnd, PictureWnd::kCount>& ThePictureWnds() {
  static std::array<PictureWnd, PictureWnd::kCount> windows;
  return windows;
}

void PictureWnd::ResetSharedSettings() {
  fadeSpeed = 100;
  keepOnScreen = false;
  verticalShift = Unset;
}

void PictureWnd::Setup() {
  skinName.clear();
  FrameWnd::Setup(kContentOnly, Unset, kMaxSide, kMaxSide, kMaxSide, kMaxSide, 0, 255, false,
                  false);
}

void PictureWnd::Attach(GameWindow* newOwner, WindowList* newPlayer) {
  FrameWnd::Attach(newOwner, newPlayer);
  layer = 10;
  dismissOnHover = false;
  placement = Unset;
  ResetSharedSettings();
  talk::ClearContent(*this);
}

// Returns the number after the first entry that equals the name or "all", and 0 when nothing
// matches. The first match wins, so an "all" placed early hides later names. A matching entry with
// mode 0, or with nothing after it, gives 4. With the list a, 2, all, 0 the picture "a" gets 2 and
// every other picture 4.
std::int32_t PictureWnd::TransparencyMode(const std::string& name) {
  GameData* data = CurrentGameData();
  if (data == nullptr) return 0;
  const ScriptBlock list = data->GetContextList("picture_trans");
  const std::size_t count = list.items.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::string value = ListItem(list, i).text;
    if (value != name && value != "all") continue;
    if (i + 1 >= count) return 4;
    const std::int32_t mode = ListItem(list, i + 1).number;
    return mode == 0 ? 4 : mode;
  }
  return 0;
}

bool PictureWnd::LoadPicture(const std::string& name) {
  const std::shared_ptr<DibSurface> picture = GetPicture(name, TransparencyMode(name));
  if (picture == nullptr || picture->bitmap.bits == nullptr) return false;
  const std::int32_t w = std::min(picture->bitmap.width, kMaxSide);
  const std::int32_t h = std::min(picture->bitmap.height, kMaxSide);
  Resize(w, w, h, h);
  if (!ContentSurface().HasDC() || ContentSurface().bitmap.bits == nullptr) return true;
  talk::ClearContent(*this);
  const BitmapDescription& to = ContentSurface().bitmap;
  const BitmapDescription& from = picture->bitmap;
  const std::int32_t rowWidth = std::min({w, to.width, from.width});
  const std::int32_t rows = std::min({h, to.height, from.height});
  // Row starts are counted in 32-bit pixels, hence widthBytes / 4. Source and target may have
  // different row lengths, so the rows are copied one by one.
  for (std::int32_t row = 0; row < rows; ++row)
    std::memcpy(to.bits + static_cast<std::size_t>(row) * (to.widthBytes / 4),
                from.bits + static_cast<std::size_t>(row) * (from.widthBytes / 4),
                static_cast<std::size_t>(rowWidth) * 4);
  return true;
}

void PictureWnd::ShowPicture(const std::string& name, std::int32_t code, std::int32_t x,
                             std::int32_t y) {
  pictureName = name;
  placement = code;
  dismissOnHover = false;
  layer = 10;
  if (!LoadPicture(name)) {
    Close(true);
    ResetSharedSettings();
    return;
  }
  const std::int32_t w = windowRect.right, h = windowRect.bottom;
  // An unset code becomes 7. Codes 3 to 7 after masking leave the window at its present corner,
  // while 9, for instance, masks to 1 and centres the picture on x.
  const std::int32_t p = code == Unset ? 7 : (code & 7);
  std::int32_t left = rect.left, top = rect.top;
  if (p <= 2) {
    const bool pointSet = x != Unset && y != Unset;
    if (p == kLeftEdgeAt && pointSet)
      left = x;
    else if (p == kRightEdgeAt && pointSet)
      left = x - w;
    else
      left = x - w / 2;
    top = y - h;
  }
  if (keepOnScreen && top < 0) top = 0;
  // Replaces the top worked out so far, including the limit at 0. With y 500, a height of 400 and
  // a shift of 50 the top is 500 - 200 = 300.
  if (verticalShift != Unset) top = y - static_cast<std::int32_t>(h * verticalShift / 100.0 + 0.5);
  GameData* data = CurrentGameData();
  const std::int32_t length = static_cast<std::int32_t>(
      (data != nullptr ? data->GetContextInt("picture_fade", 16) : 16) * fadeSpeed / 100.0 + 0.5);
  // Close can clear the name and placement and reset the shared settings. The first two are
  // therefore saved across the call, and the top and fade length are worked out before it.
  const std::string keptName = pictureName;
  const std::int32_t keptPlacement = placement;
  if (open) Close(true);
  pictureName = keptName;
  placement = keptPlacement;
  talk::PlaceWindow(*this, left, top);
  WndMotion m = InitMotion(*this, 0, true, std::nullopt, std::nullopt, length, length);
  Open(&m);
  ResetSharedSettings();
}

std::int32_t PictureWnd::Close(bool animate) {
  const std::int32_t result = FadeWnd::Close(animate);
  if (!hidden) {
    dismissOnHover = false;
    placement = Unset;
    pictureName.clear();
    ResetSharedSettings();
  }
  return result;
}

bool PictureWnd::OnHover(std::int32_t, std::int32_t) {
  if (!dismissOnHover) return false;
  Close(true);
  return true;
}
