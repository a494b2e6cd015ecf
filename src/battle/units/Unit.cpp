// Construction of a battle unit: its record's battle parameters, image,
// weapons and control (its skills and abilities: UnitAbilities.cpp).

#include "battle/units/Unit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battle/field/model/NewGameModel.h"
#include "battle/field/stage/NewGameStage.h"
#include "battle/units/SkillModes.h"
#include "battle/units/Troop.h"
#include "battle/units/UnitLinks.h"
#include "battle/units/UnitSide.h"
#include "battle/units/UnitText.h"
#include "battle/units/UnitWorld.h"
#include "core/image/AtlasChips.h"
#include "core/image/ImageAtlas.h"
#include "core/loop/GameWindow.h"
#include "flow/GameEvent.h"
#include "flow/UnitRegistry.h"
#include "script/GameData.h"
#include "script/vars/RelationKeys.h"
#include "world/ContextSettings.h"
#include "world/DefinitionBounds.h"
#include "world/power/PowerData.h"
#include "world/skill/SkillData.h"
#include "world/spot/SpotData.h"

namespace {

using defbounds::kFieldCellReach;
using defbounds::kFieldReach;
using defbounds::kPictureSide;
using defbounds::Within;
using units::On;
using units::RoundHalf;

double& WalkingFactor() {
  // One factor is shared by all units, so setting it for one changes it for the units already
  // standing.
  static double factor = 1.0;
  return factor;
}

struct StoneImage {
  bool loaded = false;
  ChipUV chip;
};

StoneImage& Stone() {
  static StoneImage stone;
  return stone;
}

// Direction letters of a walking sheet's eight directions, and its step
// digits.
constexpr const char* kSheetLetters[8] = {"N", "W", "W", "W", "S", "W", "W", "W"};
// The second and fourth of the pictures share a role with the first and third only in part: steps
// 0 and 2 both use digit 0, so four steps need three pictures.
constexpr const char* kSheetSteps[4] = {"0", "1", "0", "2"};

}  // namespace

double DungeonWalkingFactor() {
  return WalkingFactor();
}

void SetDungeonWalkingFactor(double factor) {
  WalkingFactor() = factor;
}

const ChipUV& StoneUnitChip() {
  StoneImage& stone = Stone();
  if (!stone.loaded) {
    // The flag is set before the lookup, so a missing picture is not searched for at every call.
    // ResetUnitImages clears it and the next call looks again.
    stone.loaded = true;
    stone.chip = GetChipUV("stoned_unit");
    if (IsChipEmpty(stone.chip)) stone.chip = GetChipUV("o_stone_unit");
  }
  return stone.chip;
}

void ResetUnitImages() {
  Stone() = StoneImage{};
}

// A unit without a record gets fixed values in place of the definitions' ones, and it also puts
// the shared walking factor back to 1.
Unit::Unit() {
  radius = pressRadius = 16;
  facing = 4;
  battleFlags[BattleFlag::Unit] = 1;
  SetDungeonWalkingFactor(1.0);
}

Unit::Unit(GameWindow* window, UnitData* record, PowerData* ownPower, UnitSide* ownSide,
           ::Troop* ownTroop) {
  // The order of the steps matters. Belong comes first because the later ones read the record,
  // side, troop and leader. The record is recalculated before its values are read, ReadImage sets
  // isTkool before the weapons depend on it, and Register comes last so that the unit is listed
  // once it is complete.
  Setup(window, 0, 0, 32, 32);
  battleFlags[BattleFlag::Unit] = 1;
  Belong(record, ownPower, ownSide, ownTroop);

  // Units outside side 1 get the view filter, except those of named points in a battle with
  // attacking leaders outside a dungeon. It is set before ReadBattleSettings, where ReadSight may
  // replace it through force_blind_unit.
  const bool sideOne = side != nullptr && side->SideNumber() == 1;
  if (!sideOne &&
      (troop == nullptr || !troop->namedPoint ||
       (gameEvent != nullptr && (gameEvent->dungeonFloor || gameEvent->attackingLeaders == 0)))) {
    viewFilter = 1;
  }
  ResetRecordForBattle();
  ReadImage();
  ReadBattleSettings();
  if (isTkool) ReadWeapons();
  AttachMarks();

  facing = 8;
  decisionMeter = actionMeter = UnitActionBdr;
  searchTimer = UnitSearchBdr;
  if (gameEvent == nullptr || !gameEvent->dungeonFloor) {
    SetDungeonWalkingFactor(1.0);
  } else if (side != nullptr && side->UnitList().empty()) {
    const std::int32_t percent = gameEvent->dungeonMoveSpeed;
    SetDungeonWalkingFactor(percent != 0 ? percent / 100.0 : 1.0);
  }
  StoneUnitChip();
  Register();
}

Unit::~Unit() {
  // A unit released while it is still in the world takes itself and its
  // marks out first, so that nothing refers to it any more.
  if (owner != nullptr) {
    // The corpse is a separate object held by the unit, so it has to leave the owner before its
    // memory goes with the unit.
    if (corpse.shown) owner->RemoveChara(&corpse, false);
    owner->RemoveChara(this, false);
  }
  if (model != nullptr && !dead) model->RemoveUnit(this);
}

void Unit::Belong(UnitData* record, PowerData* ownPower, UnitSide* ownSide, ::Troop* ownTroop) {
  data = record;
  power = ownPower;
  side = ownSide;
  troop = ownTroop;
  // TakeWorld may supply the record's gameData, without which the image and settings steps return
  // early. TakeLeader needs data and troop already set.
  TakeWorld();
  TakeLeader();
}

bool Unit::CountsForNothing() const {
  const bool attackerSide = side != nullptr && side->IsAttacker();
  // All three must hold: no power or one without an id, not on the attacking side, and no free
  // agent as leader. ReadBattleSettings turns this into isTemporary.
  return (power == nullptr || power->id.empty()) && !attackerSide &&
         (leaderData == nullptr || !leaderData->IsFreeAgent());
}

void Unit::TakeWorld() {
  const UnitWorld& world = TheUnitWorld();
  gameData = world.data;
  gameEvent = world.flow;
  stage = world.stage;
  model = world.model;
  // A record that already has its game data keeps it.
  if (data != nullptr && data->gameData == nullptr) data->gameData = gameData;
}

void Unit::TakeLeader() {
  leaderData = nullptr;
  if (troop == nullptr) return;
  // A unit built for a still empty troop is its own leader. Building it before it joins the
  // members is therefore harmless, while later units take the front member's record.
  leaderData = troop->members.empty() ? data : troop->members.front()->data;
}

void Unit::ResetRecordForBattle() {
  if (data == nullptr) return;
  // The record outlives a battle unit, so marks of an earlier fight, such as the refuge chosen by
  // Troop::Retreat, are cleared here.
  data->dead = false;
  data->fell = false;
  data->retreatSpot = nullptr;
  if (data->gameData != nullptr) data->CalcValue(true);
}

void Unit::Register() {
  if (gameEvent != nullptr && data != nullptr) RegisterUnit(*gameEvent, this, *data);
  if (side != nullptr) side->AddUnit(this);
}

void Unit::ReadImage() {
  if (data == nullptr || data->gameData == nullptr) return;
  isTkool = On(data->GetValue("tkool"));
  if (isTkool) {
    const std::string image = data->GetImage(false);
    // The walking pictures are looked up once, 8 directions by 4 steps, under the image name
    // followed by a letter and a digit.
    for (std::int32_t d = 0; d < 8; ++d) {
      for (std::int32_t s = 0; s < 4; ++s)
        tkoolFrames[d][s] = GetChipUV(image + kSheetLetters[d] + kSheetSteps[s]);
    }
  } else {
    chip = GetChipUV(data->GetImage(true));
  }
}

void Unit::ReadWeapons() {
  GameData& game = *data->gameData;
  Weapon* weapons[2] = {&weapon, &weapon2};
  const char* keys[2] = {"weapon", "weapon2"};
  for (int i = 0; i < 2; ++i) {
    // A list in the unit's own definition replaces the class's list whole; the two are not merged.
    const ScriptBlock list = game.HasScenarioProperty("unit", keys[i], data->definition)
                                 ? game.GetScenarioPropertyList("unit", data->definition, keys[i])
                                 : game.GetScenarioPropertyList("class", data->unitClass, keys[i]);
    std::vector<std::string> names;
    std::vector<std::int32_t> numbers;
    for (std::size_t k = 0; k < list.items.size(); ++k) {
      const ScriptData item = ListItem(list, k);
      // Numbers are taken from any place in the list, names only before the first number and at
      // most two. From a, b, 5, c the names are a and b and the number is 5.
      if (units::IsNumberText(item.text)) {
        numbers.push_back(item.number);
      } else if (numbers.empty() && names.size() < 2) {
        names.push_back(item.text);
      }
    }
    weapons[i]->SetupFromList(*this, names, numbers);
  }
}

void Unit::AttachMarks() {
  for (UnitFlash& flash : flashes) flash.Attach(*this);
  destinationMark.Attach(*this);
  circleMark.Attach(*this);
  lifeBar.Attach(*this);
  destinationDot.Attach(*this);
  sickFlash.Attach(*this);
  retreatVoice.Attach(*this);
}

void Unit::ReadBattleSettings() {
  // ReadControl, ReadSight and ReadRetreatTendency use the record and its game data without
  // testing them, so they rely on this check.
  if (data == nullptr || data->gameData == nullptr) return;
  const UnitData& record = *data;
  GameData& game = *record.gameData;

  // Size, radius and hit square from the image and the definitions.
  const ChipRect r = GetChipRect(record.GetImage(true));
  const std::int32_t chipWidth = r.right - r.left;
  const std::int32_t chipHeight = r.bottom - r.top;
  // Width and height are settled separately: the record's number first, then the picture's size,
  // else the present size, which is 32 by 32 from the constructor.
  std::int32_t width = Width();
  std::int32_t height = Height();
  // Sizes and distances of the definitions are held to what the field and
  // the screen hold (world/DefinitionBounds.h), whatever number they give.
  if (const std::int32_t w = Within(record.GetValue("w").number, kPictureSide); w != 0) {
    width = w;
  } else if (chipWidth != 0) {
    width = chipWidth;
  }
  if (const std::int32_t h = Within(record.GetValue("h").number, kPictureSide); h != 0) {
    height = h;
  } else if (chipHeight != 0) {
    height = chipHeight;
  }
  // This can only enlarge the unit to its picture, so a smaller w or h in the record gives way.
  if (On(record.GetValue("sub_image_even"))) {
    width = std::max(width, chipWidth);
    height = std::max(height, chipHeight);
  }
  ResizeCentered(width, height);
  // A value of 0 counts as not given and leaves the present alpha, so a record cannot ask for full
  // transparency this way.
  if (const std::int32_t a = record.GetValue("a").number; a != 0) alpha = std::clamp(a, 0, 255);
  radius = record.GetValue("radius").number;
  // Without a radius the shorter side decides: a 32 by 48 unit gets 0.75 * 32 = 24, before the
  // limits are applied.
  if (radius == 0) radius = RoundHalf(0.75 * std::min(std::abs(width), std::abs(height)));
  radius = std::clamp(radius, kRadiusMin, kRadiusMax);
  std::int32_t press = record.GetValue("radius_press").number;
  // The pressing radius is a percentage of the radius, half by default: 24 gives 12 before the
  // limits.
  if (press == 0) press = 50;
  pressRadius = std::clamp(RoundHalf(press * 0.01 * radius), kRadiusMin, kRadiusMax);
  // The hit radius is kept only while it is smaller than half the longer side. For 32 by 48 that
  // half is 24, so a radius of 20 is kept and one of 24 becomes 0.
  hitRadius = radius < std::max(std::abs(width), std::abs(height)) / 2.0 ? radius : 0;

  isTemporary = CountsForNothing();

  noEscape = On(record.GetValue("no_escape"));
  const ScriptData noKnock = record.GetValue("no_knock");
  knockResist = On(noKnock) ? 1000000 : noKnock.number;
  noCover = On(record.GetValue("no_cover"));
  stealth = record.GetValue("stealth").number;
  troopSort = record.GetValue("troop_sort").number;
  freeMove = Within(record.GetValue("free_move").number, kFieldReach);
  deadEvent = record.GetValue("dead_event").text;

  // isWild has to be settled before ReadControl, which gives wild units no player control. Outside
  // named points a unit is wild only if its leader is a beast unit too.
  if (troop != nullptr && troop->namedPoint) {
    isWild = true;
    isTemporary = true;
  } else if (leaderData != nullptr) {
    isWild = On(record.GetValue("beast_unit")) && On(leaderData->GetValue("beast_unit"));
  } else {
    isWild = false;
  }

  isPlayerUnit = isAuto = isUncontrollable = false;
  // Set before ReadControl and ReadRetreatTendency, which both treat a unit of another power than
  // its side's differently.
  isAllyPower = side != nullptr && power != side->Power();
  isGarrison = false;
  inDungeonDefence = gameEvent != nullptr && gameEvent->dungeonFloor && !IsAttacking();
  ReadControl();

  summonMax = record.GetValue("summon_max").number;
  // Zero means not given and takes the context's number, so a record needs a negative one to end
  // up with no summons.
  if (summonMax == 0) summonMax = game.GetContextInt("unit_summon_min", 1);
  summonMax = std::max(summonMax, 0);
  const std::int32_t summonPercent = record.GetValue("summon_level").number;
  summonLevel = summonPercent != 0 ? summonPercent / 100.0 : UnitSummonLevel;

  // Zero in the record falls through to the context and then to the built-in number, and the
  // result is bounded whichever source it came from.
  auto orContext = [&](const char* key, const char* contextKey, std::int32_t fallback) {
    const std::int32_t own = record.GetValue(key).number;
    return Within(own != 0 ? own : game.GetContextInt(contextKey, fallback), kFieldReach);
  };
  attackRange = orContext("attack_range", "unit_attack_range", 300);
  escapeRange = orContext("escape_range", "unit_escape_range", 300);
  escapeRun = orContext("escape_run", "unit_escape_run", 100);
  handRange = orContext("hand_range", "unit_hand_range", 16);

  ReadSight();

  const bool leaderOrRoamer = record.IsLeaderOrRoamer();
  // A follower charges by its leader's range, not its own; leaders, roamers and units without a
  // leader use their own.
  cavalryRange = Within((!leaderOrRoamer && leaderData != nullptr)
                            ? leaderData->GetValue("cavalry_range").number
                            : record.GetValue("cavalry_range").number,
                        kFieldReach);
  wakeRange = Within(record.GetValue("wake_range").number, kFieldReach);

  satelliteCentre = nullptr;
  // The default distance grows with the size: a radius of 16 gives 64. A number in satellite
  // replaces it, while a plain "on" keeps it.
  satelliteDistance = 2 * radius + 32;
  if (!leaderOrRoamer) {
    const ScriptData satellite = record.GetValue("satellite");
    if (On(satellite) || satellite.number != 0) {
      if (troop == nullptr || isSimple) {
        satelliteCentre = this;
      } else {
        // The centre is the front member of the troop, or none while the troop is still empty.
        satelliteCentre = troop->members.empty() ? nullptr : troop->members.front();
      }
      if (satellite.number != 0) satelliteDistance = Within(satellite.number, kFieldReach);
    }
  }

  // The product is formed in 64 bits and then held to the 32-bit range, so a large hasexp at a
  // high level does not wrap around.
  expValue = SaturateInt32(std::int64_t{record.GetValue("hasexp").number} * record.level);
  // Bravery must be read before ReadRetreatTendency, which calculates with it.
  bravery = record.GetBrave();
  isBrave = On(record.GetValue("brave"));
  ReadRetreatTendency();

  hitCount = 0;
  canAttack = true;
  resistances = record.resistances;
  movetype = record.movetype;
  ReadSkills();
  InitAbilities();
  terrainRatings = game.GetMovetypeConsti(movetype);
}

void Unit::ReadControl() {
  const UnitData& record = *data;
  GameData& game = *record.gameData;
  const bool semiAuto = game.GetContextString("btl_semiauto", "off") == "on";
  const bool castleBattle = gameEvent != nullptr && gameEvent->IsCastleBattle();
  if (troop != nullptr && !isWild) {
    // A hero, a hero's follower, a troop marked handle and a unit of the player's power are the
    // player's outright, with isAuto left off at this point.
    if (record.hero || (leaderData != nullptr && leaderData->hero) || troop->handle ||
        (power != nullptr && power == game.playerPower)) {
      isPlayerUnit = true;
    } else if (side != nullptr && TheUnitLinks().IsHeroInBattle(side->IsAttacker())) {
      // With the hero in battle on this side, attackers of the side's own power come under the
      // player, but defenders only if they are listed at the battle's spot. Semi-automatic control
      // applies to both, except to defenders in a castle battle.
      if (side->IsAttacker()) {
        if (!isAllyPower) {
          isPlayerUnit = true;
          isAuto = semiAuto;
        }
      } else if (gameEvent != nullptr && gameEvent->battleSpot != nullptr &&
                 gameEvent->battleSpot->members.count(record.id) != 0) {
        isPlayerUnit = true;
        isAuto = semiAuto && !castleBattle;
      }
    }
  }
  // This variable puts the remaining directly controlled units on automatic, sparing the hero and
  // the hero's followers.
  if (isPlayerUnit && !isAuto && !record.hero && (leaderData == nullptr || !leaderData->hero) &&
      units::VarIsOne(game, "@mode_auto")) {
    isAuto = true;
  }
  // Placed last so that it overrides every automatic setting above when no leaders attack.
  if (gameEvent == nullptr || gameEvent->attackingLeaders == 0) isAuto = false;
}

void Unit::ReadSight() {
  viewRange = 0;
  // Without fog the force settings below are not read either, so the view filter stays as the
  // constructor set it.
  if (isSimple || !TheUnitLinks().IsFogOn()) return;
  const UnitData& record = *data;
  GameData& game = *record.gameData;
  const bool viewer = side != nullptr && side->SideNumber() == 1 &&
                      (troop != nullptr || On(record.GetValue("view_unit")));
  bool sees = viewer;
  // In a battle between armies being on side 1 is not enough. The unit must follow the hero,
  // belong to the hero's power, or share the power of the hero's unit on the field; without a hero
  // nobody passes.
  if (viewer && gameEvent != nullptr && !gameEvent->dungeonFloor &&
      gameEvent->attackingLeaders > 0) {
    UnitData* hero = game.hero;
    sees = false;
    if (hero != nullptr) {
      if (hero == leaderData) {
        sees = true;
      } else if (power != nullptr && hero->GetPower() == power) {
        sees = true;
      } else if (Unit* heroUnit = FindUnit(*gameEvent, hero->id);
                 heroUnit != nullptr && heroUnit->power == power) {
        sees = true;
      }
    }
  }
  std::int32_t range = record.GetValue("view_range").number;
  if (range == 0) range = game.GetContextInt("unit_view_range", 16);
  range = Within(range, kFieldCellReach);
  if (sees) viewRange = range;
  // The forced settings come after the normal rule and override it: "on" gives the range to a unit
  // that would not see, "off" takes it from one that would.
  const ScriptData force = record.GetValue("force_view_unit");
  if (force.text == "on" && viewRange == 0) viewRange = range;
  if (force.text == "off") viewRange = 0;
  const ScriptData blind = record.GetValue("force_blind_unit");
  if (blind.text == "on") viewFilter = 1;
  if (blind.text == "off") viewFilter = 0;
}

void Unit::ReadRetreatTendency() {
  retreatTendency = 0;
  const UnitData& record = *data;
  // Heroes and units without a troop keep a tendency of 0.
  if (troop == nullptr || record.hero) return;
  double tendency = 0;
  // Lack of bravery counts for masters, talents and allied powers: a bravery of 70 adds 0.3.
  if (record.IsMasterOrTalent() || isAllyPower) tendency = (100 - bravery) / 100.0;
  if (power != nullptr && !power->id.empty()) {
    const UnitData* master = power->GetMaster();
    // A power without a master is treated as fully trusted and adds nothing. With trust_morale at
    // 100, a trust of 60 adds 0.4.
    const std::int32_t trust = master != nullptr ? master->trust : 100;
    tendency += record.gameData->GetContextInt("trust_morale", 100) / 100.0 * (100 - trust) / 100.0;
  }
  // Allies are doubled and get at least 0.5, and the cap comes last. The 0.3 and 0.4 above make
  // 0.7, which an ally doubles to 1.4 and the cap cuts to 0.9.
  if (isAllyPower) tendency = std::max(tendency * 2, 0.5);
  retreatTendency = std::min(tendency, 0.9);
}
