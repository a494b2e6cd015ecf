/*
 * Draws the two forces of a simulated battle and drives that battle from the window's own frame
 * call. Present stores the fight and its GameEvent, draws once and opens the window; after that
 * Act lets a fade or a busy event script go first, and otherwise steps the fight and draws again.
 * Each Redraw reads the fight's lists afresh and sorts them into one picture per side for
 * DrawSide. The fight is held by plain pointer, so it has to outlive its showing.
 */
#include "battle/ui/BattleWnd.h"

#include <algorithm>

#include "battle/ui/SimulatedFight.h"
#include "battle/units/Unit.h"
#include "campaign/windows/WindowDrawing.h"
#include "core/Sjis.h"
#include "core/image/DibSurface.h"
#include "core/image/FlagBitmaps.h"
#include "flow/GameEvent.h"
#include "script/GameData.h"
#include "ui/system/HelpWnd.h"
#include "ui/text/TextLayout.h"
#include "world/ContextSettings.h"
#include "world/WorldLinks.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

constexpr std::int32_t kPowerRow = 24;
constexpr std::int32_t kCell = 32;
// Eight cells of 32 take 256 pixels, which with the inset of 4 fits a panel 264 wide.
constexpr std::int32_t kCellsPerRow = 8;

// Keeps the order of first arrival, so the power added first stays at the top of its panel.
void AddOnce(std::vector<PowerData*>& powers, PowerData* power) {
  if (power == nullptr) return;
  if (std::find(powers.begin(), powers.end(), power) == powers.end()) powers.push_back(power);
}

}  // namespace

BattleWnd& TheBattleWnd() {
  static BattleWnd window;
  return window;
}

void BattleWnd::Setup() {
  skinName = "battle";
  FrameWnd::Setup(kTiled, 0, kWidth, kHeight, kWidth, kHeight, 0, 160, false, false);
}

// Forgets the last fight, so a newly attached window steps nothing until the next Present.
void BattleWnd::Attach(GameWindow* newOwner, WindowList* newPlayer) {
  FrameWnd::Attach(newOwner, newPlayer);
  flow_ = nullptr;
  running_ = false;
  fight_ = nullptr;
  SetWindowText(*this, UiFont::Normal12, ColorWhite);
}

void BattleWnd::Present(SimulatedFight& fight, bool run) {
  fight_ = &fight;
  flow_ = &fight.Flow();
  running_ = false;
  // Drawn without raise because the window may still be closed, and a raising redraw would return
  // at once.
  Redraw(false);
  std::optional<IntPoint> from;
  if (fight.spot != nullptr) {
    if (const WorldLinks* links = GetWorldLinks()) {
      from = GetRectCenter(links->SpotIconRect(fight.spot->id));
    }
  }
  OpenCentred(*this, from, false, {32, 32});
  // Set last, so no step runs before the window is set up. In a preview it stays false, and Act
  // never redraws from lists the fight has emptied since.
  running_ = run;
}

bool BattleWnd::OnHover(std::int32_t, std::int32_t) {
  if (TheHelpWnd().IsOpen()) TheHelpWnd().Close(false);
  return true;
}

void BattleWnd::Act() {
  if (IsFading()) {
    FadeWnd::Act();
    return;
  }
  // The fight is asked too, because its Reset ends the battle without telling the window.
  if (!running_ || fight_ == nullptr || !fight_->IsRunning()) return;
  if (flow_ != nullptr && flow_->IsEventBusy()) {
    flow_->RunEventScript(true, false);
    return;
  }
  if (fight_->RunFrame() == BattleSimulation::kGoOn) {
    Redraw(true);
  } else {
    // The fight has closed the window and resolved the war.
    running_ = false;
  }
}

// ---- Drawing ----

void BattleWnd::Redraw(bool raise) {
  if (raise && !IsOpen()) return;
  if (!ContentSurface().HasDC() || fight_ == nullptr) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  // Wipes the previous picture; otherwise the chips of units fallen since then would stay visible.
  FillRectColor(kWindowKeyColour, dc,
                {0, 0, ContentSurface().bitmap.width, ContentSurface().bitmap.height});
  const SimulatedFight& fight = *fight_;

  const bool siege = flow_ != nullptr && flow_->IsCastleBattle();
  titleLine = (fight.spot != nullptr ? fight.spot->GetName() : std::string()) +
              Sjis(siege ? "の攻城戦 （残り " : "の戦い （残り ") +
              std::to_string(fight.Simulation().StepsLeft()) + Sjis("ターン）");
  dc.SelectFont(GetUiFont(UiFont::Normal14));
  dc.SetTextColour(ColorWhite);
  dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  DrawTextLine(dc, titleLine, {0, 0, kWidth, kTitleHeight}, platform::HAlign::Center);

  SidePicture attack, defence;
  // Each side's own power goes in before its reinforcements, so its flag is the one drawn whole.
  AddOnce(attack.powers, fight.attackerPower);
  AddOnce(defence.powers, fight.defenderPower);
  if (flow_ != nullptr) {
    for (const ReinforcementMap::Item& item : flow_->reinforcements) {
      AddOnce(item.entry.joinsDefence ? defence.powers : attack.powers, item.entry.sender);
    }
  }
  attack.leaders = fight.attackerLeaders;
  defence.leaders = fight.defenderLeaders;
  defence.extras = fight.defenderExtraUnits;
  dc.SelectFont(GetUiFont(UiFont::Normal12));
  DrawSide(attack, attackerPanel, kAttackerText);
  DrawSide(defence, defenderPanel, kDefenderText);
  if (raise) FrameWnd::Redraw(0, true);
}

void BattleWnd::DrawSide(const SidePicture& side, const IntRect& panel, std::uint32_t colour) {
  platform::DrawContext& dc = *ContentSurface().dc;
  dc.DrawEdge(ToPlatformRect(panel), platform::EdgeKind::Etched);
  dc.SetTextColour(colour);
  std::int32_t y = panel.top;
  for (std::size_t i = 0; i < side.powers.size(); ++i, y += kPowerRow) {
    PowerData& power = *side.powers[i];
    const std::optional<FlagBitmaps> flag =
        power.flag.empty() ? std::nullopt : GetFlagBitmaps(power.flag);
    if (flag && flag->left) {
      // The first flag shows whole; those below lose their top to fit the row.
      const std::int32_t cut = i == 0 ? 0 : 8;
      dc.TransparentBlt(panel.left + 4, y, kFlagSize, kFlagSize - cut, flag->left.get(), 0, cut,
                        kFlagSize, kFlagSize - cut, kWindowKeyColour);
    }
    DrawTextLine(dc, power.GetName(), {panel.left, y, panel.right, y + kPowerRow},
                 platform::HAlign::Center);
  }
  y += 16;
  const auto leaders = static_cast<std::int32_t>(std::max<std::size_t>(side.leaders.size(), 1));
  // With one power the rows start at 72 and have 380 pixels: 5 leaders give 76, cut to 32; 12 give
  // 31; 25 give 15, raised to 20, so only 19 rows fit. Counting at least one leader avoids a
  // division by zero.
  const std::int32_t rowHeight = std::clamp((panel.bottom - y) / leaders, 20, kCell);
  GameData* data = CurrentGameData();
  for (UnitData* leader : side.leaders) {
    // Leaves the whole method, since the extra units would come lower still.
    if (y + rowHeight > panel.bottom) return;
    // The row's cells only: the window is drawn every frame of the fight,
    // and a troop may have thousands of members.
    std::vector<UnitData*> troop{leader};
    // The leader has the first cell, so at most seven members follow.
    for (const std::string& name : leader->members) {
      if (troop.size() >= static_cast<std::size_t>(kCellsPerRow)) break;
      // A member without a record keeps its empty cell.
      troop.push_back(data != nullptr ? data->FindUnit(name) : nullptr);
    }
    DrawChipRow(troop, y, rowHeight, panel);
    y += rowHeight;
  }
  std::vector<UnitData*> extras;
  for (const Unit* unit : side.extras) {
    // Left out before the rows are cut, so the remaining extras close up instead of leaving a gap
    // as troop members do.
    if (unit->dead || unit->data == nullptr || unit->data->speed == 0) continue;
    extras.push_back(unit->data);
  }
  for (std::size_t first = 0; first < extras.size(); first += kCellsPerRow) {
    if (y + rowHeight > panel.bottom) return;
    const auto last = std::min(extras.size(), first + kCellsPerRow);
    DrawChipRow({extras.begin() + static_cast<std::ptrdiff_t>(first),
                 extras.begin() + static_cast<std::ptrdiff_t>(last)},
                y, rowHeight, panel);
    y += rowHeight;
  }
}

void BattleWnd::DrawChipRow(const std::vector<UnitData*>& units, std::int32_t top,
                            std::int32_t height, const IntRect& panel) {
  platform::DrawContext& dc = *ContentSurface().dc;
  for (std::size_t c = 0; c < units.size() && c < static_cast<std::size_t>(kCellsPerRow); ++c) {
    const UnitData* unit = units[c];
    // Only a running battle has fallen units; a preview shows everybody.
    if (unit == nullptr || (fight_->IsRunning() && unit->fell)) continue;
    // The column follows the index even when earlier units were skipped: the third cell of the
    // left panel starts at 8 + 4 + 64 = 76.
    const std::int32_t left = panel.left + 4 + kCell * static_cast<std::int32_t>(c);
    DrawChipInArea(dc, unit->GetImage(true), {left, top, left + kCell, top + height}, height);
  }
}
