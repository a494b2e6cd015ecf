// The questions that confirm the choice a new game begins with.

#include <gtest/gtest.h>

#include "core/Sjis.h"
#include "flow/scene/ChoiceQuestions.h"

namespace {

TEST(ChoiceQuestions, ThePowerQuestionNamesModeScenarioAndPowerOrEvent) {
  EXPECT_EQ(
      PowerQuestion(1, "Dawn", "Gald", false),
      Sjis("ゲームモード：  Normal\nシナリオ：  Dawn\n勢力：  Gald\n\nこれでよろしいですか？"));
  EXPECT_EQ(
      PowerQuestion(3, "Dawn", "Raid", true),
      Sjis("ゲームモード：  Luna\nシナリオ：  Dawn\nイベント：  Raid\n\nこれでよろしいですか？"));
  // A difficulty outside 0 to 3 leaves the game-mode line out.
  EXPECT_EQ(PowerQuestion(7, "Dawn", "Gald", false),
            Sjis("シナリオ：  Dawn\n勢力：  Gald\n\nこれでよろしいですか？"));
  EXPECT_EQ(PersonQuestion(0, "Dawn", "Lisa"),
            Sjis("ゲームモード：  Easy\nシナリオ：  Dawn\n人物：  Lisa\n\nこれでよろしいですか？"));
  EXPECT_EQ(WatchQuestion(2, "Dawn"),
            Sjis("ゲームモード：  Hard\nシナリオ：  Dawn\n観戦モード\n\nこれでよろしいですか？"));
}

}  // namespace
