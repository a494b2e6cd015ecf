#pragma once

// A volley: a skill with a "rush" count fires its shots one after another
// (every rush_interval frames; all in one frame for an interval of 0), in
// a fan (rush_degree) or a random spread (rush_random_degree), or summons
// one unit per shot. Started by unit skill use, missile follow-ups, break
// skills and script commands.

#include <cstdint>
#include <optional>

#include "battle/combat/SkillLaunch.h"
#include "core/loop/Actionable.h"
#include "core/loop/NoDeletedObject.h"

class GameMngBase;
class Missile;
class SkillData;
class Unit;

struct RushRequest {
  SkillData* skill = nullptr;
  SkillSource source;
  std::optional<IntPoint> point;
  Unit* target = nullptr;
  std::optional<double> direction;
};

class RushMissile : public Actionable, public NoDeletedObject {
 public:
  // Beyond this many volleys at once no new one starts.
  static constexpr std::size_t kPoolCap = 2000;

  void Act() override;
  bool NeedsAct() override { return true; }
  bool ActsWhilePaused() override { return pauseProof; }
  bool ActsWhileLocked() override { return pauseProof; }
  bool IsKeptAtExit() override { return false; }

  void Setup(const RushRequest& request, GameMngBase* root);
  // Fires one shot; false once the volley is over.
  bool FireShot();

  SkillSource source;
  bool inUse = false;
  SkillData* rushSkill = nullptr;
  Unit* rushTarget = nullptr;
  std::int32_t aimX = 0, aimY = 0;
  bool hasAim = false;
  std::int32_t shotsFired = 0;
  std::int32_t intervalCount = 0;
  Missile* previousShot = nullptr;
  std::uint32_t previousNumber = 0;
  bool fixedDirection = false;
  double aimDirection = 0;
  double fanStep = 0;
  bool pauseProof = false;
  GameMngBase* gameRoot = nullptr;

 private:
  void Finish();
};

// The volley, or null when too many are running.
RushMissile* StartRushMissile(const RushRequest& request);
// Every volley free (the end of a scene or of a battle).
void ResetRushMissilePool();
