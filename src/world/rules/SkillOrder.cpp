/*
 * Puts a unit's skills in order of preference for a given order, and picks and sorts the
 * candidates for a heal. An attribute name is turned into a row number, and that row holds a
 * sorting rule and a test for leaving candidates out. SelectHealOrder stores this pair in the
 * skill, and OrderHealCandidates later applies it, so the selection has to be made first. Skill
 * sorting gives each skill a small random shift before comparing, so that close ranks vary.
 */
#include "world/rules/SkillOrder.h"

#include <algorithm>

#include "core/Random.h"
#include "world/skill/SkillData.h"

namespace {

// The position in this list is the row number, so kHealRows must keep the same order and length.
constexpr std::array<const char*, 19> kHealAttributes = {
    "hp",    "mp",  "attack", "defense", "magic", "magdef", "speed", "dext", "move", "hprec",
    "mprec", "poi", "para",   "sil",     "conf",  "ill",    "stone", "fear", "all"};

// Ranks at or below this count as unranked.
constexpr std::int64_t kUnranked = -2147483547;

bool Nearer(const HealCandidate& a, const HealCandidate& b) {
  return a.distance < b.distance;
}

// Compares shares, not points: 30 of 100 comes before 20 of 50. The casts keep the division from
// being cut to whole numbers, and equal shares go to the nearer candidate.
template <bool Magic>
bool LowestRatioFirst(const HealCandidate& a, const HealCandidate& b) {
  const double ra =
      Magic ? static_cast<double>(a.mp) / a.mpMax : static_cast<double>(a.hp) / a.hpMax;
  const double rb =
      Magic ? static_cast<double>(b.mp) / b.mpMax : static_cast<double>(b.hp) / b.hpMax;
  if (ra == rb) return Nearer(a, b);
  return ra < rb;
}

template <std::size_t Stat>
bool HighestStatFirst(const HealCandidate& a, const HealCandidate& b) {
  if (a.stats[Stat] == b.stats[Stat]) return Nearer(a, b);
  return a.stats[Stat] > b.stats[Stat];
}

// Leaves out candidates at full hp and those with no heal allowance left.
bool SkipHp(const HealCandidate& c) {
  return c.hp >= c.hpMax || c.healAllowance <= 0;
}

bool SkipMp(const HealCandidate& c) {
  return c.mp >= c.mpMax;
}

template <std::size_t Stat>
bool SkipStat(const HealCandidate& c) {
  return c.stats[Stat] >= c.ceilings[Stat];
}

template <std::size_t Status>
bool SkipStatus(const HealCandidate& c) {
  return c.statuses[Status] > 0;
}

// One status at 0 or below is enough to keep the candidate.
bool SkipAllStatuses(const HealCandidate& c) {
  return std::all_of(c.statuses.begin(), c.statuses.end(), [](std::int32_t v) { return v > 0; });
}

struct HealRowFunctions {
  HealOrder order;
  HealSkip skip;
};

constexpr std::array<HealRowFunctions, 19> kHealRows = {{
    {LowestRatioFirst<false>, SkipHp},
    {LowestRatioFirst<true>, SkipMp},
    {HighestStatFirst<0>, SkipStat<0>},
    {HighestStatFirst<1>, SkipStat<1>},
    {HighestStatFirst<2>, SkipStat<2>},
    {HighestStatFirst<3>, SkipStat<3>},
    {HighestStatFirst<4>, SkipStat<4>},
    {HighestStatFirst<5>, SkipStat<5>},
    {HighestStatFirst<6>, SkipStat<6>},
    {HighestStatFirst<7>, SkipStat<7>},
    {HighestStatFirst<8>, SkipStat<8>},
    {Nearer, SkipStatus<HealStatus::Poison>},
    {Nearer, SkipStatus<HealStatus::Paralysis>},
    {Nearer, SkipStatus<HealStatus::Silence>},
    {Nearer, SkipStatus<HealStatus::Confusion>},
    {Nearer, SkipStatus<HealStatus::Illusion>},
    {Nearer, SkipStatus<HealStatus::Stone>},
    {Nearer, SkipStatus<HealStatus::Fear>},
    {Nearer, SkipAllStatuses},
}};

std::int64_t RankFor(const SkillData& skill, const UnitOrder& order) {
  const std::int64_t rank = order.side == 2 ? skill.rankSide2 : skill.rankOtherSide;
  // Unranked values get no jitter, so a random shift cannot lift them into the ranked ones.
  return rank <= kUnranked ? rank : rank + skill.rankJitter;
}

bool Matches(const SkillData& skill, const UnitOrder& order) {
  return skill.func == order.kind && skill.attr == order.name;
}

}  // namespace

const std::array<const char*, 19>& HealAttributes() {
  return kHealAttributes;
}

std::int32_t HealRow(const std::string& attr) {
  for (std::size_t i = 0; i < kHealAttributes.size(); ++i) {
    if (attr == kHealAttributes[i]) return static_cast<std::int32_t>(i);
  }
  return -1;
}

void SkillData::SelectHealOrder() {
  // Cleared first, so an attribute outside the table leaves no rule from an earlier one.
  healOrder = nullptr;
  healSkip = nullptr;
  const std::int32_t row = HealRow(attr);
  if (row < 0) return;
  healOrder = kHealRows[static_cast<std::size_t>(row)].order;
  healSkip = kHealRows[static_cast<std::size_t>(row)].skip;
}

void SkillData::RollJitter() {
  // Ranks 10 and 8 can change places, while 10 and 20 cannot: at most 14 stands against at least
  // 16.
  rankJitter = RandInt(-4, 4);
}

UnitOrder UnitOrder::Make(const Unit* unit, std::int32_t side, std::int32_t kind,
                          std::string name) {
  UnitOrder order;
  order.unit = unit;
  order.side = side;
  order.kind = kind;
  order.name = std::move(name);
  order.roll = RandInt(0, 100);
  return order;
}

// True when a goes before b. Tests run from strongest to weakest: being ranked, matching the named
// attribute, being special, being of the wanted kind, rank, having a talent, and last the shorter
// reach. A named match therefore beats a higher rank.
bool CompareSkillsForOrder(const SkillData& a, const SkillData& b, const UnitOrder& order) {
  const std::int64_t ra = RankFor(a, order);
  const std::int64_t rb = RankFor(b, order);
  // Two different unranked values give false both ways and so count as equal; two identical ones
  // go on to the later tests.
  if (ra <= kUnranked && ra != rb) return false;
  if (rb <= kUnranked && ra != rb) return true;
  if (!order.name.empty()) {
    const bool ma = Matches(a, order);
    const bool mb = Matches(b, order);
    if (ma != mb) return ma;
  }
  if (a.special > 0 && b.special == 0) return true;
  if (a.special == 0 && b.special > 0) return false;
  const bool ka = a.func == order.kind;
  const bool kb = b.func == order.kind;
  if (ka != kb) return ka;
  if (ra != rb) return ra > rb;
  const bool ta = !a.talent.empty();
  const bool tb = !b.talent.empty();
  if (ta != tb) return ta;
  return std::max(a.range, a.check) < std::max(b.range, b.check);
}

void OrderSkillsForOrder(std::vector<SkillData*>& skills, const UnitOrder& order) {
  // Rolled once for each skill before sorting. A roll inside the comparison could change its
  // answer midway and leave no consistent order.
  for (SkillData* skill : skills) skill->RollJitter();
  StableMergeSort(skills, [&order](const SkillData* right, const SkillData* left) {
    return CompareSkillsForOrder(*right, *left, order);
  });
}

void OrderHealCandidates(const SkillData& skill, std::vector<HealCandidate>& candidates) {
  if (skill.healSkip) {
    // Runs before the sort, so a candidate with 0 of 0 points is gone before LowestRatioFirst
    // would divide by that maximum.
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(), skill.healSkip),
                     candidates.end());
  }
  // Without a rule the candidates keep the order they came in.
  if (skill.healOrder) StableMergeSort(candidates, skill.healOrder);
}
