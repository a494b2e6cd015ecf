// The world commands that change the numbers and lists of units and spots:
// loyalty, merits, trust, levels, class and race, stats, the acted mark,
// skills and friends; a spot's picture, gain, castle, capacity, battle map
// and dungeon. Every command reads all its arguments before it changes
// anything (names that match no record are passed over), and none waits.

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ScriptLimitError.h"
#include "core/WorkMeter.h"
#include "event/EventRunner.h"
#include "event/NameSearch.h"
#include "event/ScriptArgs.h"
#include "event/commands/CommandGroups.h"
#include "event/commands/WorldEdits.h"
#include "event/expr/ExpresHelpers.h"
#include "event/services/BattleQueries.h"
#include "event/services/MapObjectServices.h"
#include "script/GameData.h"
#include "script/WorkCharges.h"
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
        EachUnitText(&UnitData::unitClass);
        break;
      case kRace:
        EachUnitText(&UnitData::race);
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
  // anew from it. Room for the texts is reserved before any unit changes;
  // what each rebuild changed is counted by measuring the unit before and
  // after.
  void EachUnitText(std::string UnitData::*field) {
    const auto units = Units(args_.ListView(0));
    const std::string text = args_.Text(1);
    std::size_t less = 0;
    for (const UnitData* unit : units) less += recordbytes::Text(unit->*field);
    data_.ReserveRecordBytes(less, units.size() * recordbytes::Text(text));
    for (UnitData* unit : units) {
      const std::size_t before = worldedit::RecordBytesOf(*unit);
      WorkMeter::ChargeCopy(text.size());
      unit->*field = text;
      unit->InitSkillsAndConsti(false);
      Charge(static_cast<std::int64_t>(unit->skills.size()));
      data_.CountRecordBytes(worldedit::RecordBytesOf(*unit), before);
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

  // Every skill of the lists goes to each unit's item list (at the front
  // of its skills for addSkill2), the skills are put in their normal form
  // once for the unit (as often as after each skill, the same list), and
  // in a battle the battle unit gains each skill too. Room for everything
  // is reserved before the first unit changes.
  void AddSkills() {
    const TextView names = args_.ListView(0);
    const std::vector<TextView> lists = args_.ListViews(1);
    const bool front = Named("addskill2");
    Charge(static_cast<std::int64_t>(names.size()));
    std::vector<SkillTarget> targets;
    for (const std::string& name : names) {
      SkillTarget target;
      if (auto unit = BattleUnit(name, false)) {
        target.record = data_.FindUnit(unit->name);
        if (target.record != nullptr) target.battleUnit = unit->name;
      }
      if (target.record == nullptr) target.record = data_.FindUnit(name);
      if (target.record != nullptr) targets.push_back(std::move(target));
    }
    if (targets.empty()) return;
    ReserveSkills(targets, lists);
    for (const SkillTarget& target : targets) GiveSkills(target, lists, front);
  }

  // What the skills would add at most: each an entry of the item list, an
  // entry of the skills for each unit that has it not, and a compiled
  // record for each name the skill table has not.
  void ReserveSkills(const std::vector<SkillTarget>& targets, const std::vector<TextView>& lists) {
    std::size_t given = 0;
    for (const TextView list : lists) given += list.size();
    std::size_t items = 0;
    std::size_t compiled = 0;
    NameSet fresh;
    fresh.Reserve(given);
    for (const TextView list : lists) {
      for (const std::string& skill : list) {
        items += recordbytes::ListEntry(skill);
        ChargeLookup(skill, data_.skills.size());
        if (data_.skills.find(skill) == data_.skills.end() && fresh.Insert(skill)) {
          compiled += recordbytes::OfSkill(skill);
        }
      }
    }
    std::size_t more = compiled;
    for (const SkillTarget& target : targets) {
      NameSet held;
      held.Reserve(target.record->skills.size() + given);
      for (const std::string& skill : target.record->skills) held.Insert(skill);
      more += items;
      for (const TextView list : lists) {
        for (const std::string& skill : list) {
          if (held.Insert(skill)) more += recordbytes::ListEntry(skill);
        }
      }
    }
    data_.ReserveRecordBytes(0, more);
  }

  void GiveSkills(const SkillTarget& target, const std::vector<TextView>& lists, bool front) {
    UnitData& unit = *target.record;
    const std::size_t before = recordbytes::List(unit.skills);
    std::size_t given = 0;
    std::vector<std::string>& items = front ? unit.frontItems : unit.backItems;
    // Each skill of addSkill2 goes in front of those before it.
    std::vector<std::string> ahead;
    for (const TextView list : lists) {
      for (const std::string& skill : list) {
        WorkMeter::ChargeCopy(skill.size());
        WorkMeter::ChargeCopy(skill.size());
        items.push_back(skill);
        given += recordbytes::ListEntry(skill);
        if (front) {
          ahead.push_back(skill);
        } else {
          unit.skills.push_back(skill);
        }
        if (!target.battleUnit.empty())
          runner_.Battle().AddUnitSkill(target.battleUnit, skill, front);
      }
    }
    if (front) {
      std::reverse(ahead.begin(), ahead.end());
      WorkMeter::ChargeEach(unit.skills.size(), 1);
      unit.skills.insert(unit.skills.begin(), std::make_move_iterator(ahead.begin()),
                         std::make_move_iterator(ahead.end()));
    }
    data_.NormalizeSkillList(unit.skills);
    data_.CountRecordBytes(given + recordbytes::List(unit.skills), before);
  }

  void EraseSkills() {
    const auto units = Units(args_.ListView(0));
    const std::vector<TextView> lists = args_.ListViews(1);
    const bool all = args_.Count() == 1;
    // The names sought in each list of each unit, each found once.
    NameSet gone;
    for (const TextView list : lists) {
      gone.Reserve(list.size());
      for (const std::string& skill : list) gone.Insert(skill);
    }
    std::size_t taken = 0;
    auto strip = [&gone, &taken](std::vector<std::string>& list) {
      std::erase_if(list, [&gone, &taken](const std::string& skill) {
        if (!gone.Contains(skill)) return false;
        taken += recordbytes::ListEntry(skill);
        return true;
      });
    };
    for (UnitData* unit : units) {
      if (all) {
        taken += recordbytes::List(unit->skills);
        unit->skills.clear();
        continue;
      }
      strip(unit->skills);
      strip(unit->backItems);
      strip(unit->frontItems);
      strip(unit->itemSkills);
    }
    data_.CountRecordBytes(0, taken);
  }

  void RemoveSkill() {
    const TextView names = args_.ListView(0);
    const std::string skill = args_.Text(1);
    Charge(static_cast<std::int64_t>(names.size()));
    for (const std::string& name : names) {
      if (auto unit = BattleUnit(name, true)) runner_.Battle().RemoveUnitSkill(unit->name, skill);
    }
  }

  // Each unit's friends are drawn first when it has none yet (as any
  // reader of them does), then changed in place, one name at a time. Room
  // for the names a unit lacks is reserved for every unit before the first
  // changes.
  void Friends() {
    const auto units = Units(args_.ListView(0));
    const JoinedTexts names = args_.ListTexts(1);
    const bool erase = Named("erasefriend");
    const bool alone = args_.Count() == 1;
    for (UnitData* unit : units) {
      const bool drawn = unit->friends.empty();
      const std::set<std::string>& friends = unit->Friends();
      Charge(1);
      if (drawn) data_.CountRecordBytes(recordbytes::Set(friends), 0);
    }
    if (erase) {
      std::size_t taken = 0;
      for (UnitData* unit : units) {
        if (alone) {
          taken += recordbytes::Set(unit->friends);
          unit->friends.clear();
          continue;
        }
        for (const std::string& name : names) {
          ChargeLookup(name, unit->friends.size());
          if (unit->friends.erase(name) > 0) taken += recordbytes::SetEntry(name);
        }
      }
      data_.CountRecordBytes(0, taken);
      return;
    }
    // Each name once: a list that names one twice adds it once.
    std::vector<const std::string*> distinct;
    NameSet seen;
    seen.Reserve(names.size());
    for (const std::string& name : names) {
      if (seen.Insert(name)) distinct.push_back(&name);
    }
    std::size_t more = 0;
    for (const UnitData* unit : units) {
      std::size_t fresh = 0;
      for (const std::string* name : distinct) {
        ChargeLookup(*name, unit->friends.size());
        if (unit->friends.count(*name) != 0) continue;
        more += recordbytes::SetEntry(*name);
        ++fresh;
      }
      if (WorkMeter::IsOpen() && unit->friends.size() + fresh > kMostFriends) {
        throw ScriptLimitError(ScriptLimitError::Kind::Friends,
                               static_cast<std::int64_t>(kMostFriends));
      }
    }
    data_.ReserveRecordBytes(0, more);
    // What was added (a unit named twice gains its names once).
    std::size_t added = 0;
    for (UnitData* unit : units) {
      for (const std::string* name : distinct) {
        ChargeLookup(*name, unit->friends.size());
        if (unit->friends.count(*name) != 0) continue;
        WorkMeter::ChargeCopy(name->size());
        unit->friends.insert(*name);
        added += recordbytes::SetEntry(*name);
      }
    }
    data_.CountRecordBytes(added, 0);
  }

  void ChangeSpotImage() {
    const auto spots = Spots(args_.ListView(0));
    const std::string image = args_.Text(1);
    worldedit::ReplaceTexts(data_, spots, &SpotData::image, image);
    for (SpotData* spot : spots) runner_.MapObjects().SetSpotImage(spot->id, image);
  }

  // v added, or set under the name that sets; a capacity never goes above
  // what a spot can hold.
  void EachSpotInt(std::string_view setName, std::int32_t SpotData::*field) {
    const auto spots = Spots(args_.ListView(0));
    const std::int32_t v = args_.Int(1);
    for (SpotData* spot : spots) {
      std::int32_t& value = spot->*field;
      value = Named(setName) ? v : SaturateInt32(Sum(value, v));
      if (field == &SpotData::capacity) value = std::min(value, kMostTroopsInSpot);
    }
  }

  void EachSpotText(std::string SpotData::*field) {
    const auto spots = Spots(args_.ListView(0));
    const std::string text = args_.Text(1);
    worldedit::ReplaceTexts(data_, spots, field, text);
  }
};

}  // namespace

std::optional<bool> RunUnitValueCommand(EventRunner& runner, std::int32_t code,
                                        const ScriptArgs& args) {
  return UnitValueCommands(runner, args).Run(code);
}
