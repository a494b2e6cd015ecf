// What a treasure box gives the party unit that opens it: an item for the
// stock, a skill learnt, money, or a unit that joins the troop or the
// power; and the help text of a closed box.

#include <cstdlib>

#include "battle/field/dungeon/DungeonFloor.h"
#include "battle/field/dungeon/DungeonLinks.h"
#include "battle/field/dungeon/DungeonObjects.h"
#include "core/Sjis.h"
#include "script/GameData.h"
#include "script/vars/RelationKeys.h"
#include "world/ContextSettings.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// An empty name is turned away before the lookup, so an empty box is neither a skill nor a unit
// and ends up as a money box worth 0.
bool IsSkill(const GameData& data, const std::string& name) {
  return !name.empty() && data.HasProperty("skill", std::nullopt, name);
}

bool IsUnitOrClass(const GameData& data, const std::string& name) {
  return !name.empty() && (data.HasProperty("unit", std::nullopt, name) ||
                           data.HasProperty("class", std::nullopt, name));
}

// The number the text reads as, kept within the 32-bit range; 0 when it
// is not a whole number.
std::int32_t MoneyAmount(const std::string& text) {
  if (text.empty()) return 0;
  char* end = nullptr;
  // strtoll stops at the 64-bit limits by itself, so a row of digits too long for it still ends up
  // at the 32-bit limit.
  const long long value = std::strtoll(text.c_str(), &end, 10);
  // The whole text has to be used up: "300" gives 300, "300g" gives 0.
  if (end == nullptr || *end != '\0') return 0;
  return SaturateInt32(value);
}

// A power record with an empty id counts as no power, so a non-null pointer alone is not enough.
bool HasPower(const PowerData* power) {
  return power != nullptr && !power->id.empty();
}

// One opening of one box. Run picks the branch from the contents, and a gift that is handed over
// raises the box's flag variable once through Count; a refused unit returns before that. It holds
// references only, so the arguments must outlive it.
class BoxOpening {
 public:
  BoxOpening(GameData& data, const std::string& dungeon, const BoxRecord& record,
             const std::string& objectName, UnitData& receiver)
      : data_(data),
        dungeon_(dungeon),
        links_(TheDungeonObjectLinks()),
        record_(record),
        objectName_(objectName),
        receiver_(receiver) {}

  void Run() {
    const std::string& contents = record_.contents;
    // The size test keeps a lone "@" out of this branch. With the mark the skill goes to the stock
    // as an item; the same name without it is learnt by the receiver.
    if (contents.size() > 1 && contents[0] == '@' && IsSkill(data_, contents.substr(1))) {
      const std::string item = contents.substr(1);
      data_.SetVarString("@stockitem", item, false);
      Gained(receiver_, data_.GetSkillName(item) +
                            Sjis("を手に入れました$アイテムウィンドウにストックされます"));
    } else if (IsSkill(data_, contents)) {
      Learn(contents);
    } else if (!IsUnitOrClass(data_, contents)) {
      // Whatever names no skill, unit or class is read as money. Text that is no number gives 0:
      // GiveMoney then says nothing, but the box is still counted.
      GiveMoney(MoneyAmount(contents));
      // Needed here because GiveMoney, unlike Gained, does not count the box itself.
      Count();
    } else {
      GiveUnit(contents);
    }
  }

 private:
  void Count() {
    const std::int32_t opened = data_.GetVar(record_.flagVariable).number;
    data_.SetVar(record_.flagVariable, opened + 1, true);
  }
  void Gained(const UnitData& speaker, const std::string& text) {
    links_.Talk(speaker, text);
    links_.PlaySe("decide12");
    Count();
  }

  void Learn(const std::string& skill) {
    const bool front = data_.GetProperty(objectName_, "front", "object").text == "on";
    auto& skills = receiver_.skills;
    // The box object's "front" setting decides whether the skill goes before or after the ones
    // already known; the list is normalized only once the new skill is in it.
    skills.insert(front ? skills.begin() : skills.end(), skill);
    data_.NormalizeSkillList(skills);
    Gained(receiver_,
           receiver_.GetName() + Sjis("が") + data_.GetSkillName(skill) + Sjis("を手に入れました"));
  }

  void GiveMoney(std::int32_t amount) {
    if (amount == 0) return;
    const std::string figure = std::to_string(amount);
    const std::string own =
        receiver_.GetName() + Sjis("が資金") + figure + Sjis("を手に入れました");
    PowerData* power = receiver_.GetPower();
    // The money goes to the power when the dungeon's "gold" is on or the receiver is a master, and
    // only if there is a power; otherwise the receiver keeps it.
    const bool forTheRealm =
        data_.GetProperty(dungeon_, "gold", "dungeon").text == "on" || receiver_.master;
    if (forTheRealm && HasPower(power)) {
      // Added in 64 bits and then held to 32: 2147483000 + 1000 stays at 2147483647 instead of
      // wrapping.
      power->money = SaturateInt32(std::int64_t{power->money} + amount);
      links_.Talk(receiver_, power->GetName() + Sjis("の軍資金が") + figure + Sjis("増えました"));
    } else {
      receiver_.money = SaturateInt32(std::int64_t{receiver_.money} + amount);
      links_.Talk(receiver_, own);
    }
    links_.PlaySe("decide12");
  }

  void GiveUnit(const std::string& name) {
    // The unit goes to the troop of the receiver's leader, so room, power and place are all read
    // from the leader and not from the unit that touched the box.
    UnitData* leader = receiver_.FindLeader();
    if (leader == nullptr) return;
    PowerData* power = leader->GetPower();
    const std::string join = data_.GetUnitOrClassProperty(name, "add_vassal").text;
    // "on" joins the troop in either case, "roam" only while the leader has no power. With any
    // other value the unit becomes a troop of its own, which takes a power to belong to.
    if (join == "on" || (join == "roam" && !HasPower(power))) {
      std::int32_t capacity = ContextTroopSize(data_);
      if (leader->IsFreeAgent()) {
        // A free agent's own capacity replaces the context's troop size unless it is 0.
        const std::int32_t own = leader->GetValue("arbeit_capacity").number;
        if (own != 0) capacity = own;
      }
      // The leader takes one place without being in members: with a capacity of 8, 7 members are a
      // full troop. The subtraction is done in 64 bits so that it cannot overflow.
      if (static_cast<std::int64_t>(leader->members.size()) >=
          static_cast<std::int64_t>(capacity) - 1) {
        // The refusal comes before CreateUnit and skips Count, so no unit is made and the flag
        // variable keeps its value.
        links_.Talk(*leader, Sjis("メンバーが満員なので取得できません"));
        return;
      }
      UnitData* unit = data_.CreateUnit(name, HasPower(power) ? power : nullptr, false);
      leader->members.push_back(unit->id);
      SpotData* spot = leader->GetSpotData();
      if (HasPower(power) && spot != nullptr) spot->AddTroop(*unit);
      Gained(*leader, unit->GetName() + Sjis("を手に入れました"));
    } else if (HasPower(power)) {
      UnitData* unit = data_.CreateUnit(name, power, true);
      SpotData* home = leader->GetSpotData();
      // The search starts from the leader's own territory, which also serves as the fallback when
      // no territory with room is found.
      SpotData* spot = home != nullptr ? links_.NearestSpotWithRoom(*home) : nullptr;
      if (spot == nullptr) spot = home;
      std::string where;
      if (spot != nullptr) {
        // Set before the unit is added to the territory, since it stands there as the head of its
        // own troop.
        unit->troopLeader = true;
        spot->AddTroop(*unit);
        where = spot->GetName();
      }
      Gained(*leader, unit->GetName() + Sjis("を手に入れました$") + where + Sjis("に配置されます"));
    } else {
      links_.Talk(*leader, Sjis("放浪時はユニットを取得できません"));
    }
  }

  GameData& data_;
  const std::string& dungeon_;
  DungeonObjectLinks& links_;
  const BoxRecord& record_;
  const std::string& objectName_;
  UnitData& receiver_;
};

}  // namespace

void DItem::Open(UnitData& receiver) {
  // Without game data nothing is given, but the box still changes to its opened state below.
  if (GameData* data = CurrentGameData()) {
    const DungeonFloor& floor = CurrentDungeonFloor();
    const BoxRecord record = GetBoxRecord(*data, floor, objectName, number);
    BoxOpening(*data, floor.dungeonName, record, objectName, receiver).Run();
  }
  open = true;
  chip = openedChip;
  RebuildVertices();
}

std::string DItem::GetDescription() const {
  if (open) return {};
  const GameData* data = CurrentGameData();
  if (data == nullptr) return {};
  // The "@" mark is dropped for display, so a stock item and a learnt skill show the same text.
  // Contents that match no definition are shown as written, as money.
  const std::string shown = !contents.empty() && contents[0] == '@' ? contents.substr(1) : contents;
  if (IsSkill(*data, shown)) return Sjis("宝箱の中身（スキル）$") + data->GetSkillName(shown);
  if (data->HasProperty("unit", std::nullopt, shown))
    return Sjis("宝箱の中身（ユニット）$") + data->GetProperty(shown, "name", "unit").text;
  if (data->HasProperty("class", std::nullopt, shown))
    return Sjis("宝箱の中身（ユニット）$") + data->GetProperty(shown, "name", "class").text;
  return Sjis("宝箱の中身（お金）$") + shown;
}
