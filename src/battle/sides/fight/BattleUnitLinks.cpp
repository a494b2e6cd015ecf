/*
 * Answers what battle units ask of their surroundings by passing the question to the player, the
 * window table, the game flow, the stage or the unwatched battle's simulation. Fog is optional and
 * tested at each use, while the simulation calls go straight through the installed link, so
 * SetSimulation has to come before them. CheckCastleFallBack is the one method with a longer
 * decision: it gathers the stage's castles, has a new point chosen and then redirects the troop
 * and its members.
 */
#include "battle/sides/fight/BattleUnitLinks.h"

#include "battle/field/objects/Blind.h"
#include "battle/field/objects/Block.h"
#include "battle/field/objects/Castler.h"
#include "battle/field/stage/NewGameStage.h"
#include "battle/sides/fight/SimulationFeed.h"
#include "battle/sides/player/Player.h"
#include "battle/sides/player/WindowTable.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitWorld.h"
#include "campaign/map/RoadSearch.h"
#include "campaign/map/Spot.h"
#include "flow/GameEvent.h"
#include "flow/war/CastleFallback.h"
#include "script/GameData.h"

void BattleUnitLinks::OpenDialog(const std::string& text, const std::string& sound) {
  // "@" is the sound name that plays nothing.
  player_.OpenDialog(text, {}, {}, 1, 0, sound.empty() ? std::string("@") : sound);
}

void BattleUnitLinks::ShowPlayerTalk(Unit& unit, const std::string& text) {
  // A unit without a record talks with no speaker: the null pointer is passed on instead of a
  // name.
  const std::string* speaker = unit.data != nullptr ? &unit.data->id : nullptr;
  player_.ShowTalk(speaker, nullptr, text);
  // Aims at the middle of the unit's rectangle, not its corner: left 100 and width 40 give x 120.
  player_.ScrollToCenter(unit.rect.left + unit.Width() / 2, unit.rect.top + unit.Height() / 2);
}

double BattleUnitLinks::SelectionFacing() const {
  // The same player value as FormationAngle, so both questions always agree.
  return player_.formationAngle;
}

double BattleUnitLinks::FormationAngle() const {
  return player_.formationAngle;
}

bool BattleUnitLinks::IsFormationOrderPending() const {
  return player_.orderDragging;
}

void BattleUnitLinks::RefreshSelection() {
  Troop& selection = player_.selectionTroop;
  // Dead and retreating units leave the list before the extent is updated, or the extent would
  // still count them. Only the selection's list shrinks; the units themselves are not changed.
  std::erase_if(selection.members, [](const Unit* unit) { return unit->dead || unit->retreating; });
  selection.UpdateExtent();
}

void BattleUnitLinks::RefreshSelectionViews() {
  player_.RefreshSelectionViews();
}

void BattleUnitLinks::ForgetTroop(Troop& troop) {
  player_.ForgetTroop(&troop);
}

void BattleUnitLinks::RefreshTroopPanel() {
  TheWindowTable().Battle().RedrawTroopPanel();
}

void BattleUnitLinks::RebuildCorpsBar() {
  TheWindowTable().Battle().RebuildCorpsBar();
}

bool BattleUnitLinks::IsLockOnPlaced() const {
  return player_.shotTargetFlag.IsShown();
}

bool BattleUnitLinks::IsHeroInBattle(bool attacking) const {
  return flow_.IsHeroInBattle(attacking);
}

SpotData* BattleUnitLinks::FindNearestFriendlySpot(SpotData* from, PowerData* power) {
  if (from == nullptr || power == nullptr) return nullptr;
  // Built anew for each question from the flow's current map objects, so no search state is
  // carried between calls.
  RoadSearch search(flow_.mapObjects, data_);
  Spot* start = search.IconOf(from);
  // The search starts from a map icon, so a spot that has none gives no answer.
  if (start == nullptr) return nullptr;
  return search.FindNearestFriendlySpot(start, power, false);
}

void BattleUnitLinks::AddSimulatedMissile(Missile& missile) {
  simulation_->AddMissile(missile);
}

void BattleUnitLinks::RemoveSimulatedMissile(Missile& missile) {
  simulation_->RemoveMissile(missile);
}

void BattleUnitLinks::AddSimulatedUnit(Unit& unit) {
  simulation_->AddUnit(unit);
}

void BattleUnitLinks::HoldSimulation(std::int32_t steps) {
  simulation_->Hold(steps);
}

bool BattleUnitLinks::IsFogOn() const {
  // A fog object alone is not enough: until it is built the battle counts as having no fog.
  return fog != nullptr && fog->IsBuilt();
}

void BattleUnitLinks::RevealFog(Unit& unit) {
  if (fog != nullptr) fog->Reveal(unit);
}

namespace {

// The foot point of a floor object of the running dungeon floor.
std::optional<IntPoint> FloorObjectPoint(const GameEvent& flow, Chara* NewGameStage::*object) {
  // The member pointer picks which stage object to read, so exit and entrance share the same
  // checks.
  const NewGameStage* stage = TheUnitWorld().stage;
  if (!flow.dungeonFloor || stage == nullptr) return std::nullopt;
  // The cast gives null both for an unset object and for one that is not a Block, and either means
  // no point.
  const auto* block = dynamic_cast<const Block*>(stage->*object);
  if (block == nullptr) return std::nullopt;
  return IntPoint{block->centreX, block->footY};
}

}  // namespace

void BattleUnitLinks::CheckCastleFallBack(Troop& troop) {
  Castler* fallen = troop.deployPoint;
  const NewGameStage* stage = TheUnitWorld().stage;
  // Acts only in a castle battle, and only for a troop whose own deploy point has fallen; other
  // troops keep their orders.
  if (!flow_.IsCastleBattle() || fallen == nullptr || fallen->fallen == 0 || stage == nullptr)
    return;
  std::vector<CastlePoint> points;
  // One past the last index stands for "not in the list" and stays if the fallen point is not
  // among the stage's castles.
  std::size_t from = stage->castles.size();
  for (std::size_t i = 0; i < stage->castles.size(); ++i) {
    const Castler& castle = *stage->castles[i];
    // Fallen castles are listed too, which keeps both lists in step: with three castles and the
    // second fallen, from is 1, and a chosen 2 means castles[2].
    points.push_back({{castle.x, castle.y}, castle.number, castle.fallen != 0});
    if (&castle == fallen) from = i;
  }
  const std::optional<std::size_t> chosen = ChooseFallbackCastle(points, from);
  Castler* next = chosen ? stage->castles[*chosen].get() : nullptr;
  // A troop the player commands by hand keeps its point: the player leads
  // it; its members are sent or stopped all the same.
  const Unit* leader = troop.GetLeader();
  // A player's unit on automatic control does not count as led by hand, so its troop takes the new
  // point.
  const bool keepsPoint = leader != nullptr && leader->isPlayerUnit && !leader->isAuto;
  if (!keepsPoint) troop.deployPoint = next;
  for (Unit* unit : troop.members) {
    if (unit->dead) continue;
    // With a castle left, each living member is sent there. With none, only members already
    // heading for a castle are stopped.
    if (next != nullptr) {
      unit->FallBackToCastle(next);
    } else if (unit->castleTarget != nullptr) {
      unit->EndCastleFallBack();
    }
  }
}

std::optional<IntPoint> BattleUnitLinks::DungeonExit() const {
  return FloorObjectPoint(flow_, &NewGameStage::dungeonGoal);
}

std::optional<IntPoint> BattleUnitLinks::DungeonEntrance() const {
  return FloorObjectPoint(flow_, &NewGameStage::dungeonStart);
}

void BattleUnitLinks::FreeTilesAround(Unit& unit) {
  flow_.FreeTilesAround(unit.CurrentPosition());
}

bool BattleUnitLinks::IsMazeBattle() const {
  return flow_.castleFlags[2];
}
