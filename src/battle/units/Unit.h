#pragma once

// One soldier or character on the battle field, built from its world
// record when a battle is deployed (or by a script, a named map point or a
// summon). It reads its battle parameters from its unit and class
// definitions, carries its own decoration sprites, joins a troop and a
// battle side, and is driven by the task list every frame.
//
// Three kinds share the data: SimpleUnit (the unwatched, simulated battle
// on the 32-pixel grid), StaticUnit and SimpleStaticUnit (walls, gates and
// breakable objects of the map); isSimple and isStatic tell them apart.
//
// Whoever makes a unit owns it until the side takes it over for release at
// the battle's end (UnitSide::AddUnit); the task list, the model and the
// view only refer to it. The files:
//   Unit.cpp            construction, battle settings, image, weapons
//   UnitAbilities.cpp   skills and abilities; UnitQueries.cpp: the queries
//   UnitDrawing.cpp     the quad, the chip, the field-unit answers
//   UnitPlacement.cpp   placing, vanishing, marks, life bar, skills
//   UnitMovement.cpp    routes, steering, motion plans, knock-back
//   UnitBehaviour.cpp   the per-frame step and its decisions
//   UnitLevelUp.cpp     level-ups at the battle's end
//   UnitSkills.cpp      the skill list, skill modes, summon records and the
//                       bookkeeping after a skill fires
// Using skills, missiles, damage, statuses and retreat are the combat
// code's (UnitCombat); the operations below that name them forward to it.

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battle/field/FieldActors.h"
#include "battle/units/Corpse.h"
#include "battle/units/Damager.h"
#include "battle/units/StatusMarks.h"
#include "battle/units/UnitFlash.h"
#include "battle/units/UnitMarks.h"
#include "battle/units/UnitShared.h"
#include "battle/units/UnitSide.h"
#include "battle/units/Weapon.h"
#include "core/Unset.h"
#include "core/image/ChipUV.h"
#include "core/loop/NoDeletedObject.h"
#include "core/view/ChildOwner.h"
#include "world/unit/UnitData.h"

class Castler;
class GameData;
class GameEvent;
class GameMngBase;
class Missile;
class NewGameModel;
class NewGameStage;
class PowerData;
class SkillData;
class Troop;

class Unit : public ChildOwner, public FieldUnit, public NoDeletedObject, public Damager {
 public:
  static constexpr std::int32_t kRadiusMin = 4;
  static constexpr std::int32_t kRadiusMax = 60;
  static constexpr std::int32_t kWalkPlanMax = 1998;
  static constexpr std::int32_t kSlideHalfMax = 999;
  static constexpr std::int32_t kFlashes = 8;
  static constexpr std::int32_t kLifeBarFrames = 150;

  // A field unit of the record for the power and side, in the troop (which
  // may be null); registers itself with the game flow and the side.
  Unit(GameWindow* window, UnitData* record, PowerData* ownPower, UnitSide* ownSide,
       ::Troop* ownTroop);
  ~Unit() override;

  // ---- Task list and drawing ----
  void Act() override;
  bool NeedsAct() override { return true; }
  bool ActsWhilePaused() override { return false; }
  bool ActsWhileLocked() override { return false; }
  bool IsKeptAtExit() override { return true; }
  std::int32_t BuildVertices(platform::CharaVertex* out) override;
  CharaImage GetChip() override { return CharaImage::Chip(&chip); }
  void OnRemove() override;
  std::int32_t GetDepth() override { return footY; }
  std::int32_t GetLayer() override { return 0; }
  bool IsChildOwner() override { return true; }

  // ---- Life on the field ----
  // Mode 0 on the field, 1 in reserve (in the model, neither drawn nor
  // acting), 2 a reserve unit onto the field.
  virtual void PlaceAt(std::int32_t x, std::int32_t y, std::int32_t newFacing, std::int32_t mode);
  // Off the field at once (never deleted).
  virtual void Vanish();
  // Leaves the field alive.
  virtual void Withdraw();
  // Dead, but still on the field until it is taken off.
  virtual void MarkDead();
  // Movement rating of the ground under the unit: 0 impassable .. 10.
  virtual std::int32_t GetTerrainRating();
  virtual bool StartRetreat(bool forced);
  virtual void StopRetreat();
  // True when the unit is (or already was) dead.
  virtual bool TakeDamage(std::int32_t damage, Unit* attacker, SkillData* skill, Missile* missile);
  virtual bool BeginMove(IntPoint from, IntPoint to);
  virtual void BeginSlide(IntPoint from, IntPoint to, double strength, SkillData* skill,
                          SkillData* followUp);
  // The steering offset toward a point; (0, 0) for no step.
  virtual IntPoint StepToward(std::int32_t x, std::int32_t y);
  virtual bool FireSkill(SkillData* skill);

  // ---- Queries ----
  bool IsPlayerControlled() const override { return !isSimple && isPlayerUnit; }
  // The distance kept from units of its own side.
  std::int32_t GetAllyRadius() const;
  // The radius, or 0 for a unit that neither moves nor acts.
  std::int32_t GetFormationRadius() const;
  IntRect GetHitRect() const;
  // The map point raised by the ground: where the sprite stands.
  IntPoint GetFoot() const { return {footX, footY - altitude}; }
  IntPoint MapPoint() const { return {footX, footY}; }
  bool HasStatus(std::size_t status) const { return statusGauge[status] < 0; }
  bool IsImmobilised() const { return HasStatus(Status::Paralysis) || HasStatus(Status::Stone); }
  // Its side is the player's camp (sides 1 and 4).
  bool IsInPlayerCamp() const;
  std::int32_t SideNumber() const;
  bool IsAttacking() const;
  // What the world rules read of a fallen unit.
  UnitData::BattleLoss GetBattleLoss() const;
  // The unit's current values as a candidate for a heal or strengthening
  // skill at that distance.
  HealCandidate MakeHealCandidate(double distance) const;

  // ---- Skills ----
  void AddSkill(SkillData* skill, bool atFront);
  void RemoveSkill(SkillData* skill);
  // After a skill fired: a walking-sheet unit swings its first weapon for
  // sword and charge skills, its second for the others.
  void SwingWeapon(const SkillData& skill);

  // ---- Skill choice (UnitSkills.cpp) ----
  // The skill's rank for the unit's side is set (the computer's choices
  // skip unranked skills).
  bool IsRanked(const SkillData& skill) const;
  // A limited special skill (special 1..99) has been used up this battle.
  bool IsSpecialSpent(const SkillData& skill) const;
  // The troop panel's choice for a player unit: a mode record or a skill.
  bool SelectSkillMode(SkillData* record);
  // Keeps one kind (and sub-kind) in the skill list.
  void FilterSkillsByKind(std::int32_t kind, std::int32_t sub);
  // The skill list back to every skill; the default selector.
  void ResetSkillList();
  bool CanUseSkill(const SkillData* skill) const;
  bool ToggleSkillDisabled(SkillData* skill);
  // The skills the troop panel offers, in list order.
  std::vector<SkillData*> GetUsableSkills() const;
  // The computer commander's preference: kind 8 lets the unit choose.
  void PreferSkills(std::int32_t kind, const std::string& attr);
  std::optional<IntPoint> GetFirePoint() const;
  // The computer's gate for special skills.
  bool CanUseSpecialNow(const SkillData& skill);
  // The bookkeeping after a skill fired: slow-down, delays, use count,
  // weapon, ring flash, speech and cut-in.
  void AfterSkillFired(SkillData& skill);
  UnitData* FindSummonRecord(const std::string& name);
  // Stores a copy under its definition name; returns the stored copy.
  UnitData* StoreSummonRecord(const UnitData& record);
  void AddSummoned(Unit* unit);
  bool HasRoomToSummon() const { return static_cast<std::int32_t>(summoned.size()) < summonMax; }

  // ---- Combat (forwarded to the combat code) ----
  bool CheckMorale();
  bool Flee(bool replan);
  void FallBackToCastle(Castler* castle);
  bool UpdateCastleFallBack();
  void EndCastleFallBack();
  void RecoveryTick();

  // ---- Marks ----
  // Attaches and colours the ground ring; Unset chooses the colour.
  void UpdateMarkColor(std::int32_t colour);
  // Shows the life bar for 150 frames, or hides it.
  void UpdateLifeBar(bool show);
  // Plays a hit effect on the next flash of the ring of eight.
  void PlayFlash(const ChipUV* records, std::int32_t count, std::int32_t sizeStep);
  // Floats the HP change gathered over the last 50 frames.
  void ShowPendingNumber();

  // ---- Movement (UnitMovement.cpp) ----
  void MoveTo(std::int32_t x, std::int32_t y, bool routeOption, bool keepTarget);
  void OrderMove(std::int32_t x, std::int32_t y, bool clearTarget);
  void PopWaypoint(bool all);
  void StopMoving();
  void ClearTarget();
  std::int32_t GetRouteLength(IntPoint from) const;
  bool IsOnOccupiedTile() const;
  void StepAlongRoute();
  // One frame of the motion plan; true while it still runs.
  bool AdvancePlan();
  // One frame of a knock-back.
  void KnockStep();
  void AfterStep(IntPoint point);
  bool IsPlanRunning() const { return planStep != Unset; }
  bool HasRoute() const { return !route.empty(); }
  bool IsIdle() const { return route.empty() && targetX == Unset && evadeX == Unset; }

  // ---- Behaviour (UnitBehaviour.cpp) ----
  void FindTargets();
  void ChaseTarget(bool freeChase, bool onTile);
  void KeepDistance();
  void CavalryHitAndRun();
  void CavalryStop();
  bool HasSatelliteCentre() const;
  void SetCommandMode(std::int32_t mode);
  void QueueVoice(const std::string& key, std::int32_t delay);
  // The decision tick's shared parts, also used by the simulated unit.
  void RestartDecisionMeter();
  void RestartSearchTimer();

  // ---- Battle end (UnitLevelUp.cpp) ----
  void CheckLevelUp();

  // ---- Construction helpers (also for the immobile units) ----
  void InitAbilities();

  // ---- FieldUnit ----
  Chara& AsChara() override { return *this; }
  IntPoint CurrentPosition() const override { return {footX, footY}; }
  IntPoint FootPoint() const override;
  FieldSide* Side() const override;
  const FieldTroop* Troop() const override;
  std::int32_t Facing() const override { return facing; }
  std::int32_t CollisionRadius() const override { return GetFormationRadius(); }
  std::int32_t AllyRadius() const override { return GetAllyRadius(); }
  std::int32_t ContactReach() const override { return handRange; }
  IntRect HitRect() const override { return GetHitRect(); }
  bool IsDead() const override { return dead; }
  bool IsStatic() const override { return isStatic; }
  bool IsGate() const override { return isGate; }
  bool IsRetreating() const override { return retreating; }
  bool IsFallingBackToCastle() const override { return castleTarget != nullptr; }
  bool IsHeldInPlace() const override;
  double DistanceToTarget() const override;
  FieldUnit* ContactEnemy() const override { return contactEnemy; }
  std::int32_t Confusion() const override { return statusGauge[Status::Confusion]; }
  bool HasNoCover() const override { return noCover; }
  std::int32_t SightRange() const override { return viewRange; }

  // ==== Data ====
  bool isSimple = false;
  bool isStatic = false;
  bool isGate = false;

  // Abilities.
  std::int32_t hp = 0, mp = 0, attack = 0, defense = 0, magic = 0, magdef = 0, speed = 0, dext = 0,
               move = 0, hprec = 0, mprec = 0;
  std::array<std::int32_t, Status::Count> statusGauge{};
  std::int32_t healCap = 0;
  std::int32_t maxHp = 0;
  std::int32_t maxMp = 0;
  // attack, defense, magic, magdef, speed, dext, move, hprec, mprec.
  std::array<std::int32_t, 9> abilityCap{};
  std::int32_t statusGaugeMax = 100;
  std::array<std::int32_t, 9> abilityFloor{};

  // Skills.
  SkillData* chargeSkill = nullptr;
  bool hasSword = false, hasArrow = false, hasMagicMissile = false, hasHeal = false,
       hasSummon = false, hasSpecial = false;
  std::map<std::string, std::int32_t> resistances;
  std::string movetype;
  std::int32_t summonMax = 0;
  double summonLevel = 0;
  std::vector<Unit*> summoned;

  // Reach and style.
  std::int32_t attackRange = 0, escapeRange = 0, escapeRun = 0, handRange = 0, cavalryRange = 0,
               wakeRange = 0, viewRange = 0;
  std::int32_t attackStyle = 1;  // 0 close combat, 1 ranged, 2 caster
  std::int32_t hitCount = 0;
  bool canAttack = true;
  bool noEscape = false;
  bool noCover = false;
  std::int32_t baseMove = 0;
  std::int32_t merit = 0;
  std::int32_t troopSort = 0;
  std::int32_t stealth = 0;

  // Where it belongs.
  UnitData* data = nullptr;
  UnitData* leaderData = nullptr;
  ::Troop* troop = nullptr;
  UnitSide* side = nullptr;
  PowerData* power = nullptr;
  GameData* gameData = nullptr;
  GameEvent* gameEvent = nullptr;
  NewGameStage* stage = nullptr;
  NewGameModel* model = nullptr;
  std::map<std::string, std::int32_t> terrainRatings;
  bool isPlayerUnit = false;
  bool isAuto = false;
  bool isUncontrollable = false;
  std::int32_t powerIndex = 0;

  // Looks.
  ChipUV chip;
  std::int32_t footX = 0;
  std::int32_t footY = 0;
  std::int32_t altitude = 0;
  std::int32_t radius = 16;
  std::int32_t pressRadius = 16;
  std::int32_t hitRadius = 0;
  std::int32_t mirrorState = 0;  // 0 undecided, 1 mirrored, 2 not
  bool isTkool = false;
  std::array<std::array<ChipUV, 4>, 8> tkoolFrames{};
  std::int32_t animCounter = 0;

  // Attachments.
  MiniMapDot destinationDot;
  DestinationMark destinationMark;
  CircleMark circleMark;
  LifeBar lifeBar;
  ::Corpse corpse;
  SickFlash sickFlash;
  RetreatVoice retreatVoice;
  std::array<UnitFlash, kFlashes> flashes;
  Weapon weapon;
  Weapon weapon2;
  bool circleMarkShown = false;
  std::int32_t lifeBarTimer = 0;
  std::int32_t flashIndex = 0;

  // Character.
  std::int32_t expValue = 0;
  std::int32_t bravery = 50;
  bool isBrave = false;
  double retreatTendency = 0;
  bool isAllyPower = false;
  bool isGarrison = false;
  bool inDungeonDefence = false;
  bool isTemporary = false;
  std::int32_t knockResist = 0;
  bool isWild = false;
  std::int32_t freeMove = 0;
  std::string deadEvent;

  // Skills in use.
  SkillData* chosenSkill = nullptr;
  SkillData* currentSkill = nullptr;
  std::vector<SkillData*> skills;
  std::list<SkillData*> skillOrder;
  std::set<SkillData*> skillSet;
  std::set<SkillData*> disabledSkills;
  std::int32_t skillWait = 0;
  std::map<std::string, std::int32_t> gunDelays;
  SkillData* repeatSkill = nullptr;
  std::int32_t repeatCount = 0;
  // The skill mode to return to after a chosen special skill.
  SkillData* previousSkill = nullptr;
  // One entry per use of a limited special skill this battle.
  std::multiset<const SkillData*> specialUses;
  // The records of the units it summons, by definition name: every summon
  // of one name shares its record (and its experience).
  std::map<std::string, std::unique_ptr<UnitData>> summonRecords;
  // The skill launcher's allied-unit-ahead test of this frame: 0 not yet
  // made.
  std::int32_t allyAheadState = 0;

  // State.
  bool dead = false;
  bool selected = false;
  bool retreating = false;
  bool retreatForced = false;
  bool escaped = false;
  std::int32_t commandMode = 0;  // 0 normal, 1 hold, 2 fight on its own, 3 keep away
  std::int32_t facing = 8;       // 0..7, 8 none

  // Movement.
  std::vector<IntPoint> route;  // front first; the last is the destination
  std::int32_t firePointX = Unset, firePointY = Unset;
  std::int32_t targetX = Unset, targetY = Unset;
  std::int32_t evadeX = Unset, evadeY = Unset;
  Unit* targetUnit = nullptr;
  Castler* castleTarget = nullptr;
  std::int32_t runUp = 0;
  std::int32_t blockedTries = 0;
  std::int32_t keepFacingSteps = 0;
  std::int32_t waitSteps = 0;
  std::int32_t squeezeFrames = 0;
  std::int32_t stuckCount = 0;
  bool isSlide = false;
  std::int32_t planStep = Unset;
  std::int32_t planLength = 0;
  // The foot point (and, walking, the altitude) of each frame of the plan;
  // they grow to the longest plan the unit made and are reused.
  std::vector<IntPoint> planPoints;
  std::vector<std::int32_t> planAltitudes;
  SkillData* slideSkill = nullptr;
  SkillData* slideEffect = nullptr;
  std::int32_t slideTargetX = 0, slideTargetY = 0;
  std::int32_t slideStamp = 0;
  bool slideAimAtTarget = false;
  std::int32_t knockDistance = 0;
  double knockAngle = 0;
  double knockSpeed = 0;
  std::int32_t slowTimer = 0;
  double speedFactor = 1.0;
  std::int32_t orderHold = 0;
  std::int32_t fogTimer = 0;

  // Targets and pacing.
  Unit* contactEnemy = nullptr;
  Unit* nearestObject = nullptr;
  Unit* chaseTarget = nullptr;
  double nearestDistance = 2147483647.0;
  std::vector<UnitDistance> healList;
  std::int32_t hitTimer = 0;
  std::string voiceKey;
  std::int32_t voiceTimer = 0;
  std::int32_t voiceMinTime = 0;
  std::int32_t pendingNumber = 0;
  std::int32_t numberTimer = 0;
  std::int32_t decisionMeter = 3500;
  std::int32_t actionMeter = 3500;
  std::int32_t searchTimer = 100;
  Unit* satelliteCentre = nullptr;
  std::int32_t satelliteDistance = 64;

 protected:
  // The default constructor of the other kinds: empty, attachments built
  // but not attached, radius 16, facing 4; the walking factor of a
  // dungeon back to 1.
  Unit();

  // Reads the battle parameters of the unit's definitions (also used by
  // SimpleUnit).
  void ReadBattleSettings();
  // The record's per-battle fields cleared and its value recomputed.
  void ResetRecordForBattle();
  // Registers with the game flow and the side.
  void Register();
  // The record, power, side and troop of the unit, the world objects of
  // UnitWorld, and the leader record: the troop's first unit's, or the own
  // record for a troop's first unit; null without a troop.
  void Belong(UnitData* record, PowerData* ownPower, UnitSide* ownSide, ::Troop* ownTroop);
  // The world objects of UnitWorld.
  void TakeWorld();
  // Its battle does not count in the world: no power, not attacking, and
  // no leader who is a free agent.
  bool CountsForNothing() const;
  // Each living summoned unit whose element_lost is not "off" vanishes
  // (with the effect "MissileFlash" in the watched battle).
  void VanishSummoned(bool withEffect);
  // The decision tick's start: the meter restarts, skill waits, gun
  // delays, the slow-down and the order hold count down, the targets are
  // searched, morale is tested and a retreating or afraid unit flees.
  // True when that was the whole tick.
  bool StartDecisionTick();
  // The steering step's start: false while the unit waits; else the stuck
  // count it keeps when the step fails.
  bool StartSteering(std::int32_t& stuck);
  // Chase or keep away as the free chase and the unit's fighting style ask.
  void ChaseOrKeepAway(bool freeChase, bool closeFighter, bool onTile);
  // While an enemy is farther than the wake range the unit stands still:
  // true then; the first enemy within it wakes the unit for good.
  bool StaysAsleep();
  // The speed of a lunge of that reach with the skill.
  static double SlideSpeed(const SkillData& skill, double reach);

 private:
  void TakeLeader();
  void ReadImage();
  void ReadWeapons();
  void AttachMarks();
  void ReadSight();
  void ReadControl();
  void ReadRetreatTendency();
  void ReadSkills();
  void ApplyPassiveSkills();
  void ApplyPassiveSkill(const SkillData& skill);
  // Movement helpers.
  bool Probe(double angle, std::int32_t length, std::int32_t limit, std::int32_t minimumFree,
             IntPoint& offset);
  std::int32_t WalkingSpeed(double& speed);
  void ShowDestinationAtRouteEnd();
  void TakeFormationFacing();
  // Behaviour helpers.
  bool IsUnderDirectHand() const;
  void SpeakQueuedVoice();
  bool IsCloseFighter() const;
  bool HasFreeChase() const;
  void DecisionTick();
  void WalkUnlessPlan();
  friend class SimpleUnit;
};
