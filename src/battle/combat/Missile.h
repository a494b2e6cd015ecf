#pragma once

// A skill in flight: every projectile, beam, sword swing, falling rock,
// circling orb or lingering area effect of a battle is one Missile, made by
// the skill launcher (SkillLaunch.h) from a skill record and then left to
// act on its own each frame until it ends: it waits, animates, resizes,
// moves by its flight kind, tests whom it touches, deals its skill through
// the damage functions, cancels or is cancelled by opposing missiles,
// starts its skill's follow-up skills and finally gives itself back to its
// pool. All flight behaviour is read from the skill; the missile keeps the
// state of one flight.
//
// SimpleMissile (SimpleMissile.h) is the unwatched battle's twin.
//
// The files: Missile.cpp (the frame, hits, cancels, follow-ups, the pool),
// MissileFlight.cpp (the flight kinds), MissileDrawing.cpp (the quad).

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "battle/field/FieldActors.h"
#include "battle/units/Damager.h"
#include "core/Unset.h"
#include "core/view/F_Chara.h"
#include "platform/memory/MemoryShares.h"

class AttackRays;
class NewGameModel;
class SkillData;
class Unit;

class Missile : public F_Chara, public FieldMissile, public Damager {
 public:
  static constexpr std::size_t kPoolReserve = 1000;
  // Beyond this many missiles in flight no new one is fired: the pool's
  // share of the memory over what one missile holds.
  static constexpr std::size_t kPoolCap = memshare::kMissiles / memshare::kBytesPerMissile;

  // ---- Task list and drawing ----
  void Act() override;
  bool NeedsAct() override { return true; }
  bool ActsWhilePaused() override { return eventMissile; }
  bool ActsWhileLocked() override { return eventMissile; }
  bool IsKeptAtExit() override { return true; }
  std::int32_t BuildVertices(platform::CharaVertex* out) override;
  CharaImage GetChip() override;
  std::uint16_t GetUVOrder() override;
  // In front of everything when it shows its shooter's own image.
  std::int32_t GetDepth() override;
  std::int32_t GetLayer() override;

  // An intercepting missile touched this one.
  virtual void Cancel(Missile& other);
  // Starts the skill's follow-up skills; the hit unit, or null.
  virtual void SpawnFollowUps(Unit* hitUnit);
  // The effect of touching one unit.
  void HitUnit(Unit& unit);
  // The direction in which a unit hit at the point is knocked back.
  double GetKnockAngle(IntPoint point) const;
  // Out of its side's interceptable missiles and back to the pool.
  virtual void End();
  // The corners of the turned quad of a "d360" image, about its pivot.
  void ComputeQuadCorners();

  IntPoint Centre() const { return {rect.left + Width() / 2, rect.top + Height() / 2}; }
  // The point it is placed by: its centre, or its foot point.
  IntPoint Anchor() const;
  void MoveCentreTo(std::int32_t x, std::int32_t y);
  // The unit whose side the missile's hits count from: its shooter, else
  // the unit it was launched at (a skill of nobody).
  Unit* SideUnit() const;

  // ---- FieldMissile ----
  FieldUnit* Owner() const override;
  IntRect Box() const override { return rect; }
  double Angle() const override { return imageAngle; }
  bool IsFriendly() const override { return hitsOwnSide; }
  bool HitsEveryone() const override { return hitsBothSides; }
  bool MayHitShooter() const override { return hitsShooter; }
  bool ShooterOnly() const override { return shooterOnly; }
  std::int32_t SkillSpeed() const override;
  const std::string& SkillMoveType() const override;
  const std::string& SkillCenter() const override;
  bool TurnsWithFlight() const override;
  std::int32_t SkillAngleAdjust() const override;
  const std::set<std::string>& SkillOffsets() const override;
  const std::string& SkillAttr() const override;

  // ==== Data ====
  // The battle field rect copied at launch; a flying missile ends when its
  // centre leaves it.
  IntRect fieldBounds{};
  NewGameModel* model = nullptr;
  AttackRays* rayLayer = nullptr;
  SkillData* skill = nullptr;
  Unit* target = nullptr;
  // The unit a skill of nobody was launched at.
  Unit* sideUnit = nullptr;
  double subX = 0, subY = 0;
  std::int32_t targetX = 0, targetY = 0;
  double speed = 0;
  double launchSpeed = 0;
  bool stopped = false;
  double travelled = 0;
  double direction = 0;
  std::int32_t facing = 0;
  double imageAngle = 0;
  bool fixedQuad = false;
  float quadCorners[4][3] = {};
  double arcAngle = 0;
  std::int32_t originX = 0, originY = 0;
  std::int32_t holdOffsetX = 0, holdOffsetY = 0;
  double arcRadius = 0;
  double arcHeight = 0;
  std::int32_t frameCount = 0;
  bool homingLocked = false;
  double waveOffset = 0;
  std::int32_t waveSign = 1;
  Missile* leader = nullptr;
  Missile* follower = nullptr;
  bool hitsOwnSide = false, hitsBothSides = false, hitsShooter = false, shooterOnly = false;
  std::int32_t waitCount = 0;
  std::int32_t lingerCount = 0;
  std::int32_t animCount = 0;
  std::int32_t nextIndex = 0;
  bool rayOn = false;
  std::int32_t rayOriginX = 0, rayOriginY = 0;
  std::int32_t rayAnchorX = Unset, rayAnchorY = Unset;
  bool eventMissile = false;
  // The launch turned the other way (start_degree): swings turn back.
  bool mirrored = false;
  // Placed by its centre rather than its foot point.
  bool centred = false;
  // A missile of the unwatched battle: not in the world, moved directly.
  bool simulated = false;
  // Counts every launch of any missile: tells a missile from a later
  // launch that reuses its pool slot.
  std::uint32_t launchNumber = 0;
  // The skill's flight kind and centring words as the battle model reads
  // them. Its offset names are read from the skill itself: a copy in every
  // missile would hold the whole list as many times as missiles fly.
  std::string moveType;
  std::string centreWord;

 protected:
  // The hit tick of this frame: the frame before the count went up.
  struct Frame {
    std::int32_t previous = 0;
    bool hitTick = false;
  };
  // Shaking, waiting and animation; false while the missile still waits.
  bool StartFrame();
  void Resize(const Frame& frame, bool reverse);
  // One frame of flight by kind; true when the hit tests follow.
  bool ArcStep(Frame& frame);
  bool DropStep(Frame& frame);
  bool StationaryStep(Frame& frame);
  // Before the hit tests of a moving missile; false when it ended.
  bool MovingStep(Frame& frame);
  // The name of the follow-up skill of a pass (next4 when nothing was hit,
  // next3's entry, next, or next2's by turn or at random); empty for none.
  std::string FollowUpName(const Unit* hitUnit, std::size_t pass);
  // Lingering at the end point; false when it ended.
  bool Linger(Frame& frame);
  void HitTests(const Frame& frame);
  // Straight, homing, wave and circle motion; false when it ended.
  bool Move();
  // Circles and swings.
  bool CircleStep();
  // Homing turns; the heading of this frame's step and its length.
  double SteerHeading(double& step);
  void UpdateWave();
  void MoveCentreBy(std::int32_t dx, std::int32_t dy);
  void MoveAnchorTo(IntPoint point);
  // Turns toward the goal by at most the step; true once it points there.
  bool TurnToward(IntPoint goal, double step);
  void FaceAlong(double angle);
  void NextInterval(std::int32_t count);
  // The side holding the missile among its interceptable ones.
  class UnitSide* OwnSide() const;
};
