/*
 * Turns a flat list of texts into a column of buttons and variable readouts, and opens the unit
 * grid for the button clicked. BuildList fills parallel arrays that share one index, and drawing,
 * hit testing, clicks and hover help all look entries up by it. Open rebuilds that list before it
 * places the window, since the list sets the size. Attach must come before Open, as the links are
 * used at once. Closing this window also closes the grid and the hiring window that depend on it.
 */
#include "campaign/windows/PoliticsWnd.h"

#include <algorithm>

#include "campaign/windows/PoliWnd.h"
#include "campaign/windows/StrategyWindowLinks.h"
#include "campaign/windows/WindowDrawing.h"
#include "core/Sjis.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "script/GameData.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/font/UiFonts.h"
#include "ui/frame/ScreenPlacement.h"
#include "ui/talk/TalkWindowParts.h"
#include "ui/text/TextLayout.h"
#include "world/ContextSettings.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"

namespace {

constexpr std::int32_t kPoliticsWidth = 200;
constexpr std::int32_t kPoliticsTitle = 32;
constexpr std::int32_t kEntryHeight = 32;

}  // namespace

void PoliticsWnd::Setup() {
  skinName = "menu";
  FrameWnd::Setup(kTiled, 0, kPoliticsWidth, 500, kPoliticsWidth, 230, kPoliticsTitle, 224, true,
                  true);
  // Both header areas are measured from innerRect, so they are computed after the base Setup. The
  // flag takes the first 32 pixels and the title starts 8 pixels further right.
  flagRect_ = {innerRect.left, innerRect.top, innerRect.left + 32, innerRect.top + 32};
  titleRect_ = {innerRect.left + 40, innerRect.top, innerRect.left + 200,
                innerRect.top + kPoliticsTitle};
}

void PoliticsWnd::Attach(GameWindow* newOwner, WindowList* newPlayer, GameData* data,
                         StrategyWindowLinks* links) {
  FrameWnd::Attach(newOwner, newPlayer);
  data_ = data;
  links_.Set(links);
  pressedEntry = hoverEntry = Unset;
  SetWindowText(*this);
}

// The pointers are kept, not owned. Each may be null, and the methods that use them test for that.
void PoliticsWnd::SetPartners(FrameWnd* commandMenu, FrameWnd* heroMenu, PoliWnd* grid) {
  commandMenu_ = commandMenu;
  heroMenu_ = heroMenu;
  grid_ = grid;
}

bool PoliticsWnd::IsCampMode() const {
  // Without data this is false, so callers fall into the politics branch.
  return data_ != nullptr && data_->hero != nullptr && data_->playerPower == nullptr;
}

void PoliticsWnd::Open(const IntPoint* from) {
  if (grid_ != nullptr) grid_->Close(true);
  links_->CloseHiring(true, true, true);
  // The list is built first because it resizes the window and tells whether there is anything to
  // show. A list of nothing but gaps also leaves entryCount at 0 and ends in the error.
  BuildList(false, true);
  if (entryCount == 0) {
    links_->ShowError(Sjis(IsCampMode() ? "このシナリオではキャンプは出来ません"
                                        : "このシナリオでは内政は出来ません"));
    return;
  }
  const std::int32_t width = rect.right - rect.left;
  const std::int32_t height = rect.bottom - rect.top;
  FrameWnd* menu = IsCampMode() ? heroMenu_ : commandMenu_;
  // The top right corner of the screen serves as the anchor when there is no menu to stand beside.
  IntRect anchor{ScreenWidth - width, 0, ScreenWidth, height};
  // Without a point, beside where the menu stands now (a menu still flying
  // in stands where it will come to rest).
  if (menu != nullptr)
    anchor = from != nullptr || menu->IsFading() ? menu->restingRect : menu->rect;
  // A menu in the right half of the screen gets this window on its left, and one in the left half
  // gets it on its right.
  rect = PlaceBeside(anchor, width, height,
                     anchor.left >= ScreenWidth / 2 ? BesideSide::Left : BesideSide::Right,
                     anchor.top);
  restingRect = rect;
  // An open window has just been moved and only needs a redraw, without a second flight.
  if (IsOpen()) {
    Redraw(0, true);
    return;
  }
  WndMotion flight;
  if (from != nullptr) {
    flight = InitMotion(*this, 64, true, *from, IntPoint{32, 32}, 10, 10);
  } else {
    // The slide starts half a screen width to the left of the window's own centre, at the same
    // height.
    const IntPoint start{rect.left + width / 2 - ScreenWidth / 2, rect.top + height / 2};
    flight = InitMotion(*this, 0, true, start, std::nullopt, 10, 10);
  }
  FadeWnd::Open(&flight);
  if (from != nullptr) talk::PlayEffect(*this, "open");
}

// Rebuilds the entries, the window size and the header. With onlyIfOpen a closed window is left
// untouched, and Open will build it anyway. Without a content surface the list stays empty.
void PoliticsWnd::BuildList(bool onlyIfOpen, bool redraw) {
  if (onlyIfOpen && !IsOpen()) return;
  if (data_ == nullptr) return;
  entryCount = 0;
  entryTargets.Clear();
  entryHelpKeys.Clear();
  const bool camp = IsCampMode();
  const char* key = camp ? "camp" : "poli";
  std::vector<std::string> values = ListTexts(
      data_->GetPropertyList(key, "scenario", data_->ScenarioName(), ListMode::FirstHolder));
  // The context's list is only a fallback for a scenario that gives no values of its own.
  if (values.empty()) values = ListTexts(data_->GetContextList(camp ? "camp" : "politics"));
  // An incomplete last group is dropped, so 11 values give 3 entries. The cap keeps every index
  // below within the arrays.
  const std::int32_t triples =
      std::min<std::int32_t>(static_cast<std::int32_t>(values.size() / 3), kMaxEntries);
  const bool beneathMenu = commandMenu_ != nullptr && commandMenu_->IsOpen(true);
  // Each triple counts for 36 pixels, the 32 of an entry and the 4 beneath it, so three give 112.
  // Gaps are counted in full here although they move the slot by only 12.
  Resize(kPoliticsWidth, kPoliticsWidth, 36 * triples + 4, beneathMenu ? 218 : 198);
  if (ContentSurface().dc == nullptr) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  dc.FillRect({0, 0, ContentSurface().bitmap.width, ContentSurface().bitmap.height},
              kWindowKeyColour);

  IntRect slot{8, 4, 180, 4 + kEntryHeight};
  for (std::int32_t t = 0; t < triples; ++t) {
    const std::string& label = values[static_cast<std::size_t>(3 * t)];
    const std::string& target = values[static_cast<std::size_t>(3 * t + 1)];
    const std::string& help = values[static_cast<std::size_t>(3 * t + 2)];
    const SpotData* spot = data_->FindSpot(target);
    std::int32_t kind = kVariableEntry;
    if (spot != nullptr) {
      // The territory test comes first, so an entry labelled "@" whose target is a known spot
      // still becomes a button.
      kind = kSpotEntry;
    } else if (label == "@") {
      slot.top += 12;
      // A gap shifts the slot but takes no index, so entryCount can end below triples.
      slot.bottom += 12;
      continue;
    }
    const auto index = static_cast<std::size_t>(entryCount);
    entryKinds[index] = kind;
    entryRects[index] = slot;
    labels_[index] = label;
    entryTargets.Set(index, spot != nullptr ? spot->id : target);
    entryHelpKeys.Set(index, help);
    // DrawEntry reads the kind, rectangle, label and target by index, so all of them must be
    // stored before this call.
    DrawEntry(entryCount, false);
    ++entryCount;
    // The first slot spans 4 to 36, which puts the next at 40 to 72.
    slot.top = slot.bottom + 4;
    slot.bottom = slot.top + kEntryHeight;
  }

  if (FrameSurface().dc != nullptr) {
    platform::DrawContext& frame = *FrameSurface().dc;
    // Both areas are cleared first, so that a flag or title from an earlier build does not show
    // through.
    frame.FillRect(ToRect(flagRect_), kWindowKeyColour);
    frame.FillRect(ToRect(titleRect_), kWindowKeyColour);
    if (!camp && data_->playerPower != nullptr)
      DrawFlagHalf(frame, data_->playerPower->flag, flagRect_.left, flagRect_.top);
    frame.SelectFont(GetUiFont(UiFont::Normal14));
    frame.SetTextColour(ColorWhite);
    DrawTextLine(frame, Sjis(camp ? "キャンプウィンドウ" : "内政ウィンドウ"), titleRect_,
                 platform::HAlign::Left);
  }
  if (redraw) Redraw();
}

void PoliticsWnd::DrawEntry(std::int32_t index, bool pressed) {
  if (ContentSurface().dc == nullptr) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  const auto i = static_cast<std::size_t>(index);
  const IntRect& r = entryRects[i];
  dc.SelectFont(GetUiFont(UiFont::Normal14));
  if (entryKinds[i] == kSpotEntry) {
    dc.SetTextColour(ColorWhite);
    DrawButton(r, dc, labels_[i]);
    if (pressed) dc.DrawEdge(ToRect(r), platform::EdgeKind::Sunken);
    return;
  }
  dc.SetTextColour(ColorCyan);
  DrawTextLine(dc, labels_[i], r, platform::HAlign::Left);
  dc.SetTextColour(ColorYellow);
  // The number is read when the entry is drawn, so a later change of the variable shows only after
  // another BuildList.
  DrawTextLine(dc, std::to_string(data_->GetVar(entryTargets.At(i)).number), r,
               platform::HAlign::Right);
}

std::int32_t PoliticsWnd::EntryAt(std::int32_t x, std::int32_t y, bool spotsOnly) {
  const IntPoint point = ScreenToContent(x, y);
  for (std::int32_t i = 0; i < entryCount; ++i) {
    // Presses look for territories only, while hovering also accepts variables, so those get help
    // and a flash but cannot be pushed.
    if (spotsOnly && entryKinds[static_cast<std::size_t>(i)] != kSpotEntry) continue;
    if (Contains(entryRects[static_cast<std::size_t>(i)], point)) return i;
  }
  return -1;
}

std::int32_t PoliticsWnd::Close(bool animate) {
  // The base class closes first and its result is passed on unchanged. The dependent windows
  // follow only if hidden is not set.
  const std::int32_t result = FadeWnd::Close(animate);
  if (!hidden) {
    if (grid_ != nullptr) grid_->Close(true);
    links_->CloseHiring(true, true, true);
  }
  return result;
}

// Either button can push an entry, and which one it was is not remembered. A right press on the
// content beside the buttons is swallowed, while a left press there is reported as not handled.
std::int32_t PoliticsWnd::OnPress(bool left, std::int32_t x, std::int32_t y) {
  if (pressedEntry != Unset) return MouseResult::Handled;
  const std::int32_t entry = EntryAt(x, y, true);
  if (entry >= 0) {
    pressedEntry = entry;
    DrawEntry(entry, true);
    Redraw();
    return MouseResult::Capture;
  }
  if (!left && ScreenToContent(x, y).x != kNoPoint) return MouseResult::Swallowed;
  return MouseResult::NotHandled;
}

std::int32_t PoliticsWnd::OnClick(std::int32_t x, std::int32_t y) {
  if (pressedEntry == Unset) return MouseResult::NotHandled;
  const std::int32_t entry = pressedEntry;
  // The press is released and the button drawn raised before the position is checked, so letting
  // go elsewhere cancels without leaving it sunken.
  pressedEntry = Unset;
  DrawEntry(entry, false);
  Redraw();
  if (EntryAt(x, y, true) == entry && data_ != nullptr && grid_ != nullptr) {
    if (SpotData* spot = data_->GetOrCreateSpot(entryTargets.At(static_cast<std::size_t>(entry))))
      grid_->Open(*spot);
  }
  return MouseResult::Handled;
}

bool PoliticsWnd::OnHover(std::int32_t x, std::int32_t y) {
  const std::int32_t entry = EntryAt(x, y, false);
  if (entry < 0) {
    // Moving between entries clears the help and the flash, so returning to the same entry shows
    // them again.
    OnLeave();
    return false;
  }
  if (entry == hoverEntry) return false;
  hoverEntry = entry;
  FlashItem(entryRects[static_cast<std::size_t>(entry)], true);
  if (data_ != nullptr) {
    links_->ShowHelp(
        data_->GetProperty("detail", entryHelpKeys.At(static_cast<std::size_t>(entry)), "detail")
            .text);
  }
  return true;
}

bool PoliticsWnd::OnLeave() {
  hoverEntry = Unset;
  HideButtonFlash(owner);
  links_->CloseHelp();
  return false;
}
