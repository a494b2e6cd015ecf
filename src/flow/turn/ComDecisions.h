#pragma once

// The decisions of the computer powers that the turn controller calls in
// its steps: the actor phase, diplomacy, the war targets and troop moves
// (with or without zones), recruiting, one invasion attempt and the
// master's relocation. Each takes the controller, whose working fields
// (stepState, targetSpots, frontSpots, ...) they read and fill.
//
// The base decides nothing, so that a turn still runs: the actor phase has
// no actor and ends at once, nobody waits for the player, and a power has
// nothing to try, so its phase ends after its opening steps.

class GameCtrl;

class ComDecisions {
 public:
  virtual ~ComDecisions() = default;

  // One actor of the actor phase; calls NextPhase when the last is done.
  virtual void RunActorStep(GameCtrl& ctrl);
  // True while a proposal waits for the player's answer.
  virtual bool RunDiplomacy(GameCtrl& /*ctrl*/) { return false; }
  // Fills the candidate targets and the front spots.
  virtual void ChooseWarTarget(GameCtrl& /*ctrl*/) {}
  virtual void RunAmbitionStep(GameCtrl& /*ctrl*/) {}
  virtual void RunNoZoneStep(GameCtrl& /*ctrl*/) {}
  // True while an offer to the player's hero waits.
  virtual bool RecruitForPower(GameCtrl& /*ctrl*/) { return false; }
  // One attempt on the next candidate target; true when it started a war.
  // Sets stepState back to the unset value when nothing is left to try.
  virtual bool TryInvasion(GameCtrl& ctrl);
  virtual void RelocateMaster(GameCtrl& /*ctrl*/) {}
};
