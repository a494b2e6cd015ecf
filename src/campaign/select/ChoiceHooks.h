#pragma once

// What the power panel and the person list do on the screen around them:
// the confirming question, the help and detail windows, the map icon they
// fly out of, and each other.

#include <cstdint>
#include <optional>
#include <string>

#include "core/Directions.h"
#include "core/IntRect.h"

class PowerData;
class UnitData;

class ChoiceHooks {
 public:
  virtual ~ChoiceHooks() = default;
  // A question with two buttons (kind 2, value 50) under the reply key.
  virtual void AskDecision(const std::string& /*text*/, const std::string& /*replyKey*/) {}
  virtual void ShowHelp(const std::string& /*text*/) {}
  virtual void CloseHelp() {}
  virtual void CloseDetails() {}
  virtual void ShowPowerDetails(PowerData& /*power*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
  // The unit with its face and description beside the pointer.
  virtual void ShowUnitDetails(UnitData& /*unit*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
  // The centre of the power's home territory icon (map point); none when it
  // has no home territory on the map.
  virtual std::optional<IntPoint> HomeIconCentre(PowerData& /*power*/) { return std::nullopt; }
  virtual void PlaySe(const std::string& /*name*/) {}
  virtual void ClosePowersList() {}
  // The hovered person beside the list (its screen rectangle): the other
  // pictures closed, the hover status window, the unit's help and
  // description in the detail window below it and, unless the details
  // show it, the person's picture standing on the detail window.
  virtual void ShowPersonPreview(UnitData& /*unit*/, const IntRect& /*listRect*/) {}
  virtual void CloseHoverStatus() {}
  virtual void ClosePictures() {}
};
