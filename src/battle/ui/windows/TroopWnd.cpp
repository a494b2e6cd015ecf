#include "battle/ui/windows/TroopWnd.h"

#include <algorithm>

#include "battle/field/objects/FloatingTexts.h"
#include "battle/sides/player/BattleScreenLinks.h"
#include "battle/sides/player/Player.h"
#include "battle/sides/player/WindowTable.h"
#include "battle/ui/windows/BarDrawing.h"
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

namespace {

constexpr std::uint32_t kButtonFill = 0x200000;
constexpr std::uint32_t kYellow = 0x00FFFF;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kCyan = 0xFFFF00;
constexpr std::uint32_t kMagenta = 0xFF00FF;

constexpr std::int32_t kCommandModes[4] = {2, 3, 0, 1};
const char* const kCommandImages[4] = {"t_pfront", "t_pback", "t_pmove", "t_pfix"};

struct Texts {
  std::array<std::string, 4> manual, automatic;
  std::array<std::string, 4> commandHints;
  std::array<std::string, 4> formations, formationHints;
  std::array<std::string, 10> kinds, kindHints;
  std::string close, retreat, retreatLabel, retreatQuestion;
};

const Texts& TheTexts() {
  static const Texts texts = [] {
    Texts t;
    t.manual = {Sjis("自動"), Sjis("後退"), Sjis("手動"), Sjis("固定")};
    t.automatic = {Sjis("前進"), Sjis("後退"), Sjis("待機"), Sjis("固定")};
    t.commandHints = {
        Sjis("自動前進モードにします。\n敵に向かって前進し、適切な距離を取って戦います。"),
        Sjis("自動後退モードにします。\n敵から離れるように後退します。"),
        Sjis("手動モードにします。\n\n直操作できないセミオートユニット（黄色枠）は待機モードにし"
             "ます。"),
        Sjis("固定モードにします。\n敵が近くにいても一切動きません。")};
    t.formations = {Sjis("横列"), Sjis("密集"), Sjis("正方"), Sjis("陣形")};
    t.formationHints = {
        Sjis("横列陣形にします。"), Sjis("密集陣形にします。"), Sjis("正方陣形にします。"),
        Sjis("登録陣形にします。組み込まれたユニットのみ移動します。\n１、陣形に組み込みたいユ"
             "ニットを選択する。\n２、右ドラッグしながらマウスカーソルを陣形の軸にする位置に合わ"
             "せる。\n３、右ドラッグ中に「１キー」を押すと矢印を向きにした陣形が登録されます。")};
    t.kinds = {Sjis("標準"), Sjis("必殺"), Sjis("禁止"), Sjis("剣"), Sjis("弓"),
               Sjis("魔"),   Sjis("治"),   Sjis("復"),   Sjis("増"), Sjis("召")};
    t.kindHints = {Sjis("使用スキルの優先順位を標準にします"),
                   Sjis("標準にします。必殺技も自動的に使います"),
                   Sjis("攻撃を禁止します\n早く移動させたい時や敵から引き離したい時に使います"),
                   Sjis("接近攻撃スキルのみ使用します"),
                   Sjis("遠距離攻撃スキルのみ使用します"),
                   Sjis("攻撃魔法スキルのみ使用します"),
                   Sjis("ＨＰ回復スキルのみ使用します"),
                   Sjis("状態異常回復スキルのみ使用します"),
                   Sjis("能力ＵＰスキルのみ使用します"),
                   Sjis("召喚スキルのみ使用します")};
    t.close = Sjis("部隊選択をクリアします");
    t.retreat = Sjis("部隊を退却させます");
    t.retreatLabel = Sjis("退却");
    t.retreatQuestion = Sjis("選択部隊を退却させますか？");
    return t;
  }();
  return texts;
}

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

std::vector<Unit*> LivingMembers(const std::vector<Troop*>& groups) {
  std::vector<Unit*> living;
  for (const Troop* group : groups) {
    for (Unit* unit : group->members) {
      if (!unit->dead) living.push_back(unit);
    }
  }
  return living;
}

}  // namespace

const std::array<std::string, 4>& TroopWnd::CommandLabels(bool allAutomatic) {
  return allAutomatic ? TheTexts().automatic : TheTexts().manual;
}

std::int32_t TroopWnd::ContentHeightFor(std::int32_t skills) {
  return std::min((std::max(skills, 0) + 10) / 11 * 26 + 6, kContentHeight);
}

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
  SetLayout(kWidth, kWidth, kContentHeight, kVisibleHeight, kHeaderHeight, true);
  FrameWnd::Redraw();
  const std::int32_t l = innerRect.left, t = innerRect.top, r = innerRect.right;
  itemRects[0] = {r - 16, t, r, t + 16};
  itemRects[1] = {r - 60, t + 2, r - 20, t + 26};
  for (std::int32_t i = 0; i < 4; ++i) {
    const std::int32_t x = l + 4 + 46 * i;
    itemRects[static_cast<std::size_t>(2 + i)] = {x, t + 2, x + 40, t + 26};
    itemRects[static_cast<std::size_t>(6 + i)] = {x, t + 30, x + 40, t + 54};
  }
  for (std::int32_t i = 0; i < 3; ++i) {
    itemRects[static_cast<std::size_t>(10 + i)] = {l + 4 + 40 * i, t + 58, l + 40 + 40 * i, t + 82};
  }
  for (std::int32_t i = 0; i < 7; ++i) {
    itemRects[static_cast<std::size_t>(13 + i)] = {l + 124 + 28 * i, t + 58, l + 148 + 28 * i,
                                                   t + 82};
  }
  for (std::int32_t i = 10; i < 20; ++i) itemSkills[static_cast<std::size_t>(i)] = KindRecord(i);
}

void TroopWnd::Attach(Player* side, GameWindow* newOwner) {
  FrameWnd::Attach(newOwner, side);
  side_ = side;
  pressedItem = hoveredItem = Unset;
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

platform::DrawContext* TroopWnd::SurfaceOf(std::int32_t item) {
  DibSurface& surface = item < kFirstIcon ? FrameSurface() : ContentSurface();
  return surface.HasDC() ? surface.dc.get() : nullptr;
}

void TroopWnd::Update() {
  if (side_ == nullptr) return;
  CorpsWnd& corps = TheWindowTable().corps;
  if (!corps.IsOpen() && !corps.hidden) return;
  if (!side_->HasSelection()) {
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
  if (pressedItem != Unset) {
    if (platform::DrawContext* dc = SurfaceOf(pressedItem))
      dc->DrawEdge(ToRect(itemRects[static_cast<std::size_t>(pressedItem)]),
                   platform::EdgeKind::Raised);
    pressedItem = Unset;
  }
  Redraw(false);
  if (!side_->Flow().IsBattleRunning()) return;
  if (IsOpen(true)) {
    FrameWnd::Redraw(0, true);
    return;
  }
  const std::int32_t w = windowRect.right, h = windowRect.bottom;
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
    if (unit->isAuto) continue;
    anyManual = true;
    for (SkillData* skill : unit->GetUsableSkills()) {
      if (std::find(skills.begin(), skills.end(), skill) == skills.end()) skills.push_back(skill);
    }
  }
  std::stable_sort(skills.begin(), skills.end(), &CompareTroopPanelSkills);
  automaticLabels = !anyManual;

  const std::int32_t width = innerRect.right - innerRect.left;
  Resize(width, width, ContentHeightFor(static_cast<std::int32_t>(skills.size())), kVisibleHeight);
  if (ContentSurface().HasDC()) {
    FillRectColor(kWindowKeyColour, *ContentSurface().dc, contentSizeRect);
  }
  DrawItems(groups, skills);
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
    if (itemCount >= kMaxItems) break;
    if (x + kIconSize > contentWidth - 2) {
      x = 4;
      y += kIconStep;
    }
    const IntRect r{x, y, x + kIconSize, y + kIconSize};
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
      const bool held = std::any_of(living.begin(), living.end(), [&](const Unit* unit) {
        return unit->commandMode == kCommandModes[i];
      });
      if (held) dc.FrameRect(ToRect(itemRects[static_cast<std::size_t>(2 + i)]), kYellow);
    }
    const std::int32_t mode = side_->formationMode;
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
      const bool disabled = std::any_of(living.begin(), living.end(), [&](const Unit* unit) {
        return unit->disabledSkills.count(skill) != 0;
      });
      if (disabled) DrawCross(*dc, r, kMagenta);
    }
    if (chosen) FrameTwice(*dc, r, kCyan);
  }
}

std::int32_t TroopWnd::ItemAt(std::int32_t x, std::int32_t y) {
  const IntPoint content = ScreenToContent(x, y);
  const IntPoint window =
      IsOpen() ? IntPoint{x - rect.left, y - rect.top} : IntPoint{kNoPoint, kNoPoint};
  for (std::int32_t item = 0; item < std::max(itemCount, kFirstIcon); ++item) {
    const IntPoint p = item < kFirstIcon ? window : content;
    const IntRect& r = itemRects[static_cast<std::size_t>(item)];
    if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return item;
  }
  return Unset;
}

std::int32_t TroopWnd::OnPress(bool left, std::int32_t x, std::int32_t y) {
  if (pressedItem != Unset) return MouseResult::Handled;
  const std::int32_t item = ItemAt(x, y);
  if (item == Unset) return MouseResult::NotHandled;
  if (item >= 10) {
    SkillCommand(item, left);
    return MouseResult::Swallowed;
  }
  if (!left) return MouseResult::NotHandled;
  if (item <= 1) {
    if (item == 1 && !retreatShown) return MouseResult::NotHandled;
    pressedItem = item;
    if (platform::DrawContext* dc = SurfaceOf(item))
      dc->DrawEdge(ToRect(itemRects[static_cast<std::size_t>(item)]), platform::EdgeKind::Bump);
    FrameWnd::Redraw();
    return MouseResult::Capture;
  }
  if (item <= 5) {
    SetCommand(item);
  } else {
    side_->formationMode = item - 5;
    if (platform::DrawContext* dc = SurfaceOf(item)) {
      for (std::size_t i = 6; i < 10; ++i) dc->FrameRect(ToRect(itemRects[i]), kButtonFill);
      dc->FrameRect(ToRect(itemRects[static_cast<std::size_t>(item)]), kGreen);
    }
  }
  FrameWnd::Redraw();
  return MouseResult::Swallowed;
}

void TroopWnd::SetCommand(std::int32_t item) {
  const std::int32_t i = item - 2;
  for (Troop* group : side_->GetSelectedTroops()) {
    for (Unit* unit : group->members) {
      if (unit->dead || unit->isSimple || !unit->isPlayerUnit) continue;
      unit->SetCommandMode(kCommandModes[i]);
      SpawnFlyText(*unit, kCommandImages[i], true, 0);
      if (!unit->isAuto) unit->UpdateMarkColor(Unset);
    }
  }
  if (platform::DrawContext* dc = SurfaceOf(item)) {
    for (std::size_t k = 2; k < 6; ++k) dc->FrameRect(ToRect(itemRects[k]), kButtonFill);
    dc->FrameRect(ToRect(itemRects[static_cast<std::size_t>(item)]), kYellow);
  }
}

void TroopWnd::SkillCommand(std::int32_t item, bool left) {
  SkillData* record = itemSkills[static_cast<std::size_t>(item)];
  if (record == nullptr) return;
  const std::vector<Troop*> groups = side_->GetSelectedTroops();
  const std::vector<Unit*> living = LivingMembers(groups);
  const bool special = record->special > 0;
  if (special && left) {
    for (Unit* unit : living) {
      if (unit->SelectSkillMode(record)) {
        unit->UpdateMarkColor(6);
        SpawnFlyText(*unit, "t_chgskill", true, 0);
      } else {
        unit->UpdateMarkColor(Unset);
      }
    }
    Redraw(true);
    ClearCircles();
    return;
  }
  const bool modeRecord = IsStopSkills(record) || IsDefaultSelector(record);
  for (Unit* unit : living) {
    if (special) {
      if (!unit->CanUseSkill(record)) continue;
      SpawnFlyText(*unit, "t_sphas", true, 0);
      unit->UpdateMarkColor(6);
      side_->ScrollTo(unit->rect.left + unit->Width() / 2 - ScreenWidth / 2,
                      unit->rect.top + unit->Height() / 2 - ScreenHeight / 2);
    } else if (modeRecord) {
      unit->SelectSkillMode(record);
      unit->UpdateMarkColor(Unset);
      SpawnFlyText(*unit, IsStopSkills(record) ? "t_stopskill" : "t_defskill", true, 0);
    } else if (left) {
      if (unit->SelectSkillMode(record)) {
        SpawnFlyText(*unit, "t_chgskill", true, 0);
        unit->UpdateMarkColor(6);
      } else {
        unit->UpdateMarkColor(Unset);
      }
    } else if (IsKindSelector(record)) {
      if (unit->chosenSkill != record) continue;
      unit->ResetSkillList();
      SpawnFlyText(*unit, "t_defskill", true, 0);
      unit->UpdateMarkColor(6);
    } else if (unit->ToggleSkillDisabled(record)) {
      SpawnFlyText(*unit, unit->disabledSkills.count(record) != 0 ? "t_disskill" : "t_chgskill",
                   true, 0);
      unit->UpdateMarkColor(6);
    }
  }
  if (IsOpen(true)) {
    if (!side_->HasSelection()) {
      Close(true);
    } else {
      Redraw(true);
    }
  }
}

std::int32_t TroopWnd::OnClick(std::int32_t x, std::int32_t y) {
  if (pressedItem == Unset) return 0;
  const std::int32_t item = pressedItem;
  pressedItem = Unset;
  if (platform::DrawContext* dc = SurfaceOf(item))
    dc->DrawEdge(ToRect(itemRects[static_cast<std::size_t>(item)]), platform::EdgeKind::Raised);
  FrameWnd::Redraw();
  if (item == 0) {
    side_->ClearTroopSelection();
    side_->selectionTroop.SetSelected(false);
    side_->selectionTroop.ReleaseMembers();
    side_->selectionTroop.ClearDestinations();
    side_->shotTargetFlag.Hide();
    TheWindowTable().corps.DrawSelectionFrames(true);
    Update();
    if (side_->BattleScreen().IsLifeListOpen()) side_->BattleScreen().RefreshLifeList();
    return MouseResult::Handled;
  }
  const IntPoint p{x - rect.left, y - rect.top};
  const IntRect& r = itemRects[1];
  if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) {
    side_->OpenDialog(TheTexts().retreatQuestion, {}, "retreat_ok", 2, 50);
  }
  return MouseResult::Handled;
}

bool TroopWnd::OnHover(std::int32_t x, std::int32_t y) {
  const std::int32_t item = ItemAt(x, y);
  if (item == Unset) {
    OnLeave();
    return false;
  }
  if (item == hoveredItem) return false;
  hoveredItem = item;
  const Texts& texts = TheTexts();
  HelpWnd& help = TheHelpWnd();
  if (item == 0) {
    help.ShowText(texts.close);
  } else if (item == 1) {
    help.ShowText(texts.retreat);
  } else if (item < 6) {
    help.ShowText(texts.commandHints[static_cast<std::size_t>(item - 2)]);
  } else if (item < 10) {
    help.ShowText(texts.formationHints[static_cast<std::size_t>(item - 6)]);
  } else if (item < kFirstIcon) {
    help.ShowText(texts.kindHints[static_cast<std::size_t>(item - 10)]);
  } else {
    SkillData* skill = itemSkills[static_cast<std::size_t>(item)];
    help.ShowText(skill->GetHelpText(nullptr));
    rangeCircles.Clear();
    const CircleSkill reach{skill->check, skill->func == SkillKind::Missile, skill->special > 0};
    for (Unit* unit : LivingMembers(side_->GetSelectedTroops())) {
      if (!unit->isAuto && unit->CanUseSkill(skill)) rangeCircles.AddCircle(*unit, reach);
    }
  }
  return true;
}

void TroopWnd::ClearCircles() {
  rangeCircles.Clear();
}

bool TroopWnd::OnLeave() {
  if (hoveredItem != Unset) {
    hoveredItem = Unset;
    TheHelpWnd().Close(true);
    ClearCircles();
  }
  return false;
}
