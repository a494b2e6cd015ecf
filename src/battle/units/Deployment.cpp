/*
 * Turns unit records into the troops of a battle and gives them their places on the stage.
 * DeployBattle derives a direction for each army from the strategy map, keeps the two sides'
 * directions apart, makes the armies' troops, then the spot's own, and last the units of the named
 * points; dungeon parties and event units take shorter paths through the same helpers. Order
 * matters because room for units is limited: what is made first claims it first. Data, model and
 * flow come from the shared TheUnitWorld(), and the deploying functions do nothing when the stage
 * has no cells or there is no data.
 */
#include "battle/units/Deployment.h"

#include <algorithm>
#include <cmath>

#include "battle/field/model/NewGameModel.h"
#include "battle/field/objects/Castler.h"
#include "battle/field/stage/NewGameStage.h"
#include "battle/units/BattleWeight.h"
#include "battle/units/SimpleUnit.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitGeometry.h"
#include "battle/units/UnitSide.h"
#include "battle/units/UnitText.h"
#include "battle/units/UnitWorld.h"
#include "core/Random.h"
#include "event/services/MapQueries.h"
#include "flow/GameEvent.h"
#include "script/GameData.h"
#include "script/vars/RelationKeys.h"
#include "world/WorldLinks.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// The least angle, 45 degrees, kept between an army of one side and an army of the other.
constexpr double kSeparation = kQuarterPi;

bool HasCells(const NewGameStage& stage) {
  return !stage.cells.empty();
}

bool IsGrid() {
  const NewGameModel* model = TheUnitWorld().model;
  return model != nullptr && model->gridMode;
}

// The angle of the facing of a home or castle point (0..7), or none.
bool FacingAngle(std::int32_t facing, double& angle) {
  // On false the angle is left as it was, so a caller that ignores the result must set it
  // beforehand, as the second home's placement does with 0. Larger facings wrap: 10 becomes 2, or
  // 90 degrees.
  if (facing == Unset || facing < 0) return false;
  angle = (facing & 7) * kQuarterPi;
  return true;
}

double RandomDirectionAngle() {
  return RandInt(0, 8) * kQuarterPi;
}

IntPoint SpotPoint(const SpotData& spot) {
  return spot.MapPoint();
}

// A record of the name for a named point: an existing talent, master or
// instance, or a new one from its definition at the base level; none when
// the world holds its most units.
UnitData* NamedRecord(GameData& data, GameEvent* flow, const std::string& name, PowerData* power,
                      std::int32_t baseLevel, bool& ownMembers) {
  UnitData* existing = data.FindUnit(name);
  // A record that exists but is neither talent nor master, and has no '+' in its name, is not
  // reused: the name then acts as a definition, and each call makes another record from it.
  if (existing != nullptr &&
      (existing->talent || existing->master || name.find('+') != std::string::npos)) {
    ownMembers = true;
    return existing;
  }
  ownMembers = false;
  if (data.UnitsLeft() == 0) return nullptr;
  UnitData* record = data.CreateUnit(name, power, false);
  if (record == nullptr) return nullptr;
  // A negative base level keeps the new record as it was created, while 0 still goes through
  // InitLevel and ChangeClass. Level 3 with base 5 gives 8; the sum is formed in 64 bits and
  // saturated, so large script values cannot wrap.
  if (baseLevel >= 0) {
    UnitData::InitLevel(power, *record,
                        SaturateInt32(std::int64_t{record->GetValue("level").number} + baseLevel));
    record->ChangeClass();
  }
  // Only records made here are listed as temporary; an existing one has already been returned
  // above.
  if (flow != nullptr) flow->temporaryUnits.push_back(record);
  return record;
}

// The names of a new record's members: its unit definition's "member"
// list, else its class definition's.
std::vector<std::string> DefinitionMembers(GameData& data, const UnitData& record) {
  const ScriptBlock list = data.HasScenarioProperty("unit", "member", record.definition)
                               ? data.GetScenarioPropertyList("unit", record.definition, "member")
                               : data.GetScenarioPropertyList("class", record.unitClass, "member");
  return ListTexts(list);
}

std::int32_t Round(double value) {
  return units::RoundHalf(value);
}

// Units of named points have a limit on the side's unit count on top of the memory bound that
// holds for all units.
bool HasRoomForUnit(const UnitSide& side) {
  return side.UnitCount() < kMostNamedPointUnits && HasRoomForBattleUnit(side);
}

}  // namespace

// Checks no room itself: callers ask HasRoomForBattleUnit first. In grid mode the unit is a
// SimpleUnit, otherwise a plain Unit; with a troop given, it is also added to that troop.
Unit* MakeBattleUnit(UnitData& record, PowerData* power, UnitSide& side, Troop* troop) {
  const UnitWorld& world = TheUnitWorld();
  GameWindow* window = world.stage != nullptr ? world.stage->window : nullptr;
  Unit* unit = IsGrid() ? static_cast<Unit*>(new SimpleUnit(troop, window, &record, power, &side))
                        : new Unit(window, &record, power, &side, troop);
  if (troop != nullptr) troop->AddUnit(unit);
  return unit;
}

// Returns null, with no troop created, when not even the leader fits. Room is asked again before
// each member, so a troop can end up shorter than its leader's list; names the data does not know
// are skipped. The leader is made before the members.
Troop* MakeTroopOf(UnitSide& side, PowerData* power, UnitData& leader, bool handle) {
  auto hasRoom = [&side] { return HasRoomForBattleUnit(side); };
  if (!hasRoom()) return nullptr;
  GameData* data = TheUnitWorld().data;
  auto* troop = new Troop(&side);
  troop->handle = handle;
  const Troop::Making making(*troop);
  MakeBattleUnit(leader, power, side, troop);
  if (data != nullptr) {
    for (const std::string& name : leader.members) {
      if (!hasRoom()) break;
      if (UnitData* member = data->FindUnit(name)) MakeBattleUnit(*member, power, side, troop);
    }
  }
  return troop;
}

const std::vector<Unit*>& PlaceNamedPointUnits(NewGameStage& stage, UnitSide& sideA,
                                               UnitSide& sideB, std::int32_t baseLevel) {
  // The result lives in a static that the next call clears, so a caller must finish with the
  // returned reference, or copy it, before placing named points again.
  static std::vector<Unit*> placed;
  placed.clear();
  const UnitWorld& world = TheUnitWorld();
  if (!HasCells(stage) || world.data == nullptr) return placed;
  GameData& data = *world.data;
  // The points the members' searches for free ground have tried.
  std::uint64_t probed = 0;
  for (const NamedPoint& point : stage.namedPoints) {
    std::vector<std::string> names{point.name};
    // A name starting with '@' is a list variable of the flow: all the names in it are placed at
    // this one point, each with its own troop.
    if (!point.name.empty() && point.name[0] == '@' && world.flow != nullptr) {
      names = world.flow->locals.GetList(point.name);
    }
    for (const std::string& name : names) {
      // Placement stops only when both sides are full. Which side a unit joins is known only from
      // its record's "red" value, so a single full side is skipped further down, after the record
      // has been fetched.
      if (!HasRoomForUnit(sideA) && !HasRoomForUnit(sideB)) return placed;
      // Limits the total search for free ground. The allowance grows with each unit placed, so a
      // crowded map that yields few units ends the work early instead of probing on for each
      // remaining name.
      if (probed > kNamedPointProbesPerUnit * placed.size() + kNamedPointProbesBesides)
        return placed;
      bool ownMembers = false;
      UnitData* leader = NamedRecord(data, world.flow, name, sideA.Power(), baseLevel, ownMembers);
      if (leader == nullptr) continue;
      const ScriptData red = leader->GetValue("red");
      UnitSide& side = units::On(red) ? sideB : sideA;
      if (!HasRoomForUnit(side)) continue;
      PowerData* power = side.Power();
      auto* troop = new Troop(&side);
      if (units::On(leader->GetValue("handle"))) {
        troop->handle = true;
      } else if (red.text.empty() && red.number == 0) {
        troop->namedPoint = true;
      }
      troop->formationMode = point.flags;
      {
        // The inner braces end this guard before the formation is arranged, so arranging sees the
        // troop with its making finished.
        const Troop::Making making(*troop);
        placed.push_back(MakeBattleUnit(*leader, power, side, troop));
        const std::vector<std::string> memberNames =
            ownMembers ? leader->members : DefinitionMembers(data, *leader);
        for (const std::string& memberName : memberNames) {
          if (!HasRoomForUnit(side)) break;
          UnitData* member = data.FindUnit(memberName);
          // Members listed by an existing leader are taken as they are found. Members from a
          // definition are reused only when master or talent; others get a fresh record, so that
          // two troops of one definition do not share a member.
          if (member == nullptr || !(ownMembers || member->IsMasterOrTalent())) {
            bool unused = false;
            member = NamedRecord(data, world.flow, memberName, power, baseLevel, unused);
            if (member == nullptr) continue;
          }
          placed.push_back(MakeBattleUnit(*member, power, side, troop));
        }
      }
      probed += troop->ArrangeFormation(point.x, point.y, point.facing * kQuarterPi);
    }
  }
  return placed;
}

// The sides come in the opposite order to PlaceNamedPointUnits. Both have the same type, so the
// compiler does not notice a swap.
void PlaceEventUnits(NewGameStage& stage, UnitSide& sideB, UnitSide& sideA) {
  const UnitWorld& world = TheUnitWorld();
  if (!HasCells(stage) || world.data == nullptr) return;
  std::int32_t level = 0;
  if (world.flow != nullptr && !world.flow->battleEventName.empty()) {
    level = world.data->GetProperty(world.flow->battleEventName, "base_level", "event").number;
  }
  PlaceNamedPointUnits(stage, sideA, sideB, level);
}

void DeployDungeonParty(NewGameStage& stage, UnitSide& sideB,
                        const std::vector<std::vector<UnitData*>>& partyGroups,
                        const std::string& dungeon, std::int32_t floor, UnitSide& sideA) {
  const UnitWorld& world = TheUnitWorld();
  if (!HasCells(stage) || world.data == nullptr) return;
  GameData& data = *world.data;
  const IntPoint home = stage.home1.stage;
  const IntPoint centre{(stage.stageRect.left + stage.stageRect.right) / 2,
                        (stage.stageRect.top + stage.stageRect.bottom) / 2};
  const double towardCentre = FacingToward(kPi, centre, home);
  // The party's troops are made before the named points' units, so they have the first claim on
  // the room. Every group is gathered on the first home point.
  for (const std::vector<UnitData*>& group : partyGroups) {
    std::vector<Troop*> troops;
    for (UnitData* leader : group) {
      if (leader == nullptr) continue;
      if (Troop* troop = MakeTroopOf(sideB, data.neutralPower.get(), *leader))
        troops.push_back(troop);
    }
    PlaceTroopsInLine(stage, troops, home.x, home.y, true, towardCentre);
  }
  // Floors are counted from 0 but named from 1: floor 0 looks for "base_level@1", and the plain
  // "base_level" serves floors without a key of their own.
  const std::string floorKey = "base_level@" + std::to_string(floor + 1);
  const std::int32_t level = data.HasProperty("dungeon", std::string_view(floorKey), dungeon)
                                 ? data.GetProperty(dungeon, floorKey, "dungeon").number
                                 : data.GetProperty(dungeon, "base_level", "dungeon").number;
  PlaceNamedPointUnits(stage, sideA, sideB, level);
}

// Lays troops out in up to two rows, filling each from the middle outwards on alternate sides. The
// vector is taken by value because it is sorted here. With gathered set, all troops go to the one
// point instead, in reverse, so that the first is arranged last.
void PlaceTroopsInLine(NewGameStage& stage, std::vector<Troop*> troops, std::int32_t x,
                       std::int32_t y, bool gathered, double angle) {
  if (!HasCells(stage)) return;
  if (gathered) {
    for (auto it = troops.rbegin(); it != troops.rend(); ++it) (*it)->ArrangeFormation(x, y, angle);
    return;
  }
  const UnitWorld& world = TheUnitWorld();
  const std::int32_t wingMax =
      world.data != nullptr ? world.data->GetContextInt("btl_wingmax", 300) : 300;
  const bool marked = std::any_of(troops.begin(), troops.end(), [](const Troop* troop) {
    return troop->IsLeaderPlayerControlled();
  });
  const bool leadsOrWatches =
      world.data != nullptr && (world.data->playerPower != nullptr || world.data->hero == nullptr);
  std::stable_sort(
      troops.begin(), troops.end(),
      marked && leadsOrWatches ? CompareTroopDeployOrder : CompareTroopDeployOrderCavalryLast);
  const std::int32_t n = static_cast<std::int32_t>(troops.size());
  std::int32_t offset = 0;
  std::int32_t depth = 0;
  std::int32_t widest = 0;
  bool left = false;
  bool started = false;
  bool obstructed[2] = {false, false};  // left and right of the line
  const IntRect inner{stage.screenRect.left + 32, stage.screenRect.top + 32,
                      stage.screenRect.right - 32, stage.screenRect.bottom - 32};
  const float c = std::cos(static_cast<float>(angle));
  const float s = std::sin(static_cast<float>(angle));
  for (std::int32_t i = 0; i < n; ++i) {
    Troop* troop = troops[i];
    const Unit* leader = troop->GetLeader();
    const bool frontLine = leader != nullptr && leader->data != nullptr && leader->data->frontLine;
    // The first leader not marked frontLine opens the second row, and later troops stay in it. An
    // odd number left starts in the middle; an even number starts half a width out, so the row
    // stays balanced. With a widest extent of 100, the row lies 120 deep and four troops of that
    // extent stand at 50, -50, 150 and -150.
    if (!started && !frontLine) {
      started = true;
      if ((n - i) % 2 == 1) {
        left = false;
        offset = 0;
      } else {
        left = true;
        offset = widest != 0 ? widest / 2 : troop->extent / 2;
      }
      if (i > 0) depth = Round(widest * 1.2);
    }
    // Rotates the offset along the row and the depth by the line's angle: at angle 0 the offset
    // runs along x and the depth along y.
    const IntPoint place{x + static_cast<std::int32_t>(offset * c + depth * s),
                         y + static_cast<std::int32_t>(depth * c - offset * s)};
    const IntPoint onMap = stage.ToScreen(place);
    const bool inside = onMap.x >= inner.left && onMap.x < inner.right && onMap.y >= inner.top &&
                        onMap.y < inner.bottom;
    const int wing = offset < 0 ? 0 : 1;
    // A place less than 32 from the map's edge, or on a wing already found obstructed, is given up
    // for the line's own point.
    if (!inside || (offset != 0 && obstructed[wing])) {
      troop->ArrangeFormation(x, y, angle);
    } else if (world.flow != nullptr && world.flow->checksPlacements && world.model != nullptr &&
               world.model->IsObjectNear(*troop, place.x, place.y)) {
      // Later troops of this wing then go straight to the line's point without a test. An obstacle
      // in the middle closes neither wing.
      if (offset != 0) obstructed[wing] = true;
      troop->ArrangeFormation(x, y, angle);
    } else {
      troop->ArrangeFormation(place.x, place.y, angle);
    }
    widest = std::max(widest, troop->extent);
    if (left) {
      offset = -offset;
    } else {
      // The sign of the offset does the work: after a troop at -100, one of extent 100 gives 100 -
      // -100 = 200 for the next. btl_wingmax caps this, so in a long row the outer places repeat.
      offset = std::min(troop->extent - offset, wingMax);
    }
    left = !left;
  }
}

void DeployBattle(NewGameStage& stage, UnitSide& sideA, UnitSide& sideB, SpotData& spot,
                  const std::vector<Army>& armies, const Reinforcements& reinforcements) {
  const UnitWorld& world = TheUnitWorld();
  if (!HasCells(stage) || world.data == nullptr) return;
  GameData& data = *world.data;
  GameEvent* flow = world.flow;
  const double f = data.GetContextInt("btl_replace_line", 70) / 100.0;

  // The powers: the spot's owner defends; the main attacker's power attacks.
  PowerData* defender = spot.GetPower();
  // The attacker is the power of the first army that is not a reinforcement and has a first
  // leader; it stays null when there is none.
  PowerData* attacker = nullptr;
  for (const Army& army : armies) {
    if (army.origin != nullptr && reinforcements.count(army.origin->id) != 0) continue;
    if (!army.leaders.empty() && army.leaders.front() != nullptr) {
      attacker = army.leaders.front()->GetPower();
      break;
    }
  }

  // The map's place on the strategy map.
  const IntPoint centre = stage.screenCentre;
  // At least 1, because both are divisors below.
  const double mapWidth = std::max(stage.screenRect.right - stage.screenRect.left, 1);
  const double mapHeight = std::max(stage.screenRect.bottom - stage.screenRect.top, 1);
  IntPoint reference = SpotPoint(spot);
  if (const WorldLinks* links = GetWorldLinks()) {
    const IntRect icon = links->SpotIconRect(spot.id);
    const IntPoint home = stage.home1.map;
    if (home.x != Unset) {
      // Shifts the spot's point by where the home lies on the battle map: a home a quarter of the
      // width right of the centre, with an icon 40 wide, moves it by 0.25 * 2 * 40 = 20.
      reference.x += Round((home.x - centre.x) / mapWidth * 2 * (icon.right - icon.left));
      reference.y += Round((home.y - centre.y) / mapHeight * 2 * (icon.bottom - icon.top));
    }
  }
  auto angleFrom = [&](const SpotData& other) {
    const IntPoint p = SpotPoint(other);
    return AngleBetween(p.x, p.y, reference.x, reference.y);
  };
  std::vector<double> candidates;
  if (flow != nullptr) {
    for (SpotData* near : flow->Map().SpotsWithinHops(spot, nullptr, 2, 1))
      candidates.push_back(angleFrom(*near));
  }
  // Ensures at least one candidate, since the random pick below indexes the list without a check.
  if (candidates.empty()) candidates.push_back(RandDouble(0, 2 * kPi));

  // The point of a direction on the replace line around the map's centre.
  const std::int32_t rx = Round(f * mapWidth / 2);
  const std::int32_t ry = Round(f * mapHeight / 2);
  auto pointOf = [&](double theta) {
    // The points form an ellipse around the centre; with the default 70, a map 1000 wide gives rx
    // = 350. The sine is negated because screen y grows downwards.
    const double a = theta + kHalfPi;
    const std::int32_t x = centre.x + Round(rx * std::cos(a));
    // A line of no width would divide by 0: its points lie on the
    // vertical through the centre.
    const std::int32_t y =
        rx != 0 ? centre.y + Round(static_cast<double>(ry) / rx * -Round(rx * std::sin(a)))
                : centre.y + Round(-ry * std::sin(a));
    return stage.ToStage({x, y});
  };

  struct Group {
    const Army* army;
    double angle;
    IntPoint point;
  };
  std::vector<Group> attackers;
  std::vector<Group> defenders;
  const WorldLinks* worldLinks = GetWorldLinks();
  for (const Army& army : armies) {
    double angle = 0;
    const bool hidden = army.origin != nullptr && worldLinks != nullptr &&
                        !worldLinks->IsSpotShown(army.origin->id);
    // Armies with no origin, from this very spot or from a spot not shown have no usable
    // direction, so they take a random one among the candidates.
    if (army.origin == nullptr || army.origin == &spot || hidden) {
      angle = candidates[static_cast<std::size_t>(
          RandInt(0, static_cast<std::int32_t>(candidates.size())))];
    } else {
      angle = angleFrom(*army.origin);
    }
    const auto reinforcement =
        army.origin != nullptr ? reinforcements.find(army.origin->id) : reinforcements.end();
    const bool forA = reinforcement != reinforcements.end() && reinforcement->second.forSideA;
    (forA ? defenders : attackers).push_back({&army, angle, pointOf(angle)});
  }
  auto separate = [&](std::vector<Group>& groups, const std::vector<Group>& others) {
    auto clear = [&](double angle) {
      return std::all_of(others.begin(), others.end(), [&](const Group& other) {
        // The shorter way round the circle: for 350 and 10 degrees, 180 - |340 - 180| = 20, which
        // is too close.
        return kPi - std::abs(std::abs(angle - other.angle) - kPi) >= kSeparation;
      });
    };
    for (Group& group : groups) {
      if (clear(group.angle)) continue;
      // Tries 45, 90 and 135 degrees to either side, nearest first. When none is clear, the group
      // keeps its direction. The point must be recomputed with the angle, as both are used for
      // placing.
      for (double shift : {1.0, -1.0, 2.0, -2.0, 3.0, -3.0}) {
        const double tried = group.angle + shift * kSeparation;
        if (clear(tried)) {
          group.angle = tried;
          group.point = pointOf(tried);
          break;
        }
      }
    }
  };
  separate(attackers, defenders);
  // Does something only when an attacker found no clear direction, because the distance is the
  // same seen from either side.
  separate(defenders, attackers);

  // The armies' troops.
  const bool hasSecondHome = stage.home2.stage.x != Unset;
  IntPoint mainPoint{Unset, Unset};
  std::int32_t mainSize = -1;
  const bool quarter = stage.IsQuarter();
  auto placeArmies = [&](std::vector<Group>& groups, bool forA) {
    for (const Group& group : groups) {
      const Army& army = *group.army;
      const auto reinforcement =
          army.origin != nullptr ? reinforcements.find(army.origin->id) : reinforcements.end();
      const bool reinforcing = reinforcement != reinforcements.end();
      UnitSide& side = forA ? sideA : sideB;
      PowerData* power = reinforcing ? reinforcement->second.power : attacker;
      std::vector<Troop*> troops;
      for (UnitData* leader : army.leaders) {
        if (leader == nullptr) continue;
        if (Troop* troop = MakeTroopOf(side, power, *leader)) troops.push_back(troop);
      }
      if (!hasSecondHome) {
        PlaceTroopsInLine(stage, troops, group.point.x, group.point.y, false,
                          group.angle + kPi + (quarter ? kQuarterPi : 0));
      } else if (forA) {
        PlaceTroopsInLine(stage, troops, stage.home1.stage.x, stage.home1.stage.y, false,
                          ((stage.home2.facing + 4) & 7) * kQuarterPi);
      } else {
        double angle = 0;
        FacingAngle(stage.home2.facing, angle);
        PlaceTroopsInLine(stage, troops, stage.home2.stage.x, stage.home2.stage.y, false, angle);
      }
      // Remembers where the largest attacking army stands, for the defenders' facing.
      // Reinforcements do not count, and of equal sizes the first stays.
      if (!reinforcing && army.size > mainSize) {
        mainSize = army.size;
        mainPoint = hasSecondHome ? stage.home2.stage : group.point;
      }
    }
  };
  // Side A's reinforcements are made before the spot's own troops below, so they come first when
  // that side runs short of room.
  placeArmies(attackers, false);
  placeArmies(defenders, true);

  // The defenders of the spot.
  std::vector<UnitData*> leaders;
  spot.GetTroopLeaders(leaders, false, true);
  std::vector<Troop*> troops;
  for (UnitData* leader : leaders) {
    if (leader == nullptr) continue;
    if (Troop* troop = MakeTroopOf(sideA, defender, *leader)) troops.push_back(troop);
  }
  const auto towardMain = [&](IntPoint from, double& angle) {
    if (mainPoint.x == Unset) return false;
    angle = FacingToward(kPi, mainPoint, from);
    return true;
  };
  if (stage.castles.empty()) {
    const IntPoint home = stage.home1.stage;
    double angle = 0;
    // The home's own facing comes first, then the main army's direction, and a random one only
    // when no main army was placed.
    if (!FacingAngle(stage.home1.facing, angle)) {
      if (towardMain(home, angle)) {
        angle += kPi;
      } else {
        angle = RandomDirectionAngle();
      }
    }
    PlaceTroopsInLine(stage, troops, home.x, home.y, stage.home1.gathered != 0, angle);
  } else {
    std::stable_sort(troops.begin(), troops.end(), CompareTroopDeployOrder);
    Castler* highest = nullptr;
    for (const auto& castle : stage.castles) {
      // Castles numbered -10 or lower are passed over as the gathering place for surplus troops;
      // of equal numbers the later one wins.
      if (castle->number > -10 && (highest == nullptr || castle->number >= highest->number))
        highest = castle.get();
    }
    for (std::size_t i = 0; i < troops.size(); ++i) {
      // Troops take the castles one by one in deploy order, and those beyond the last castle share
      // the highest. If no castle qualified as highest, the last one serves; the list is not empty
      // in this branch.
      Castler* castle = i < stage.castles.size() ? stage.castles[i].get() : highest;
      if (castle == nullptr) castle = stage.castles.back().get();
      const IntPoint point{castle->x, castle->y};
      double angle = 0;
      if (!FacingAngle(castle->facing, angle) && !towardMain(point, angle)) {
        angle = RandomDirectionAngle();
      }
      troops[i]->ArrangeFormation(point.x, point.y, angle);
      // Troops led by the player get the position but no deployPoint. The pointer does not own the
      // castle, which belongs to the stage.
      if (!troops[i]->IsLeaderPlayerControlled()) troops[i]->deployPoint = castle;
    }
  }

  std::int64_t value = 0;
  // The -1 leaves new records at the level of their definition. Their values are summed in 64 bits
  // and clamped, so a large garrison cannot wrap the spot's value; with no such units it becomes
  // 0.
  for (Unit* unit : PlaceNamedPointUnits(stage, sideA, sideB, -1)) {
    if (unit->data != nullptr) value += unit->data->CalcValue(true);
  }
  spot.value = static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}
