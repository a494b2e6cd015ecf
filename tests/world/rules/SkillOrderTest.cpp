// Heal target order and skip, rank jitter, and the order of a unit's skills
// for an order, kept by a stable merge.

#include <algorithm>
#include <map>

#include "RulesTestSupport.h"
#include "core/Random.h"
#include "core/Unset.h"
#include "world/rules/SkillOrder.h"
#include "world/skill/SkillData.h"

namespace {

using worldtest::RulesTest;

// The defaults are neutral: magic points are full, some healing allowance is left, the ceilings
// are high, and a status of 1 counts as not afflicted. A test changes just the fields its
// attribute looks at.
HealCandidate Candidate(double distance, std::int32_t hp, std::int32_t hpMax) {
  HealCandidate c;
  c.distance = distance;
  c.hp = hp;
  c.hpMax = hpMax;
  c.mp = c.mpMax = 10;
  c.healAllowance = 100;
  c.ceilings.fill(1000);
  c.statuses.fill(1);
  return c;
}

// SelectHealOrder chooses healOrder and healSkip from the attribute, so it has to run after func
// and attr are set. A skill built by hand needs this call, whereas a loaded script has the choice
// made already.
SkillData HealSkill(const char* attr) {
  SkillData skill;
  skill.func = SkillKind::Heal;
  skill.attr = attr;
  skill.SelectHealOrder();
  return skill;
}

// The tests use the distance as the mark by which they recognise a candidate after ordering.
std::vector<double> Distances(const std::vector<HealCandidate>& list) {
  std::vector<double> result;
  for (const HealCandidate& c : list) result.push_back(c.distance);
  return result;
}

TEST(HealOrder, HitPointsLowestRatioThenNearest) {
  SkillData skill = HealSkill("hp");
  std::vector<HealCandidate> list = {Candidate(9, 50, 100), Candidate(3, 40, 50),
                                     Candidate(5, 20, 40), Candidate(1, 100, 100)};
  list.push_back(Candidate(2, 10, 100));
  list.back().healAllowance = 0;
  // The call both sorts the list and removes the candidates to be skipped, so five go in and three
  // come out.
  OrderHealCandidates(skill, list);
  // 50% at 5, 50% at 9, 80% at 3; full hit points and a spent allowance out.
  EXPECT_EQ(Distances(list), (std::vector<double>{5, 9, 3}));
}

// The 200 lies above the ceiling of 100 and drops out. The two 80s tie and the nearer one goes
// first, 8 before 9, against their order in the input; the 30 at distance 10 comes last.
TEST(HealOrder, StatsHighestFirstBelowTheCeiling) {
  SkillData skill = HealSkill("attack");
  std::vector<HealCandidate> list(4, Candidate(0, 1, 2));
  const std::int32_t attacks[] = {30, 80, 80, 200};
  for (std::size_t i = 0; i < list.size(); ++i) {
    list[i].distance = static_cast<double>(10 - i);
    list[i].stats[0] = attacks[i];
    list[i].ceilings[0] = 100;
  }
  OrderHealCandidates(skill, list);
  EXPECT_EQ(Distances(list), (std::vector<double>{8, 9, 10}));
}

// A status of zero or below counts as afflicted, so both 0 and -5 are kept for "poi", while the
// default of 1 is left out.
TEST(HealOrder, StatusRowsByDistanceOnly) {
  SkillData poison = HealSkill("poi");
  std::vector<HealCandidate> list(3, Candidate(0, 1, 100));
  list[0].distance = 7;
  list[0].statuses[HealStatus::Poison] = 0;
  list[1].distance = 2;  // not poisoned
  list[2].distance = 4;
  list[2].statuses[HealStatus::Poison] = -5;
  std::vector<HealCandidate> copy = list;
  OrderHealCandidates(poison, copy);
  EXPECT_EQ(Distances(copy), (std::vector<double>{4, 7}));

  SkillData all = HealSkill("all");
  // One affliction is enough for "all", so fear brings this candidate in. At distance 2 it goes
  // ahead of the one with -5 at distance 4, which shows that the size of the value does not
  // matter.
  list[1].statuses[HealStatus::Fear] = 0;
  OrderHealCandidates(all, list);
  EXPECT_EQ(Distances(list), (std::vector<double>{2, 4, 7}));
}

// Neither another case nor a longer word finds a row, and both function pointers then stay null.
// The second loop asks for each listed attribute, so a name without a row would fail here.
TEST(HealOrder, AttributeMustMatchExactly) {
  for (const char* attr : {"HP", "", "poison"}) {
    SkillData skill = HealSkill(attr);
    EXPECT_EQ(skill.healOrder, nullptr) << attr;
    EXPECT_EQ(skill.healSkip, nullptr) << attr;
  }
  for (const char* attr : HealAttributes()) {
    EXPECT_NE(HealSkill(attr).healOrder, nullptr) << attr;
  }
}

class SkillOrderTest : public RulesTest {};

// Both candidates have a maximum of 10, so 2 of 10 goes before 9 of 10. The skill cut names the
// same attribute but is no heal skill and gets no order.
TEST_F(SkillOrderTest, CompiledHealSkillsChooseTheirRow) {
  Load("skill cure {\n func = heal\n attr = mp\n}\nskill cut {\n func = sword\n attr = mp\n}\n");
  SkillData* cure = data_.GetSkill("cure");
  EXPECT_NE(cure->healOrder, nullptr);
  HealCandidate low = Candidate(1, 1, 1);
  low.mp = 2;
  HealCandidate high = Candidate(1, 1, 1);
  high.mp = 9;
  EXPECT_TRUE(cure->healOrder(low, high));
  EXPECT_EQ(data_.GetSkill("cut")->healOrder, nullptr);
}

// 400 rolls over eight values make a missing one very unlikely, so the set is compared exactly,
// which checks the bounds and the values between them at once.
TEST_F(SkillOrderTest, JitterStaysInRange) {
  SkillData skill;
  std::set<std::int32_t> seen;
  for (int i = 0; i < 400; ++i) {
    skill.RollJitter();
    seen.insert(skill.rankJitter);
  }
  EXPECT_EQ(seen, (std::set<std::int32_t>{-4, -3, -2, -1, 0, 1, 2, 3}));
  UnitOrder order = UnitOrder::Make(nullptr, 2, 3, "mp");
  EXPECT_GE(order.roll, 0);
  EXPECT_LT(order.roll, 100);
}

// Both sides get the same rank, so the side passed to UnitOrder::Make makes no difference unless a
// test changes one of the two fields afterwards.
SkillData Ranked(std::int32_t rank, std::int32_t func = SkillKind::Sword, const char* attr = "") {
  SkillData skill;
  skill.rankSide2 = rank;
  skill.rankOtherSide = rank;
  skill.func = func;
  skill.attr = attr;
  return skill;
}

// The pointers lead into the vector's own storage, so it must neither grow nor go away while the
// list is in use.
std::vector<SkillData*> Pointers(std::vector<SkillData>& skills) {
  std::vector<SkillData*> result;
  for (SkillData& s : skills) result.push_back(&s);
  return result;
}

// Jitter runs from -4 to 3, so two ranks can move against each other by 7 at most. 103 - 4 = 99
// can fall behind 100, but 108 - 4 = 104 stays ahead of 100 + 3 = 103.
TEST_F(SkillOrderTest, CloseRanksSwapAndFarRanksDoNot) {
  std::vector<SkillData> skills = {Ranked(100), Ranked(103)};
  std::vector<SkillData> far = {Ranked(100), Ranked(108)};
  std::set<std::int32_t> firstRanks;
  // One order serves all rounds, so the changing results come from the jitter of the skills and
  // not from a new roll in the order.
  const UnitOrder order = UnitOrder::Make(nullptr, 1, 9, "");
  for (int i = 0; i < 100; ++i) {
    std::vector<SkillData*> list = Pointers(skills);
    OrderSkillsForOrder(list, order);
    firstRanks.insert(list.front()->rankOtherSide);
    std::vector<SkillData*> farList = Pointers(far);
    OrderSkillsForOrder(farList, order);
    EXPECT_EQ(farList.front()->rankOtherSide, 108);
  }
  EXPECT_EQ(firstRanks, (std::set<std::int32_t>{100, 103}));
}

TEST_F(SkillOrderTest, UnrankedSkillsGoLastAndOrderWishesWin) {
  // skills[2] has the wished kind and attribute, yet being unranked puts it behind the sword of
  // rank 500. Its match counts only against skills[0], which is unranked as well.
  std::vector<SkillData> skills = {Ranked(Unset), Ranked(500), Ranked(Unset, SkillKind::Heal, "mp"),
                                   Ranked(10, SkillKind::Heal, "mp"),
                                   Ranked(900, SkillKind::Heal, "hp")};
  std::vector<SkillData*> list = Pointers(skills);
  OrderSkillsForOrder(list, UnitOrder::Make(nullptr, 2, SkillKind::Heal, "mp"));
  // The matching heal skill first despite its rank; then the other heal
  // skill (its kind) before the sword; the unranked ones last, where equal
  // unranked ranks go on to the later steps.
  EXPECT_EQ(list,
            (std::vector<SkillData*>{&skills[3], &skills[4], &skills[1], &skills[2], &skills[0]}));
}

// Side 2 compares 100 with 0 and puts a first. Side 1 reads the other field, where b holds the
// 100, so the answer turns round.
TEST_F(SkillOrderTest, SideTwoReadsItsOwnRank) {
  SkillData a = Ranked(0);
  SkillData b = Ranked(0);
  a.rankSide2 = 100;
  b.rankOtherSide = 100;
  EXPECT_TRUE(CompareSkillsForOrder(a, b, UnitOrder::Make(nullptr, 2, 0, "")));
  EXPECT_FALSE(CompareSkillsForOrder(a, b, UnitOrder::Make(nullptr, 1, 0, "")));
}

TEST_F(SkillOrderTest, LaterStepsDecideEqualRanks) {
  const UnitOrder order = UnitOrder::Make(nullptr, 1, SkillKind::Missile, "");
  SkillData special = Ranked(5);
  special.special = 2;
  SkillData plain = Ranked(5);
  EXPECT_TRUE(CompareSkillsForOrder(special, plain, order));
  SkillData negative = Ranked(5);
  negative.special = -1;
  // False in both directions means a tie: a special of -1 counts the same as none.
  EXPECT_FALSE(CompareSkillsForOrder(negative, plain, order));
  EXPECT_FALSE(CompareSkillsForOrder(plain, negative, order));
  SkillData talent = Ranked(5);
  talent.talent = "x";
  EXPECT_TRUE(CompareSkillsForOrder(talent, plain, order));
  // One skill has its reach in range and the other in check. They are still compared with each
  // other, and the shorter reach, 10 against 30, goes first.
  SkillData shortRange = Ranked(5);
  shortRange.range = 10;
  SkillData longRange = Ranked(5);
  longRange.check = 30;
  EXPECT_TRUE(CompareSkillsForOrder(shortRange, longRange, order));
  EXPECT_FALSE(CompareSkillsForOrder(longRange, shortRange, order));
}

TEST(StableMerge, KeepsEveryElementWhateverTheComparator) {
  // The 257 items take at most 101 different values, so there are many duplicates, and the length
  // just past a power of two keeps the runs from pairing off evenly.
  std::vector<int> items;
  for (int i = 0; i < 257; ++i) items.push_back((i * 37) % 101);
  std::vector<int> sorted = items;
  std::sort(sorted.begin(), sorted.end());
  // Not an ordering at all: the result is still a permutation.
  std::vector<int> chaos = items;
  // std::sort requires a strict weak ordering, and with this comparator its behaviour would be
  // undefined. The merge must still lose or double no element.
  StableMergeSort(chaos, [](int, int) { return true; });
  std::sort(chaos.begin(), chaos.end());
  EXPECT_EQ(chaos, sorted);
  // Never before: nothing moves.
  std::vector<int> still = items;
  StableMergeSort(still, [](int, int) { return false; });
  EXPECT_EQ(still, items);
  // A real ordering sorts, equal elements in their order.
  std::vector<std::pair<int, int>> pairs;
  for (int i = 0; i < 100; ++i) pairs.emplace_back(i % 7, i);
  // The comparator gets the right element first and answers whether it must move ahead of the left
  // one. is_sorted compares whole pairs, so the second members, which count upwards, also prove
  // that equal keys kept their order.
  StableMergeSort(pairs, [](const auto& r, const auto& l) { return r.first < l.first; });
  EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end()));
}

// Ranks up to this value count as unranked in the test below. Its highest one, Unset + 49, has to
// stay within the limit.
constexpr std::int32_t kUnrankedTop = -2147483547;

TEST_F(SkillOrderTest, MixedUnrankedListsSortSafely) {
  // Unequal unranked ranks tie with everything unranked: no strict weak
  // ordering. Every ranked skill still ends before every unranked one.
  std::vector<SkillData> skills;
  for (int i = 0; i < 300; ++i) {
    skills.push_back(Ranked(i % 3 == 0 ? Unset + i % 50 : i * 11 % 97));
  }
  std::vector<SkillData*> list = Pointers(skills);
  OrderSkillsForOrder(list, UnitOrder::Make(nullptr, 1, 0, ""));
  ASSERT_EQ(list.size(), skills.size());
  // The list is split at the first unranked skill. If nothing ranked follows it and the tail has
  // 100 entries, one for each third index of the 300, the two groups are fully apart.
  auto firstUnranked = std::find_if(list.begin(), list.end(), [](const SkillData* s) {
    return s->rankOtherSide <= kUnrankedTop;
  });
  EXPECT_TRUE(std::all_of(firstUnranked, list.end(),
                          [](const SkillData* s) { return s->rankOtherSide <= kUnrankedTop; }));
  EXPECT_EQ(list.end() - firstUnranked, 100);
}

}  // namespace
