// The computer commander's construction and battle preparation: the
// preparation time, the retreat threshold, the healers sorted by what they
// cure, the voices, the first battle mode and the skill ranking against the
// opposing side's resistances.

#include <algorithm>
#include <cmath>
#include <set>

#include "battle/sides/commander/CommanderLinks.h"
#include "battle/sides/commander/CommanderRolls.h"
#include "battle/sides/commander/Enemy.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "core/Random.h"
#include "script/GameData.h"
#include "world/ContextSettings.h"
#include "world/power/PowerData.h"
#include "world/skill/SkillData.h"
#include "world/unit/UnitData.h"

using commander::Percent;
using commander::Round;

namespace {

// Read by index in DecideLooseFormation: 0 is the remaining own strength, 1 the foes' hp in a
// castle, 2 the contact threshold, 3 to 7 the limits on cavalry share and hp, 8 to 11 the bounds
// of the front-to-rear ratio. Reordering them changes the tests without any error.
constexpr std::array<double, 12> kCavalryDefaults{0.4, 0.9, 2.0, 0.6, 0.4,  0.6,
                                                  0.3, 0.6, 0.5, 3.5, 0.66, 3.0};

// A skill carries one rank for side 2 and one for the others, so two opposing sides ranking the
// same skill object do not overwrite each other.
std::int32_t& RankFor(SkillData& skill, std::int32_t side) {
  return side == 2 ? skill.rankSide2 : skill.rankOtherSide;
}

// The heal-skill priorities by attr for the three compositions.
struct HealRank {
  const char* attr;
  std::array<std::int32_t, 3> rank;
};
// The three columns are indexed by composition, which ClassifyUnits must have set before
// RankHealSkills reads them.
constexpr std::array<HealRank, 11> kHealRanks{{{"hp", {0, 0, 0}},
                                               {"mp", {0, 0, 0}},
                                               {"attack", {9, 9, 1}},
                                               {"defense", {8, 7, 6}},
                                               {"magic", {3, 3, 9}},
                                               {"magdef", {7, 6, 8}},
                                               {"speed", {6, 5, 7}},
                                               {"dext", {4, 8, 3}},
                                               {"move", {5, 4, 4}},
                                               {"hprec", {2, 2, 2}},
                                               {"mprec", {1, 1, 5}}}};

}  // namespace

// This and the thresholds below are static and so shared by all commanders; the latest StartBattle
// sets them for everyone.
std::int32_t Enemy::decisionInterval = 200;
std::array<double, 12> Enemy::cavalryThresholds = kCavalryDefaults;

bool UnitSet::Contains(const Unit* unit) const {
  return std::find(units_.begin(), units_.end(), unit) != units_.end();
}

// Keeps the order of insertion and refuses duplicates, so AssignHealers serves from the set in a
// stable order.
bool UnitSet::Insert(Unit* unit) {
  if (Contains(unit)) return false;
  units_.push_back(unit);
  return true;
}

void UnitSet::Erase(const Unit* unit) {
  units_.erase(std::remove(units_.begin(), units_.end(), unit), units_.end());
}

// The index fits both kCures and cureSets. -1 means the skill cures nothing listed, and
// ClassifyUnits then files its unit under healers.
std::int32_t CureIndex(const std::string& attr) {
  for (std::size_t i = 0; i < Enemy::kCures.size(); ++i) {
    if (attr == Enemy::kCures[i]) return static_cast<std::int32_t>(i);
  }
  return -1;
}

Enemy::Enemy(GameMngBase* root, std::int32_t sideNumber) : Person(root, sideNumber) {}

Enemy::~Enemy() = default;

CommanderLinks& Enemy::Links() const {
  return TheCommanderLinks();
}

// Before StartBattle has found the game data, and whenever no unit carries any, the fallback
// applies.
std::int32_t Enemy::Setting(const char* key, std::int32_t fallback) const {
  if (data_ == nullptr) return fallback;
  return data_->GetContextInt(key, fallback);
}

GameData* Enemy::FindGameData() const {
  for (const Person* person :
       {static_cast<const Person*>(this), static_cast<const Person*>(opponent)}) {
    if (person == nullptr) continue;
    for (const Unit* unit : person->units) {
      if (unit->gameData != nullptr) return unit->gameData;
    }
  }
  return nullptr;
}

double Enemy::Kosen() const {
  return power != nullptr ? power->GetRate("kosen") : 50;
}

void Enemy::ClearHealerSets() {
  healers.Clear();
  for (UnitSet& set : cureSets) set.Clear();
  assignedCurers.Clear();
}

void Enemy::ReleaseUnits() {
  // The sets hold plain pointers to units, so they are emptied before the base class releases the
  // units.
  ClearHealerSets();
  Person::ReleaseUnits();
}

// Order matters here: data_ must be found before the first setting is read, the flags on who holds
// and attacks must stand before ClassifyUnits, and the healers must be sorted before the mode is
// chosen from their share.
void Enemy::StartBattle() {
  ClearHealerSets();
  prepared_ = false;
  if (power == nullptr) return;
  prepared_ = true;
  data_ = FindGameData();
  CommanderLinks& links = Links();

  // The cavalry thresholds: the first values of the list replace the
  // defaults in order.
  cavalryThresholds = kCavalryDefaults;
  const ScriptBlock cavalry =
      data_ != nullptr ? data_->GetContextList("cavalry_ai") : ScriptBlock{};
  for (std::size_t i = 0; i < cavalry.items.size() && i < cavalryThresholds.size(); ++i) {
    cavalryThresholds[i] = ListItem(cavalry, i).number / 100.0;
  }

  firstPass = true;
  frameCounter = attacking ? 0 : -40;
  decisionInterval = UnitKeepForm ? 400 : 200;
  const bool treatAsAttacker = attacking || (!links.HasArmies() && !links.WasCastleBattle());

  // A side without troops also passes this test and is treated as held by the player.
  allHandControlled = std::all_of(troops.begin(), troops.end(), [](const Troop* troop) {
    return commander::IsPlayerHeld(*troop);
  });
  playerAffiliated = !IsDemo() && links.IsPlayerAffiliated(power, attacking);
  disperse = (!links.HasArmies() && links.IsDispersed()) ||
             std::any_of(troops.begin(), troops.end(), [](const Troop* troop) {
               const Unit* leader = troop->GetLeader();
               return leader != nullptr && leader->isAuto;
             });

  const std::int32_t prepareMin = Setting("btl_prepare_min", 50);
  const std::int32_t prepareMax = Setting("btl_prepare_max", 100);
  // With the fallbacks 50 and 100, a random fraction of 0.5 gives 50 + 25 = 75.
  prepareTimer =
      prepareMin + static_cast<std::int32_t>(Rand() / 32768.0 * (prepareMax - prepareMin));

  bool canRetreat = true;
  if (!treatAsAttacker && !units.empty()) {
    for (Unit* unit : units) {
      if (unit->isAllyPower || unit->data == nullptr || unit->data->GetSpotData() == nullptr)
        continue;
      // Only the first unit that has a spot and is not of an allied power decides this, hence the
      // break.
      canRetreat = links.HasRetreatFrom(unit->data->GetSpotData(), power);
      break;
    }
  }
  if (std::any_of(units.begin(), units.end(), [](const Unit* unit) { return unit->noEscape; })) {
    canRetreat = false;
  }
  raidBack = Percent() < Setting("btl_raidback", 50);

  std::array<double, 3> coe{0.2, 0.05, 2.0};
  const ScriptBlock coeList =
      data_ != nullptr ? data_->GetContextList("btl_retreat_coe") : ScriptBlock{};
  for (std::size_t i = 0; i < coeList.items.size() && i < coe.size(); ++i) {
    coe[i] = ListItem(coeList, i).number / 100.0;
  }
  if (power->id.empty() || !canRetreat) {
    retreatRatio = 1000000.0;
  } else {
    const double a = Kosen() * coe[1];
    const double b = a * coe[0];
    // With the default coefficients and a Kosen() of 50, a is 2.5 and b 0.5, so the ratio falls
    // between 2.0 and 3.0 and is never under the floor coe[2]. The 1000000 above puts retreat
    // practically out of reach.
    retreatRatio = std::max(a - b + Rand() / 32768.0 * 2 * b, coe[2]);
  }

  ClassifyUnits();
  RankHealSkills();

  voiceUnits.clear();
  if (!IsDemo()) {
    for (Unit* unit : units) {
      if (unit->data == nullptr) continue;
      const ScriptData voice = unit->data->GetValue("force_voice");
      if (unit->data->IsLeaderOrRoamer() || voice.text == "on" || Percent() < voice.number) {
        voiceUnits.push_back(unit);
      }
    }
  }

  std::int32_t living = 0, livingHealers = 0;
  for (const Unit* unit : units) living += unit->dead ? 0 : 1;
  for (const Unit* unit : healers) livingHealers += unit->dead ? 0 : 1;
  const double healerShare = living > 0 ? static_cast<double>(livingHealers) / living : 0.0;
  std::int32_t own = SumUnitValue();
  if (own == 0) own = 1;
  const std::int32_t opp = opponent != nullptr ? opponent->SumUnitValue() : 0;
  strengthStart = strengthNow = own;
  const double ratio = static_cast<double>(opp) / own;

  const double m = Setting("btl_mode_coe", 33);
  const double k = Kosen();
  const double h = Setting("btl_healer", 10) / 100.0;
  const double i = Setting("btl_intercept", 50) / 100.0 + std::trunc(m * k / 10000 + 0.5);
  const std::int32_t bm = Setting("btl_battlemode", 100) - Round(m * 0.025 * k);

  // A negative prepareTimer makes StepHoldMode weigh the strengths instead of just waiting. With m
  // = 33 and k = 50, a ratio over 1.495 always negates it. Otherwise chance decides: a Kosen() of
  // 40 gives q = 30, and a Percent() above 30 negates it.
  if (!treatAsAttacker) {
    if (ratio > 1 + 0.03 * m * k / 100) {
      prepareTimer = -prepareTimer;
    } else {
      const double q = Setting("btl_counter", 75) / 100.0 * k;
      if (Percent() > Round(q)) prepareTimer = -prepareTimer;
    }
    if (noCastle && links.HasArmies()) {
      links.CancelCastleBattle();
    } else {
      noCastle = false;
    }
  } else {
    noCastle = false;
  }
  if (links.IsCastleBattle()) {
    if (treatAsAttacker) {
      looseFormation = false;
    } else {
      // Without this flag DecideLooseFormation leaves the formation loose, so a castle's defender
      // does not hold its cavalry back.
      hasCavalry = false;
    }
  }

  const std::int32_t roll = Percent() < bm ? 1 : 2;
  if (allHandControlled) {
    mode = 3;
  } else if (!links.HasArmies()) {
    mode = roll;
  } else if (treatAsAttacker) {
    // With btl_healer at 10, a side with 2 living healers among 30 (0.067) goes straight to the
    // rolled mode, while 4 among 30 (0.133) make it hold in mode 0 first.
    mode = h > healerShare ? roll : 0;
  } else if (links.IsCastleBattle()) {
    mode = 0;
  } else if (prepareTimer > 0) {
    mode = h > healerShare ? roll : 0;
  } else {
    // A defender that will weigh the strengths must also see a ratio below i to skip the hold.
    mode = h > healerShare && i > ratio ? roll : 0;
  }
  if (mode == 0) {
    for (Unit* unit : healers) unit->PreferSkills(SkillKind::Heal, "");
  }
}

// Adds to the healer sets without emptying them, so ClearHealerSets has to run first. A unit with
// several healing skills can land in several sets.
void Enemy::ClassifyUnits() {
  std::set<std::string> locals;
  if (!attacking && !playerAffiliated && !units.empty()) {
    for (const std::string& name : Links().LocalNames()) locals.insert(name);
  }
  hasCavalry = false;
  looseFormation = true;
  std::int32_t localCount = 0;
  std::array<std::int32_t, 3> styles{};
  for (Unit* unit : units) {
    if (!locals.empty() && unit->data != nullptr &&
        locals.count(unit->data->GetValue("fkey").text) != 0) {
      ++localCount;
    }
    ++styles[static_cast<std::size_t>(std::clamp(unit->attackStyle, 0, 2))];
    if (unit->cavalryRange > 0) hasCavalry = true;
    for (SkillData* skill : unit->skills) {
      if (skill == nullptr || skill->func != SkillKind::Heal) continue;
      const std::int32_t cure = CureIndex(skill->attr);
      (cure >= 0 ? cureSets[static_cast<std::size_t>(cure)] : healers).Insert(unit);
    }
  }
  composition = 0;
  const auto n = static_cast<std::int32_t>(units.size());
  // Composition stays 0 while style 0 makes up at least a quarter. Of 20 units, 5 give 20 < 20,
  // which is false; with 4 the result is 2 if style 2 outnumbers style 1, and 1 otherwise.
  if (styles[0] * 4 < n) composition = styles[2] > styles[1] ? 2 : 1;
  if (!locals.empty() && n > 0) {
    noCastle = Setting("btl_nocastle_bdr", 50) / 100.0 < static_cast<double>(localCount) / n;
  }
}

void Enemy::RankHealSkills() {
  for (Unit* unit : units) {
    for (SkillData* skill : unit->skills) {
      if (skill == nullptr || skill->func != SkillKind::Heal) continue;
      std::int32_t& rank = RankFor(*skill, side);
      rank = 0;
      for (const HealRank& entry : kHealRanks) {
        if (skill->attr == entry.attr) rank = entry.rank[static_cast<std::size_t>(composition)];
      }
    }
  }
}

void Enemy::RankSkills() {
  const std::int32_t penalty = -5 * (opponent != nullptr ? opponent->unitCount : 0);
  std::vector<SkillData*> skills;
  for (Unit* unit : units) {
    for (SkillData* skill : unit->skills) {
      // Units can share a skill object, so each is taken once; a repeat would enter the ranking
      // twice and use up a rank.
      if (skill != nullptr && std::find(skills.begin(), skills.end(), skill) == skills.end()) {
        skills.push_back(skill);
      }
    }
  }
  std::vector<SkillData*> ranked;
  for (SkillData* skill : skills) {
    std::int32_t& rank = RankFor(*skill, side);
    rank = 0;
    if (skill->func == SkillKind::Heal) continue;
    std::int64_t priority = 0;
    bool marked = false;
    if (opponent != nullptr) {
      for (const auto& [name, total] : opponent->attributeTally) {
        if (name == skill->attr) {
          if (total == kFullyResisted) {
            marked = true;
          } else {
            priority -= total;
          }
        } else if (name == skill->add) {
          // A fully resisted add only costs 5 per opposing unit, 150 against 30 units, whereas a
          // fully resisted attr marks the whole skill.
          priority += total == kFullyResisted ? penalty : -total;
        }
      }
    }
    // The clamp stops at kMarked + 1, so a very poor priority cannot be mistaken for a marked
    // skill.
    rank =
        marked
            ? kMarked
            : static_cast<std::int32_t>(std::clamp<std::int64_t>(priority, kMarked + 1, INT32_MAX));
    ranked.push_back(skill);
  }
  std::stable_sort(ranked.begin(), ranked.end(), [this](SkillData* a, SkillData* b) {
    return RankFor(*a, side) > RankFor(*b, side);
  });
  if (ranked.empty()) return;
  // Replaces the priorities with ranks counted down from 10000. Priorities 0, 0, -10, -10 become
  // 10000, 10000, 9999, 9998: only ties with the best share a rank. The best priority is copied
  // beforehand because the loop overwrites it, and marked skills keep kMarked.
  std::int32_t rank = 10000;
  const std::int32_t first = RankFor(*ranked.front(), side);
  for (SkillData* skill : ranked) {
    std::int32_t& priority = RankFor(*skill, side);
    if (priority != first) --rank;
    if (priority > kMarked) priority = rank;
  }
}
