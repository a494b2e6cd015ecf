// The choice a new game begins with: which power and which persons may be
// chosen.

#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "campaign/select/SelectionRules.h"
#include "world/power/PowerData.h"
#include "world/unit/UnitData.h"

namespace {

using worldtest::Cp;

// Checks who may be chosen at the start of a new game, from settings in a loaded script and from
// flags on the created units. Being listed and being selectable are separate questions: the list
// looks at talent, master, retainer and enable_select, while selection also depends on the state
// of the screen. The later cases need no world and check the talent lock, the list's height and
// the place of a description from plain values.
class SelectionRulesTest : public worldtest::WorldTest {};

TEST_F(SelectionRulesTest, ThePowersOwnEnableSelectDecidesBeforeItsEnable) {
  Load(R"(
scenario s {
}
power plain {
}
power off {
  enable = off
}
power offButSelectable {
  enable = off
  enable_select = on
}
power refused {
  enable_select = off
}
)");
  // "offButSelectable" shows the precedence: enable_select is "on" and wins over enable, which is
  // "off". Enable decides only where enable_select is absent.
  const struct {
    const char* power;
    bool selectable;
  } cases[] = {{"plain", true}, {"off", false}, {"offButSelectable", true}, {"refused", false}};
  for (const auto& c : cases) {
    PowerData* power = data_.GetOrCreatePower(c.power);
    // Stops the test here, because the pointer is dereferenced next.
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(IsPowerSelectable(*power, ""), c.selectable) << c.power;
    // The scenario's "off" refuses every power.
    EXPECT_FALSE(IsPowerSelectable(*power, "off")) << c.power;
  }
}

TEST_F(SelectionRulesTest, OnlyMastersAndTalentsThatAreNoRetainersAreListed) {
  Load(R"(
scenario s {
}
unit boss {
  talent = on
}
unit hand {
  talent = on
}
unit soldier {
}
unit shy {
  talent = on
  enable_select = off
}
)");
  UnitData* boss = data_.CreateUnit("boss", nullptr, false);
  UnitData* hand = data_.CreateUnit("hand", nullptr, false);
  UnitData* soldier = data_.CreateUnit("soldier", nullptr, false);
  UnitData* shy = data_.CreateUnit("shy", nullptr, false);
  ASSERT_TRUE(boss && hand && soldier && shy);
  // The flag is set on the unit itself, not in the script: "hand" has the same talent setting as
  // "boss", so only this makes the difference.
  hand->retainer = true;
  EXPECT_TRUE(IsPersonListed(*boss));
  EXPECT_FALSE(IsPersonListed(*hand));
  EXPECT_FALSE(IsPersonListed(*soldier));
  // Being a master is enough to be listed, even without a talent.
  soldier->master = true;
  EXPECT_TRUE(IsPersonListed(*soldier));
  // An enable_select of "off" outweighs the talent.
  EXPECT_FALSE(IsPersonListed(*shy));
}

TEST_F(SelectionRulesTest, APowerMasterIsSelectableOnlyWhileThePanelHoldsAPower) {
  Load(R"(
scenario s {
}
unit lord {
  talent = on
}
)");
  UnitData* lord = data_.CreateUnit("lord", nullptr, false);
  ASSERT_NE(lord, nullptr);
  EXPECT_TRUE(IsPersonSelectable(*lord, false, false));
  // From here on the unit is a master, and the same call that succeeded above is refused until the
  // last argument says that a power is in the panel.
  lord->master = true;
  EXPECT_FALSE(IsPersonSelectable(*lord, false, false));
  EXPECT_TRUE(IsPersonSelectable(*lord, false, true));
  // The middle flag refuses the master even while the panel holds a power.
  EXPECT_FALSE(IsPersonSelectable(*lord, true, true));
}

TEST(SelectionRules, TheTalentLockFollowsTheListAndTheScenario) {
  // The first argument picks which of the next two texts counts: true reads the first, false the
  // second. The last text locks in both cases.
  EXPECT_TRUE(IsTalentLocked(true, "off", "", ""));
  EXPECT_FALSE(IsTalentLocked(false, "off", "", ""));
  EXPECT_TRUE(IsTalentLocked(false, "", "off", ""));
  EXPECT_FALSE(IsTalentLocked(true, "", "off", ""));
  EXPECT_TRUE(IsTalentLocked(true, "", "", "off"));
  EXPECT_TRUE(IsTalentLocked(false, "", "", "off"));
}

TEST(SelectionRules, ThePersonListGrowsBy56PixelsARowUpToItsLimit) {
  EXPECT_EQ(PersonListContentHeight(0), 4);
  // The height is 4 + 56 per row: 4 + 3 * 56 = 172. At 200 rows it reaches 4 + 11200 = 11204 and
  // stays there for longer lists.
  EXPECT_EQ(PersonListContentHeight(3), 172);
  EXPECT_EQ(PersonListContentHeight(200), 11204);
  EXPECT_EQ(PersonListContentHeight(500), 11204);
}

TEST(SelectionRules, AnEventPowersDescriptionGoesWhereCellsAreFree) {
  // The six cells are two rows of three, numbered from the top left. With 0 and 3 filled, the text
  // goes to the right of the left column; with the top row filled, below it; with 0, 2 and 5
  // filled, into the middle column. In the last case 2, 4 and 5 are free, yet no place is found
  // and the rectangle stays empty.
  const struct {
    std::array<bool, 6> filled;
    bool found;
    IntRect text;
  } cases[] = {
      {{true, false, false, true, false, false}, true, {160, 60, 480, 350}},
      {{true, true, true, false, false, false}, true, {12, 220, 488, 360}},
      {{true, false, true, false, false, true}, true, {150, 60, 350, 350}},
      {{true, true, false, true, false, false}, false, {}},
  };
  for (const auto& c : cases) {
    const DescriptionPlace place = EventDescriptionPlace(c.filled);
    EXPECT_EQ(place.found, c.found);
    EXPECT_EQ(place.text, c.text);
  }
}

}  // namespace
