#pragma once

// A strategy map for tests whose territories are all shown (but those in
// hidden); the links know nothing else.

#include <set>
#include <string>
#include <vector>

#include "world/WorldLinks.h"

namespace testsupport {

class ShownMap : public WorldLinks {
 public:
  std::int32_t PlayMode() const override { return 1; }
  bool IsSpotShown(const std::string& id) const override { return hidden.count(id) == 0; }
  IntRect SpotIconRect(const std::string&) const override { return {}; }
  void ShowSpotMark(const std::string&, std::int32_t) override {}
  void ShowSpotColour(const std::string&, bool, std::uint32_t) override {}
  void ClearSpotMarks() override {}
  std::vector<std::string> NeighbourSpots(const std::string&) const override { return {}; }
  void ClearTurnHalt() override {}
  std::set<std::string> hidden;
};

}  // namespace testsupport
