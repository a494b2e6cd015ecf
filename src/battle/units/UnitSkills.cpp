// A battle unit's skill list and skill modes: what the troop panel and the
// computer commander set, what the choices walk, the records of the units
// it summons, and the bookkeeping after a skill fired.

#include <algorithm>
#include <cmath>

#include "battle/field/model/NewGameModel.h"
#include "battle/units/SkillModes.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitLinks.h"
#include "battle/units/UnitSide.h"
#include "core/Random.h"
#include "flow/GameEvent.h"
#include "script/GameData.h"
#include "world/ContextSettings.h"
#include "world/rules/SkillOrder.h"
#include "world/skill/SkillData.h"

namespace {

// Ranks at or below this are unranked (the commander's "never").
constexpr std::int64_t kUnranked = -2147483547;

// The ring's flash kind for a fired skill, by skill kind.
constexpr std::int32_t kFlashKindBySkill[6] = {1, 5, 1, 0, 6, 3};

// The whole attribute must match one of the words; "all" counts as a cure too.
bool IsCure(const std::string& attr) {
  static constexpr const char* kCures[8] = {"poi", "para",  "ill",  "conf",
                                            "sil", "stone", "fear", "all"};
  return std::find(std::begin(kCures), std::end(kCures), attr) != std::end(kCures);
}

// The meaning of sub depends on the kind. For missiles 0 means no mp cost and any other value
// means one; for heals 0 is hp, 1 is a cure and the rest is whatever is neither. Other kinds
// ignore it.
bool MatchesKind(const SkillData& skill, std::int32_t kind, std::int32_t sub) {
  if (skill.func != kind) return false;
  if (kind == SkillKind::Missile) return sub == 0 ? skill.mp == 0 : skill.mp > 0;
  if (kind == SkillKind::Heal) {
    if (sub == 0) return skill.attr == "hp";
    if (sub == 1) return IsCure(skill.attr);
    return skill.attr != "hp" && !IsCure(skill.attr);
  }
  return true;
}

// The filter of a named kind selector: kind and sub-kind, or none.
bool SelectorFilter(const std::string& name, std::int32_t& kind, std::int32_t& sub) {
  struct Entry {
    const char* name;
    std::int32_t kind;
    std::int32_t sub;
  };
  static constexpr Entry kFilters[7] = {{"sword", 1, 0}, {"bow", 2, 0},  {"magic", 2, 1},
                                        {"heal", 3, 0},  {"care", 3, 1}, {"powerup", 3, 2},
                                        {"summon", 4, 0}};
  // On an unknown name kind and sub keep the caller's values, so they may only be used when the
  // result is true.
  for (const Entry& entry : kFilters) {
    if (name == entry.name) {
      kind = entry.kind;
      sub = entry.sub;
      return true;
    }
  }
  return false;
}

}  // namespace

// Each skill carries two ranks: side 2 reads its own, and every other side, including a unit
// without one, reads the other.
bool Unit::IsRanked(const SkillData& skill) const {
  const std::int64_t rank = SideNumber() == 2 ? skill.rankSide2 : skill.rankOtherSide;
  return rank > kUnranked;
}

// Only special values 1 to 99 are a limit on uses, checked against the entries AfterSkillFired
// puts into specialUses. A skill with 0 or less is not special, and one with 100 or more never
// runs out.
bool Unit::IsSpecialSpent(const SkillData& skill) const {
  if (skill.special <= 0 || skill.special >= 100) return false;
  return static_cast<std::int32_t>(specialUses.count(&skill)) >= skill.special;
}

// Makes a record the chosen skill and rebuilds skillOrder to suit it. A refusal returns false and
// leaves chosenSkill and previousSkill untouched, so the former choice stays in force.
bool Unit::SelectSkillMode(SkillData* record) {
  if (!IsPlayerControlled() || record == nullptr) return false;
  if (IsSpecialSkill(record)) {
    if (!hasSpecial) return false;
    skillOrder.assign(skills.begin(), skills.end());
  } else {
    bool accepted = true;
    std::int32_t kind = 0, sub = 0;
    // Only a selector whose word is in the filter table narrows the list. A selector with another
    // word is still accepted, with the full list.
    const bool filtered = IsKindSelector(record) && SelectorFilter(record->attr, kind, sub);
    if (IsStopSkills(record) || IsDefaultSelector(record)) {
      accepted = true;
    } else if (IsKindSelector(record)) {
      const std::string& name = record->attr;
      if (name == "sword") accepted = hasSword;
      if (name == "bow") accepted = hasArrow;
      if (name == "magic") accepted = hasMagicMissile;
      if (name == "heal" || name == "care" || name == "powerup") accepted = hasHeal;
      // Special summons pass without the room check; ordinary ones need room on the field.
      if (name == "summon") accepted = hasSummon && (record->special > 0 || HasRoomToSummon());
    } else {
      // Anything that is not a selector must be a skill of this unit with uses left.
      accepted = skillSet.count(record) != 0 && !IsSpecialSpent(*record);
      if (accepted && record->func == SkillKind::Summon) {
        accepted = hasSummon && (record->special > 0 || HasRoomToSummon());
      }
    }
    if (!accepted) return false;
    skillOrder.assign(skills.begin(), skills.end());
    if (filtered) FilterSkillsByKind(kind, sub);
  }
  // If the filter leaves nothing, the full list is put back, so the unit is not left without
  // skills, and the choice is refused.
  if (skillOrder.empty()) {
    skillOrder.assign(skills.begin(), skills.end());
    return false;
  }
  if (record->special > 0) actionMeter = UnitActionBdr;
  const bool chosenSpecial = chosenSkill != nullptr && chosenSkill->special > 0;
  // A special is not remembered as the previous skill; the first selector takes its place, so that
  // going back does not choose the special again.
  previousSkill = chosenSpecial ? SkillModes().selectors[0] : chosenSkill;
  chosenSkill = record;
  return true;
}

void Unit::FilterSkillsByKind(std::int32_t kind, std::int32_t sub) {
  skillOrder.remove_if(
      [kind, sub](const SkillData* skill) { return !MatchesKind(*skill, kind, sub); });
}

void Unit::ResetSkillList() {
  skillOrder.assign(skills.begin(), skills.end());
  chosenSkill = SkillModes().selectors[0];
}

// The cast is needed only because the set is keyed by non-const pointers; the skill itself is not
// changed.
bool Unit::CanUseSkill(const SkillData* skill) const {
  if (skill == nullptr || skillSet.count(const_cast<SkillData*>(skill)) == 0) return false;
  return !IsSpecialSpent(*skill);
}

// The result tells whether the unit has the skill, not whether it is now enabled or disabled.
bool Unit::ToggleSkillDisabled(SkillData* skill) {
  if (skillSet.count(skill) == 0) return false;
  if (disabledSkills.count(skill) != 0) {
    disabledSkills.erase(skill);
  } else {
    disabledSkills.insert(skill);
  }
  return true;
}

std::vector<SkillData*> Unit::GetUsableSkills() const {
  // Once a special is chosen, no special is listed. Special summons take the first branch below
  // and so skip the room test that ordinary summons must pass. Disabled skills remain in the list.
  const bool specialChosen = chosenSkill != nullptr && chosenSkill->special > 0;
  std::vector<SkillData*> usable;
  for (SkillData* skill : skills) {
    if (skill->special > 0) {
      if (IsSpecialSpent(*skill) || skill == chosenSkill || specialChosen) continue;
    } else if (skill->func == SkillKind::Summon && !HasRoomToSummon()) {
      continue;
    }
    usable.push_back(skill);
  }
  return usable;
}

// Puts the skills in the computer's order of preference. For SelectorKind it first picks a kind
// from attack style, bravery and chance; another kind is used as given. A unit the player steers
// by hand returns at once and keeps the player's order.
void Unit::PreferSkills(std::int32_t kind, const std::string& attr) {
  if (IsPlayerControlled() && !isAuto) return;
  if (kind == SkillMode::SelectorKind) {
    // Adding 0.5 before truncating rounds to the nearest whole: bravery 61 with a coefficient of
    // 0.5 gives 31. p then serves as a percentage in the rolls below.
    const std::int32_t p = static_cast<std::int32_t>(std::trunc(bravery * UnitUseCoe + 0.5));
    const bool firstSword = !skillOrder.empty() && skillOrder.front()->func == SkillKind::Sword;
    const bool holding = side != nullptr && side->GetMode() == 0;
    auto summonInstead = [&]() {
      // A holding side (mode 0) summons without checking for room or rolling. Otherwise room is
      // needed and the roll must reach p, so braver units summon less often.
      return hasSummon && (holding || (HasRoomToSummon() && RandInt(0, 100) >= p));
    };
    if (attackStyle == 0) {
      kind = SkillKind::Sword;
      // A close fighter considers leaving the sword only when it has something else to use and no
      // enemy is in contact.
      if ((hasArrow || hasMagicMissile || hasSummon) && contactEnemy == nullptr) {
        // Either roll keeps the close fighter on its blade.
        bool retained = firstSword && RandInt(0, 75) <= p / 2;
        // A unit whose list already starts with a sword gets two chances to keep it. With p at 40
        // the first succeeds on a roll of 20 or less, and the second on one below 40. This damps
        // switching back and forth.
        if (!retained) retained = RandInt(0, 100) < p;
        if (!retained) kind = summonInstead() ? SkillKind::Summon : SkillKind::Missile;
      }
    } else {
      kind = SkillKind::Missile;
      // A ranged fighter must be brave and own a sword to close in. With p at 40 it needs a roll
      // below 20 and then one below 40; if a sword already heads the list, the first roll is
      // skipped.
      if (isBrave && hasSword && (firstSword || RandInt(0, 75) < p / 2) && RandInt(0, 100) < p) {
        kind = SkillKind::Sword;
      } else if (summonInstead()) {
        kind = SkillKind::Summon;
      }
    }
  }
  std::vector<SkillData*> list(skillOrder.begin(), skillOrder.end());
  OrderSkillsForOrder(list, UnitOrder::Make(this, SideNumber(), kind, attr));
  skillOrder.assign(list.begin(), list.end());
}

// A confused unit ignores its fire point, and a player-controlled one uses it only while the links
// report a placed lock-on.
std::optional<IntPoint> Unit::GetFirePoint() const {
  if (firePointX == Unset || firePointY == Unset) return std::nullopt;
  if (HasStatus(Status::Confusion)) return std::nullopt;
  if (IsPlayerControlled() && !TheUnitLinks().IsLockOnPlaced()) return std::nullopt;
  return IntPoint{firePointX, firePointY};
}

// Decides whether the computer should spend a special at this moment. The tests run from cheap to
// costly, and the search of the field comes last because it is needed only when nothing earlier
// settles the matter.
bool Unit::CanUseSpecialNow(const SkillData& skill) {
  if (skill.special >= 100) return true;
  if (IsSpecialSpent(skill)) return false;
  // A holding side saves its specials, summons excepted, until the unit is down to half its life.
  if (skill.func != SkillKind::Summon && side != nullptr && side->GetMode() == 0 &&
      hp > maxHp / 2.0) {
    return false;
  }
  if (nearestObject == nullptr) return true;
  if (skill.func == SkillKind::Heal || skill.func == SkillKind::Summon) return true;
  if (nearestObject->isStatic || nearestObject->speed == 0) return false;
  // A badly hurt unit with the enemy in range does not wait for a crowd. This comes before the
  // reach test, so skill.check does not matter here.
  if (nearestDistance <= attackRange && hp < maxHp / 2.0) return true;
  // A margin of 64 is added to the skill's reach: with check 200, an object at 264 still passes
  // and one at 265 does not.
  if (skill.check + 64 < nearestDistance) return false;
  UnitSide* opposing = side != nullptr ? side->Opponent() : nullptr;
  // The count is capped at 500 so that huge armies do not make the share unreachable: 60 units
  // found among 1000 count as 12 percent instead of 6.
  const std::int32_t total = std::min(opposing != nullptr ? opposing->UnitCount() : 0, 500);
  // Without opposing units there is nobody to spend the special on.
  if (total <= 0 || model == nullptr) return false;
  const IntPoint foot = nearestObject->FootPoint();
  const IntRect square{foot.x - 200, foot.y - 200, foot.x + 200, foot.y + 200};
  // Side 2 looks for sides 1 and 4, the player's camp; the others look for side 2.
  const std::int32_t mask = SideNumber() == 2 ? (1 | 4) : 2;
  std::vector<FieldUnit*> found;
  if (model->gridMode) {
    model->FindUnitInRect(square, mask, &found);
  } else {
    model->CollectUnitsInRect(square, mask, &found);
  }
  const auto count = static_cast<double>(found.size());
  return static_cast<std::int32_t>(std::trunc(count / total * 100)) >= UnitSpecialusePer;
}

void Unit::AfterSkillFired(SkillData& skill) {
  // A slowdown at least as long as the one still running replaces it; a shorter one changes
  // neither the timer nor the factor.
  if (skill.slowTime >= slowTimer) {
    slowTimer = skill.slowTime;
    speedFactor = skill.slowPer;
  }
  if (skill.delay > 0) skillWait = skill.delay + 1;
  if (skill.gunDelay > 0) gunDelays[skill.gunDelayText] = skill.gunDelay + 1;
  // Records the use that IsSpecialSpent counts. Unlimited specials are left out, as they have
  // nothing to count.
  if (skill.special > 0 && skill.special < 100) specialUses.insert(&skill);
  SwingWeapon(skill);
  UnitLinks& links = TheUnitLinks();
  if (IsPlayerControlled() && !isAuto) {
    // The clamp keeps the index within the table's six entries for a func outside 0 to 5.
    circleMark.flashKind = kFlashKindBySkill[std::clamp(skill.func, 0, 5)];
    circleMark.flashFrames = 20;
    if (skill.special > 0) links.RefreshTroopPanel();
  }
  if (data != nullptr && data->gameData != nullptr && data->IsMasterOrTalent()) {
    GameData& game = *data->gameData;
    const std::string& who = data->definition.empty() ? data->id : data->definition;
    // A message written for this unit comes first. The skill's general message is only a fallback
    // for specials, so ordinary skills stay silent without one of their own.
    std::string text = game.GetProperty(skill.name, "msg@" + who, "skill").text;
    if (text.empty() && skill.special > 0) text = game.GetProperty(skill.name, "msg", "skill").text;
    if (!text.empty()) {
      links.ShowUnitMessage(*this, text, false);
      // A timer running below 75 is raised to 75, while one at 0 stays at 0.
      if (voiceTimer >= 1 && voiceTimer <= 74) voiceTimer = 75;
      voiceMinTime = 75;
    }
  }
  if (skill.hasCutin) links.ShowSkillCutin(*this, skill);
}

UnitData* Unit::FindSummonRecord(const std::string& name) {
  const auto found = summonRecords.find(name);
  return found != summonRecords.end() ? found->second.get() : nullptr;
}

// Keeps a copy under the definition name, which is the name FindSummonRecord must be given.
// Storing the same name again replaces the copy, and pointers returned for the earlier one are no
// longer valid.
UnitData* Unit::StoreSummonRecord(const UnitData& record) {
  auto& stored = summonRecords[DefinitionNameOf(record.id)];
  stored = std::make_unique<UnitData>(record);
  return stored.get();
}

void Unit::AddSummoned(Unit* unit) {
  if (unit == nullptr) return;
  summoned.push_back(unit);
  // Only a unit that already circles a centre is moved to this one; a summoned unit without a
  // centre stays free.
  if (unit->satelliteCentre != nullptr) unit->satelliteCentre = this;
}
