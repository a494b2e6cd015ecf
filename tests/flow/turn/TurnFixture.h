#pragma once

// A small world for the turn controller's tests: three powers on a line of
// four territories (red holds a and b, blue c, green d; roads a-b, b-c,
// c-d), built from definitions as a new game builds them, the game-flow
// object with its event stepper, the controller on a task list, and fakes
// for the road searches, the dialog queue and the strategy-map windows.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/loop/GameMngBase.h"
#include "event/services/MapQueries.h"
#include "event/services/ScreenServices.h"
#include "flow/GameEvent.h"
#include "flow/turn/ComDecisions.h"
#include "flow/turn/GameCtrl.h"
#include "flow/turn/TurnScreens.h"
#include "script/GameData.h"
#include "world/WorldLinks.h"

class PowerData;
class SpotData;
class UnitData;

namespace turntest {

// UTF-8 to code page 932.
std::string Cp(std::string_view utf8);

class TestRoot : public GameMngBase {
 public:
  std::int32_t Run() override { return 0; }
  void ClearScene() override {}
};

// Roads between territories by id; a territory is shown unless hidden.
class FakeRoads : public MapQueries, public WorldLinks {
 public:
  explicit FakeRoads(GameData& data) : data_(data) {}
  void Join(const std::string& a, const std::string& b) {
    roads[a].push_back(b);
    roads[b].push_back(a);
  }
  // MapQueries
  std::vector<SpotData*> SpotsWithinHops(const SpotData& start, const PowerData* power,
                                         std::int32_t mode, std::int32_t hops) const override;
  std::int32_t IsSpotConnected(const SpotData& from, const SpotData& to,
                               bool ownOnly) const override;
  bool IsFlagMoving() const override { return flagMoving; }
  // WorldLinks
  std::int32_t PlayMode() const override { return 1; }
  bool IsSpotShown(const std::string& id) const override { return hidden.count(id) == 0; }
  IntRect SpotIconRect(const std::string&) const override { return {}; }
  void ShowSpotMark(const std::string&, std::int32_t) override {}
  void ShowSpotColour(const std::string&, bool, std::uint32_t) override {}
  void ClearSpotMarks() override {}
  std::vector<std::string> NeighbourSpots(const std::string& id) const override;
  void ClearTurnHalt() override {}

  std::map<std::string, std::vector<std::string>> roads;
  std::set<std::string> hidden;
  bool flagMoving = false;

 private:
  GameData& data_;
};

class FakeScreen : public ScreenServices {
 public:
  bool IsDialogPending() const override { return dialogPending; }
  bool dialogPending = false;
};

// Records what the controller shows and asks.
class RecordingScreens : public TurnScreens {
 public:
  void BeginPlayerTurn() override { log.push_back("player turn"); }
  void ResetInputState() override { log.push_back("reset input"); }
  void CloseStrategyWindows() override { log.push_back("close windows"); }
  void OpenDialog(const TurnDialog& dialog) override { dialogs.push_back(dialog); }
  void ScrollTo(std::int32_t x, std::int32_t y) override {
    log.push_back("scroll " + std::to_string(x) + " " + std::to_string(y));
  }
  void AutoSave() override { ++autoSaves; }
  bool IsComPanelFlying() const override { return panelFlying; }
  // The panel draws the power's money when shown and when refreshed.
  void ShowComPower(PowerData* power) override;
  void RefreshComPanel() override;
  bool SpotCentre(const std::string& spotId, std::int32_t& x, std::int32_t& y) const override {
    if (spotId.empty()) return false;
    x = 1000;
    y = 700;
    return true;
  }
  void QueueCutIn(const std::string& tag, const std::string& name, std::int32_t code) override {
    log.push_back("cut-in " + tag + " " + name + " " + std::to_string(code));
  }

  std::vector<std::string> log;
  std::vector<TurnDialog> dialogs;
  std::int32_t autoSaves = 0;
  bool panelFlying = false;
  PowerData* panelPower = nullptr;
  std::int32_t panelMoney = 0;
};

class TurnTest : public ::testing::Test {
 protected:
  TurnTest();
  void SetUp() override;
  void TearDown() override;

  // Parses the script (UTF-8) into the database; the scenario is "s".
  void Load(std::string_view utf8);
  // Loads the base world, with more keys for the scenario "s" and more
  // definitions (a context, units), and builds it.
  void Build(std::string_view scenarioKeys = {}, std::string_view extra = {});
  // One frame of the task list (the game-flow object, then the controller).
  void Frame();
  // Frames until the phase is the given one (at most the limit).
  void FramesUntilPhase(std::int32_t wanted, std::int32_t limit = 50);

  PowerData* Power(const char* id) const;
  UnitData* Unit(const char* id) const;
  SpotData* Spot(const char* id) const;
  std::int32_t Var(const char* name) { return data.GetVar(name).number; }

  TestRoot root;
  GameData data;
  GameEvent flow;
  GameCtrl ctrl;
  FakeRoads roads{data};
  FakeScreen screen;
  RecordingScreens screens;
};

}  // namespace turntest
