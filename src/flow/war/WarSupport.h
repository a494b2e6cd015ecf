#pragma once

// What a war asks of the computer powers' support decisions: the allies of
// both sides and the attacker's mercenaries decide whether to send armies,
// and the defender's own territories and mercenaries join its defence. The
// armies they send are added to the war's armies and reinforcements. When
// the player's power must decide, the decision asks the player and the war
// waits for the answer (the player's dialog answers call
// GameEvent::CollectSupport and GameEvent::RaiseArmies).
//
// The computer powers implement it; until they do, the base sends nothing
// and never asks the player.

#include <cstdint>

class ArmyMap;
class PowerData;
class ReinforcementMap;
class SpotData;

class WarSupport {
 public:
  virtual ~WarSupport() = default;

  // The allies decide; true when the player must be asked (first pass).
  virtual bool GatherAllySupport(SpotData& /*spot*/, ArmyMap& /*armies*/,
                                 ReinforcementMap& /*reinforcements*/, PowerData* /*defender*/,
                                 PowerData* /*attacker*/, bool /*askedPass*/) {
    return false;
  }
  // Opens the player's support question.
  virtual void RequestSupport() {}
  // The defender's own nearby territories and mercenaries join; true when
  // the player (the defender) must be asked instead.
  virtual bool GatherHomeDefence(SpotData& /*spot*/, ArmyMap& /*armies*/,
                                 ReinforcementMap& /*reinforcements*/, PowerData* /*defender*/,
                                 PowerData* /*attacker*/) {
    return false;
  }
  // Opens the player's home-defence question.
  virtual void RequestHelp() {}
};
