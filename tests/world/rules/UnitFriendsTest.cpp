// Friend lists, affinity, loyalty, troop membership, hiring and the two
// help texts that explain them.

#include "RulesTestSupport.h"
#include "core/Unset.h"
#include "world/power/PowerData.h"
#include "world/rules/UnitOrders.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using worldtest::Cp;
using worldtest::RulesTest;

// human and orc lie at 50 and 0, opposite points of the alignment circle, and elf has no
// alignment. knight shares the fkey of fighter, which makes the two one class family. vassal and
// hater differ only in whom they name as enemy.
constexpr const char* kScript = R"(
scenario s {
}
race human {
  name = 人間
  align = 50
}
race orc {
  name = オーク
  align = 0
}
race elf {
  name = エルフ
}
class fighter {
  name = 戦士
  fkey = fighter
}
class knight {
  name = 騎士
  fkey = fighter
}
class mage {
  name = 魔術師
}
unit lord {
  name = 領主
  class = fighter
  race = human
  sex = male
  talent = on
}
unit vassal {
  class = fighter
  race = human
  loyal = lord*30
  enemy = rival
}
unit hater {
  class = fighter
  race = human
  loyal = lord*30
  enemy = lord
}
unit loner {
  class = fighter
  race = human
  loyal = loner
}
unit picky {
  class = fighter
  race = human
  friend = a, b, c, d, e
  friend_num = 2
  friend_append = z
}
unit lady {
  class = mage
  race = elf
  friend = female, taro
}
unit taro {
  name = 太郎
  class = mage
  race = elf
  sex = male
}
unit hana {
  name = 花子
  class = mage
  race = elf
  sex = female
}
unit aloof {
  class = fighter
  race = human
  same_friend = off
}
unit recruiter {
  name = 勧誘者
  class = fighter
  race = human
  friend = elf, mage, allclass, hana
  same_friend = off
}
)";

class UnitFriendsTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    Load(kScript);
  }

  UnitData* Make(const char* name) { return data_.CreateUnit(name, nullptr, false); }

  // A unit whose own definition has the alignment, on a fresh race.
  UnitData* Aligned(std::int32_t align) {
    // The counter gives each call a definition name of its own, so a new alignment does not load
    // over the definition of a unit made earlier.
    const std::string name = "al" + std::to_string(counter_++);
    Load("unit " + name + " {\n align = " + std::to_string(align) + "\n}\n");
    return Make(name.c_str());
  }

  void Load(const std::string& text) { RulesTest::Load(text); }

  int counter_ = 0;
};

// Alignments lie on a circle of 100, and the affinity is 100 minus twice the shorter way round. 10
// and 90 are 80 apart, or 20 the other way, which gives 60; 100 and 49 are 49 apart, which gives
// 2. Values outside are clamped first, not wrapped: -20 counts as 0 and so reaches 100 with 0,
// where wrapping would give 60.
TEST_F(UnitFriendsTest, AffinityFromCircularAlignments) {
  struct Case {
    std::int32_t a, b, affinity;
  } cases[] = {{10, 90, 60}, {0, 100, 100}, {25, 75, 0},     {50, 50, 100},
               {0, 25, 50},  {-20, 0, 100}, {150, 100, 100}, {100, 49, 2}};
  for (const Case& c : cases) {
    UnitData* a = Aligned(c.a);
    UnitData* b = Aligned(c.b);
    EXPECT_EQ(UnitData::GetAffinity(*a, *b), c.affinity) << c.a << " " << c.b;
  }
}

TEST_F(UnitFriendsTest, AffinityFallsBackToRaces) {
  UnitData* human = Make("lord");
  UnitData* orc = data_.CreateUnit("fighter", nullptr, false);
  // A unit made straight from a class has no race from a unit definition, so the test sets it.
  orc->race = "orc";
  UnitData* elf = Make("taro");
  EXPECT_EQ(UnitData::GetAffinity(*human, *orc), 0);  // 50 and 0
  // A race without alignment takes the other side's.
  EXPECT_EQ(UnitData::GetAffinity(*human, *elf), 100);
  EXPECT_EQ(UnitData::GetAffinity(*elf, *orc), 100);  // elf counts 50, orc then 50 too
  // One unit definition alone with "align" is not enough: races decide.
  UnitData* aligned = Aligned(0);
  // The unit's own 0 would match the 0 of the orc race and give 100. The result of 0 shows that
  // the human race's 50 is used instead.
  aligned->race = "human";
  EXPECT_EQ(UnitData::GetAffinity(*aligned, *orc), 0);
}

TEST_F(UnitFriendsTest, TowardTheHeroTrustLowersAffinity) {
  UnitData* a = Aligned(0);
  UnitData* hero = Aligned(25);
  data_.SetHero(hero);
  hero->trust = 30;
  EXPECT_EQ(UnitData::GetAffinity(*a, *hero), 1);  // 50 + 30 - 100, at least 1
  hero->trust = 90;
  EXPECT_EQ(UnitData::GetAffinity(*a, *hero), 40);
  // 75 and 25 are opposite points, so the affinity is 0 before trust is applied, and neither the
  // trust of 90 nor the minimum of 1 lifts it.
  UnitData* far = Aligned(75);
  EXPECT_EQ(UnitData::GetAffinity(*far, *hero), 0);  // 0 stays 0
}

TEST_F(UnitFriendsTest, LoyaltyRules) {
  UnitData* lord = Make("lord");
  // The lord has to be the master of a power first, because the vassal's loyalty depends on which
  // power its lord serves.
  PowerOf(lord);
  UnitData* vassal = Make("vassal");
  EXPECT_EQ(UnitData::GetLoyalty(*vassal, nullptr), 100);
  EXPECT_EQ(UnitData::GetLoyalty(*vassal, lord), 100);  // serves this master
  // The enemy list wins over "loyal".
  EXPECT_EQ(UnitData::GetLoyalty(*Make("hater"), lord), 0);

  // loner names itself in loyal, which counts as serving nobody in particular. The phase then
  // decides: 0 in phase 1, and in phase 2 the affinity, which is 100 for two humans.
  UnitData* loner = Make("loner");
  rules_.phase = 1;
  EXPECT_EQ(UnitData::GetLoyalty(*loner, lord), 0);
  rules_.phase = 2;
  EXPECT_EQ(UnitData::GetLoyalty(*loner, lord), 100);  // the affinity, same race
}

TEST_F(UnitFriendsTest, LoyaltyTowardAPowerWithoutAMaster) {
  PowerData* masterless = data_.GetOrCreatePower("nobody");
  ASSERT_NE(masterless, nullptr);
  // A power without a master still hands out a unit record, recognisable by its empty id. The
  // affinity at the end is worked out against that record.
  UnitData* empty = masterless->GetMaster();
  ASSERT_TRUE(empty != nullptr && empty->id.empty());
  // Serving a lord that serves no power: none.
  Make("lord");
  EXPECT_EQ(masterless->GetLoyaltyOf(*Make("vassal")), 0);
  // Serving nobody in particular: the affinity with the empty record.
  UnitData* loner = Make("loner");
  rules_.phase = 1;
  EXPECT_EQ(masterless->GetLoyaltyOf(*loner), 0);
  rules_.phase = 2;
  // The expected value is computed and not written as a number, since the point is that loyalty
  // passes the affinity through unchanged.
  EXPECT_EQ(masterless->GetLoyaltyOf(*loner), UnitData::GetAffinity(*loner, *empty));
}

TEST_F(UnitFriendsTest, LoyaltyWhenTheServedUnitServesElsewhere) {
  UnitData* lord = Make("lord");
  UnitData* other = Make("taro");
  UnitData* vassal = Make("vassal");
  // The master stands on neutral ground: nobody's vassal follows it.
  EXPECT_EQ(UnitData::GetLoyalty(*vassal, other), 0);
  PowerData* power = PowerOf(other);
  EXPECT_EQ(UnitData::GetLoyalty(*vassal, other), 0);  // lord serves no power of other's
  // Membership in the spot held by the power and the lead of a troop together place the lord in
  // that power, the same two steps PowerOf takes for a master.
  data_.GetOrCreateSpot("home")->members.insert(lord->id);
  lord->troopLeader = true;
  // taro's race has no alignment and takes over the 50 of the human side, so the affinity is 100.
  EXPECT_EQ(UnitData::GetLoyalty(*vassal, other), 100);  // same power: the affinity
  rules_.phase = 0;
  EXPECT_EQ(UnitData::GetLoyalty(*vassal, other), 0);  // different troops at turn start
  ASSERT_NE(power, nullptr);
}

// With joinTurn 7 the loyalty is 0 through turn 11 and returns on turn 12, so the wait is five
// turns, counted from the join turn itself. From then on the affinity between the hero's elf race
// and the human lord gives 100.
TEST_F(UnitFriendsTest, HeroLoyaltyTowardAPowerWaitsOutTheLeavePeriod) {
  UnitData* lord = Make("lord");
  PowerData* power = PowerOf(lord);
  UnitData* hero = Make("taro");
  data_.SetHero(hero);
  power->joinTurn = 7;
  for (std::int32_t turn : {7, 11}) {
    turn_.turn = turn;
    EXPECT_EQ(power->GetLoyaltyOf(*hero), 0) << turn;
  }
  turn_.turn = 12;
  EXPECT_EQ(power->GetLoyaltyOf(*hero), 100);
  power->joinTurn = Unset;
  // Turn 8 would still lie in the waiting period of joinTurn 7, so the 100 shows that an unset
  // joinTurn means no wait at all.
  turn_.turn = 8;
  EXPECT_EQ(power->GetLoyaltyOf(*hero), 100);
}

// Two names are drawn from the five and z is added on top, which makes three. The draw is stored
// in the unit's friends, so later calls return the same set instead of drawing again.
TEST_F(UnitFriendsTest, FriendNumDrawsOnceAndKeepsTheAppendedName) {
  UnitData* picky = Make("picky");
  std::set<std::string> first = picky->GetFriends();
  EXPECT_EQ(first.size(), 3u);
  EXPECT_TRUE(first.count("z"));
  EXPECT_EQ(picky->GetFriends(), first);
  EXPECT_EQ(picky->friends, first);
  // Different seeds give different draws of the five.
  std::set<std::set<std::string>> draws;
  // Each unit made here draws for itself. Five names allow ten pairs, so twenty units are very
  // unlikely to agree on one.
  for (int i = 0; i < 20; ++i) draws.insert(Make("picky")->GetFriends());
  EXPECT_GT(draws.size(), 1u);
}

// taro is on the list by name but is male, and the word female rules him out first. hana is not
// named and gets in, being female and of the same race and class as the leader.
TEST_F(UnitFriendsTest, SexWordsRuleBeforeNames) {
  UnitData* lady = Make("lady");
  EXPECT_FALSE(UnitData::CanJoinTroop(*Make("taro"), *lady));
  EXPECT_TRUE(UnitData::CanJoinTroop(*Make("hana"), *lady));
}

TEST_F(UnitFriendsTest, SameRaceAndClassFamily) {
  UnitData* lord = Make("lord");
  UnitData* knight = data_.CreateUnit("knight", nullptr, false);
  knight->race = "human";
  UnitData* mage = data_.CreateUnit("mage", nullptr, false);
  mage->race = "human";
  // The candidate comes first and the leader second; it is the leader's friend settings that
  // decide. knight and fighter are different classes, but their common fkey makes them one family,
  // while mage has none in common with them.
  EXPECT_TRUE(UnitData::CanJoinTroop(*knight, *lord));  // same family
  EXPECT_FALSE(UnitData::CanJoinTroop(*mage, *lord));

  // vassal shares race and class with aloof, which would be enough for lord, but same_friend = off
  // on the leader closes that way.
  UnitData* aloof = Make("aloof");
  EXPECT_FALSE(UnitData::CanJoinTroop(*Make("vassal"), *aloof));
  // The phase rules still admit: the leader is the hero at turn start.
  data_.SetHero(aloof);
  rules_.phase = 0;
  EXPECT_TRUE(UnitData::CanJoinTroop(*Make("vassal"), *aloof));
}

// taro passes because elf is on the list. vassal fails although it has the recruiter's own race
// and class: human is not listed, and same_friend = off takes away the usual admission of one's
// own kind.
TEST_F(UnitFriendsTest, FriendListRulesWithSameFriendOff) {
  UnitData* recruiter = Make("recruiter");
  UnitData* elfMage = Make("taro");
  UnitData* humanFighter = Make("vassal");
  // "allclass" with same_friend off: the race must be a friend.
  EXPECT_TRUE(UnitData::CanJoinTroop(*elfMage, *recruiter));
  EXPECT_FALSE(UnitData::CanJoinTroop(*humanFighter, *recruiter));
  EXPECT_TRUE(UnitData::CanJoinTroop(*Make("hana"), *recruiter));
}

// aloof has same_friend off and can still employ vassal, since that setting governs troops only.
// shy adds same_call = off, and this alone turns the answer to no.
TEST_F(UnitFriendsTest, EmploymentBySameRaceAndClassUnlessSameCallOff) {
  UnitData* aloof = Make("aloof");
  UnitData* vassal = Make("vassal");
  EXPECT_TRUE(UnitData::CanEmploy(*vassal, *aloof));
  Load("unit shy {\n class = fighter\n race = human\n same_friend = off\n same_call = off\n}\n");
  EXPECT_FALSE(UnitData::CanEmploy(*vassal, *Make("shy")));
}

TEST_F(UnitFriendsTest, MemberHelpTexts) {
  EXPECT_EQ(Make("lord")->GetMemberHelpText(),
            Cp("メンバーにできるユニット\n同種族かつ同クラスのユニットのみ"));
  EXPECT_EQ(Make("aloof")->GetMemberHelpText(),
            Cp("メンバーにできるユニット\n同種族同クラスの雇用は可能（メンバーにはできない）"));
  // Friends are kept in a sorted set, so the class list follows the ids allclass, hana, mage and
  // not the order in the script. This is why the unit name in angle brackets stands between the
  // two class entries.
  EXPECT_EQ(Make("recruiter")->GetMemberHelpText(),
            Cp("メンバーにできるユニット\n以下の種族とクラスの両方に一致してれば可能です\n"
               "種族の一覧\nエルフ  \nクラスの一覧\n全てのクラス  <花子> 魔術師系  "
               "\n\n同種族同クラスの雇用は可能（メンバーにはできない）"));
}

// The script lists only female and taro. The elf race and the mage family are the unit's own,
// added because same_friend is not off. The label from the context replaces the word for race in
// both places where it occurs.
TEST_F(UnitFriendsTest, MemberHelpTextAddsOwnRaceAndFamilyAndTheRaceLabel) {
  Load(
      "unit girls {\n class = mage\n race = elf\n friend = female, taro\n}\n"
      "context {\n race_label = 民族\n}\n");
  EXPECT_EQ(Make("girls")->GetMemberHelpText(),
            Cp("メンバーにできるユニット\n以下の民族とクラスの両方に一致してれば可能です\n"
               "民族の一覧\n女性のみ  エルフ  \nクラスの一覧\n魔術師系  <太郎> "));
}

TEST_F(UnitFriendsTest, EmploymentOutlook) {
  UnitData* lord = Make("lord");
  PowerData* power = PowerOf(lord);
  SpotData* home = data_.GetOrCreateSpot("home");
  UnitData* roamer = Make("vassal");
  roamer->roamingSpot = "home";
  // The lord already stands in home, so a capacity of 1 is used up.
  home->capacity = 1;
  ASSERT_NE(roamer->GetEmploymentOutlook(), nullptr);
  EXPECT_EQ(*roamer->GetEmploymentOutlook(),
            Cp("この領地は定員一杯の為、登用される可能性はありません"));
  home->capacity = 5;
  EXPECT_EQ(roamer->GetEmploymentOutlook(), nullptr);  // no reach known
  // The reach is what links the roamer's spot to the power holding home. Until it is filled, the
  // outlook has no employer to name and is null.
  rules_.reach["home"] = {"home"};
  EXPECT_EQ(*roamer->GetEmploymentOutlook(),
            Cp("当地では") + power->GetName() + Cp("から登用される可能性があります"));
  // The reach still leads to the power, so this text shows that having acted is checked before a
  // possible employer is named.
  roamer->actedTurn = 0;
  EXPECT_EQ(*roamer->GetEmploymentOutlook(), Cp("行動済み状態なので現ターンは登用されません"));
  // hater names the lord as an enemy and so has no loyalty toward him, which turns the outlook
  // into a refusal by the same power that would take vassal.
  UnitData* hater = Make("hater");
  hater->roamingSpot = "home";
  EXPECT_EQ(*hater->GetEmploymentOutlook(), Cp("当地の") + power->GetName() + Cp("は") +
                                                hater->GetName() + Cp("の登用を見送る方針です"));
  UnitData* neutral = Make("loner");
  // No power holds this spot, and no reach is set for it, so there is nothing to tell and the
  // result is null.
  neutral->roamingSpot = "wild";
  data_.GetOrCreateSpot("wild");
  EXPECT_EQ(neutral->GetEmploymentOutlook(), nullptr);
}

// True means that the first unit goes before the second. Ranks are level at 1, so the merits
// decide, 9 before 5.
TEST_F(UnitFriendsTest, UnitOrders) {
  UnitData* a = Make("lord");
  UnitData* b = Make("vassal");
  a->rank = 1;
  b->rank = 1;
  a->merits = 5;
  b->merits = 9;
  EXPECT_TRUE(CompareUnitsByRank(b, a));
  EXPECT_FALSE(CompareUnitsByRank(a, b));
  b->merits = 5;
  // Equal keys compare false both ways.
  EXPECT_FALSE(CompareUnitsByRank(a, b));
  EXPECT_FALSE(CompareUnitsByRank(b, a));
  // The talent goes first when only that differs.
  EXPECT_TRUE(CompareUnitsByRankAndTalent(a, b));
  EXPECT_FALSE(CompareUnitsByRankAndTalent(b, a));
  a->master = true;  // a master counts rank 4
  // Merits of 0 against 5 would put the lord last, so the result shows that rank 4 against 1 is
  // looked at first.
  a->merits = 0;
  EXPECT_TRUE(CompareUnitsByRank(a, b));
}

// The higher rank wins, so b with 2 is top while a has 1. Ranks are set after both units have
// joined the spot, and the answers follow each later change, so nothing is kept from an earlier
// call.
TEST_F(UnitFriendsTest, TopVassalIsFirstInRankOrder) {
  SpotData* camp = data_.GetOrCreateSpot("camp");
  UnitData* a = Make("vassal");
  UnitData* b = Make("loner");
  for (UnitData* u : {a, b}) {
    u->troopLeader = true;
    camp->members.insert(u->id);
  }
  a->rank = 1;
  b->rank = 2;
  EXPECT_TRUE(camp->IsTopVassal(*b));
  EXPECT_FALSE(camp->IsTopVassal(*a));
  // A master in the spot comes first in rank order.
  UnitData* lord = Make("lord");
  PowerOf(lord);
  // PowerOf put the lord into home. He is taken out there before joining camp so that he is a
  // member of one spot only.
  data_.GetOrCreateSpot("home")->members.erase(lord->id);
  camp->members.insert(lord->id);
  EXPECT_FALSE(camp->IsTopVassal(*b));
  EXPECT_FALSE(camp->IsTopVassal(*lord));  // a master never is
  // With the master gone, a and b are compared with each other again, and a's rank of 1 is now the
  // higher one.
  camp->members.erase(lord->id);
  b->rank = 0;
  EXPECT_FALSE(camp->IsTopVassal(*b));  // rank 0 never is
  EXPECT_TRUE(camp->IsTopVassal(*a));
}

}  // namespace
