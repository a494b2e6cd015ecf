#pragma once

// The decisions of the computer powers, run by the turn controller one step
// a frame: the named characters' actions in the actor phase (recruiting,
// hiring, breaking away), each power's diplomacy, its war targets and
// fronts with the troop moves toward them (by zones, or a new placement
// without zones), its recruiting and contracts, its invasions and the
// relocation of its master; the player's answers to their questions; and
// the support that allies send into a war while the war flow sets it up.
//
// Every decision walks powers, territories and units in a defined order
// (the record tables' name order, territory lists, search results and
// sorts that keep equal keys in place), so that a seeded game repeats.
// Money, merit and prices saturate at the 32-bit range.

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/WorldLimits.h"
#include "flow/WarDeclaration.h"
#include "flow/turn/ComDecisions.h"

class GameCtrl;
class GameData;
class MapQueries;
class PowerData;
class SpotData;
class TurnScreens;
class UnitData;
class WarArmies;

class ComPowers : public ComDecisions {
 public:
  // ---- The turn controller's steps ----
  void RunActorStep(GameCtrl& ctrl) override;
  bool RunDiplomacy(GameCtrl& ctrl) override;
  void ChooseWarTarget(GameCtrl& ctrl) override;
  void RunAmbitionStep(GameCtrl& ctrl) override;
  void RunNoZoneStep(GameCtrl& ctrl) override;
  bool RecruitForPower(GameCtrl& ctrl) override;
  bool TryInvasion(GameCtrl& ctrl) override;
  void RelocateMaster(GameCtrl& ctrl) override;

  // ---- The player's answers ----
  void AnswerFriendship(GameCtrl& ctrl, bool yes) override;
  void AnswerAlliance(GameCtrl& ctrl, bool yes) override;
  void AnswerJointFront(GameCtrl& ctrl, bool yes) override;
  void AcceptEmployOffer(GameCtrl& ctrl) override;

  // ---- Offers from outside the power's own turn (the player's) ----
  bool ProposeFriendship(GameCtrl& ctrl, PowerData& addressee, PowerData& proposer) override;
  bool ProposeAlliance(GameCtrl& ctrl, PowerData& addressee, PowerData& proposer) override;
  bool ProposeJointFront(GameCtrl& ctrl, PowerData& proposer, PowerData& addressee,
                         PowerData& target) override;

  // ---- Support in war ----
  bool GatherAllySupport(GameCtrl& ctrl, SpotData& battleSpot, WarArmies& armies,
                         PowerData* defender, PowerData* attacker, bool asked) override;
  bool GatherHomeDefence(GameCtrl& ctrl, SpotData& battleSpot, WarArmies& armies,
                         PowerData* defender, PowerData* attacker) override;
  void RequestSupport(GameCtrl& ctrl, SpotData& battleSpot, WarArmies& armies, PowerData* defender,
                      PowerData* attacker) override;
  void RequestHelp(GameCtrl& ctrl, SpotData& battleSpot, WarArmies& armies) override;
  void PenalizeBrokenSupport(GameCtrl& ctrl) override;
  void DeclineSupportRequest(GameCtrl& ctrl, PowerData& defender, std::int32_t change) override;

  // ---- Parts of the steps, open for their tests ----
  // Actor phase.
  struct RaiseSpot {
    SpotData* spot = nullptr;
    std::int32_t weight = 0;
    std::int32_t strength = 0;
  };
  RaiseSpot WeighRaiseSpot(SpotData& spot);
  void EmployPersons(UnitData& actor);
  void HireMercenaries(UnitData& leader);
  bool CheckLoyalty(UnitData& unit, const std::vector<RaiseSpot>& raise,
                    const std::vector<RaiseSpot>& steal);
  void Defect(SpotData& target, UnitData& unit);
  // The loyalty at and above which the power's units are loyal.
  std::int32_t LoyaltyBorder(const PowerData* power);
  // Targets: their route weights (targets farthest from home first; without
  // a home the plain gain and castle value), and the lift of those that
  // join separated parts of the power's land.
  void WeighRoutes(std::vector<SpotData*>& targets, bool homeSet);
  std::set<SpotData*> BoostBridgeTargets(std::vector<SpotData*>& targets);
  // Placement: the player's hero, when it stands below the first quarter of
  // the leaders, changes places with one drawn from before that quarter.
  static void PutHeroForward(std::vector<UnitData*>& leaders, const UnitData* hero);
  // Diplomacy.
  std::int32_t DiplomacyBudget(PowerData& power);
  bool ProposeFriendship(PowerData& addressee, PowerData& proposer);
  bool ProposeAlliance(PowerData& addressee, PowerData& proposer);
  bool ProposeJointFront(PowerData& proposer, PowerData& addressee, PowerData& target);
  // The places a troop of the size (the context's member, a free agent's
  // arbeit_capacity) has beside its leader and members; wide, so that a
  // size at the 32-bit limits cannot wrap.
  static std::int32_t FreePlaces(std::int32_t size, std::size_t members);
  // Recruiting: free is the power's room for units, lowered as units come.
  bool EmployRoamers(std::int32_t& free, std::vector<UnitData*>& leaders);
  void HirePowerMercenaries(std::int32_t& free, const std::vector<UnitData*>& leaders,
                            const std::vector<std::string>& hiring);
  void HireStaffUnits(std::int32_t& free, const std::vector<std::string>& hiring,
                      const std::vector<UnitData*>& leaders);
  // The price of winning the roamer for the power, with the roamer's price.
  std::int32_t EmploymentCost(const UnitData& roamer, const PowerData& power, std::int32_t price);
  // Support.
  void SendSupport(SpotData& battleSpot, SpotData& source, PowerData& supporter, WarArmies& armies,
                   PowerData* defender, PowerData* attacker);
  bool AcceptSupportRequest(PowerData* defender, PowerData& supporter, PowerData* attacker,
                            SpotData& battleSpot, SpotData& source, WarArmies& armies);

  // Binds the decisions to the controller for calls outside its steps.
  void Bind(GameCtrl& ctrl) { ctrl_ = &ctrl; }

 private:
  GameCtrl& Ctrl() const { return *ctrl_; }
  GameData& Data() const;
  MapQueries& Map() const;
  TurnScreens& Screens() const;
  PowerData* Current() const;
  std::int32_t Turn() const;

  // ---- Relations (with the neutral power read as none, not stored) ----
  std::int32_t Friendship(const PowerData* a, const PowerData* b) const;
  std::int32_t AllianceLeft(const PowerData* a, const PowerData* b) const;
  std::int32_t TruceLeft(const PowerData* a, const PowerData* b) const;
  void ChangeFriendship(PowerData& a, PowerData& b, std::int32_t delta);

  // ---- Messages ----
  void Notice(const std::string& text, std::int32_t value, const std::string& sound = {},
              const std::string& face = {}, const std::string& answerVariable = {});
  void Ask(const std::string& text, const std::string& replyKey);
  // Scrolls so that the territory's icon is in the middle of the screen.
  void CentreOn(const SpotData* spot);
  // The war through the one entry every war takes.
  void StartWar(SpotData& target, const std::vector<SortieArmy>& armies);

  // ---- Actor phase ----
  std::vector<RaiseSpot> BuildRaiseList();
  std::vector<RaiseSpot> BuildStealList();
  bool LoyaltyTestsRun();
  // Soldiers for the leader's troop paid from the money: a call of the
  // leader's class family, else the first affordable name of the list.
  // Returns the units made; each goes to the spot when given.
  std::vector<UnitData*> HireTroopSoldiers(UnitData& leader, std::int32_t& money,
                                           std::int32_t places, bool keepFamilyClass,
                                           const std::vector<std::string>& extraNames,
                                           bool withOwnLists);

  // ---- Targets ----
  void MeasureHomeDistance(std::vector<SpotData*>& targets, std::int32_t x, std::int32_t y);
  void FillFronts(bool shortHanded);
  void FeedFronts(PowerData& power, const std::set<SpotData*>& mainFronts);

  // ---- Diplomacy ----
  // The one proposal the power makes to a partner by their relation.
  void ProposeByRelation(PowerData& power, PowerData& partner, bool toPlayer);
  std::vector<PowerData*> JointTargetsInOrder(PowerData& power, bool adjacentOnly);

  // ---- Support ----
  std::int64_t DefenceStrength(const SpotData& battleSpot, const WarArmies& armies) const;
  std::int64_t AttackStrength(const WarArmies& armies) const;
  // Steps from the source to the battle spot through the powers' territories
  // (any territory when powers is empty); -1 when it is not reached.
  std::int32_t StepsTo(SpotData& source, SpotData& battleSpot,
                       const std::vector<const PowerData*>& powers) const;
  void AddMercenaries(PowerData* employer, SpotData& battleSpot, WarArmies& armies,
                      bool joinsDefence);

  // ---- Hiring's work ----
  // A phase's hiring starts with the tries kMostHiringTries gives it.
  void BeginHiring() { hiringTriesLeft_ = kMostHiringTries; }
  // Takes one try (a temporary unit built for a name); false, and nothing
  // taken, when the phase has spent its tries.
  bool TakeHiringTry();

  GameCtrl* ctrl_ = nullptr;
  std::size_t hiringTriesLeft_ = kMostHiringTries;
  // The targets lifted because they join parts of the power's territory.
  std::set<SpotData*> bridgeTargets_;
  // The war whose armies wait for the player's troops.
  WarArmies* pendingArmies_ = nullptr;
};
