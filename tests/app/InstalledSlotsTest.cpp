// Every interface slot and hook the program's pieces hold is named and
// registered while it lives; here the game is taken through the moments at
// which they come to life (the loading, the strategy map's windows
// attached, an unwatched battle running), and at each moment every slot and
// hook due by then must be off its default. At the last moment none is
// excepted.

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "LoadedGameTest.h"
#include "app/GameFlowParts.h"
#include "app/GameManager.h"
#include "battle/ui/SimulatedFight.h"
#include "campaign/map/MapContext.h"
#include "core/Installed.h"
#include "core/loop/SceneFlow.h"
#include "ui/talk/TalkHooks.h"
#include "ui/text/NameRefs.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

enum class Moment { Loaded, MapWindowsAttached, UnwatchedBattleRunning };

// What comes to life only after the loading, and when. Everything else is
// due once the loading is done.
const std::map<std::string, Moment> kLaterThanLoading = {
    {"HeroMenuWnd::links", Moment::MapWindowsAttached},
    {"HeroMemberWnd::links", Moment::MapWindowsAttached},
    {"DiploWnd::links", Moment::MapWindowsAttached},
    {"DungeonWnd::links", Moment::MapWindowsAttached},
    {"PoliticsWnd::links", Moment::MapWindowsAttached},
    {"PoliWnd::links", Moment::MapWindowsAttached},
    {"BattleUnitLinks::simulation", Moment::UnwatchedBattleRunning},
};

void ExpectEverythingDueIsSet(Moment now, const char* when) {
  for (const std::string& slot : SlotsAtDefault()) {
    const auto later = kLaterThanLoading.find(slot);
    if (later == kLaterThanLoading.end() || later->second <= now)
      ADD_FAILURE() << slot << " is left at its default " << when;
  }
}

// Two territories and a class to fight over them.
constexpr const char* kWarScript = R"(
race human {
  brave = 50
}
class guard {
  name = Guard
  race = human
  hp = 100
  attack = 10
}
spot fort {
  name = Fort
  x = 100
  y = 100
}
spot camp {
  name = Camp
  x = 400
  y = 100
}
)";

class InstalledSlotsTest : public LoadedGameTest {
 protected:
  InstalledSlotsTest() : LoadedGameTest(kWarScript) {}

  // A troop of the class stationed in the territory for the power: its
  // leader.
  static UnitData* Station(GameData& data, SpotData& spot, PowerData& power) {
    power.territories.insert(spot.id);
    UnitData* leader = data.CreateUnit("guard", &power, false);
    leader->troopLeader = true;
    spot.members.insert(leader->id);
    return leader;
  }
};

TEST_F(InstalledSlotsTest, NoSlotOrHookIsLeftAtItsDefault) {
  GameManager& game = TheGameManager();
  auto* parts = dynamic_cast<GameFlowParts*>(&game.gameEvent.Parts());
  ASSERT_NE(parts, nullptr);
  // The hook sets that live as function-local statics are made by their
  // first use; the installation makes them, but so does this.
  TheTalkHooks();
  TheNameRefHooks();
  TheMapContext();
  ExpectEverythingDueIsSet(Moment::Loaded, "after loading");

  // The player's side enters the strategy map and attaches its windows.
  game.gameEvent.playMode = PlayMode::World;
  ASSERT_NE(parts->ResetHumanSide(), nullptr);
  ExpectEverythingDueIsSet(Moment::MapWindowsAttached,
                           "once the strategy map's windows are attached");

  // A war fought unwatched: its simulation runs.
  GameData& data = game.gameData;
  PowerData& red = *data.GetOrCreatePower("red");
  PowerData& blue = *data.GetOrCreatePower("blue");
  SpotData& fort = *data.GetOrCreateSpot("fort");
  SpotData& camp = *data.GetOrCreateSpot("camp");
  Station(data, fort, blue);
  UnitData* army = Station(data, camp, red);
  GameEvent& flow = game.gameEvent;
  flow.battleSpot = &fort;
  flow.battleMapName = "nomap";
  flow.defenderPower = &blue;
  flow.attackerPower = &red;
  flow.armies.Clear();
  flow.armies.Add(&camp);
  flow.armies.AddLeader(&camp, army);
  SimulatedFight& unwatched = *parts->Unwatched();
  unwatched.BuildBattle(true);
  ASSERT_TRUE(unwatched.Simulation().IsRunning());
  ExpectEverythingDueIsSet(Moment::UnwatchedBattleRunning, "while an unwatched battle runs");
  unwatched.Reset();
}

}  // namespace
