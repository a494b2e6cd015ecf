#pragma once

// A game data object for the world tests: script text (UTF-8, converted to
// code page 932) parsed into its database, the current scenario set, the
// record tables set up, the random generator seeded, and fakes for the turn
// and the strategy map.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "script/GameData.h"
#include "script/vars/TurnSource.h"
#include "world/WorldLinks.h"

namespace worldtest {

// UTF-8 to code page 932.
std::string Cp(std::string_view utf8);

class FakeTurn : public TurnSource {
 public:
  std::int32_t CurrentTurn() const override { return turn; }
  std::int32_t turn = 0;
};

// The strategy map as the tests set it: shown icons with their rects and
// roads; marks and colours are recorded.
class FakeMap : public WorldLinks {
 public:
  std::int32_t PlayMode() const override { return playMode; }
  bool IsSpotShown(const std::string& id) const override { return shown.count(id) > 0; }
  IntRect SpotIconRect(const std::string& id) const override {
    auto it = rects.find(id);
    return it == rects.end() ? IntRect{} : it->second;
  }
  void ShowSpotMark(const std::string& id, std::int32_t kind) override {
    marks.emplace_back(id, kind);
  }
  void ShowSpotColour(const std::string& id, bool on, std::uint32_t colour) override {
    colours.emplace_back(id, on ? colour : 0xFFFFFFFFu);
  }
  void ClearSpotMarks() override { marks.clear(); }
  std::vector<std::string> NeighbourSpots(const std::string& id) const override {
    auto it = roads.find(id);
    return it == roads.end() ? std::vector<std::string>{} : it->second;
  }
  void ClearTurnHalt() override { ++haltClears; }

  std::int32_t playMode = 1;
  std::set<std::string> shown;
  std::map<std::string, IntRect> rects;
  std::map<std::string, std::vector<std::string>> roads;
  std::vector<std::pair<std::string, std::int32_t>> marks;
  std::vector<std::pair<std::string, std::uint32_t>> colours;
  std::int32_t haltClears = 0;
};

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Parses the script text (UTF-8) into the database; fails the test on a
  // syntax error. The scenario is the first scenario definition's tag.
  void Load(std::string_view utf8Script);

  GameData data_;
  FakeTurn turn_;
  FakeMap map_;
};

}  // namespace worldtest
