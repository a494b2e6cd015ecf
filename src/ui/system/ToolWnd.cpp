/*
 * Paints the function window into its content surface and turns the mouse on it into settings and
 * commands. OnPress switches the battle choices at once, but for a knob or a command it notes
 * pressedItem and captures the mouse; while that is set, further presses drag a knob through
 * HandleDrag, and OnClick acts on the release. Refresh repaints the whole content and moves the
 * knob rectangles in items, so ItemAt tests the places of the last paint. While a drag position is
 * not Unset, it stands in for the stored level of its slider.
 */
#include "ui/system/ToolWnd.h"

#include <algorithm>
#include <string>

#include "core/Sjis.h"
#include "core/image/PictureCache.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "platform/gdi/DrawContext.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/font/UiFonts.h"
#include "ui/slots/LoadWnd.h"
#include "ui/slots/SaveWnd.h"
#include "ui/system/FlyInOpen.h"
#include "ui/system/HelpWnd.h"
#include "ui/system/SystemWindowLinks.h"
#include "ui/talk/TalkWindowParts.h"
#include "ui/text/TextLayout.h"
#include "world/ContextSettings.h"

namespace {

constexpr std::uint32_t kFrameColour = 0xC80000;  // red 0, green 0, blue 200
constexpr IntRect kMusicLabel{4, 212, 60, 228};
constexpr IntRect kSoundLabel{4, 236, 60, 252};

// Indexed by ToolWnd::Item from kWatchOwn to kPersons, so the order must follow the enum. The
// knobs have no entry; they show their value instead.
const char* const kItemTexts[] = {"自国の戦闘を見る",   "自国の戦闘を選択", "他国の戦闘を選択",
                                  "他国の戦闘を見ない", "セーブ",           "ロード",
                                  "タイトルに戻る",     "勢力一覧",         "人材一覧"};

// The numbers are those shown on the knob, 10 minus PortraitEffectCut: a cut of 0 reads 10, a cut
// of 10 reads 0.
const char* const kPortraitHelp =
    "10   ：立ち絵演出が全部表示されます。\n"
    "9～6 ：小さいほど出撃時の立ち絵演出が減ります。\n"
    "5    ：出撃時をカットします。\n"
    "4    ：親睦時をカットします。\n"
    "3    ：外交時をカットします。\n"
    "2    ：放浪時をカットします。\n"
    "1    ：雇用時をカットします。\n"
    "0    ：立ち絵演出を全部カットします。";

std::int32_t ToolWidth(const IntRect& r) {
  return r.right - r.left;
}

// Relies on the three knobs standing next to each other in the enum, the music knob first and the
// portrait knob last.
bool IsKnob(std::int32_t item) {
  return item >= ToolWnd::kMusicKnob && item <= ToolWnd::kPortraitKnob;
}

// The knob keeps its width, top and bottom and moves to the left edge.
void MoveKnob(IntRect& knob, std::int32_t left) {
  // The width has to be taken before left changes, or the knob would grow or shrink with the move.
  const std::int32_t width = ToolWidth(knob);
  knob.left = left;
  knob.right = left + width;
}

}  // namespace

ToolWnd& TheToolWnd() {
  static ToolWnd window;
  return window;
}

// The battle choices get their start values here and not in Attach, so attaching again keeps what
// the player chose.
void ToolWnd::Setup() {
  skinName = "tool";
  FrameWnd::Setup(kTiled, 0, 300, 290, 300, 290, 20, 224, true, true);
  watchOwnBattles = true;
  askOtherBattles = false;
}

void ToolWnd::Attach(GameWindow* newOwner, WindowList* newPlayer) {
  FrameWnd::Attach(newOwner, newPlayer);
  pressedItem = hoveredItem = Unset;
  bgmDragX = seDragX = portraitDragX = Unset;
  bgmGrab = seGrab = portraitGrab = 0;
  if (!FullbodyDetail) {
    // Without full-body details there is no portrait effect to tune.
    portraitLabel = portraitTrack = items[kPortraitKnob] = {};
  }
  // The font and background mode are set once, when the surfaces exist, and later painting of the
  // content builds on them. The title goes on the frame above the content, so Refresh does not
  // have to draw it again.
  PaintWhenSurfacesCome([this] {
    if (ContentSurface().dc != nullptr) {
      ContentSurface().dc->SelectFont(GetUiFont(UiFont::Normal12));
      ContentSurface().dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
    }
    if (FrameSurface().dc != nullptr) {
      platform::DrawContext& dc = *FrameSurface().dc;
      dc.SelectFont(GetUiFont(UiFont::Normal12));
      dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
      DrawTextLine(dc, Sjis("機能ウィンドウ"),
                   {innerRect.left, innerRect.top, innerRect.right, contentRect.top}, ColorBlue,
                   platform::HAlign::Center);
    }
  });
}

void ToolWnd::Open(bool centred, std::optional<IntPoint> point) {
  // Painted without redraw, because with redraw Refresh would return at once for a window that is
  // still closed.
  Refresh(false);
  const std::int32_t width = windowRect.right;
  const std::int32_t height = windowRect.bottom;
  // On a screen 800 wide, a window 310 wide lands at 245 when centred and at 490 in the corner.
  const std::int32_t left = centred ? (ScreenWidth - width) / 2 : ScreenWidth - width;
  const std::int32_t top = centred ? (ScreenHeight - height) / 2 : ScreenHeight - height;
  OpenFlyingIn(*this, left, top, point);
}

std::int32_t ToolWnd::Close(bool animate) {
  const std::int32_t result = FadeWnd::Close(animate);
  // The two slot windows are closed with their animation whatever animate says; the result is that
  // of this window alone.
  TheSaveWnd().Close(true);
  TheLoadWnd().Close(true);
  return result;
}

// Draws the chosen one of a pair as a raised button and the other as framed red text. The content
// context is used unchecked: Refresh has tested it before.
void ToolWnd::DrawToggle(std::int32_t item, bool chosen) {
  platform::DrawContext& dc = *ContentSurface().dc;
  const IntRect& r = items[static_cast<std::size_t>(item)];
  const std::string& text = Sjis(kItemTexts[item]);
  if (chosen) {
    dc.SetTextColour(ColorWhite);
    DrawButton(r, dc, text);
  } else {
    DrawTextLine(dc, text, r, ColorRed, platform::HAlign::Center);
    dc.FrameRect(ToPlatformRect(r), kFrameColour);
  }
}

// Outside the strategy map a command is framed blue text; OnPress makes the same PlayMode test, so
// looks and behaviour agree.
void ToolWnd::DrawCommand(std::int32_t item, bool active) {
  platform::DrawContext& dc = *ContentSurface().dc;
  const IntRect& r = items[static_cast<std::size_t>(item)];
  const std::string& text = Sjis(kItemTexts[item]);
  if (active) {
    dc.SetTextColour(ColorWhite);
    DrawButton(r, dc, text);
  } else {
    DrawTextLine(dc, text, r, ColorBlue, platform::HAlign::Center);
    dc.FrameRect(ToPlatformRect(r), kFrameColour);
  }
}

// Level 0.5 on the music track (60 to 284, width 224) puts the centre at 60 + 112 = 172; a knob 24
// wide then starts at 160 and reads 50. During a drag the value comes from dragX instead of the
// level.
void ToolWnd::DrawVolumeSlider(const char* label, const IntRect& labelRect, const IntRect& track,
                               std::int32_t knob, std::int32_t dragX, double level) {
  platform::DrawContext& dc = *ContentSurface().dc;
  DrawTextLine(dc, Sjis(label), labelRect, ColorBlue, platform::HAlign::Left);
  dc.DrawEdge(ToPlatformRect(track), platform::EdgeKind::Etched);
  const std::int32_t width = ToolWidth(track);
  double v = dragX != Unset ? static_cast<double>(dragX - track.left) / width : level;
  v = std::max(v, 0.0);
  IntRect& r = items[static_cast<std::size_t>(knob)];
  MoveKnob(r, track.left + static_cast<std::int32_t>(v * width + 0.5) - ToolWidth(r) / 2);
  dc.SetTextColour(ColorYellow);
  DrawButton(r, dc, std::to_string(static_cast<std::int32_t>(v * 100)));
}

// The knob moves right as more is cut, while its number falls. A cut of 3 on the track from 120 to
// 284 gives 49 of 164 px, centre 169, left edge 153 for a knob 32 wide, and the number 7.
void ToolWnd::DrawPortraitSlider() {
  platform::DrawContext& dc = *ContentSurface().dc;
  const IntRect& track = portraitTrack;
  DrawTextLine(dc, Sjis("立ち絵の演出量"), portraitLabel, ColorBlue, platform::HAlign::Left);
  dc.DrawEdge(ToPlatformRect(track), platform::EdgeKind::Etched);
  const std::int32_t width = ToolWidth(track);
  double v = portraitDragX != Unset ? static_cast<double>(portraitDragX - track.left) / width
                                    : PortraitEffectCut * 0.1;
  v = std::clamp(v, 0.0, 1.0);
  // Even a full cut keeps the centre on the last pixel of the track, 283.
  const std::int32_t centre = std::clamp(track.left + static_cast<std::int32_t>(v * width + 0.5),
                                         track.left, track.right - 1);
  IntRect& r = items[kPortraitKnob];
  MoveKnob(r, centre - ToolWidth(r) / 2);
  dc.SelectFont(GetUiFont(UiFont::Normal14));
  dc.SetTextColour(ColorYellow);
  DrawButton(r, dc, std::to_string(10 - static_cast<std::int32_t>(v * 10 + 0.5)));
  // The other texts of the window count on the small font selected in Attach, so it is put back
  // after the larger number.
  dc.SelectFont(GetUiFont(UiFont::Normal12));
}

void ToolWnd::Refresh(bool redraw) {
  if (redraw && !IsOpen(true)) return;
  if (ContentSurface().dc == nullptr) return;
  // Everything is wiped here, so whatever the window shows has to be drawn again below.
  talk::ClearContent(*this);
  DrawToggle(kWatchOwn, watchOwnBattles);
  DrawToggle(kAskOwn, !watchOwnBattles);
  DrawToggle(kAskOther, askOtherBattles);
  DrawToggle(kSkipOther, !askOtherBattles);
  const bool onMap = SystemLinks().PlayMode() == 1;
  for (std::int32_t item = kSave; item <= kPersons; ++item) DrawCommand(item, onMap);
  // Without an owner or its game manager there are no levels to read, and both volume sliders show
  // half.
  GameMngBase* root = owner != nullptr ? owner->owner : nullptr;
  DrawVolumeSlider("BGM音量", kMusicLabel, kMusicTrack, kMusicKnob, bgmDragX,
                   root != nullptr ? root->bgm.MasterLevel() : 0.5);
  DrawVolumeSlider("SE音量", kSoundLabel, kSoundTrack, kSoundKnob, seDragX,
                   root != nullptr ? root->se.MasterLevel() : 0.5);
  if (FullbodyDetail) DrawPortraitSlider();
  if (redraw) Redraw(0, false);
}

std::int32_t ToolWnd::ItemAt(IntPoint point) const {
  for (std::int32_t i = 0; i < kItemCount; ++i) {
    // Where rectangles overlap, the item with the lower number wins.
    if (PtInRectXY(items[static_cast<std::size_t>(i)], point.x, point.y)) return i;
  }
  return Unset;
}

// Takes screen coordinates. The battle choices act on the press itself; commands and knobs wait
// for OnClick. During a drag, a point left of or above the content leaves the knob where it is.
std::int32_t ToolWnd::OnPress(bool left, std::int32_t x, std::int32_t y) {
  const IntPoint point = ScreenToContent(x, y);
  if (pressedItem != Unset) {
    // The captured window is offered the held button every frame: a held
    // knob follows the mouse.
    if (point.x >= 0 && point.y >= 0 && IsKnob(pressedItem)) HandleDrag(point);
    return MouseResult::Handled;
  }
  const std::int32_t item = ItemAt(point);
  if (item == Unset) return MouseResult::NotHandled;
  // Another button on an item is used up without any effect.
  if (!left) return MouseResult::Handled;
  switch (item) {
    case kWatchOwn:
    case kAskOwn:
      watchOwnBattles = item == kWatchOwn;
      Refresh(true);
      talk::PlayEffect(*this, "change");
      return MouseResult::Swallowed;
    case kAskOther:
    case kSkipOther:
      askOtherBattles = item == kAskOther;
      Refresh(true);
      talk::PlayEffect(*this, "change");
      return MouseResult::Swallowed;
    case kMusicKnob:
    case kSoundKnob:
    case kPortraitKnob: {
      pressedItem = item;
      // How far into the knob the mouse took hold. HandleDrag subtracts it, so the knob does not
      // jump: a knob at 160, held at 165, gives 5, and 165 + 12 - 5 = 172 is the centre it already
      // had.
      const std::int32_t grab = point.x - items[static_cast<std::size_t>(item)].left;
      (item == kMusicKnob ? bgmGrab : item == kSoundKnob ? seGrab : portraitGrab) = grab;
      return MouseResult::Capture;
    }
    default:
      if (SystemLinks().PlayMode() != 1) return MouseResult::Handled;
      pressedItem = item;
      if (ContentSurface().dc != nullptr) {
        // Drawn straight over the painted button without a Refresh; OnClick draws the raised edge
        // back the same way.
        ContentSurface().dc->DrawEdge(ToPlatformRect(items[static_cast<std::size_t>(item)]),
                                      platform::EdgeKind::Bump);
      }
      Redraw(0, false);
      return MouseResult::Capture;
  }
}

// Needs pressedItem to be a knob; any other item would be treated as the portrait slider. Only the
// music changes during the drag, the other two just note the position for OnClick.
void ToolWnd::HandleDrag(IntPoint point) {
  HideButtonFlash(owner);
  const IntRect& knob = items[static_cast<std::size_t>(pressedItem)];
  const IntRect& track = pressedItem == kMusicKnob   ? kMusicTrack
                         : pressedItem == kSoundKnob ? kSoundTrack
                                                     : portraitTrack;
  const std::int32_t grab = pressedItem == kMusicKnob   ? bgmGrab
                            : pressedItem == kSoundKnob ? seGrab
                                                        : portraitGrab;
  // The position is the knob's centre and stays on the track, so the highest music level a drag
  // reaches is 223 / 224.
  const std::int32_t dragX =
      std::clamp(point.x + ToolWidth(knob) / 2 - grab, track.left, track.right - 1);
  if (pressedItem == kMusicKnob) {
    bgmDragX = dragX;
    if (owner != nullptr && owner->owner != nullptr) {
      owner->owner->bgm.SetMasterVolume(static_cast<double>(dragX - track.left) / ToolWidth(track));
    }
  } else if (pressedItem == kSoundKnob) {
    seDragX = dragX;
  } else {
    portraitDragX = dragX;
  }
  // Repaints from the new drag position, which also moves the knob's rectangle for the next call.
  Refresh(true);
}

std::int32_t ToolWnd::OnClick(std::int32_t x, std::int32_t y) {
  if (pressedItem == Unset) return MouseResult::NotHandled;
  const std::int32_t item = pressedItem;
  // Cleared before the item acts, so the press is over even when the release misses the item.
  pressedItem = Unset;
  const IntRect r = items[static_cast<std::size_t>(item)];
  if (ContentSurface().dc != nullptr)
    ContentSurface().dc->DrawEdge(ToPlatformRect(r), platform::EdgeKind::Raised);
  Redraw(0, false);
  const IntPoint release = ScreenToContent(x, y);
  // A command counts only if released on its own rectangle, whereas a knob is let go anywhere,
  // since the mouse may have left it during the drag.
  if (!IsKnob(item) && !PtInRectXY(r, release.x, release.y)) return MouseResult::Handled;
  SystemWindowLinks& links = SystemLinks();
  switch (item) {
    case kSave:
      TheSaveWnd().Open({x, y});
      break;
    case kLoad:
      TheLoadWnd().Open({x, y});
      break;
    case kTitle:
      // Only asks; the answer arrives under the reply key "title", and nothing ends here.
      links.OpenDialog(Sjis("ゲームを終了してタイトル画面に戻りますか？"), "title", 2, 50);
      break;
    case kPowers:
      links.OpenPowersList();
      break;
    case kPersons:
      links.OpenPersonsList();
      break;
    case kMusicKnob:
      // The volume followed the drag already.
      bgmDragX = Unset;
      bgmGrab = 0;
      break;
    case kSoundKnob:
      // A knob pressed but never dragged has no position, and the volume stays as it was. A
      // position of 172 gives (172 - 60) / 224 = 0.5.
      if (seDragX != Unset && owner != nullptr && owner->owner != nullptr) {
        owner->owner->se.SetMasterVolume(static_cast<double>(seDragX - kSoundTrack.left) /
                                         ToolWidth(kSoundTrack));
      }
      seDragX = Unset;
      seGrab = 0;
      break;
    case kPortraitKnob:
      if (portraitDragX != Unset) {
        // Rounds to the nearest tenth as the painted number does: position 202 gives 82 / 164 * 10
        // + 0.5 = 5.5, stored as 5. The rightmost position, 283, still rounds to 10.
        PortraitEffectCut =
            static_cast<std::int32_t>(static_cast<double>(portraitDragX - portraitTrack.left) /
                                          ToolWidth(portraitTrack) * 10 +
                                      0.5);
      }
      portraitDragX = Unset;
      portraitGrab = 0;
      break;
    default:
      break;
  }
  return MouseResult::Handled;
}

bool ToolWnd::OnHover(std::int32_t x, std::int32_t y) {
  const std::int32_t item = ItemAt(ScreenToContent(x, y));
  if (item == Unset) return OnLeave();
  if (item == hoveredItem) return false;
  // Reached once on entering the knob, since staying on the same item has returned above.
  if (item == kPortraitKnob) TheHelpWnd().ShowText(Sjis(kPortraitHelp));
  return talk::HoverItem(*this, hoveredItem, item, items[static_cast<std::size_t>(item)]);
}

bool ToolWnd::OnLeave() {
  // With no item hovered, a help text opened from elsewhere stays up.
  if (hoveredItem != Unset) TheHelpWnd().Close(false);
  talk::LeaveItem(*this, hoveredItem);
  return false;
}
