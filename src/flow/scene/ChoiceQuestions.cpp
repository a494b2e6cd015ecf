/*
 * Builds the confirmation texts by joining shared pieces: ScenarioLine opens each question, the
 * caller adds what was chosen, and Ask closes it.
 */
#include "flow/scene/ChoiceQuestions.h"

#include "core/Sjis.h"

namespace {

std::string Ask() {
  return Sjis("\n\nこれでよろしいですか？");
}

// Ends without a line break, so each question supplies its own. For a difficulty outside 0 to 3
// the mode line is empty and the text starts at the scenario.
std::string ScenarioLine(std::int32_t difficulty, const std::string& scenarioName) {
  return GameModeLine(difficulty) + Sjis("シナリオ：  ") + scenarioName;
}

}  // namespace

std::string GameModeLine(std::int32_t difficulty) {
  switch (difficulty) {
    case 0:
      return Sjis("ゲームモード：  Easy\n");
    case 1:
      return Sjis("ゲームモード：  Normal\n");
    case 2:
      return Sjis("ゲームモード：  Hard\n");
    case 3:
      return Sjis("ゲームモード：  Luna\n");
    default:
      return {};
  }
}

// The flag changes only the label in front of powerName; the rest of the question is the same.
std::string PowerQuestion(std::int32_t difficulty, const std::string& scenarioName,
                          const std::string& powerName, bool eventPower) {
  return ScenarioLine(difficulty, scenarioName) + "\n" +
         Sjis(eventPower ? "イベント：  " : "勢力：  ") + powerName + Ask();
}

std::string PersonQuestion(std::int32_t difficulty, const std::string& scenarioName,
                           const std::string& personName) {
  return ScenarioLine(difficulty, scenarioName) + "\n" + Sjis("人物：  ") + personName + Ask();
}

std::string WatchQuestion(std::int32_t difficulty, const std::string& scenarioName) {
  return ScenarioLine(difficulty, scenarioName) + Sjis("\n観戦モード") + Ask();
}
