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

#include <cstdint>

class GameCtrl;
class PowerData;
class SpotData;
class WarArmies;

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

  // ---- The player's answers to the computer's questions ----
  // A proposal of the power in turn (friendship, alliance, joint front
  // against the controller's pending target).
  virtual void AnswerFriendship(GameCtrl& /*ctrl*/, bool /*yes*/) {}
  virtual void AnswerAlliance(GameCtrl& /*ctrl*/, bool /*yes*/) {}
  virtual void AnswerJointFront(GameCtrl& /*ctrl*/, bool /*yes*/) {}
  // The player's hero takes the offer of the power in turn.
  virtual void AcceptEmployOffer(GameCtrl& /*ctrl*/) {}

  // ---- Offers made to a power, the player's own among them ----
  // A computer addressee answers at once (true: accepted, paid and
  // recorded, the proposing player told either way); the player's power as
  // the addressee is asked instead (false).
  virtual bool ProposeFriendship(GameCtrl& /*ctrl*/, PowerData& /*addressee*/,
                                 PowerData& /*proposer*/) {
    return false;
  }
  virtual bool ProposeAlliance(GameCtrl& /*ctrl*/, PowerData& /*addressee*/,
                               PowerData& /*proposer*/) {
    return false;
  }
  // The addressee joins the proposer against the target.
  virtual bool ProposeJointFront(GameCtrl& /*ctrl*/, PowerData& /*proposer*/,
                                 PowerData& /*addressee*/, PowerData& /*target*/) {
    return false;
  }

  // ---- Support in war, asked by the war flow while a war is set up ----
  // The allies of both sides and the attacker's mercenaries join the
  // armies; true when the player must be asked first (the asked pass is
  // the one after the player's answer).
  virtual bool GatherAllySupport(GameCtrl& /*ctrl*/, SpotData& /*battleSpot*/,
                                 WarArmies& /*armies*/, PowerData* /*defender*/,
                                 PowerData* /*attacker*/, bool /*asked*/) {
    return false;
  }
  // The defender's own territories and mercenaries join; true when the
  // player (the defender) must be asked instead.
  virtual bool GatherHomeDefence(GameCtrl& /*ctrl*/, SpotData& /*battleSpot*/,
                                 WarArmies& /*armies*/, PowerData* /*defender*/,
                                 PowerData* /*attacker*/) {
    return false;
  }
  // The player's question for a support request of its own or of an ally;
  // the armies are kept for the player's troops until the answer.
  virtual void RequestSupport(GameCtrl& /*ctrl*/, SpotData& /*battleSpot*/, WarArmies& /*armies*/,
                              PowerData* /*defender*/, PowerData* /*attacker*/) {}
  // The player's question when its own territory is invaded.
  virtual void RequestHelp(GameCtrl& /*ctrl*/, SpotData& /*battleSpot*/, WarArmies& /*armies*/) {}
  // The troops the player chose in the war window join the kept armies;
  // too few cost the player's master trust.
  virtual void PenalizeBrokenSupport(GameCtrl& /*ctrl*/) {}
  // The player declined the support request of the defender asking: their
  // friendship loses the change (kept within 1..100, 0 stays 0).
  virtual void DeclineSupportRequest(GameCtrl& /*ctrl*/, PowerData& /*defender*/,
                                     std::int32_t /*change*/) {}
};
