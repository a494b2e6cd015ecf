// The two texts that explain the personnel rules to the player: who may
// join a leader's troop, and whether a roaming unit may be recruited here.

#include "core/Sjis.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/rules/RuleLinks.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

// The text is one static string shared by all units, so the returned reference shows the new text
// after the next call, even one for another unit.
const std::string& UnitData::GetMemberHelpText() {
  static std::string text;
  GameData& data = Data();
  const std::string label = data.GetContextString("race_label", Sjis("種族"));
  const bool sameFriend = GetValue("same_friend").text != "off";
  const bool sameCall = GetValue("same_call").text != "off";
  const std::string sameHiring =
      Sjis("同") + label + Sjis("同クラスの雇用は可能（メンバーにはできない）");

  text = Sjis("メンバーにできるユニット\n");
  // This must be a copy: the names inserted below are for display and would otherwise change the
  // unit's kept friend set.
  std::set<std::string> names = GetFriends();
  if (names.empty()) {
    if (sameFriend) {
      text += Sjis("同") + label + Sjis("かつ同クラスのユニットのみ");
    } else if (sameCall) {
      text += sameHiring;
    } else {
      text += Sjis("無し");
    }
    return text;
  }
  // Mirrors CanJoinTroop, where the leader's own race and class family count as if listed. A class
  // without a family key is shown by its own name.
  if (sameFriend) {
    names.insert(race);
    const std::string key = data.GetProperty(unitClass, "fkey", "class").text;
    names.insert(key.empty() ? unitClass : key);
  }
  text += Sjis("以下の") + label + Sjis("とクラスの両方に一致してれば可能です\n");
  text += label + Sjis("の一覧\n");
  // The set is in byte order, so "female" comes before "male" and "neuter", and only the first
  // limit found is written.
  for (const std::string& name : names) {
    if (name == "female") text += Sjis("女性のみ  ");
    if (name == "male") text += Sjis("男性のみ  ");
    if (name == "neuter") text += Sjis("男女以外のみ  ");
    if (name == "female" || name == "male" || name == "neuter") break;
  }
  // The set mixes races, classes, units and keywords; a name without a race title is skipped here
  // and tried as a class, then as a unit, below.
  for (const std::string& name : names) {
    std::string shown = data.GetProperty(name, "name", "race").text;
    if (!shown.empty()) text += shown + "  ";
  }
  text += Sjis("\nクラスの一覧\n");
  for (const std::string& name : names) {
    if (name == "allclass") {
      text += Sjis("全てのクラス  ");
    } else if (std::string shown = data.GetProperty(name, "name", "class").text; !shown.empty()) {
      text += shown + Sjis("系  ");
    } else if (std::string person = data.GetProperty(name, "name", "unit").text; !person.empty()) {
      text += "<" + person + "> ";
    }
  }
  if (!sameFriend && sameCall) text += "\n\n" + sameHiring;
  return text;
}

// The first reason that applies is the one shown, so the order of the tests matters. Null means
// there is nothing to tell: no power holds the spot, or no leader in reach would hire the unit.
// The text is static and overwritten by the next call that sets one.
const std::string* UnitData::GetEmploymentOutlook() const {
  static std::string text;
  GameData& data = Data();
  SpotData* spot = GetSpotData();
  PowerData* power = spot ? spot->GetPower() : nullptr;
  if (!power || power->id.empty()) return nullptr;

  const bool freeAgent = IsFreeAgent();
  if (freeAgent && !employer.empty()) {
    text = Sjis("現在、傭兵契約期間中です\n戦場から") + std::to_string(data.support_range) +
           Sjis("マス以内にいると召集されます");
    return &text;
  }
  // Free agents are exempt from the capacity limit and from the acted-turn test below.
  if (!freeAgent && spot->CountTroops() >= spot->capacity) {
    text = Sjis("この領地は定員一杯の為、登用される可能性はありません");
    return &text;
  }
  if (power->GetLoyaltyOf(*this) <= data.GetContextInt("compati_bad", 0)) {
    text =
        Sjis("当地の") + power->GetName() + Sjis("は") + GetName() + Sjis("の登用を見送る方針です");
    return &text;
  }
  if (!freeAgent && actedTurn >= data.CurrentTurn()) {
    text = Sjis("行動済み状態なので現ターンは登用されません");
    return &text;
  }
  RuleLinks* links = GetRuleLinks();
  if (!links) return nullptr;
  // Only spots of the same power count, and one leader who passes CanEmploy is enough to end the
  // search.
  for (const std::string& spotId : links->EmploymentReach(spot->id)) {
    SpotData* reached = data.FindSpot(spotId);
    if (!reached || reached->GetPower() != power) continue;
    std::vector<UnitData*> leaders;
    reached->GetTroopLeaders(leaders, false, false);
    for (UnitData* leader : leaders) {
      if (!CanEmploy(*this, *leader)) continue;
      text = Sjis("当地では") + power->GetName() + Sjis("から登用される可能性があります");
      return &text;
    }
  }
  return nullptr;
}
