#pragma once

// Room battle/sides/commander: the computer's commander of a battle side
// (Enemy with its preparation, decisions and orders, the commander's rolls)
// and the links through which it reaches the game flow (CommanderLinks,
// FlowCommanderLinks). It may use the side's controller (battle/sides
// Person) and the subsystems below the battle sides, no other room.
//
// The computer's commander of one battle side. StartBattle prepares the
// side (preparation time, retreat threshold, its healers, the first battle
// mode, the skills ranked against the enemy's resistances); Act, once a
// frame, decides the mode every decision interval and speaks to the troops
// and units: hold, target, engage, charge, retreat, healers sent to the
// afflicted, cavalry held or released, call-outs. The player derives from it
// for its own side; DemoPerson is the unwatched battle's variant.
//
// The files: EnemyPrepare.cpp (construction, StartBattle, skill ranking),
// EnemyDecisions.cpp (Act and the mode steps), EnemyOrders.cpp (healers,
// cavalry, flanked units, call-outs).

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "battle/sides/Person.h"
#include "core/loop/Actionable.h"
#include "core/loop/NoDeletedObject.h"

class CommanderLinks;
class GameData;
class SkillData;

// A set of units in the order they joined.
class UnitSet {
 public:
  bool Contains(const Unit* unit) const;
  // False when it was already there.
  bool Insert(Unit* unit);
  void Erase(const Unit* unit);
  void Clear() { units_.clear(); }
  bool Empty() const { return units_.empty(); }
  std::size_t Size() const { return units_.size(); }
  auto begin() const { return units_.begin(); }
  auto end() const { return units_.end(); }

 private:
  std::vector<Unit*> units_;
};

class Enemy : public Person {
 public:
  // Cure names of the heal sets, in the order of `cureSets`.
  static constexpr std::array<const char*, 9> kCures{"hp",  "poi",   "para", "sil", "conf",
                                                     "ill", "stone", "fear", "all"};
  static constexpr std::int32_t kMarked = -2147483547;

  Enemy(GameMngBase* root, std::int32_t sideNumber);
  ~Enemy() override;

  void StartBattle() override;
  // The side's units go, and with them the healer sets that name them.
  void ReleaseUnits() override;
  bool IsLooseFormation() override { return looseFormation; }

  // The decision cycle, once a frame.
  void Act();
  // The task that runs Act in the frame's task pass.
  Actionable& Task() { return task_; }

  // ---- Preparation (EnemyPrepare.cpp) ----
  void ClassifyUnits();
  void RankHealSkills();
  // Ranks the skills of the side's units against the opposing side's
  // attribute tally (rebuilt by the caller).
  void RankSkills();

  // ---- Mode steps (EnemyDecisions.cpp) ----
  void StepHoldMode(std::int32_t elapsed);
  void StepTargetMode(bool shout);
  void StepEngageMode(bool reevaluate);
  void StepChargeMode();
  void Retreat();

  // ---- Orders (EnemyOrders.cpp) ----
  void AssignHealers();
  void DecideLooseFormation();
  bool EscapeFlanked();
  void CallOut(std::int32_t code);
  static void ReleaseUnitOrder(Unit* unit);
  double GetHealerShare() const;
  bool IsEngaged(double threshold) const;
  bool HaveAllActed() const;

  // ---- Values shared by all commanders ----
  static std::int32_t decisionInterval;
  static std::array<double, 12> cavalryThresholds;

  std::int32_t prepareTimer = 0;
  std::int32_t frameCounter = 0;
  bool firstPass = false;
  std::int32_t composition = 0;
  bool allHandControlled = false;
  bool playerAffiliated = false;
  bool noCastle = false;
  bool raidBack = false;
  bool disperse = false;
  bool hasCavalry = false;
  bool looseFormation = false;
  std::int32_t strengthStart = 1;
  std::int32_t strengthNow = 0;
  double retreatRatio = 1000000.0;
  UnitSet healers;
  // One set per cure name of kCures.
  std::array<UnitSet, 9> cureSets;
  UnitSet assignedCurers;

 protected:
  // The simulation's commander differs in a few points.
  virtual bool IsDemo() const { return false; }
  CommanderLinks& Links() const;
  // Reads the battle settings of the side's scenario (the defaults when
  // no unit of the battle knows it).
  std::int32_t Setting(const char* key, std::int32_t fallback) const;
  // Measures both sides: own and opp, strengthNow, own.all at least 1.
  void Measure(Strength& own, Strength& opp);
  double TimeLimit() const;
  // The skill preference given to every living unit but the curers (in
  // mode 0 the healers keep theirs).
  void FreeChoiceForAll();
  void TargetNone();
  // Ratio thresholds of the decisions.
  double Kosen() const;

 private:
  // Part of its commander: the task list never deletes it.
  class DecisionTask : public Actionable, public NoDeletedObject {
   public:
    explicit DecisionTask(Enemy& owner) : owner_(owner) {}
    void Act() override { owner_.Act(); }
    bool NeedsAct() override { return true; }

   private:
    Enemy& owner_;
  };

  GameData* FindGameData() const;
  void ClearHealerSets();

  bool prepared_ = false;
  GameData* data_ = nullptr;
  DecisionTask task_{*this};
};

// The unwatched battle's commander: run by the simulation step, no voices,
// and it never sends troops at chosen targets (every attacking mode
// charges).
class DemoPerson : public Enemy {
 public:
  using Enemy::Enemy;

 protected:
  bool IsDemo() const override { return true; }
};

// The healer sets' cure index of a heal skill's attr; -1 for the general
// `healers` set.
std::int32_t CureIndex(const std::string& attr);
