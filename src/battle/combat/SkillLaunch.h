#pragma once

// The skill launcher: one missile per shot, placed and aimed by the skill's
// keys, for every starter of skills (unit skill use, missile follow-ups and
// interceptions, volleys, break and after-hit skills, script commands).
// LaunchSkill makes watched-battle missiles; ShootSkill the unwatched
// battle's SimpleMissiles by the same rules.

#include <cstdint>
#include <optional>

#include "core/Directions.h"
#include "core/IntRect.h"

class GameWindow;
class Missile;
class SkillData;
class Unit;

// What a shot leaves from: a unit, or a missile (a snapshot of it, so that
// a volley can go on firing from a missile that has ended).
struct SkillSource {
  IntRect rect{};               // the source's sprite rect
  GameWindow* owner = nullptr;  // the window of the source
  Unit* unit = nullptr;         // the source when it is a unit
  Unit* shooter = nullptr;      // the unit credited with the shots
  Unit* sideUnit = nullptr;     // whose side the shots count from
  bool fromMissile = false;
  bool eventMissile = false;
  double direction = 0;    // a missile source's flight direction
  Unit* target = nullptr;  // a missile source's target

  static SkillSource Of(Unit& unit);
  static SkillSource Of(const Missile& missile);
  // A skill of nobody, fired at the unit from the unit's place.
  static SkillSource Nobody(Unit& at);

  IntPoint Centre() const {
    return {rect.left + (rect.right - rect.left) / 2, rect.top + (rect.bottom - rect.top) / 2};
  }
  IntPoint Foot() const { return {rect.left + (rect.right - rect.left) / 2, rect.bottom}; }
  // The facing a launch of start_degree_type 7 takes: the source unit's,
  // or the source missile's shooter's.
  std::int32_t Facing() const;
};

struct LaunchRequest {
  SkillData* skill = nullptr;
  SkillSource source;
  Unit* target = nullptr;
  std::int32_t shot = 0;  // the shot's number within a volley
  std::optional<IntPoint> point;
  std::optional<double> direction;
};

// The new missile; null without a skill, or when the pool is at its cap.
Missile* LaunchSkill(const LaunchRequest& request);
Missile* ShootSkill(const LaunchRequest& request);

// A unit's shot: from the unit, at the target (or none).
LaunchRequest ShotOf(SkillData* skill, Unit& user, Unit* target);
// The skill fired by the user at the target (a skill of nobody from the
// target when there is no user), or along the direction: a volley when its
// rush is set and volleys are asked for, else one shot; the simulated
// battle's launcher when asked.
void LaunchAt(SkillData* skill, Unit* user, Unit* target, bool simulated, bool asVolley,
              std::optional<double> direction = std::nullopt);

// Plays one of the skill's sounds at random at the sprite's rect.
void PlaySkillSound(const SkillData& skill, GameWindow* owner, const IntRect& rect);
// Shakes the view by the skill's shake when the point is in view.
void ShakeForSkill(const SkillData& skill, GameWindow* owner, IntPoint point);
