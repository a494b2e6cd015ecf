// Diplomacy: the rows of the other powers, the offers' prices and
// questions, the turn marks that disable a power's buttons, the joint
// front, the sorting headers and the sort keys they use.

#include <gtest/gtest.h>

#include "StrategyWindowTest.h"
#include "campaign/windows/DiploWnd.h"
#include "campaign/windows/PowerSortKeys.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"

namespace {

using windowtest::StrategyWindowTest;

// Drives the diplomacy window against a small world of four powers and reads back what it said
// through the recording links. SetUp leaves the window open at its resting place, with the
// player's power holding 100 money and an empty message list. The helpers look up a power's
// current row and turn it into a button point, so a point goes stale once rows are sorted or
// refreshed. An offer takes two steps: a click chooses the power and asks, then CarryOutOffer
// plays the confirmed answer for that choice.
class DiploWndTest : public StrategyWindowTest {
 protected:
  void SetUp() override {
    StrategyWindowTest::SetUp();
    Load(R"(
scenario s {
}
power mine {
  name = 自国
}
power north {
  name = 北国
}
power east {
  name = 東国
}
power gone {
  name = 亡国
}
spot home {
}
spot n1 {
}
spot e1 {
}
)");
    // At 100 the income equals the territory's gain, so the prices expected below follow directly
    // from the numbers passed to Power.
    data_.gain_per = 100;
    mine_ = Power("mine", "home", 0);
    north_ = Power("north", "n1", 155);
    east_ = Power("east", "e1", 40);
    Power("gone", "", 0);  // no territory on the map
    data_.playerPower = mine_;
    mine_->money = 100;
    diplo_.Setup();
    diplo_.Attach(nullptr, nullptr, &data_, &links_);
    diplo_.Open(0, 0);
    diplo_.rect = diplo_.restingRect;
    // Opening may already have said something; the tests compare only what their own clicks say.
    links_.said.clear();
  }
  void TearDown() override {
    diplo_.Close(false);
    StrategyWindowTest::TearDown();
  }
  // The gain is stored on the territory, not on the power, so with an empty spot it is ignored and
  // the power is alive but landless.
  PowerData* Power(const std::string& id, const std::string& spot, std::int32_t gain) {
    PowerData* power = data_.GetOrCreatePower(id);
    power->alive = true;
    if (!spot.empty()) {
      power->territories = {spot};
      data_.GetOrCreateSpot(spot)->gain = gain;
      map_.shown.insert(spot);
    }
    return power;
  }
  // Gives -1 for a power that is not listed. Callers use the result as an index unchecked, so they
  // may ask only for listed powers.
  std::int32_t Row(const PowerData* power) {
    for (std::int32_t i = 0; i < diplo_.rowCount; ++i)
      if (diplo_.rowPowers[static_cast<std::size_t>(i)] == power) return i;
    return -1;
  }
  // Computed from the column geometry, not from friendshipRects, so a test can still click where a
  // disabled button would stand.
  IntPoint FriendshipButton(const PowerData* power) {
    return Middle(DiploWnd::ColumnRect(4, Row(power)));
  }
  IntPoint AllianceButton(const PowerData* power) {
    return Middle(DiploWnd::ColumnRect(5, Row(power)));
  }
  std::string Hover(IntPoint content) {
    diplo_.OnLeave();
    const IntPoint at = ContentToScreen(diplo_, content);
    diplo_.OnHover(at.x, at.y);
    return links_.help;
  }

  DiploWnd diplo_;
  PowerData* mine_ = nullptr;
  PowerData* north_ = nullptr;
  PowerData* east_ = nullptr;
};

TEST_F(DiploWndTest, TheOtherPowersWithATerritoryOnTheMap) {
  // Two of the four powers remain: the player's own is left out, and so is the one without a
  // territory.
  EXPECT_EQ(diplo_.rowCount, 2);
  // At first by the name keys, ascending: the ids in descending order.
  EXPECT_EQ(diplo_.rowPowers[0], north_);
  EXPECT_EQ(diplo_.rowPowers[1], east_);
  EXPECT_EQ(diplo_.headerRects[2].right - diplo_.headerRects[2].left, 60);
}

TEST_F(DiploWndTest, AnOfferCostsATenthOfTheIncomeRoundedHalfUp) {
  ASSERT_EQ(north_->GetIncome(), 155);
  EXPECT_EQ(DiploWnd::OfferCost(*north_), 16);  // 155 → 15.5 → 16
  EXPECT_EQ(Hover(FriendshipButton(north_)), "金16を提供して友好を深めます");
  EXPECT_EQ(Hover(AllianceButton(north_)), "金16を提供して6ターンの同盟を求めます");
  Click(diplo_, FriendshipButton(north_));
  EXPECT_EQ(links_.said.back(),
            "ask diplo_friendly 北国に金16を提供して\n友好を深めます\nよろしいですか？");
  // Money equal to the price is enough; less is not.
  mine_->money = 16;
  // The friendship question was never confirmed, so no turn mark was set and this button still
  // answers.
  Click(diplo_, AllianceButton(north_));
  EXPECT_EQ(links_.said.back(),
            "ask diplo_league 北国に金16を提供して\n6ターンの同盟を求めます\nよろしいですか？");
  mine_->money = 15;
  Click(diplo_, AllianceButton(north_));
  EXPECT_EQ(links_.said.back(), "error 資金が足りません");
}

TEST_F(DiploWndTest, AnOfferDisablesBothButtonsForTheRestOfTheTurn) {
  Click(diplo_, FriendshipButton(north_));
  diplo_.CarryOutOffer(DiploWnd::Friendship);
  EXPECT_EQ(links_.said.back(), "friendship mine to north");
  // The mark stores the turn of the offer, so it stops matching when the turn number moves on and
  // nobody has to clear it.
  EXPECT_EQ(mine_->turnMarks.at("north"), data_.CurrentTurn());
  const std::int32_t row = Row(north_);
  // A disabled button is an empty rectangle, which no click can hit.
  EXPECT_EQ(diplo_.friendshipRects[static_cast<std::size_t>(row)], IntRect{});
  EXPECT_EQ(diplo_.allianceRects[static_cast<std::size_t>(row)], IntRect{});
  EXPECT_NE(diplo_.friendshipRects[static_cast<std::size_t>(Row(east_))], IntRect{});
  links_.said.clear();
  Click(diplo_, FriendshipButton(north_));
  EXPECT_TRUE(links_.said.empty());
  // Next turn the buttons are back.
  turn_.turn = 1;
  // The turn number alone does not bring the buttons back here; the refresh lays out their
  // rectangles again.
  diplo_.Refresh(false);
  EXPECT_NE(diplo_.friendshipRects[static_cast<std::size_t>(Row(north_))], IntRect{});
}

TEST_F(DiploWndTest, AnAllianceRunningOnAsksForAJointFront) {
  // An end two turns ahead counts as running on; with one turn left, as checked further down, the
  // button offers a plain alliance.
  data_.SetLeague(mine_, north_, data_.CurrentTurn() + 2);
  diplo_.Refresh(false);
  EXPECT_EQ(Hover(AllianceButton(north_)), "金16を提供して隣接国への共同戦線を求めます");
  Click(diplo_, AllianceButton(north_));
  // A joint front needs a third power, so the click lists powers to choose from instead of asking
  // at once, and the target stays null until one is picked.
  EXPECT_EQ(links_.said.back(), "powers list");
  EXPECT_EQ(diplo_.offeringPower, north_);
  EXPECT_EQ(diplo_.targetPower, nullptr);
  links_.picked = east_;
  diplo_.CarryOutOffer(DiploWnd::JointFront);
  EXPECT_EQ(links_.said.back(), "joint front mine with north against east");
  EXPECT_EQ(mine_->turnMarks.count("north"), 1u);

  // With one turn left it is an alliance again.
  data_.SetLeague(mine_, east_, data_.CurrentTurn() + 1);
  diplo_.Refresh(false);
  EXPECT_EQ(Hover(AllianceButton(east_)), "金4を提供して6ターンの同盟を求めます");
}

TEST_F(DiploWndTest, HeadersSortByTheirColumn) {
  // Header rectangles are relative to the window, not to its scrolled content, so the window's
  // corner is added directly.
  const auto header = [&](std::int32_t j) {
    const IntRect& r = diplo_.headerRects[static_cast<std::size_t>(j)];
    return IntPoint{diplo_.rect.left + (r.left + r.right) / 2,
                    diplo_.rect.top + (r.top + r.bottom) / 2};
  };
  // Income, left button: descending.
  IntPoint at = header(3);
  // The press only captures the mouse; the sort happens on release over the same header.
  ASSERT_EQ(diplo_.OnPress(true, at.x, at.y), MouseResult::Capture);
  diplo_.OnClick(at.x, at.y);
  EXPECT_TRUE(diplo_.sortDescending);
  EXPECT_EQ(diplo_.rowPowers[0], north_);
  // Right button: ascending.
  diplo_.OnPress(false, at.x, at.y);
  diplo_.OnClick(at.x, at.y);
  EXPECT_FALSE(diplo_.sortDescending);
  EXPECT_EQ(diplo_.rowPowers[0], east_);
  // Pressed and released elsewhere: nothing.
  at = header(0);
  diplo_.OnPress(true, at.x, at.y);
  diplo_.OnClick(at.x, at.y + 200);
  EXPECT_EQ(diplo_.sortColumn, 3);
  // The names, descending by key: ascending bytes of the ids.
  diplo_.OnPress(true, at.x, at.y);
  diplo_.OnClick(at.x, at.y);
  EXPECT_EQ(diplo_.rowPowers[0], east_);
}

TEST_F(DiploWndTest, SeventyRowsGrowTheSurface) {
  for (int i = 0; i < 68; ++i) {
    const std::string id = "p" + std::to_string(i);
    Power(id, "s" + std::to_string(i), i);
  }
  diplo_.Refresh(false);
  // The 68 new powers join north and east; 70 rows of 32 pixels plus 16 make 2256.
  EXPECT_EQ(diplo_.rowCount, 70);
  EXPECT_EQ(diplo_.ContentHeight(), 32 * 70 + 16);
  EXPECT_GE(diplo_.ContentSurface().bitmap.height, 32 * 70 + 16);
}

TEST(PowerSortKeysTest, TextKeysOrderNamesByTheirFirstBytes) {
  // The key is 2147483647 minus the bytes packed from the top of a 32-bit number: "AB" gives
  // 0x41420000, or 1094844416, which leaves 1052639231.
  EXPECT_EQ(TextSortKey("AB"), 1052639231);
  EXPECT_EQ(TextSortKey("B"), 1040187391);
  // The subtraction reverses the order: an earlier name has the greater key, so an ascending sort
  // lists names backwards.
  EXPECT_GT(TextSortKey("AB"), TextSortKey("B"));
  // The top bit of the first byte does not count.
  EXPECT_EQ(TextSortKey("\xC1"), TextSortKey("A"));
  EXPECT_EQ(TextSortKey(""), 2147483647);
}

}  // namespace
