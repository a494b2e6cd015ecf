// The battle screen's arithmetic: life chips, the mini-map's grid and
// window, rank tags, ability colours, the speech board's life and a
// skill's cut-in settings.

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "battle/ui/screen/BattleScreenRules.h"

namespace {

using uitest::Cp;

// Each row isolates one rule: the state flags decide before the HP does, the count is cut off
// rather than rounded, and it stays within 0 to 20.
TEST(BattleScreenRulesTest, LifeChipsCountTwentiethsAndMarkTheFallenAndTheGone) {
  struct Case {
    std::int32_t hp, maxHp;
    bool dead, escaped;
    std::int32_t chip;
  } const cases[] = {
      {3, 20, false, false, 2},    // 0.15 / 0.05 is just under 3 in doubles
      {20, 20, false, false, 20},  // full
      {25, 20, false, false, 20},  // above the maximum
      {1, 20, false, false, 1},
      {0, 20, false, false, 0},
      {-5, 20, false, false, 0},
      {10, 20, true, false, kLifeChipDead},
      {10, 20, true, true, kLifeChipLeft},  // gone beats dead
      {10, 20, false, true, kLifeChipLeft},
      // No maximum HP: nothing is divided.
      {5, 0, false, false, 20},
      {0, 0, false, false, 0},
      {5, -3, false, false, 20},
  };
  for (const Case& c : cases) {
    // The trace shows only the HP pair, so the three 10/20 rows with a flag set read alike in a
    // failure message.
    SCOPED_TRACE(testing::Message() << c.hp << "/" << c.maxHp);
    EXPECT_EQ(LifeChipIndex(c.hp, c.maxHp, c.dead, c.escaped), c.chip);
  }
  EXPECT_EQ(LifeChipName(2), "t_hp2");
  EXPECT_EQ(LifeChipName(kLifeChipDead), "t_hpD");
  EXPECT_EQ(LifeChipName(kLifeChipLeft), "t_hpL");
}

TEST(BattleScreenRulesTest, MiniMapGridAndWindowFollowTheMapsShape) {
  // The longer side becomes 150 and the other keeps the proportion: 100 * 150 / 200 = 75. Small
  // maps are enlarged the same way, so 40 by 40 also reaches 150.
  EXPECT_EQ(MiniMapGridSize(200, 100).width, 150);
  EXPECT_EQ(MiniMapGridSize(200, 100).height, 75);
  EXPECT_EQ(MiniMapGridSize(100, 200).width, 75);
  EXPECT_EQ(MiniMapGridSize(100, 200).height, 150);
  EXPECT_EQ(MiniMapGridSize(40, 40).width, 150);
  EXPECT_EQ(MiniMapGridSize(0, 40).width, 0);
  // h = sqrt(150 * 75 / 2 + 150 * 150 / 4) = sqrt(11250).
  const GridSize window = MiniMapWindowSize({150, 150});
  // sqrt(11250) is about 106.07; three times that is 318.2 and one and a half times is 159.1, both
  // cut to whole pixels.
  EXPECT_EQ(window.width, 318);
  EXPECT_EQ(window.height, 159);
  // A stage without width places nothing instead of dividing by zero.
  EXPECT_EQ(MiniMapScale(318, 100, 100), 0.0);
  // The scale is window pixels per stage unit, 318 / 636. With the two edges swapped it must stay
  // positive.
  EXPECT_DOUBLE_EQ(MiniMapScale(318, 0, 636), 0.5);
  EXPECT_DOUBLE_EQ(MiniMapScale(318, 636, 0), 0.5);
}

TEST(BattleScreenRulesTest, RankTagsLetTheMercenaryWin) {
  struct Case {
    RankFacts facts;
    const char* tag;
  };
  // Starts from default facts, which count as having a troop, so each case sets only what it is
  // about.
  auto talent = [](std::int32_t rank) {
    RankFacts f;
    f.masterOrTalent = true;
    f.rank = rank;
    return f;
  };
  // Several facts are set at once to pin the precedence: free agent beats roaming, roaming beats
  // sub-vassal, sub-vassal beats loyal vassal, and each of them beats the rank.
  RankFacts mercenaryMaster = talent(4);
  mercenaryMaster.freeAgent = true;
  mercenaryMaster.roaming = true;
  mercenaryMaster.loyalVassal = true;
  RankFacts roamer = talent(1);
  roamer.roaming = true;
  roamer.subVassal = true;
  RankFacts subVassal = talent(2);
  subVassal.subVassal = true;
  subVassal.loyalVassal = true;
  // Rank 0 alone would give the lowest tag; loyalty lifts it to the tag of rank 3.
  RankFacts loyal = talent(0);
  loyal.loyalVassal = true;
  // Without a talent the rank plays no part, and a free-agent leader is tested before wildness.
  RankFacts hired;
  hired.leaderFreeAgent = true;
  hired.wild = true;
  RankFacts wild;
  wild.wild = true;
  RankFacts alone;
  alone.hasTroop = false;
  const Case cases[] = {
      {talent(0), "[一般]"},       {talent(1), "[上士]"}, {talent(2), "[重臣]"},
      {talent(3), "[宿将]"},       {talent(4), "[ﾏｽﾀｰ]"}, {talent(7), "[人材]"},
      {mercenaryMaster, "[傭兵]"}, {roamer, "[浪人]"},    {subVassal, "[陪臣]"},
      {loyal, "[宿将]"},           {hired, "[傭兵]"},     {wild, "[自動]"},
      {alone, "[自動]"},           {RankFacts{}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(RankTag(c.facts), Cp(c.tag));
  }
}

TEST(BattleScreenRulesTest, AbilityColoursCompareWithTheRecordAndTheCap) {
  // The arguments are value, record and cap. All three are equal here, so testing the cap first
  // would give red.
  EXPECT_EQ(AbilityColour(30, 30, 30), AbilityTone::White);   // the record's value first
  EXPECT_EQ(AbilityColour(40, 30, 40), AbilityTone::Red);     // at the cap
  EXPECT_EQ(AbilityColour(35, 30, 40), AbilityTone::Yellow);  // raised
  EXPECT_EQ(AbilityColour(20, 30, 40), AbilityTone::Green);   // lowered
  EXPECT_EQ(AbilityColour(20, 30, 20), AbilityTone::Red);     // lowered to the cap
}

TEST(BattleScreenRulesTest, BoardsGrowHoldAndShrinkAndADeadSpeakersFades) {
  // Arguments are phase, full-size time and whether the speaker is dead. The width grows 23 a
  // phase, 16 * 23 = 368, and phase 17 stops at the full 380.
  EXPECT_EQ(BoardSize(1, 50, false).width, 23);
  EXPECT_EQ(BoardSize(16, 50, false).width, 368);
  EXPECT_EQ(BoardSize(17, 50, false).width, 380);
  EXPECT_EQ(BoardSize(66, 50, false).height, 96);
  // Shrinking starts after phase 16 + 50 = 66 and takes 23 off the width and 6 off the height each
  // phase: 380 - 23 = 357, and by phase 81 the height is 96 - 15 * 6 = 6.
  EXPECT_EQ(BoardSize(67, 50, false).width, 357);
  EXPECT_EQ(BoardSize(81, 50, false).height, 6);
  EXPECT_EQ(BoardSize(81, 50, true).width, 380);  // the dead do not shrink
  EXPECT_EQ(BoardEndPhase(50), 82);
  EXPECT_EQ(DeadBoardAlpha(65, 50), 255);
  EXPECT_EQ(DeadBoardAlpha(66, 50), 255);
  // From phase 67 each phase takes 8 off: 255 - 8 = 247, and at phase 81 255 - 15 * 8 = 135.
  EXPECT_EQ(DeadBoardAlpha(67, 50), 247);
  EXPECT_EQ(DeadBoardAlpha(81, 50), 135);
}

TEST(BattleScreenRulesTest, CutinSettingsReadWithTheirLimits) {
  using Entries = std::vector<std::pair<std::string, std::int32_t>>;
  const CutinSettings plain = ReadCutinSettings({}, false);
  EXPECT_EQ(plain.type, 0);
  EXPECT_EQ(plain.wakeTime, 20);
  EXPECT_EQ(plain.phantom, 5);
  EXPECT_EQ(plain.trans, 8);
  // A phantom count above 25 is cut to 25, while trans and wake_time are raised to at least 1.
  EXPECT_EQ(ReadCutinSettings(Entries{{"phantom", 40}}, false).phantom, 25);
  EXPECT_EQ(ReadCutinSettings(Entries{{"trans", 0}}, false).trans, 1);
  EXPECT_EQ(ReadCutinSettings(Entries{{"wake_time", 0}}, false).wakeTime, 1);
  // The alias read later wins.
  EXPECT_EQ(ReadCutinSettings(Entries{{"fantom", 3}, {"phantom", 9}}, false).phantom, 3);
  // Type 3 (also by "fullbody_detail"): no after-images, one frame of fade-in.
  const CutinSettings full = ReadCutinSettings({}, true);
  EXPECT_EQ(full.type, 3);
  EXPECT_EQ(full.phantom, 0);
  EXPECT_EQ(full.wakeTime, 1);
  EXPECT_EQ(full.slide, 32);
  const CutinSettings two = ReadCutinSettings(Entries{{"type", 2}, {"trans", 4}}, false);
  EXPECT_EQ(two.slide, 40);
  EXPECT_EQ(two.trans, 4);
  // Both entries carry 0 and stop is still set, so a zero value does not switch it off.
  EXPECT_TRUE(ReadCutinSettings(Entries{{"nopic", 0}, {"stop", 0}}, false).stop);
}

// Each decimal digit is worth 28 steps of one colour, hundreds for red, tens for green and ones
// for blue: 123 gives 28, 56 and 84.
TEST(BattleScreenRulesTest, FlashNumbersGiveTheirColours) {
  struct Case {
    std::int32_t value;
    std::uint32_t red, green, blue;
  } const cases[] = {
      {0, 0, 0, 0},         {300, 84, 0, 0},   {123, 28, 56, 84},
      {999, 252, 252, 252}, {1000, 255, 0, 0},  // ten hundreds: red stays within a byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::uint32_t colour = CutinFlashColour(c.value);
    // Red sits in the lowest byte and blue in the third, the reverse of an ARGB pixel.
    EXPECT_EQ(colour & 0xFF, c.red);
    EXPECT_EQ(colour >> 8 & 0xFF, c.green);
    EXPECT_EQ(colour >> 16 & 0xFF, c.blue);
  }
}

}  // namespace
