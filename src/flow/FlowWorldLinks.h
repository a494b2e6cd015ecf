#pragma once

// The world records' links to the game flow: the play mode, the shown
// territory icons among the map objects, the roads through the strategy
// map's road search, and the turn controller's halt flag. GameEvent::Init
// installs it.
//
// These links know no territory icons: here an icon has no rectangle, and
// ring marks and zone colours go nowhere. The strategy map installs links
// of its own over these that fill those in.

#include "world/WorldLinks.h"

class GameEvent;

class FlowWorldLinks : public WorldLinks {
 public:
  explicit FlowWorldLinks(GameEvent& flow) : flow_(flow) {}

  std::int32_t PlayMode() const override;
  bool IsSpotShown(const std::string& spotId) const override;
  IntRect SpotIconRect(const std::string& spotId) const override;
  void ShowSpotMark(const std::string& spotId, std::int32_t kind) override;
  void ShowSpotColour(const std::string& spotId, bool on, std::uint32_t colour) override;
  void ClearSpotMarks() override;
  std::vector<std::string> NeighbourSpots(const std::string& spotId) const override;
  void ClearTurnHalt() override;

 private:
  GameEvent& flow_;
};
