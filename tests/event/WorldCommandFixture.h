#pragma once

// A small world for the world-editing and query commands: two powers and
// their territories built from definitions, the strategy map's icons and
// the strategy windows as fakes that record what they were asked, and the
// turn, road and battle fakes of FakeWorld.h.
//
//   kingdom (master king, money 500): castle (king), town
//   empire (master rival, money 300): fort (rival)
//   neutral: ruin
// Every territory but ruin has a shown icon; ruin has a hidden one.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "EventFixture.h"
#include "FakeWorld.h"
#include "event/services/MapObjectServices.h"
#include "event/services/StrategyWindows.h"
#include "script/vars/TurnSource.h"
#include "world/WorldLinks.h"

namespace eventtest {

class FakeMapObjects : public MapObjectServices {
 public:
  std::optional<IntRect> SpotIconRect(const std::string& spot) const override {
    auto it = icons.find(spot);
    if (it == icons.end()) return std::nullopt;
    return it->second;
  }
  void MarkSpot(const std::string& spot, std::int32_t kind) override {
    calls.push_back("mark " + spot + " " + std::to_string(kind));
  }
  void ClearSpotMarks() override { calls.push_back("clear-marks"); }
  void StartSpotBattle(const std::string& spot, bool attacker) override {
    calls.push_back("battle " + spot + (attacker ? " attacker" : " defender"));
  }
  void RefreshSpotFlag(const std::string& spot) override { calls.push_back("flag " + spot); }
  void SetSpotImage(const std::string& spot, const std::string& image) override {
    calls.push_back("image " + spot + " " + image);
  }
  void RebuildLightLayer() override { calls.push_back("light"); }

  std::map<std::string, IntRect> icons;
  std::vector<std::string> calls;
};

class FakeWindows : public StrategyWindows {
 public:
  void RedrawCommandMenu() override { calls.push_back("menu"); }
  void Refresh(bool more) override { calls.push_back(more ? "refresh-more" : "refresh"); }
  std::string PoliticsGridSpot() const override { return gridSpot; }
  void ShowPoliticsAgain() override { calls.push_back("politics"); }
  void OpenDungeonList(const std::string& spot) override { calls.push_back("dungeon " + spot); }

  std::string gridSpot;
  std::vector<std::string> calls;
};

// The records' view of the map: which icons are shown.
class FakeLinks : public WorldLinks {
 public:
  std::int32_t PlayMode() const override { return 1; }
  bool IsSpotShown(const std::string& id) const override { return shown.count(id) > 0; }
  IntRect SpotIconRect(const std::string&) const override { return {}; }
  void ShowSpotMark(const std::string&, std::int32_t) override {}
  void ShowSpotColour(const std::string&, bool, std::uint32_t) override {}
  void ClearSpotMarks() override {}
  std::vector<std::string> NeighbourSpots(const std::string&) const override { return {}; }
  void ClearTurnHalt() override {}

  std::set<std::string> shown;
};

class TurnCounter : public TurnSource {
 public:
  std::int32_t CurrentTurn() const override { return turn; }
  std::int32_t turn = 0;
};

class WorldCommandTest : public EventTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builds the world above from its definitions (and the extra script).
  void BuildWorld(std::string_view extraScript = {});
  // The event-local list joined with spaces.
  std::string Local(const std::string& name) const;

  PowerData& Power(const std::string& id);
  UnitData& Unit(const std::string& id);
  SpotData& Spot(const std::string& id);
  // The ids in the spot's member set, joined with spaces.
  std::string Members(const std::string& spot);

  FakeMapObjects map;
  FakeWindows windows;
  FakeLinks links;
  FakeTurn turn;
  FakeMap roads;
  FakeBattle battle;
  TurnCounter turnCounter;

 private:
  WorldLinks* formerLinks_ = nullptr;
};

}  // namespace eventtest
