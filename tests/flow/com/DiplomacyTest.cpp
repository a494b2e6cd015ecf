// A computer power's diplomacy: its budget, the proposals computer powers
// decide at once, the one proposal a turn the player's power is asked, and
// the player's answers.

#include <algorithm>
#include <ostream>

#include "core/Random.h"
#include "core/Sjis.h"
#include "flow/com/ComFixture.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using comtest::ComTest;

// No computer addressee can reach the score of a friendship proposal.
constexpr std::string_view kHardFriends = R"(
context {
  diplo_success_frd = 2000000000
}
)";

class DiplomacyTest : public ComTest {
 protected:
  void World(std::string_view extra = {}) {
    BuildWorld({}, extra);
    PhaseOf("red", 1);
    red = Power("red");
    blue = Power("blue");
    green = Power("green");
  }
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const TurnDialog& dialog : comScreens.dialogs) keys.push_back(dialog.replyKey);
    return keys;
  }

  PowerData* red = nullptr;
  PowerData* blue = nullptr;
  PowerData* green = nullptr;
};

// A refusal costs diplo_frd_down, never below 1, and 0 stays 0; alike for
// a computer addressee's refusal and the player's.
TEST_F(DiplomacyTest, ARefusedFriendshipLosesTenButNeverFallsBelowOne) {
  World(kHardFriends);
  data.playerPower = green;
  for (const auto& [before, after] : {std::pair{50, 40}, std::pair{5, 1}, std::pair{0, 0}}) {
    data.SetFriendship(red, blue, before);
    EXPECT_FALSE(decisions.ProposeFriendship(*blue, *red)) << before;
    EXPECT_EQ(data.GetFriendship(red, blue), after) << before;

    // green's player answers red's proposal with no.
    data.SetFriendship(red, green, before);
    decisions.AnswerFriendship(ctrl, false);
    EXPECT_EQ(data.GetFriendship(red, green), after) << before;
  }
  EXPECT_TRUE(comScreens.news.empty());
}

// A power that has befriended the proposer lately accepts whatever the
// score: the price moves, the friendship grows by diplo_frd_up (at most to
// 100) and the world hears of it.
TEST_F(DiplomacyTest, ATruceFriendAcceptsAndThePriceMoves) {
  World(kHardFriends);
  Spot("c")->gain = 200;
  const std::int32_t price = blue->GetDiplomacyCost();
  ASSERT_GT(price, 0);
  blue->peaceTurns["red"] = 1;
  red->money = 1000;
  blue->money = 0;
  data.SetFriendship(red, blue, 90);
  EXPECT_TRUE(decisions.ProposeFriendship(*blue, *red));
  EXPECT_EQ(red->money, 1000 - price);
  EXPECT_EQ(blue->money, price);
  EXPECT_EQ(data.GetFriendship(red, blue), 100);
  ASSERT_EQ(comScreens.news.size(), 1u);
  EXPECT_EQ(comScreens.news[0].substr(0, 3), "41 ");
  EXPECT_TRUE(red->IsAtPeaceWith("blue"));
}

// The player's power is asked once a turn, whatever the budget leaves for
// others; the second step of the turn finds the partner marked.
TEST_F(DiplomacyTest, ThePlayerIsAskedAtMostOnceATurn) {
  World();
  data.playerPower = blue;
  red->money = 100000;
  red->stance = 3;
  data.SetFriendship(red, blue, 50);
  data.SetFriendship(red, green, 50);
  ASSERT_FALSE(ctrl.ListDiplomacyPartners(*red).empty());
  SeedRand(7);
  EXPECT_TRUE(decisions.RunDiplomacy(ctrl));
  EXPECT_EQ(Keys(), std::vector<std::string>{"diplo_friendly_test"});
  EXPECT_EQ(ctrl.stepState, -1);
  EXPECT_FALSE(decisions.RunDiplomacy(ctrl));
  EXPECT_EQ(Keys().size(), 1u);
  // The player's yes: the price comes from red, friendship grows, and red's
  // panel, shown through the question, draws the money red has left.
  comScreens.ShowComPower(red);
  const std::int32_t price = blue->GetDiplomacyCost();
  decisions.AnswerFriendship(ctrl, true);
  EXPECT_EQ(data.GetFriendship(red, blue), 70);
  EXPECT_EQ(red->money, 100000 - price);
  EXPECT_EQ(comScreens.panelMoney, red->money);
  EXPECT_TRUE(red->IsAtPeaceWith("blue"));
}

// A budget below the price buys nothing; a price exactly at the budget is
// paid (with no money the budget is 0).
TEST_F(DiplomacyTest, ThePriceMustFitTheBudget) {
  World();
  data.playerPower = blue;
  red->money = 0;
  red->stance = 3;
  data.SetFriendship(red, blue, 50);
  for (const auto& [gain, asked] : {std::pair{200, false}, std::pair{0, true}}) {
    comScreens.dialogs.clear();
    red->turnMarks.clear();
    Spot("c")->gain = gain;
    ASSERT_EQ(decisions.DiplomacyBudget(*red), 0);
    EXPECT_EQ(decisions.RunDiplomacy(ctrl), asked) << gain;
    EXPECT_EQ(Keys().size(), asked ? 1u : 0u) << gain;
  }
}

TEST_F(DiplomacyTest, APowerLedByThePlayersHeroMakesNoProposal) {
  World();
  data.playerPower = blue;
  red->money = 100000;
  red->stance = 3;
  data.hero = Unit("redlord");
  data.hero->hero = true;
  EXPECT_FALSE(decisions.RunDiplomacy(ctrl));
  EXPECT_TRUE(comScreens.dialogs.empty());
  EXPECT_TRUE(red->turnMarks.empty());
}

// A computer addressee takes a joint front only from an ally, and nobody
// proposes one against its own ally.
TEST_F(DiplomacyTest, AJointFrontNeedsAnAllianceWithTheAddressee) {
  World();
  EXPECT_FALSE(decisions.ProposeJointFront(*red, *blue, *green));
  data.SetLeague(red, green, 10);
  data.SetLeague(red, blue, 10);
  EXPECT_FALSE(decisions.ProposeJointFront(*red, *blue, *green));
  EXPECT_TRUE(data.GetJointFrontPowers(blue).empty());
  EXPECT_TRUE(data.GetJointFrontPowers(red).empty());
}

}  // namespace

namespace {

// Neither side has any strength: the strength part counts 0 (against an
// addressee strength of 1) instead of 0 / 0, and friendship and affinity
// decide: (10 x 100 + 10 x 50) x 1.5 = 2250 beats every roll below 2000.
TEST_F(DiplomacyTest, PowersWithoutStrengthDoNotDivide) {
  World();
  for (const char* id : {"a", "b", "c"}) {
    Spot(id)->members.clear();
    Spot(id)->value = 0;
  }
  ASSERT_EQ(blue->SumSpotStrength(), 0);
  ASSERT_EQ(red->SumSpotStrength(), 0);
  Unit("redlord")->trust = 100;
  blue->stance = 3;
  data.SetFriendship(red, blue, 50);
  EXPECT_TRUE(decisions.ProposeFriendship(*blue, *red));
  EXPECT_EQ(data.GetFriendship(red, blue), 70);
}

}  // namespace

namespace {

// The player's own offers from the diplomacy window, answered at once by
// the computer addressee through the turn controller's decisions: the
// player hears the answer, an accepted offer is paid for and recorded, a
// refused one costs nothing.
enum class Offer { Friendship, Alliance, JointFront };

struct OfferCase {
  const char* name;
  Offer offer;
  // Context settings that decide the roll.
  const char* context;
  std::int32_t friendship;  // red's with blue
  bool allied;              // red and blue allied beforehand
  bool accepted;
  // What the player hears after the addressee's name; "@" stands for the
  // enemy's.
  const char* told;
  std::int32_t friendshipAfter;
};

std::ostream& operator<<(std::ostream& out, const OfferCase& c) {
  return out << c.name;
}

class PlayerOfferTest : public DiplomacyTest, public testing::WithParamInterface<OfferCase> {};

TEST_P(PlayerOfferTest, TheAddresseeAnswersThePlayerAtOnce) {
  const OfferCase& c = GetParam();
  World(c.context);
  data.playerPower = red;
  // Blue stands alone and at war with green, the enemy of a joint front.
  blue->stance = 3;
  Unit("redlord")->trust = 100;
  data.SetFriendship(red, blue, c.friendship);
  data.SetFriendship(blue, green, 0);
  if (c.allied) data.SetLeague(red, blue, 10);
  red->money = 1000;
  blue->money = 0;
  Spot("c")->gain = 200;
  const std::int32_t price = blue->GetDiplomacyCost();
  ASSERT_GT(price, 0);

  ComDecisions& asked = ctrl.Decisions();
  bool result = false;
  switch (c.offer) {
    case Offer::Friendship:
      result = asked.ProposeFriendship(ctrl, *blue, *red);
      break;
    case Offer::Alliance:
      result = asked.ProposeAlliance(ctrl, *blue, *red);
      break;
    case Offer::JointFront:
      result = asked.ProposeJointFront(ctrl, *red, *blue, *green);
      break;
  }
  EXPECT_EQ(result, c.accepted);
  ASSERT_FALSE(comScreens.dialogs.empty());
  const TurnDialog& told = comScreens.dialogs.front();
  std::string expected = Sjis(c.told);
  if (const auto at = expected.find('@'); at != std::string::npos) {
    expected.replace(at, 1, green->GetName());
  }
  EXPECT_EQ(told.text, blue->GetName() + expected);
  EXPECT_EQ(told.sound, c.accepted ? "decide2" : "decide3");
  EXPECT_EQ(told.face, c.accepted ? "bluelord" : "");
  EXPECT_TRUE(told.replyKey.empty());
  EXPECT_EQ(red->money, c.accepted ? 1000 - price : 1000);
  EXPECT_EQ(blue->money, c.accepted ? price : 0);
  EXPECT_EQ(data.GetFriendship(red, blue), c.friendshipAfter);
  // Nobody else hears of the player's diplomacy.
  EXPECT_TRUE(comScreens.news.empty());

  const bool alliedAfter = c.allied || (c.offer == Offer::Alliance && c.accepted);
  EXPECT_EQ(data.GetLeagueTurnsLeft(red, blue) > 0, alliedAfter);
  const bool frontAfter = c.offer == Offer::JointFront && c.accepted;
  const std::vector<PowerData*> redFront = data.GetJointFrontPowers(red);
  const std::vector<PowerData*> blueFront = data.GetJointFrontPowers(blue);
  EXPECT_EQ(std::count(redFront.begin(), redFront.end(), green), frontAfter ? 1 : 0);
  EXPECT_EQ(std::count(blueFront.begin(), blueFront.end(), green), frontAfter ? 1 : 0);
  if (c.offer == Offer::JointFront && c.accepted) {
    // Then how long it holds.
    ASSERT_EQ(comScreens.dialogs.size(), 2u);
    EXPECT_EQ(comScreens.dialogs[1].text, Sjis("期間は6ターンです"));
  } else {
    EXPECT_EQ(comScreens.dialogs.size(), 1u);
  }
}

constexpr const char* kEasy = R"(
context {
  diplo_success_frd = 0
  diplo_success_leg = 0
}
)";
constexpr const char* kHard = R"(
context {
  diplo_success_frd = 2000000000
  diplo_success_leg = 2000000000
}
)";

INSTANTIATE_TEST_SUITE_P(
    Offers, PlayerOfferTest,
    testing::Values(OfferCase{"FriendshipTaken", Offer::Friendship, kEasy, 50, false, true,
                              "との友好が深まりました", 70},
                    OfferCase{"FriendshipRefused", Offer::Friendship, kHard, 50, false, false,
                              "は親睦を拒否しました", 40},
                    OfferCase{"AllianceTaken", Offer::Alliance, kEasy, 90, false, true,
                              "と同盟しました", 90},
                    OfferCase{"AllianceRefusedByAWeakFriend", Offer::Alliance, kEasy, 50, false,
                              false, "は同盟を拒否しました", 50},
                    OfferCase{"AllianceRefusedByTheRoll", Offer::Alliance, kHard, 90, false, false,
                              "は同盟を拒否しました", 90},
                    OfferCase{"JointFrontTaken", Offer::JointFront, kEasy, 90, true, true,
                              "は共同して\n@に当たる事を承諾しました", 90},
                    OfferCase{"JointFrontRefusedWithoutAlliance", Offer::JointFront, kEasy, 90,
                              false, false, "は共同戦線を拒否しました", 90}),
    [](const testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.name); });

}  // namespace
