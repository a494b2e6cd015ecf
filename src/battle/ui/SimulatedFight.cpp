/*
 * Turns the war held by GameEvent into a battle between two DemoPerson sides and carries its
 * result back. BuildBattle clears the old battle, sets up the sides, loads the field, builds and
 * places the troops and starts the simulation, in that order. The window then calls RunFrame once
 * a frame, or RunToResult loops over it when no window is attached. Both ways end in Finish, which
 * resolves the war while the units still exist and only then lets everything go. The lists hold
 * plain pointers and are valid only until Reset.
 */
#include "battle/ui/SimulatedFight.h"

#include <algorithm>
#include <cmath>

#include "battle/field/model/NewGameModel.h"
#include "battle/field/objects/Block.h"
#include "battle/field/objects/Castler.h"
#include "battle/field/stage/NewGameStage.h"
#include "battle/sides/commander/Enemy.h"
#include "battle/ui/BattleWnd.h"
#include "battle/units/Deployment.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitWorld.h"
#include "core/Random.h"
#include "flow/GameEvent.h"
#include "script/vars/RelationKeys.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// The simulation's commanders are the computer sides 2 (the territory's)
// and 4.
constexpr std::int32_t kDefenderSide = 2;
// Commander compares with these side numbers written out, so both places have to change together.
constexpr std::int32_t kAttackerSide = 4;

// Rounding of the placement: add a half and cut toward zero.
std::int32_t FightRound(double value) {
  // For example 2.7 becomes 3, while -2.7 becomes -2.
  return static_cast<std::int32_t>(value + 0.5);
}

IntPoint SpotPoint(const SpotData& spot) {
  return spot.MapPoint();
}

std::int32_t RandomDirection() {
  return RandInt(0, 8);
}

// A place the defenders stand at, with its facing (unset: toward the
// largest army).
struct HomePlace {
  IntPoint point;
  std::int32_t facing = Unset;
};

// The map's home points: its castles, else its first home point; none on
// a map without either.
std::vector<HomePlace> HomePlaces(const NewGameStage& stage, std::size_t& main) {
  // The index in main is that of the castle with the highest number, the first one on a tie:
  // numbers 1, 3, 3 give index 1. It stays 0 when there are no castles.
  std::vector<HomePlace> places;
  main = 0;
  if (!stage.castles.empty()) {
    std::int32_t best = -10;
    for (std::size_t i = 0; i < stage.castles.size(); ++i) {
      const Castler& castle = *stage.castles[i];
      places.push_back({{castle.x, castle.y}, castle.facing});
      if (castle.number > best) {
        best = castle.number;
        main = i;
      }
    }
  } else if (stage.home1.stage.x != Unset) {
    places.push_back({stage.home1.stage, stage.home1.facing});
  }
  return places;
}

}  // namespace

SimulatedFight::SimulatedFight(GameEvent& flow, NewGameStage* stage) : flow_(flow), stage_(stage) {}

// Null for both sides until the first battle is built, as the commanders are made there.
const Person* SimulatedFight::Commander(std::int32_t side) const {
  if (side == 2) return defender_.get();
  if (side == 4) return attacker_.get();
  return nullptr;
}

SimulatedFight::~SimulatedFight() {
  // Whatever routes to the simulation may be gone by now: only the units
  // are let go.
  simulation_.Reset();
  for (DemoPerson* side : {defender_.get(), attacker_.get()}) {
    if (side != nullptr) side->ReleaseUnits();
  }
}

// Directions run counterclockwise on a map whose y grows downward: 0 is up, 2 left, 4 down, 6
// right. A target straight above gives an angle of 2π, which yields 8 and wraps to 0.
std::int32_t SimulatedFight::DirectionToward(IntPoint from, IntPoint toward) {
  const double angle =
      std::atan2(static_cast<double>(toward.x - from.x), static_cast<double>(toward.y - from.y)) +
      kPi;
  // The added eighth of π centres each direction on its sector, so it covers 22.5 degrees to
  // either side.
  const auto d = static_cast<std::int32_t>(std::floor((angle + kPi / 8) / kQuarterPi));
  return ((d % 8) + 8) % 8;
}

IntPoint SimulatedFight::EllipsePoint(IntPoint centre, std::int32_t rx, std::int32_t ry,
                                      std::int32_t direction) {
  // The two extra steps turn direction 0 from right to up, matching DirectionToward.
  const double a = (direction + 2) * kQuarterPi;
  const std::int32_t x = centre.x + FightRound(std::cos(a) * rx);
  if (rx == 0) {
    // No width to scale by: the point lies on the vertical through the
    // centre, at the ellipse's height.
    return {x, centre.y + static_cast<std::int32_t>(0.5 - std::sin(a) * ry)};
  }
  // The height is rounded on a circle of radius rx and then flattened. With radii 300 and 150,
  // direction 1 lies at -211, -105 from the centre: 212 is halved to 106, and the cut toward zero
  // takes the half off.
  const double ratio = static_cast<double>(ry) / rx;
  const std::int32_t s = FightRound(std::sin(a) * rx);
  return {x, centre.y + static_cast<std::int32_t>(0.5 - s * ratio)};
}

// ---- Building ----

void SimulatedFight::Start(bool run) {
  running_ = false;
  BuildBattle(run);
  const bool shown = window_ != nullptr && window_->attached;
  // Has to follow BuildBattle, whose Reset clears the flag, and precede Present, whose drawing
  // asks IsRunning to decide whether fallen units are hidden.
  if (run) running_ = true;
  if (shown) window_->Present(*this, run);
  if (!run) {
    // A preview: the window keeps the forces it drew.
    Reset();
    flow_.ClearBattle();
    return;
  }
  // With no window nobody would call RunFrame, so the battle is fought out here.
  if (!shown) RunToResult();
}

void SimulatedFight::BuildBattle(bool run) {
  Reset();
  flow_.ClearBattle();
  // The commanders are made once, as a pair, and reused by later battles, so testing one is
  // enough.
  if (defender_ == nullptr) {
    GameMngBase* root = TheUnitWorld().root;
    defender_ = std::make_unique<DemoPerson>(root, kDefenderSide);
    attacker_ = std::make_unique<DemoPerson>(root, kAttackerSide);
  }
  spot = flow_.battleSpot;
  defenderPower = spot != nullptr ? spot->GetPower() : nullptr;
  UnitData* mainAttacker = flow_.FindMainAttacker(flow_.armies);
  attackerPower = mainAttacker != nullptr ? mainAttacker->GetPower() : nullptr;
  defender_->Reset();
  attacker_->Reset();
  // Each side is given the other as its opponent, so both must exist and be reset before either is
  // set.
  defender_->SetSide(defenderPower, false, attacker_.get());
  attacker_->SetSide(attackerPower, true, defender_.get());
  if (!run) {
    // Only the rosters are shown: no field, no units.
    if (spot != nullptr) spot->GetTroopLeaders(defenderLeaders, false, true);
    for (const SortieArmy& army : flow_.armies) {
      // An army without a reinforcement entry belongs to the attack; an entry decides by
      // joinsDefence.
      const ReinforcementEntry* entry = flow_.reinforcements.Find(army.source);
      const bool forDefence = entry != nullptr && entry->joinsDefence;
      for (UnitData* leader : army.leaders) {
        if (leader != nullptr) (forDefence ? defenderLeaders : attackerLeaders).push_back(leader);
      }
    }
    return;
  }
  // PlaceTroops needs both the field loaded here and the troop lists filled by BuildTroops, so it
  // comes after them.
  LoadField();
  BuildTroops();
  // The commanders tell a war from an event battle by its attackers.
  flow_.attackingLeaders = static_cast<std::int32_t>(attackerLeaders.size());
  PlaceTroops();
  flow_.PrepareSimulatedBattle(kDefenderSide, kAttackerSide);
  // Connected before the start, so that missiles and summons find the simulation from its first
  // step; Reset disconnects it again.
  if (route_) route_(&simulation_);
  simulation_.Start(*defender_, *attacker_, flow_.clock.Limit());
}

void SimulatedFight::BuildTroops() {
  if (spot != nullptr) {
    std::vector<UnitData*> leaders;
    spot->GetTroopLeaders(leaders, false, true);
    for (UnitData* leader : leaders) {
      if (leader == nullptr) continue;
      // Listed even when no troop comes of it, so there may be more leaders than troops.
      defenderLeaders.push_back(leader);
      if (Troop* troop = MakeTroopOf(*defender_, defenderPower, *leader))
        defenderTroops.push_back(troop);
    }
  }
  for (const SortieArmy& army : flow_.armies) {
    // Armies that reinforce the defence get a group here too, so they are placed on the ellipse by
    // their origin and not at the defenders' home points.
    attackerGroups.push_back({army.source, {}});
    std::vector<Troop*>& group = attackerGroups.back().second;
    const ReinforcementEntry* entry = flow_.reinforcements.Find(army.source);
    const bool forDefence = entry != nullptr && entry->joinsDefence;
    PowerData* power = entry != nullptr ? entry->sender : attackerPower;
    DemoPerson& side = forDefence ? *defender_ : *attacker_;
    for (UnitData* leader : army.leaders) {
      if (leader == nullptr) continue;
      (forDefence ? defenderLeaders : attackerLeaders).push_back(leader);
      if (Troop* troop = MakeTroopOf(side, power, *leader)) group.push_back(troop);
    }
  }
}

void SimulatedFight::LoadField() {
  if (stage_ == nullptr || spot == nullptr) return;
  ResetBlockPool();
  MapLoadRequest request;
  request.mapName = flow_.battleMapName.empty() ? spot->map : flow_.battleMapName;
  request.gridMode = true;
  // A siege or a maze battle (the third castle flag) has walls between the
  // armies: its field gets the route graph in grid mode too, so that the
  // units' routes lead round the walls instead of straight into them.
  request.buildGraphInGridMode = flow_.castleFlags[2];
  const bool owned = defenderPower != nullptr && !defenderPower->id.empty();
  // Multiplied in 64 bits before the cut to 32: a castle of 30,000,000 would give 3,000,000,000,
  // beyond the 32-bit range. A territory without an owner gets 0.
  request.castleValue = owned ? SaturateInt32(std::int64_t{spot->castle} * 100) : 0;
  request.power = defenderPower;
  request.side = defender_.get();
  stage_->gridMode = 1;
  stage_->LoadMap(request);
  flow_.fieldRect = stage_->stageRect;
  NewGameModel* model = TheUnitWorld().model != nullptr ? TheUnitWorld().model : stage_->model;
  if (model != nullptr) {
    model->BindStage(true, stage_);
    // Only objects that stop movement or missiles enter the model.
    for (Chara* object : stage_->mapObjects) {
      if (object->battleFlags[BattleFlag::BlocksMovement] != 0 ||
          object->battleFlags[BattleFlag::BlocksMissiles] != 0) {
        model->AddObject(object);
      }
    }
  }
}

void SimulatedFight::PlaceTroops() {
  if (stage_ == nullptr || stage_->cells.empty()) return;
  const IntRect& field = flow_.fieldRect;
  const IntPoint centre{(field.left + field.right) / 2, (field.top + field.bottom) / 2};
  // The ellipse reaches three quarters of the way to the edges: a field 2000 wide gives a radius
  // of 750.
  const std::int32_t rx = FightRound(0.75 * (field.right - field.left) / 2);
  const std::int32_t ry = FightRound(0.75 * (field.bottom - field.top) / 2);
  const IntPoint here = spot != nullptr ? SpotPoint(*spot) : IntPoint{};

  std::int32_t bestDirection = Unset;
  std::size_t bestCount = 0;
  for (const auto& [source, troops] : attackerGroups) {
    const IntPoint from = source != nullptr ? SpotPoint(*source) : here;
    // Without a source, or with one at the same map point, there is no direction to compute, so a
    // random one is drawn.
    const std::int32_t d =
        source == nullptr || from == here ? RandomDirection() : DirectionToward(here, from);
    const IntPoint point = EllipsePoint(centre, rx, ry, d);
    // The opposite direction, so the army looks at the centre: one placed at the top, 0, faces 4,
    // down.
    const double facing = ((d + 4) % 8) * kQuarterPi;
    for (Troop* troop : troops) troop->ArrangeFormation(point.x, point.y, facing);
    // The largest group sets the direction the defenders watch; on a tie the earlier one keeps it.
    if (bestDirection == Unset || troops.size() > bestCount) {
      bestDirection = d;
      bestCount = troops.size();
    }
  }
  const auto defenderFacing = [&](std::int32_t own) {
    // A home's own facing wins, wrapped into 0..7, so 9 counts as 1.
    if (own != Unset && own >= 0) return (own & 7) * kQuarterPi;
    return (bestDirection != Unset ? bestDirection : RandomDirection()) * kQuarterPi;
  };

  std::size_t main = 0;
  const std::vector<HomePlace> homes = HomePlaces(*stage_, main);
  for (std::size_t i = 0; i < defenderTroops.size(); ++i) {
    if (homes.empty()) {
      defenderTroops[i]->ArrangeFormation(centre.x, centre.y, defenderFacing(Unset));
      continue;
    }
    // One troop per home, the surplus at the main one: with two castles and five troops, the last
    // three gather there.
    const HomePlace& home = homes[i < homes.size() ? i : main];
    defenderTroops[i]->ArrangeFormation(home.point.x, home.point.y, defenderFacing(home.facing));
  }

  std::int64_t value = 0;
  for (Unit* unit : PlaceNamedPointUnits(*stage_, *defender_, *attacker_, -1)) {
    defenderExtraUnits.push_back(unit);
    if (unit->data != nullptr) value += unit->data->CalcValue(true);
  }
  if (spot != nullptr) {
    spot->value = static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
  }
}

// ---- Running ----

std::int32_t SimulatedFight::RunFrame() {
  if (!running_) return BattleSimulation::kGoOn;
  const std::int32_t result = simulation_.RunFrame([this] { return flow_.UpdateBattle(true); });
  // The war is already resolved and the lists are empty when the result reaches the caller.
  if (result != BattleSimulation::kGoOn) Finish(result);
  return result;
}

std::int32_t SimulatedFight::RunToResult(std::int32_t maxFrames) {
  // Frames spent on the event script count as well, so a script that stays busy cannot hold the
  // loop for ever.
  for (std::int32_t frame = 0; frame < maxFrames && running_; ++frame) {
    if (flow_.IsEventBusy()) {
      flow_.RunEventScript(true, false);
      continue;
    }
    const std::int32_t result = RunFrame();
    if (result != BattleSimulation::kGoOn) return result;
  }
  // Stopped by something other than a result, such as a Reset: nothing is resolved.
  if (!running_) return BattleSimulation::kGoOn;
  // A battle that never ends is held by its defender.
  Finish(BattleSimulation::kDefenderWon);
  return BattleSimulation::kDefenderWon;
}

void SimulatedFight::Finish(std::int32_t result) {
  running_ = false;
  lastResult_ = result;
  if (window_ != nullptr && window_->IsOpen(true)) window_->Close(true);
  // A copy, so that changes to the flow's own armies while the battle is resolved do not touch the
  // ones being read.
  const ArmyMap armies = flow_.armies;
  flow_.ResolveBattle(spot, result == BattleSimulation::kAttackerWon, armies);
  Reset();
  flow_.ClearBattle();
  flow_.SelectWorldBgm();
}

// May be called repeatedly and before any battle. The commanders, spot, powers and last result are
// kept.
void SimulatedFight::Reset() {
  simulation_.Reset();
  // Sides the simulation never started still hold what was built.
  for (DemoPerson* side : {defender_.get(), attacker_.get()}) {
    if (side != nullptr) side->ReleaseUnits();
  }
  if (route_) route_(nullptr);
  running_ = false;
  defenderLeaders.clear();
  attackerLeaders.clear();
  defenderTroops.clear();
  attackerGroups.clear();
  defenderExtraUnits.clear();
}
