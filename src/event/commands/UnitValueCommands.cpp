// The world commands that change the numbers and lists of units and spots:
// loyalty, merits, trust, levels, class and race, stats, the acted mark,
// skills and friends; a spot's picture, gain, castle, capacity, battle map
// and dungeon. Every command reads all its arguments before it changes
// anything (names that match no record are passed over), and none waits.

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "event/EventRunner.h"
#include "event/ScriptArgs.h"
#include "event/commands/CommandGroups.h"
#include "event/commands/WorldEdits.h"
#include "event/expr/ExpresHelpers.h"
#include "event/services/BattleQueries.h"
#include "event/services/MapObjectServices.h"
#include "script/GameData.h"
#include "script/vars/RelationKeys.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

enum ValueCode : std::int32_t {
  kUnitLoyal = 28,
  kUnitMerits = 29,
  kUnitTrust = 30,
  kLevelUp = 31,  // levelup, addLevel
  kSetLevel = 32,
  kClass = 33,
  kRace = 34,
  kAddSkill = 35,  // addSkill, addSkill2
  kEraseSkill = 36,
  kRemoveSkill = 37,
  kUnitStatus = 38,  // addStatus, setStatus
  kDone = 39,
  kSpotImage = 40,
  kUnitGain = 41,    // addGain, setGain
  kUnitCastle = 42,  // addCastle, setCastle
  kUnitCapa = 43,    // addCapa, setCapa
  kMap = 44,
  kCastleBattle = 45,
  kDungeon = 46,
  kDungeonSwitch = 47,
  kDungeonFloor = 48,
  kFriend = 49,  // addFriend, eraseFriend
};

std::int64_t Sum(std::int32_t a, std::int32_t b) {
  return std::int64_t{a} + b;
}

class UnitValueCommands : private worldedit::CommandGroup {
 public:
  UnitValueCommands(EventRunner& runner, const ScriptArgs& args) : CommandGroup(runner, args) {}

  std::optional<bool> Run(std::int32_t code) {
    switch (code) {
      case kUnitLoyal:
        EachUnit([](UnitData& u, std::int32_t v) {
          u.loyalty =
              static_cast<std::int32_t>(std::clamp<std::int64_t>(Sum(u.loyalty, v), 0, 100));
        });
        break;
      case kUnitMerits:
        EachUnit([](UnitData& u, std::int32_t v) {
          u.merits = SaturateInt32(std::max<std::int64_t>(Sum(u.merits, v), 0));
        });
        break;
      case kUnitTrust:
        EachUnit([](UnitData& u, std::int32_t v) {
          u.trust = static_cast<std::int32_t>(std::clamp<std::int64_t>(Sum(u.trust, v), 0, 100));
        });
        break;
      case kLevelUp:
        EachUnit([](UnitData& u, std::int32_t n) { u.LevelUps(n); });
        break;
      case kSetLevel:
        EachUnit([](UnitData& u, std::int32_t level) { UnitData::InitLevel(nullptr, u, level); });
        break;
      case kClass:
        EachUnitText([](UnitData& u, const std::string& text) { u.unitClass = text; });
        break;
      case kRace:
        EachUnitText([](UnitData& u, const std::string& text) { u.race = text; });
        break;
      case kAddSkill:
        AddSkills();
        break;
      case kEraseSkill:
        EraseSkills();
        break;
      case kRemoveSkill:
        RemoveSkill();
        break;
      case kUnitStatus:
        ChangeStat();
        break;
      case kDone:
        SetDone();
        break;
      case kSpotImage:
        ChangeSpotImage();
        break;
      case kUnitGain:
        EachSpotInt("setgain", &SpotData::gain);
        break;
      case kUnitCastle:
        EachSpotInt("setcastle", &SpotData::castle);
        break;
      case kUnitCapa:
        EachSpotInt("setcapa", &SpotData::capacity);
        break;
      case kMap:
        EachSpotText(&SpotData::map);
        break;
      case kCastleBattle: {
        const auto spots = Spots(args_.ListView(0));
        const std::int32_t v = args_.Number(1);
        for (SpotData* spot : spots) spot->castleBattle = v;
        break;
      }
      case kDungeon:
        EachSpotText(&SpotData::dungeon);
        break;
      case kDungeonSwitch: {
        // Keyed by the territory's id, as every reader keys it.
        const auto spots = Spots(args_.ListView(0));
        const bool off = args_.Literal(1) == "off";
        for (SpotData* spot : spots) data_.SetVar("@dun_disable_" + spot->id, off ? 1 : 0, true);
        break;
      }
      case kDungeonFloor: {
        const std::string dungeon = args_.Literal(0);
        data_.SetVar("@dun_" + dungeon, args_.Int(1), true);
        break;
      }
      case kFriend:
        Friends();
        break;
      default:
        return std::nullopt;
    }
    return false;
  }

 private:
  template <class Change>
  void EachUnit(Change change) {
    const auto units = Units(args_.ListView(0));
    const std::int32_t v = args_.Int(1);
    for (UnitData* unit : units) change(*unit, v);
  }

  // The text replaces a field, then the skills and resistances are built
  // anew from it.
  template <class Change>
  void EachUnitText(Change change) {
    const auto units = Units(args_.ListView(0));
    const std::string text = args_.Text(1);
    for (UnitData* unit : units) {
      change(*unit, text);
      unit->InitSkillsAndConsti(false);
      Charge(static_cast<std::int64_t>(unit->skills.size()));
    }
  }

  void ChangeStat() {
    const auto units = Units(args_.ListView(0));
    const std::string stat = args_.Text(1);
    const std::int32_t v = args_.Int(2);
    std::int32_t UnitData::*field = worldedit::StatNamed(stat);
    if (field == nullptr) return;
    const bool set = Named("setstatus");
    for (UnitData* unit : units) unit->*field = set ? v : SaturateInt32(Sum(unit->*field, v));
  }

  void SetDone() {
    const auto units = Units(args_.ListView(0));
    const bool done = args_.Literal(1) == "on";
    const std::int32_t turn = data_.CurrentTurn();
    for (UnitData* unit : units) unit->actedTurn = done ? turn : WrapSub(turn, 1);
  }

  // The record a skill goes to, and in a battle the battle unit's name.
  struct SkillTarget {
    UnitData* record = nullptr;
    std::string battleUnit;
  };

  // In a battle a name is first a battle unit (by record name, else by
  // definition; with livingOnly the first living one); elsewhere, or when
  // none is found, a unit record.
  std::optional<BattleUnitInfo> BattleUnit(const std::string& name, bool livingOnly) const {
    if (runner_.playMode != 2) return std::nullopt;
    std::optional<BattleUnitInfo> found = runner_.Battle().FindUnit(name);
    if (!found) found = runner_.Battle().FindUnitByDefinition(name);
    if (found && livingOnly && found->dead) return std::nullopt;
    return found;
  }

  void AddSkills() {
    const TextView names = args_.ListView(0);
    const std::vector<TextView> lists = args_.ListViews(1);
    const bool front = Named("addskill2");
    Charge(static_cast<std::int64_t>(names.size()));
    for (const std::string& name : names) {
      SkillTarget target;
      if (auto unit = BattleUnit(name, false)) {
        target.record = data_.FindUnit(unit->name);
        if (target.record != nullptr) target.battleUnit = unit->name;
      }
      if (target.record == nullptr) target.record = data_.FindUnit(name);
      if (target.record == nullptr) continue;
      UnitData& unit = *target.record;
      for (const TextView list : lists) {
        for (const std::string& skill : list) {
          // The skills are put in order again at each one.
          Charge(static_cast<std::int64_t>(1 + unit.skills.size()));
          if (front) {
            unit.frontItems.push_back(skill);
            unit.skills.insert(unit.skills.begin(), skill);
          } else {
            unit.backItems.push_back(skill);
            unit.skills.push_back(skill);
          }
          data_.NormalizeSkillList(unit.skills);
          if (!target.battleUnit.empty())
            runner_.Battle().AddUnitSkill(target.battleUnit, skill, front);
        }
      }
    }
  }

  void EraseSkills() {
    const auto units = Units(args_.ListView(0));
    const std::vector<TextView> lists = args_.ListViews(1);
    std::int64_t goneCount = 0;
    for (const TextView list : lists) goneCount += static_cast<std::int64_t>(list.size());
    const bool all = args_.Count() == 1;
    auto strip = [this, &lists, goneCount](std::vector<std::string>& list) {
      Charge(static_cast<std::int64_t>(list.size()) * goneCount);
      std::erase_if(list, [&lists](const std::string& skill) {
        return std::any_of(lists.begin(), lists.end(), [&skill](const TextView gone) {
          return std::find(gone.begin(), gone.end(), skill) != gone.end();
        });
      });
    };
    for (UnitData* unit : units) {
      if (all) {
        unit->skills.clear();
        continue;
      }
      strip(unit->skills);
      strip(unit->backItems);
      strip(unit->frontItems);
      strip(unit->itemSkills);
    }
  }

  void RemoveSkill() {
    const TextView names = args_.ListView(0);
    const std::string skill = args_.Text(1);
    Charge(static_cast<std::int64_t>(names.size()));
    for (const std::string& name : names) {
      if (auto unit = BattleUnit(name, true)) runner_.Battle().RemoveUnitSkill(unit->name, skill);
    }
  }

  void Friends() {
    const auto units = Units(args_.ListView(0));
    const JoinedTexts names = args_.ListTexts(1);
    const bool erase = Named("erasefriend");
    const bool alone = args_.Count() == 1;
    for (UnitData* unit : units) {
      unit->friends = unit->GetFriends();
      Charge(static_cast<std::int64_t>(1 + unit->friends.size()));
      if (erase && alone) {
        unit->friends.clear();
        continue;
      }
      for (const std::string& name : names) {
        Charge(1);
        if (erase) {
          unit->friends.erase(name);
        } else {
          unit->friends.insert(name);
        }
      }
    }
  }

  void ChangeSpotImage() {
    const auto spots = Spots(args_.ListView(0));
    const std::string image = args_.Text(1);
    for (SpotData* spot : spots) {
      spot->image = image;
      runner_.MapObjects().SetSpotImage(spot->id, image);
    }
  }

  // v added, or set under the name that sets; a capacity never goes above
  // what a spot can hold.
  void EachSpotInt(std::string_view setName, std::int32_t SpotData::*field) {
    const auto spots = Spots(args_.ListView(0));
    const std::int32_t v = args_.Int(1);
    for (SpotData* spot : spots) {
      std::int32_t& value = spot->*field;
      value = Named(setName) ? v : SaturateInt32(Sum(value, v));
      if (field == &SpotData::capacity) value = std::min(value, kSpotCapacityMax);
    }
  }

  void EachSpotText(std::string SpotData::*field) {
    const auto spots = Spots(args_.ListView(0));
    const std::string text = args_.Text(1);
    for (SpotData* spot : spots) spot->*field = text;
  }
};

}  // namespace

std::optional<bool> RunUnitValueCommand(EventRunner& runner, std::int32_t code,
                                        const ScriptArgs& args) {
  return UnitValueCommands(runner, args).Run(code);
}
