// The troop panel: set-up, its place on the battle screen, and the drawing
// of its buttons and the marks of the selected troops. The actions live in
// TroopWndActions.cpp.

#include "battle/ui/windows/TroopWnd.h"

#include <algorithm>

#include "battle/field/objects/FloatingTexts.h"
#include "battle/sides/player/BattleScreenLinks.h"
#include "battle/sides/player/Player.h"
#include "battle/ui/windows/BarDrawing.h"
#include "battle/ui/windows/CorpsWnd.h"
#include "battle/ui/windows/TroopWndParts.h"
#include "battle/units/SkillModes.h"
#include "battle/units/Unit.h"
#include "campaign/select/WindowBits.h"
#include "campaign/windows/WindowDrawing.h"
#include "core/Sjis.h"
#include "core/image/DibSurface.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/view/GameView.h"
#include "platform/gdi/DrawContext.h"
#include "ui/font/UiFonts.h"
#include "ui/system/HelpWnd.h"
#include "ui/text/TextLayout.h"
#include "world/skill/SkillData.h"

using namespace troop_wnd;  // the panel's own shared parts

namespace {

// Red is the lowest byte in these values, so 0xFFFF00 is green plus blue. Cyan frames a chosen
// skill and magenta crosses out a disabled one.
constexpr std::uint32_t kCyan = 0xFFFF00;
constexpr std::uint32_t kMagenta = 0xFF00FF;

// The record of kind button 10..19.
SkillData* KindRecord(std::int32_t item) {
  const SkillModeRecords& modes = SkillModes();
  switch (item) {
    case 10:
      return modes.selectors[0];
    case 11:
      return modes.selectors[1];
    case 12:
      return modes.stop;
    default:
      return modes.selectors[static_cast<std::size_t>(item - 11)];
  }
}

}  // namespace

TroopWnd& TheTroopWnd() {
  static TroopWnd window;
  return window;
}

const std::array<std::string, 4>& TroopWnd::CommandLabels(bool allAutomatic) {
  return allAutomatic ? TheTexts().automatic : TheTexts().manual;
}

std::int32_t TroopWnd::ContentHeightFor(std::int32_t skills) {
  // Adding 10 before the division rounds up to full rows: 0 skills give 6, 11 give 32, 12 give 58.
  // The 11 must agree with the number of icons DrawItems fits into a row, or the last row falls
  // outside the height.
  return std::min((std::max(skills, 0) + 10) / 11 * 26 + 6, kContentHeight);
}

// Equal skills return false both ways, as a sort requires, and the stable sort in Redraw then
// keeps them in the order they were collected. For special, just being above zero counts, not the
// size of the value.
bool TroopWnd::CompareTroopPanelSkills(const SkillData* a, const SkillData* b) {
  if ((a->special > 0) != (b->special > 0)) return a->special > 0;
  if (a->allfunc != b->allfunc) return a->allfunc;
  if (a->func != b->func) return a->func < b->func;
  if ((a->mp > 0) != (b->mp > 0)) return a->mp == 0;
  return false;
}

void TroopWnd::Setup() {
  skinName.clear();
  FrameWnd::Setup(kShadowed, 1, kWidth, kContentHeight, kWidth, kVisibleHeight, kHeaderHeight, 64,
                  false, false);
  faceAlpha = baseAlpha = 64;
  // The item rectangles below are measured from innerRect, so the layout has to be set before they
  // are worked out.
  SetLayout(kWidth, kWidth, kContentHeight, kVisibleHeight, kHeaderHeight, true);
  FrameWnd::Redraw();
  const std::int32_t l = innerRect.left, t = innerRect.top, r = innerRect.right;
  itemRects[0] = {r - 16, t, r, t + 16};
  itemRects[1] = {r - 60, t + 2, r - 20, t + 26};
  // Items 2 to 5 are the command row and 6 to 9 the formation row beneath it, 40 wide with gaps of
  // 6.
  for (std::int32_t i = 0; i < 4; ++i) {
    const std::int32_t x = l + 4 + 46 * i;
    itemRects[static_cast<std::size_t>(2 + i)] = {x, t + 2, x + 40, t + 26};
    itemRects[static_cast<std::size_t>(6 + i)] = {x, t + 30, x + 40, t + 54};
  }
  for (std::int32_t i = 0; i < 3; ++i) {
    itemRects[static_cast<std::size_t>(10 + i)] = {l + 4 + 40 * i, t + 58, l + 40 + 40 * i, t + 82};
  }
  // The third row continues after three buttons 36 wide: item 12 ends at l + 120 and item 13
  // starts at l + 124, 24 wide.
  for (std::int32_t i = 0; i < 7; ++i) {
    itemRects[static_cast<std::size_t>(13 + i)] = {l + 124 + 28 * i, t + 58, l + 148 + 28 * i,
                                                   t + 82};
  }
  // The kind records are fetched once here. DrawItems writes entries from 20 upwards, so these ten
  // stay valid through every redraw.
  for (std::int32_t i = 10; i < 20; ++i) itemSkills[static_cast<std::size_t>(i)] = KindRecord(i);
}

void TroopWnd::Attach(Player* side, GameWindow* newOwner) {
  FrameWnd::Attach(newOwner, side);
  side_ = side;
  pressedItem = hoveredItem = Unset;
  // With no icons counted, ItemAt finds just the fixed header items until the next redraw fills in
  // the rest.
  itemCount = 0;
  retreatShown = false;
  rangeCircles.Clear();
  if (newOwner != nullptr && newOwner->view != nullptr) newOwner->view->AddChara(&rangeCircles);
  if (FrameSurface().HasDC()) {
    platform::DrawContext& dc = *FrameSurface().dc;
    if (const auto& font = GetUiFont(UiFont::Normal12)) dc.SelectFont(font);
    dc.SetTextColour(0xFFFFFF);
    dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  }
}

// Items below 20 are drawn on the frame in window coordinates, icons on the content surface in
// content coordinates. Null means there is nothing to draw on, so callers test the result.
platform::DrawContext* TroopWnd::SurfaceOf(std::int32_t item) {
  DibSurface& surface = item < kFirstIcon ? FrameSurface() : ContentSurface();
  return surface.HasDC() ? surface.dc.get() : nullptr;
}

void TroopWnd::Update() {
  if (side_ == nullptr) return;
  CorpsWnd& corps = TheCorpsWnd();
  // The panel is placed from the corps bar's top edge, so nothing happens until that bar is open
  // or hidden.
  if (!corps.IsOpen() && !corps.hidden) return;
  if (!side_->HasSelection()) {
    // A hidden panel is taken off the side's windows instead of being closed, and its flag is
    // cleared so that a later selection can open it again.
    if (hidden) {
      hidden = false;
      side_->RemoveWindow(this);
    } else if (IsOpen()) {
      Close(true);
    }
    return;
  }
  if (hidden) {
    Redraw(false);
    return;
  }
  // A selection change drops a press still being held. Its edge is raised again here because
  // OnClick will no longer find a pressed item.
  if (pressedItem != Unset) {
    if (platform::DrawContext* dc = SurfaceOf(pressedItem))
      dc->DrawEdge(ToRect(itemRects[static_cast<std::size_t>(pressedItem)]),
                   platform::EdgeKind::Raised);
    pressedItem = Unset;
  }
  Redraw(false);
  // The surfaces are already up to date at this point, but the panel is neither shown nor
  // refreshed on screen unless the battle is running.
  if (!side_->Flow().IsBattleRunning()) return;
  if (IsOpen(true)) {
    FrameWnd::Redraw(0, true);
    return;
  }
  const std::int32_t w = windowRect.right, h = windowRect.bottom;
  // The panel's bottom meets the corps bar's top. This place is set just when the panel opens; one
  // already open was refreshed where it stood.
  const std::int32_t bottom = corps.rect.top;
  rect = {4, bottom - h, 4 + w, bottom};
  restingRect = rect;
  Open(nullptr);
}

void TroopWnd::Redraw(bool onlyWhenOpen) {
  if (side_ == nullptr) return;
  if (onlyWhenOpen && !IsOpen(true)) return;
  const std::vector<Troop*> groups = side_->GetSelectedTroops();
  if (groups.empty()) {
    if (IsOpen()) Close(true);
    return;
  }
  itemCount = 0;
  retreatShown = false;

  std::vector<SkillData*> skills;
  bool anyManual = false;
  for (Unit* unit : LivingMembers(groups)) {
    // Units acting on their own offer no icons. If none of the living members is manual, the icon
    // list stays empty and the automatic labels are used.
    if (unit->isAuto) continue;
    anyManual = true;
    for (SkillData* skill : unit->GetUsableSkills()) {
      // A skill shared by several units gets one icon, found by comparing record pointers.
      if (std::find(skills.begin(), skills.end(), skill) == skills.end()) skills.push_back(skill);
    }
  }
  std::stable_sort(skills.begin(), skills.end(), &CompareTroopPanelSkills);
  automaticLabels = !anyManual;

  const std::int32_t width = innerRect.right - innerRect.left;
  // Resizing comes before filling and drawing, since both use contentSizeRect.
  Resize(width, width, ContentHeightFor(static_cast<std::int32_t>(skills.size())), kVisibleHeight);
  if (ContentSurface().HasDC()) {
    FillRectColor(kWindowKeyColour, *ContentSurface().dc, contentSizeRect);
  }
  DrawItems(groups, skills);
  // Marks go on last, because the button fills in DrawItems would paint over them.
  DrawMarks(groups);
  if (onlyWhenOpen) FrameWnd::Redraw();
}

void TroopWnd::DrawItems(const std::vector<Troop*>& groups, const std::vector<SkillData*>& skills) {
  const Texts& texts = TheTexts();
  if (FrameSurface().HasDC()) {
    platform::DrawContext& dc = *FrameSurface().dc;
    if (const auto& font = GetUiFont(UiFont::Normal12)) dc.SelectFont(font);
    dc.SetTextColour(0xFFFFFF);
    dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
    dc.DrawFrameControl(ToRect(itemRects[0]), platform::FrameControl::Close, false);
    dc.DrawEdge(ToRect(itemRects[0]), platform::EdgeKind::Raised);
    // The free unit selection cannot retreat as a troop, so the button is left out and
    // retreatShown stays false, which makes OnPress refuse item 1.
    if (!groups.front()->isSelection) {
      retreatShown = true;
      dc.FillRect(ToRect(itemRects[1]), 0x000000);
      DrawTextLine(dc, texts.retreatLabel, itemRects[1], platform::HAlign::Center);
      dc.DrawEdge(ToRect(itemRects[1]), platform::EdgeKind::Raised);
    }
    const std::array<std::string, 4>& labels = CommandLabels(automaticLabels);
    for (std::size_t i = 0; i < 4; ++i) {
      dc.FillRect(ToRect(itemRects[2 + i]), kButtonFill);
      DrawTextLine(dc, labels[i], itemRects[2 + i], platform::HAlign::Center);
      dc.FillRect(ToRect(itemRects[6 + i]), kButtonFill);
      DrawTextLine(dc, texts.formations[i], itemRects[6 + i], platform::HAlign::Center);
    }
    for (std::size_t i = 0; i < 10; ++i) {
      dc.FillRect(ToRect(itemRects[10 + i]), 0x000000);
      DrawTextLine(dc, texts.kinds[i], itemRects[10 + i], platform::HAlign::Center);
    }
  }
  itemCount = kFirstIcon;
  const std::int32_t contentWidth = contentSizeRect.right;
  std::int32_t x = 4, y = 4;
  for (SkillData* skill : skills) {
    // The item arrays hold 200 entries, 20 of them fixed, so at most 180 icons are listed and the
    // later ones in the sort order are dropped.
    if (itemCount >= kMaxItems) break;
    // With a content width of 300, the eleventh icon ends at 288 and fits, while the twelfth would
    // end at 314 and starts a new row.
    if (x + kIconSize > contentWidth - 2) {
      x = 4;
      y += kIconStep;
    }
    const IntRect r{x, y, x + kIconSize, y + kIconSize};
    // The rectangle and record are stored even without a surface or an icon image, so the slot can
    // still be hovered and pressed.
    itemRects[static_cast<std::size_t>(itemCount)] = r;
    itemSkills[static_cast<std::size_t>(itemCount)] = skill;
    if (ContentSurface().HasDC()) {
      platform::DrawContext& dc = *ContentSurface().dc;
      if (platform::BitmapPtr icon = skill->GetIcon(nullptr)) {
        dc.BitBlt(x, y, kIconSize, kIconSize, icon.get(), 0, 0);
      }
      if (skill->special > 0) dc.DrawEdge(ToRect(r), platform::EdgeKind::Raised);
    }
    ++itemCount;
    x += kIconStep;
  }
}

void TroopWnd::DrawMarks(const std::vector<Troop*>& groups) {
  const std::vector<Unit*> living = LivingMembers(groups);
  if (FrameSurface().HasDC()) {
    platform::DrawContext& dc = *FrameSurface().dc;
    for (std::int32_t i = 0; i < 4; ++i) {
      // One living member in a mode is enough to light its button, so a mixed selection shows
      // several yellow frames at once.
      const bool held = std::any_of(living.begin(), living.end(), [&](const Unit* unit) {
        return unit->commandMode == kCommandModes[i];
      });
      if (held) dc.FrameRect(ToRect(itemRects[static_cast<std::size_t>(2 + i)]), kYellow);
    }
    const std::int32_t mode = side_->formationMode;
    // Mode 1 frames item 6 and mode 4 frames item 9; other values frame nothing.
    if (mode >= 1 && mode <= 4)
      dc.FrameRect(ToRect(itemRects[static_cast<std::size_t>(5 + mode)]), kGreen);
  }
  for (std::int32_t item = 10; item < itemCount; ++item) {
    SkillData* skill = itemSkills[static_cast<std::size_t>(item)];
    platform::DrawContext* dc = SurfaceOf(item);
    if (dc == nullptr || skill == nullptr) continue;
    const IntRect& r = itemRects[static_cast<std::size_t>(item)];
    const bool chosen = std::any_of(living.begin(), living.end(),
                                    [&](const Unit* unit) { return unit->chosenSkill == skill; });
    if (item >= kFirstIcon) {
      // Kind buttons are never crossed out. One member with the skill disabled is enough for the
      // cross, even if others still use it.
      const bool disabled = std::any_of(living.begin(), living.end(), [&](const Unit* unit) {
        return unit->disabledSkills.count(skill) != 0;
      });
      if (disabled) DrawCross(*dc, r, kMagenta);
    }
    // Drawn after the cross so that the frame stays visible when one unit has chosen a skill that
    // another has disabled.
    if (chosen) FrameTwice(*dc, r, kCyan);
  }
}
