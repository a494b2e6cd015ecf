/*
 * Fills the content surface of the battle clock window and keeps the lists of powers its rows are
 * built from. StartBattle has to come first: it stores the flow and both sides, sizes the window,
 * draws the title once and opens it. After that Redraw repaints just the strips that change,
 * reading the clock, the sides and the hero through the stored pointers, so those objects must
 * outlive the drawing. The power rows and the hero's row share the area below the title, and both
 * take their places from the sizes of the two power lists.
 */
#include "battle/ui/screen/TimeWnd.h"

#include <algorithm>

#include "battle/sides/Person.h"
#include "battle/ui/screen/BattleBars.h"
#include "battle/units/Unit.h"
#include "core/Sjis.h"
#include "flow/GameEvent.h"
#include "flow/UnitRegistry.h"
#include "flow/dungeon/DungeonFloorName.h"
#include "platform/gdi/DrawContext.h"
#include "script/GameData.h"
#include "ui/font/UiFonts.h"
#include "ui/text/TextLayout.h"
#include "world/ContextSettings.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

constexpr std::uint32_t kDefenderColour = 0xFFC8C8;  // RGB(200, 200, 255)
constexpr std::uint32_t kAttackerColour = 0xC8C8FF;  // RGB(255, 200, 200)
constexpr std::int32_t kPowerRowsTop = 40;

// Compares addresses, so a power counts as listed when the very same object is in the list.
bool Listed(const std::vector<PowerData*>& list, const PowerData* power) {
  return std::find(list.begin(), list.end(), power) != list.end();
}

}  // namespace

TimeWnd& TheTimeWnd() {
  static TimeWnd window;
  return window;
}

void TimeWnd::Setup() {
  SetupBattleBar(*this, kWidth, kMaxHeight, 128);
}

// Three powers and a lone hero give 16 * 3 + 40 + 16 = 104. The sum is made in 64 bits and cut to
// 450 before it is narrowed, so a huge count cannot overflow; 26 powers would need 456 and get
// 450.
std::int32_t TimeWnd::HeightFor(bool armies, std::size_t powers, bool loneHero) {
  if (!armies) return 48;
  const std::int64_t height =
      kRowHeight * static_cast<std::int64_t>(powers) + kPowerRowsTop + (loneHero ? kRowHeight : 0);
  return static_cast<std::int32_t>(std::min<std::int64_t>(height, kMaxHeight));
}

void TimeWnd::StartBattle(GameEvent& flow, Person* defending, Person* attacking, UnitData* hero) {
  flow_ = &flow;
  defending_ = defending;
  attacking_ = attacking;
  // An event battle has no armies, which leaves dungeon_ false as well and keeps the power rows
  // and the hero's row from being drawn.
  armies_ = !flow.armies.Empty();
  dungeon_ = armies_ && flow.dungeonFloor;
  hero_ = hero;
  attackerPowers.clear();
  defenderPowers.clear();
  // Each side's own power goes in first and so heads its list, ahead of the powers that send
  // reinforcements.
  if (attacking != nullptr && attacking->power != nullptr)
    attackerPowers.push_back(attacking->power);
  if (defending != nullptr && defending->power != nullptr)
    defenderPowers.push_back(defending->power);
  for (const ReinforcementMap::Item& item : flow.reinforcements) {
    PowerData* sender = item.entry.sender;
    if (sender == nullptr || sender->id.empty()) continue;
    // A power gets one row in the whole window: a second reinforcement from it, or one for the
    // other side, adds nothing.
    if (Listed(attackerPowers, sender) || Listed(defenderPowers, sender)) continue;
    (item.entry.joinsDefence ? defenderPowers : attackerPowers).push_back(sender);
  }
  // Both lists must be final by now. DrawPowerRows pairs the total at position i with the power at
  // position i, so a later change of order would put values beside the wrong names.
  if (defending != nullptr) defending->AssignPowerIndex(defenderPowers);
  if (attacking != nullptr) attacking->AssignPowerIndex(attackerPowers);

  const std::int32_t height =
      dungeon_
          ? kDungeonHeight
          : HeightFor(armies_, attackerPowers.size() + defenderPowers.size(), hero_ != nullptr);
  Resize(kWidth, kWidth, height, height);
  // Without a surface the start ends here: the lists and the size are set, but nothing is drawn
  // and the window is not opened.
  if (!ContentSurface().HasDC()) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  FillRectColor(kWindowKeyColour, dc, {0, 0, kWidth, ContentHeight()});
  const IntRect titleRow{4, 20, kWidth - 4, 40};
  floorText.clear();
  if (dungeon_) {
    // The dungeon's name, and the floor's below it.
    const IntRect nameRow{4, 24, kWidth - 4, 44};
    titleText = flow.data != nullptr
                    ? flow.data->GetProperty(flow.dungeon.name, "name", "dungeon").text
                    : std::string();
    PickFittingFont(
        dc, titleText, nameRow.right - nameRow.left,
        {GetUiFont(UiFont::Normal16), GetUiFont(UiFont::Normal14), GetUiFont(UiFont::Normal12)});
    DrawTextLine(dc, titleText, nameRow, ColorWhite, platform::HAlign::Left);
    if (flow.data != nullptr)
      floorText = GetDungeonFloorName(*flow.data, flow.dungeon.name, flow.dungeon.floorIndex);
    // The name above may have been drawn in a smaller font, so the floor's line selects its own.
    dc.SelectFont(GetUiFont(UiFont::Normal16));
    DrawTextLine(dc, floorText, {4, 44, kWidth - 4, 64}, ColorCyan, platform::HAlign::Left);
  } else if (armies_) {
    // Without a spot the title is just the suffix, which tells a castle siege from an ordinary
    // battle.
    SpotData* spot = flow.battleSpot;
    titleText = (spot != nullptr ? spot->GetName() : std::string()) +
                Sjis(flow.IsCastleBattle() ? "の攻城戦" : "の戦い");
    PickFittingFont(dc, titleText, titleRow.right - titleRow.left,
                    {GetUiFont(UiFont::Normal12), GetUiFont(UiFont::Normal10)});
  } else {
    titleText = flow.data != nullptr
                    ? flow.data->GetProperty(flow.battleEventName, "title", "event").text
                    : std::string();
    PickFittingFont(dc, titleText, titleRow.right - titleRow.left,
                    {GetUiFont(UiFont::Normal14), GetUiFont(UiFont::Normal12)});
  }
  if (!dungeon_) DrawTextLine(dc, titleText, titleRow, ColorWhite, platform::HAlign::Left);
  // Redraw may skip the power rows and DrawHeroRow may return early, so the texts of the last
  // battle are dropped here first.
  powerRows.clear();
  heroRow.clear();
  // Passing false draws into the surface even while the window is closed and leaves showing it to
  // the branch below.
  Redraw(false);
  if (IsOpen()) {
    // The base class is named because this class's own Redraw hides it.
    FrameWnd::Redraw();
  } else {
    rect = {0, 0, windowRect.right, windowRect.bottom};
    restingRect = rect;
    Open(nullptr);
  }
}

void TimeWnd::Redraw(bool onlyIfOpen) {
  if (onlyIfOpen && !IsOpen()) return;
  if (flow_ == nullptr || !ContentSurface().HasDC()) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  const IntRect timeRow{4, 0, kWidth - 4, 20};
  // Only the top 20 pixels are wiped, since the title below them is not drawn again until the next
  // StartBattle.
  FillRectColor(kWindowKeyColour, dc, {0, 0, kWidth, 20});
  dc.SelectFont(GetUiFont(dungeon_ ? UiFont::Normal16 : UiFont::Normal14));
  const BattleClock& clock = flow_->clock;
  // The counter: the time left with a limit, the time counted without.
  timeText = std::to_string(clock.HasLimit() ? clock.Remaining() : clock.Elapsed());
  DrawTextLine(dc, Sjis("残り時間"), timeRow, ColorYellow, platform::HAlign::Left);
  DrawTextLine(dc, timeText, timeRow, ColorYellow, platform::HAlign::Right);
  if (armies_ && !dungeon_ && clock.GetElapsedTime() % 4 == 0) DrawPowerRows();
  // This has to follow the power rows, whose wipe reaches to the bottom of the window and takes
  // the hero's row with it.
  DrawHeroRow();
  if (onlyIfOpen) FrameWnd::Redraw();
}

void TimeWnd::DrawPowerRows() {
  platform::DrawContext& dc = *ContentSurface().dc;
  FillRectColor(kWindowKeyColour, dc, {0, kPowerRowsTop, kWidth, ContentHeight()});
  // Each vector has one slot more than its list has powers; the rows below never read that last
  // one.
  std::vector<std::int32_t> defenderTotals(defenderPowers.size() + 1, 0);
  std::vector<std::int32_t> attackerTotals(attackerPowers.size() + 1, 0);
  if (defending_ != nullptr) defending_->AddPowerStrength(defenderTotals);
  if (attacking_ != nullptr) attacking_->AddPowerStrength(attackerTotals);
  powerRows.clear();
  std::int32_t top = kPowerRowsTop;
  // Each call moves top down by one row, so the defenders' rows come first and the attackers'
  // follow without a gap. The name gets 136 of the 192 pixels, and the last 56 are left for the
  // right-aligned total.
  auto row = [&](PowerData* power, std::int32_t total, std::uint32_t colour) {
    const std::string name = power->GetName();
    const IntRect box{4, top, kWidth - 4, top + kRowHeight};
    PickFittingFont(dc, name, box.right - box.left - 56,
                    {GetUiFont(UiFont::Normal12), GetUiFont(UiFont::Normal10)});
    DrawTextLine(dc, name, {box.left, box.top, box.right - 56, box.bottom}, colour,
                 platform::HAlign::Left);
    DrawTextLine(dc, std::to_string(total), box, colour, platform::HAlign::Right);
    powerRows.emplace_back(name, total);
    top += kRowHeight;
  };
  for (std::size_t i = 0; i < defenderPowers.size(); ++i)
    row(defenderPowers[i], defenderTotals[i], kDefenderColour);
  for (std::size_t i = 0; i < attackerPowers.size(); ++i)
    row(attackerPowers[i], attackerTotals[i], kAttackerColour);
}

void TimeWnd::DrawHeroRow() {
  if (hero_ == nullptr || !armies_) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  // With two powers the row starts at 40 + 16 * 2 = 72 and ends at 88, just the height HeightFor
  // gives for two powers and a hero.
  const std::int32_t top =
      kPowerRowsTop +
      kRowHeight * static_cast<std::int32_t>(attackerPowers.size() + defenderPowers.size());
  // Past the window's greatest height the row is not drawn.
  if (top + kRowHeight > ContentHeight()) return;
  const IntRect box{4, top, kWidth - 4, top + kRowHeight};
  FillRectColor(kWindowKeyColour, dc, {0, top, kWidth, top + kRowHeight});
  heroRow.clear();
  std::int32_t merit = 0;
  if (hero_->IsFreeAgent()) {
    // A free agent earns its merit in this battle, while it stands on the
    // field.
    const Unit* unit = FindUnit(*flow_, hero_->id);
    // The strip is already wiped and heroRow empty, so a free agent that is not on the field
    // leaves a blank row.
    if (unit == nullptr) return;
    heroRow = hero_->GetName() + Sjis("の手柄");
    merit = unit->merit;
  } else {
    heroRow = hero_->GetName() + Sjis("の戦功");
    merit = hero_->merits;
  }
  PickFittingFont(dc, heroRow, box.right - box.left - 56,
                  {GetUiFont(UiFont::Normal12), GetUiFont(UiFont::Normal10)});
  DrawTextLine(dc, heroRow, {box.left, box.top, box.right - 56, box.bottom}, ColorOrange,
               platform::HAlign::Left);
  DrawTextLine(dc, std::to_string(merit), box, ColorOrange, platform::HAlign::Right);
  // The number is added after drawing, because on screen it is a separate text at the right edge.
  heroRow += " " + std::to_string(merit);
}
