#pragma once

// A group of battle units that moves and fights as one: a leader (the first
// member) and the units deployed, created or summoned with it. It keeps its
// members in formation, walks them to a goal point or after a goal unit,
// approaches an attack target after a random delay, waits for its
// activation condition, falls back to castles and retreats on request. Each
// troop acts on its own frame counter.
//
// The player's controller also keeps one Troop as a plain list: its unit
// selection, which owns nothing, acts on nothing and only keeps the list,
// the selection marks and the extent.
//
// The files: Troop.cpp (members, orders, tests), TroopFormation.cpp (slots,
// placement at deployment), TroopAct.cpp (the per-frame step, activation,
// retreat).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "battle/field/FieldActors.h"
#include "core/Directions.h"
#include "core/Unset.h"
#include "core/loop/Actionable.h"
#include "core/loop/NoDeletedObject.h"

class Castler;
class GameMngBase;
class Unit;
class UnitSide;

namespace Activation {
inline constexpr std::int32_t None = 0;
inline constexpr std::int32_t Rect = 1;
inline constexpr std::int32_t Range = 2;
inline constexpr std::int32_t ByTroop = 3;
inline constexpr std::int32_t Time = 4;
}  // namespace Activation

class Troop : public Actionable, public FieldTroop, public NoDeletedObject {
 public:
  // What a script's order costs (WorkMeter) for each member put in
  // formation, and for each point a member's place is sought at (the point
  // tested against the units about it, its neighbours filed).
  static constexpr std::int64_t kMemberFormed = 24;
  static constexpr std::int64_t kPlaceProbed = 48;
  // A troop of the side: it joins the side's troops and, in a battle, the
  // task list.
  explicit Troop(UnitSide* ownSide);
  // An empty selection troop (Reset makes it one).
  Troop();
  // Leaves the task list.
  ~Troop() override;
  Troop(const Troop&) = delete;
  Troop& operator=(const Troop&) = delete;

  // The player's selection list.
  void Reset(UnitSide* ownSide);

  void Act() override;
  bool NeedsAct() override { return true; }
  bool ActsWhilePaused() override { return false; }
  bool ActsWhileLocked() override { return false; }
  bool IsKeptAtExit() override { return false; }
  std::int32_t Spacing() const override { return extent; }

  // ---- Members ----
  // Members added while a Making of the troop lives join without the
  // extent measured for each: it is measured once as the last one ends.
  // Nothing about the members changes while a troop is made, so that
  // extent is the one the last addition would have measured; measured at
  // every addition, a troop's making walked its members once per member.
  class Making {
   public:
    explicit Making(Troop& troop);
    ~Making();
    Making(const Making&) = delete;
    Making& operator=(const Making&) = delete;

   private:
    Troop& troop_;
  };
  void AddUnit(Unit* unit);
  // Selection only.
  void RemoveMember(Unit* unit);
  void ReleaseMembers();
  // Every member vanishes.
  void EraseMembers();
  // After a member was added, removed or killed.
  void Refresh();
  Unit* GetLeader() const { return members.empty() ? nullptr : members.front(); }
  // The first living member after `after` (from the start when null),
  // skipping retreating members when asked.
  Unit* NextLivingMember(bool skipRetreating, const Unit* after = nullptr) const;
  Unit* FirstLiving() const { return NextLivingMember(false); }
  std::int32_t LivingCount() const;
  // A member that was dead stands again (the walks above skip the members
  // known dead from the front).
  void MemberRevived() { knownDead_ = 0; }
  // The members the troop's walks have looked at so far: what making,
  // measuring and searching the troop cost.
  std::uint64_t MemberVisits() const { return visits_; }
  // The points the troop's placings tested for free ground so far. A
  // placing that already knows a point's answer counts it in what it
  // returns (what a script pays) without testing it.
  std::uint64_t GroundTests() const { return groundTests_; }

  // ---- Orders ----
  void SetDestination(std::int32_t x, std::int32_t y);
  void ClearDestinations();
  void SetOrderMode(std::int32_t mode);
  // Follow a unit, or walk to a point (Unset coordinates set the goal
  // only).
  void SetGoal(Unit* unit, double newFacing);
  void SetGoal(std::int32_t x, std::int32_t y, double newFacing);
  void MoveTo(std::int32_t x, std::int32_t y, double newFacing);
  void MoveInFormation(std::int32_t x, std::int32_t y, bool sameSpot, bool clearTarget,
                       double newFacing);
  void SetFormationMode(std::int32_t mode);
  void SetTargetUnit(Unit* target, bool delayed);
  void Halt();
  void SetSelected(bool flag);
  // Null when the order was given, else the message telling why not.
  std::string Retreat();

  // ---- Formation (TroopFormation.cpp) ----
  // The row length for n units in the current mode.
  std::int32_t RowLength(std::int32_t n) const;
  // The slots of the living members sorted by troop_sort; the list is kept
  // by the troop and valid until the next call.
  const std::vector<IntPoint>& ComputeFormationSlots(std::int32_t x, std::int32_t y, bool sameSpot,
                                                     double newFacing);
  // Deployment: every member placed at once in formation at the point.
  // Returns the points the members' searches tried.
  std::uint64_t ArrangeFormation(std::int32_t x, std::int32_t y, double newFacing);
  // Places the unit at the nearest free point found from (x, y) (the
  // fallback point when (x, y) is off the stage); marks it dead when there
  // is none. Returns the points it tried.
  std::uint64_t PlaceMemberAt(Unit* unit, std::int32_t x, std::int32_t y, std::int32_t direction,
                              std::int32_t fallbackX, std::int32_t fallbackY);
  void UpdateExtent();
  bool IsInFormation(double share) const;

  // ---- Tests ----
  bool IsBeaten() const;
  bool HasMovableMember() const;
  bool IsLeaderPlayerControlled() const;
  bool IsLeaderAuto() const;
  bool IsLeaderUncontrollable() const;

  // ==== Data ====
  GameMngBase* gameManager = nullptr;
  UnitSide* side = nullptr;
  std::vector<Unit*> members;
  bool ended = false;
  bool isSelection = false;
  bool selected = false;
  bool handle = false;
  bool activateTwice = false;
  // 0 re-forms only with unit_keep_form "on"; 2 around the first living
  // member in its own facing; other values re-form.
  std::int32_t keepForm = 0;
  double facing = kPi;
  std::int32_t formationMode = 0;  // 0 square, 1 ranks of breastWidth, 2 wide
  std::int32_t extent = 0;
  std::int32_t breastWidth = 15;
  std::int32_t frameCounter = 0;
  Castler* deployPoint = nullptr;
  bool reformPending = false;
  Unit* goalUnit = nullptr;
  std::int32_t goalX = Unset;
  std::int32_t goalY = Unset;
  bool goalMoveFlag = false;
  std::int32_t delayTimer = Unset;
  std::int32_t delayX = 0;
  std::int32_t delayY = 0;
  double delayFacing = 0;
  bool active = true;
  std::int32_t activationKind = Activation::None;
  IntRect activationRect;
  IntRect activationStageRect;
  std::string activationTroopName;
  std::int32_t activationValue = 0;
  // Working fields of the computer commander's engage step.
  Unit* frontUnit = nullptr;
  std::multimap<double, Troop*> candidates;
  // Set for troops of named map points (their units are wild).
  bool namedPoint = false;

 private:
  void TakeLeaderSettings(Unit& leader);
  void ReadActivation(Unit& leader);
  bool CheckActivation();
  void KeepFormation();
  void Reform();
  std::vector<Unit*> SortedLiving() const;
  // The first member not known dead: the members before it are all dead.
  // A troop of the field only gains members at its end, so the front it
  // has lost is skipped by every later search; a selection's members are
  // reordered and removed, so it keeps no such front.
  std::size_t SkipKnownDead() const;
  std::vector<IntPoint> slots_;
  std::int32_t making_ = 0;
  bool extentPending_ = false;
  mutable std::size_t knownDead_ = 0;
  mutable std::uint64_t visits_ = 0;
  std::uint64_t groundTests_ = 0;
};

// Deployment orders of troops and the formation order of members.
bool CompareTroopDeployOrder(const Troop* a, const Troop* b);
bool CompareTroopDeployOrderCavalryLast(const Troop* a, const Troop* b);
bool CompareMemberTroopSort(const Unit* a, const Unit* b);
// The angle from the second point toward the first, or the default when
// they coincide.
double FacingToward(double defaultAngle, IntPoint first, IntPoint second);
