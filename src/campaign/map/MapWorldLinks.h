#pragma once

// The world records' links with the strategy map's territory icons filled
// in: their rectangles, ring marks and zone glows. The game flow installs
// it in place of its own links once the campaign screens exist.

#include "flow/FlowWorldLinks.h"

class MapWorldLinks : public FlowWorldLinks {
 public:
  explicit MapWorldLinks(GameEvent& flow);

  IntRect SpotIconRect(const std::string& spotId) const override;
  void ShowSpotMark(const std::string& spotId, std::int32_t kind) override;
  void ShowSpotColour(const std::string& spotId, bool on, std::uint32_t colour) override;
  void ClearSpotMarks() override;

 private:
  GameEvent& map_;
};
