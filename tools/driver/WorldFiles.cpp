/*
 * Starts, loads, saves and describes the one game data that the game manager holds, so each call
 * works on what the previous one left there. Load and save exceptions become error texts here, and
 * game texts pass through one conversion from CP932 before they are printed.
 */
#include "WorldFiles.h"

#include "app/GameManager.h"
#include "core/Sjis.h"
#include "platform/sys/TerminalText.h"
#include "script/save/LoadException.h"
#include "script/save/SaveException.h"
#include "world/game/SaveHeader.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

GameData& Data() {
  return TheGameManager().gameData;
}

// The root's scenario: the first scenario definition that is not switched
// off.
std::string FirstScenario() {
  const ScriptTagMap* scenarios = Data().Database().FindKind("scenario");
  if (!scenarios) return "";
  for (const auto& entry : *scenarios) {
    // Only the exact text "off" skips a scenario; the first one in the map's order with any other
    // value is taken.
    if (Data().GetProperty(entry.first, "enable", "scenario").text != "off") return entry.first;
  }
  return "";
}

// The scenario's text as the driver tells it: UTF-8, control bytes escaped.
std::string Shown(const std::string& cp932) {
  return platform::TerminalTextFromCp932(cp932);
}

}  // namespace

// An empty power starts the game with no chosen power.
std::string StartDriverNewGame(const std::string& power) {
  const std::string scenario = FirstScenario();
  if (scenario.empty()) return "the scenario defines no scenario to start";
  GameData& data = Data();
  data.NewGame(scenario);
  PowerData* chosen = nullptr;
  if (!power.empty()) {
    // The power is sought only after NewGame has set up the scenario; when it is not found,
    // StartGame is not reached, but the data has already been changed.
    chosen = data.FindPower(power);
    if (!chosen) return "no power " + power + " in " + scenario;
  }
  data.StartGame(nullptr, chosen);
  return "";
}

std::string LoadDriverWorld(const std::string& path) {
  try {
    Data().LoadGame(path);
  } catch (const LoadException& error) {
    // An exception without a message gets a stock Japanese text, made as Shift-JIS because Shown
    // expects CP932 like the game's own texts.
    const std::string text = *error.what() ? error.what() : Sjis("このデータは不正です");
    return "cannot load " + path + ": " + Shown(text);
  }
  return "";
}

std::string SaveDriverWorld(const std::string& path) {
  try {
    // The header is built from the same data just before the write; only a SaveException becomes
    // an error text, others reach the caller.
    Data().SaveGame(path, BuildSaveHeader(Data()));
  } catch (const SaveException& error) {
    return "cannot save " + path + ": " + Shown(error.what());
  }
  return "";
}

std::string DescribeDriverWorld() {
  const GameData& data = Data();
  // A missing player power or hero is printed as "-", so the line keeps its shape.
  return "world: scenario " + Shown(data.ScenarioName()) + ", " +
         std::to_string(data.powers.size()) + " powers, " + std::to_string(data.spots.size()) +
         " spots, " + std::to_string(data.units.size()) + " units, " +
         std::to_string(data.roamers.size()) + " roamers; player " +
         (data.playerPower ? Shown(data.playerPower->id) : "-") + ", hero " +
         (data.hero ? Shown(data.hero->id) : "-") + ", turn " + std::to_string(data.CurrentTurn()) +
         (TheGameManager().gameCtrl.IsGameClear() ? ", game cleared" : "");
}

std::string DescribeDriverPlayer() {
  const PowerData* power = Data().playerPower;
  if (power == nullptr) return "";
  std::string text = "power " + Shown(power->id) + ": money " + std::to_string(power->money) +
                     ", " + std::to_string(power->GetUnits().size()) + " units";
  for (const SpotData* spot : power->GetSpots()) {
    text += "; " + Shown(spot->id) + ":";
    std::vector<UnitData*> leaders;
    spot->GetTroopLeaders(leaders, false, true);
    for (const UnitData* leader : leaders) {
      // A leader "a" whose members list has three entries is told as "a+3".
      text += " " + Shown(leader->id) + "+" + std::to_string(leader->members.size());
    }
  }
  // Without a master the line ends after the territories.
  if (const UnitData* master = power->GetMaster()) {
    text += "; " + Shown(master->id) + "'s skills:";
    for (const std::string& skill : master->skills) text += " " + Shown(skill);
  }
  return text;
}
