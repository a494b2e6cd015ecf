#pragma once

// A small world at war for the war flow's tests, built from definitions as
// a new game builds it:
//
//   red (master redlord, money 1000): a (redlord, red1), b (red2, red3)
//   blue (master bluelord, money 500): c (bluelord, blue1, a soldier;
//        gain 3, capacity 2, a castle battle on the map "fortmap"),
//        g (blue2)
//   neutral: e (empty, value 0), f (a monster, no map)
//   roads: a-c, b-c, g-c, c-e, a-e
//
// The game-flow object runs its war with fakes of the strategy map (marches
// that arrive when the test says so), the dialogs, the support decisions
// and the fight (a stand-in decided by strength, or one the test steers).

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/loop/GameMngBase.h"
#include "event/services/ScreenServices.h"
#include "flow/GameEvent.h"
#include "flow/war/BattleFight.h"
#include "flow/war/WarScreens.h"
#include "flow/war/WarSupport.h"
#include "script/GameData.h"
#include "support/ShownMap.h"
#include "ui/system/ToolWnd.h"
#include "world/WorldLinks.h"

namespace wartest {

std::string Cp(std::string_view utf8);

class TestRoot : public GameMngBase {
 public:
  std::int32_t Run() override { return 0; }
  void ClearScene() override {}
};

// Every territory is shown; the links know nothing else.
using testsupport::ShownMap;

// The strategy map: marches wait for the test; retreats go where told.
class FakeWarMap : public WarScreens {
 public:
  struct March {
    std::string from;
    std::vector<std::string> units;
    std::vector<std::string> powers;
  };
  std::optional<IntPoint> IconCentre(const SpotData& spot) const override;
  void ShowMark(const SpotData& spot, std::int32_t kind) override;
  void HideMark(const SpotData& spot) override;
  void StartBattleEffect(const SpotData& spot, bool attacker) override;
  bool StartMarch(SpotData& from, const std::vector<UnitData*>& units, SpotData& to,
                  const std::vector<PowerData*>& powers) override;
  SpotData* FindNearestFriendlySpot(SpotData& from, PowerData& power, bool relaxed) override;
  void SetStatusText(const std::string& text) override { log.push_back("status " + text); }
  // The command menu draws what the world holds at that moment.
  void RedrawCommandMenu() override {
    if (menuRedrawn) menuRedrawn();
  }
  std::function<void()> menuRedrawn;

  std::vector<March> marches;
  std::vector<std::string> log;
  // Retreat targets by power: the plain search's and the relaxed one's.
  std::map<std::string, SpotData*> retreats;
  std::map<std::string, SpotData*> relaxedRetreats;
  std::set<std::string> noIcon;
};

// Dialogs asked for, as "text|key|kind|value" or with a face and sound.
class Dialogs : public ScreenServices {
 public:
  void OpenDialog(const std::string& text, const std::string& key, std::int32_t kind,
                  std::int32_t value) override;
  void OpenDialogEx(const std::string& text, const std::string& key, std::int32_t kind,
                    const std::string& face, std::int32_t value, const std::string& sound,
                    const std::string& variable) override;
  void StartFadeOut(std::int32_t scene, std::int32_t frames) override;
  std::vector<std::string> texts;  // the texts alone
  std::vector<std::string> log;
};

class RecordingSupport : public WarSupport {
 public:
  bool GatherAllySupport(SpotData& spot, ArmyMap& armies, ReinforcementMap& reinforcements,
                         PowerData* defender, PowerData* attacker, bool askedPass) override;
  bool GatherHomeDefence(SpotData& spot, ArmyMap& armies, ReinforcementMap& reinforcements,
                         PowerData* defender, PowerData* attacker) override;
  std::vector<std::string> asked;
  std::vector<std::string> home;
};

// A fight the test steers: beaten sides, modes, merits; an unwatched
// battle runs to the given winner.
class SteeredFight : public BattleFight {
 public:
  explicit SteeredFight(GameEvent& flow) : flow_(flow) {}
  bool IsDefeated(std::int32_t side) const override { return beaten.count(side) != 0; }
  std::int32_t Mode(std::int32_t side) const override;
  std::int32_t Merit(const std::string& unit) const override;
  void StartSimulation(bool runAtOnce) override;
  void ShowAutoBattleNotice() override { ++autoNotices; }
  std::set<std::int32_t> beaten;
  std::map<std::int32_t, std::int32_t> modes;
  std::map<std::string, std::int32_t> merits;
  bool attackerWins = true;
  std::vector<std::string> simulations;
  std::int32_t autoNotices = 0;

 private:
  GameEvent& flow_;
};

class WarTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Parses more definitions; the world is built by Build.
  void Load(std::string_view utf8);
  void Build(std::string_view extra = {});
  // Every march under way arrives, one after another.
  void ArriveAll();
  // Frames of the game flow.
  void Frames(std::int32_t count);

  PowerData& Power(const char* id) const;
  UnitData& Unit(const char* id) const;
  SpotData& Spot(const char* id) const;
  // A war of the attacker's armies from the origins on the target.
  void Attack(const char* target,
              const std::vector<std::pair<const char*, std::vector<const char*>>>& armies);
  // The lock is held and no release of it waits for the next frame.
  bool Held(const char* name) const {
    return root.task.IsLocked(name) && root.task.QueuedReleases().count(name) == 0;
  }
  bool Told(std::string_view utf8) const;

  TestRoot root;
  GameData data;
  GameEvent flow;
  ShownMap links;
  FakeWarMap map;
  Dialogs dialogs;
  RecordingSupport support;
  SteeredFight fight{flow};
};

}  // namespace wartest
