/*
 * Paints one unit's texts and face into a window centred on the screen, and stands the unit's
 * picture in a separate picture window. Attach fixes the size and reads the look, so it comes
 * before ShowUnit. ShowUnit has DrawUnit fill the content first, then opens or repaints the
 * window, and places the picture last, from the resting position it has just computed.
 */
#include "ui/detail/Detail2Wnd.h"

#include <algorithm>

#include "core/files/DataFile.h"
#include "core/image/DibSurface.h"
#include "core/image/FaceBitmaps.h"
#include "core/image/ImageFile.h"
#include "core/loop/Options.h"
#include "platform/gdi/DrawContext.h"
#include "script/GameData.h"
#include "ui/detail/DetailWnd.h"
#include "ui/font/UiFonts.h"
#include "ui/picture/PictureWnd.h"
#include "ui/system/SystemWindowLinks.h"
#include "ui/talk/TalkWindowParts.h"
#include "ui/text/TextLayout.h"
#include "world/DefinitionBounds.h"
#include "world/unit/UnitData.h"

namespace {

constexpr std::int32_t kFadeFrames = 10;
constexpr std::size_t kPictureSlot = 2;

}  // namespace

Detail2Wnd& TheDetail2Wnd() {
  static Detail2Wnd window;
  return window;
}

void Detail2Wnd::Setup() {
  skinName = "detail2";
  FrameWnd::Setup(kWideShaded, 2, kMaxWidth, kMaxWidth, kMaxWidth, kMaxWidth, 0, 255, false, false);
}

void Detail2Wnd::Attach(GameWindow* newOwner, WindowList* newPlayer) {
  FrameWnd::Attach(newOwner, newPlayer);
  layer = 10;
  // With a transparent background, text leaves the pixels between its strokes as they were.
  if (ContentSurface().dc != nullptr) {
    ContentSurface().dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
  }
  // A 1024 by 768 screen gives 896 by 640; the maximum sizes take over above 1028 wide or 828
  // high.
  const std::int32_t width = std::min(ScreenWidth - 128, kMaxWidth);
  const std::int32_t height = std::min(ScreenHeight - 128, kMaxHeight);
  Resize(width, width, height, height);
  if (GameData* data = CurrentGameData()) look.Read(*data);
}

void Detail2Wnd::ShowUnit(UnitData& unit) {
  Close(false);
  DrawUnit(unit);
  layer = 10;
  SystemLinks().CloseAllPictures();
  // Right and bottom serve as width and height, which relies on windowRect starting at 0, 0.
  const std::int32_t width = windowRect.right;
  const std::int32_t height = windowRect.bottom;
  const std::int32_t left = (ScreenWidth - width) / 2;
  const std::int32_t top = (ScreenHeight - height) / 2;
  rect = {left, top, left + width, top + height};
  restingRect = rect;
  // A window that still counts as open is only repainted; otherwise it fades in.
  if (IsOpen(true)) {
    Redraw(0, true);
  } else {
    const WndMotion fade =
        InitMotion(*this, 0, true, std::nullopt, std::nullopt, kFadeFrames, kFadeFrames);
    FadeWnd::Open(&fade);
  }
  const std::string picture = unit.GetPicture("detail");
  if (picture.empty()) return;
  // The shifts are held to a picture's side: any number a definition gives.
  using defbounds::kPictureSide;
  // The shift is subtracted, so a positive one moves the picture left: resting at 64 with content
  // from 0 to 896, a shift of 20 gives 64 + 448 - 20 = 492.
  const std::int32_t centre =
      restingRect.left + (contentRect.left + contentRect.right) / 2 +
      defbounds::Within(unit.GetValue("picture_shift").number, kPictureSide);
  const std::int32_t bottom =
      restingRect.top + contentRect.bottom -
      defbounds::Within(unit.GetValue("picture_shift_up").number, kPictureSide);
  ThePictureWnds()[kPictureSlot].ShowPicture(picture, PictureWnd::kCentredAt, centre, bottom);
}

void Detail2Wnd::DrawUnit(UnitData& unit) {
  GameData* data = unit.gameData != nullptr ? unit.gameData : CurrentGameData();
  if (data == nullptr) return;
  const UnitDetailText text = UnitDetailTexts(*data, unit, false);
  const std::string description = DetailText(*data, text.key);

  const std::string back = unit.GetValue("picture_back").text;
  DibSurface picture;
  // The unit's own background is shown opaque; without a name, or when loading fails, the default
  // face is used at 224 of 255.
  if (!back.empty() && LoadImageFile(FindDataFile("image/" + back), picture)) {
    SetFace(&picture, frameImage);
    faceAlpha = 255;
  } else {
    SetFace(nullptr, frameImage);
    faceAlpha = 224;
  }
  picture.Release();

  if (ContentSurface().dc == nullptr) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  talk::ClearContent(*this);
  const std::int32_t w = contentRect.right - contentRect.left;
  const std::int32_t h = contentRect.bottom - contentRect.top;
  // Name and help end 32 pixels before the face: for w = 896 they run from 448 to 720, and the
  // face from 752 to 848.
  const IntRect help{w / 2, 32, w - 176, 64};
  const IntRect name{w / 2, 64, w - 176, 96};
  const IntRect face{w - 144, 16, w - 48, 112};
  const IntRect textRect{w / 2, 144, w - 24, h};

  platform::BitmapPtr faceBitmap = unit.GetFace();
  if (faceBitmap == nullptr) faceBitmap = GetFaceBitmap("Face");
  DrawFace(faceBitmap, dc, false, face.left, face.top, face.right, face.bottom);
  dc.DrawEdge(ToPlatformRect(face), platform::EdgeKind::Etched);
  dc.SelectFont(GetUiFont(UiFont::Message26));
  DrawTextLine(dc, text.name, name, look.nameColour, platform::HAlign::Right);
  PickFittingFont(
      dc, text.help, help.right - help.left,
      {GetUiFont(UiFont::Normal16), GetUiFont(UiFont::Normal14), GetUiFont(UiFont::Normal12)});
  DrawTextLine(dc, text.help, help, look.helpColour, platform::HAlign::Right);
  // DrawWrappedText is given neither font nor colour, so both must be set on the context
  // beforehand.
  dc.SelectFont(look.Font());
  dc.SetTextColour(look.textColour);
  DrawWrappedText(description, textRect, 32, false, false);
}
