/*
 * Runs a battle unit that moves in whole cells of 32 pixels, with its walks and slides kept as
 * step counts. Act is the frame's entry: it fills the meters, lets a running plan or a knock take
 * the frame, looks for contact, and then either follows the route or, with the decision meter
 * full, hands over to SimpleDecisionTick. A walk puts the unit on its new cell at once and the
 * plan then measures the time it takes. The unit's own position and the model's record of its cell
 * are set separately and have to be kept in step.
 */
#include "battle/units/SimpleUnit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "battle/field/FieldGeometry.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/units/SkillEffects.h"
#include "battle/units/Troop.h"
#include "battle/units/UnitCombat.h"
#include "battle/units/UnitGeometry.h"
#include "battle/units/UnitSide.h"
#include "core/Random.h"
#include "script/GameData.h"
#include "world/ContextSettings.h"
#include "world/power/PowerData.h"
#include "world/skill/SkillData.h"

namespace {

using units::DirectionOfAngle;
using units::DistanceBetween;

// Turns to try around an obstacle, in eighths of a circle, mirrored so that a random row favours
// neither side. Nearer turns come first, and a full about-turn is not among them.
constexpr std::int32_t kSideTables[2][6] = {{-1, 1, -2, 2, -3, 3}, {1, -1, 2, -2, 3, -3}};

}  // namespace

SimpleUnit::SimpleUnit(::Troop* ownTroop, GameWindow* window, UnitData* record, PowerData* ownPower,
                       UnitSide* ownSide) {
  owner = window;
  isSimple = true;
  isStatic = false;
  rect = {0, 0, 32, 32};
  alpha = 255;
  colour = 0xFFFFFF;
  viewFilter = 0;
  radius = 16;
  Belong(record, ownPower, ownSide, ownTroop);
  ResetRecordForBattle();
  ReadBattleSettings();
  // The named-point rule of wild units does not make these temporary.
  isTemporary = CountsForNothing();
  noEscape =
      data != nullptr && data->gameData != nullptr && data->GetValue("no_escape").text == "on";
  commandMode = 0;
  if (BattleFast) {
    hp /= 2;
    maxHp /= 2;
  }
  // Both meters start at their threshold, so a new unit need not wait for them to fill before it
  // first decides and acts.
  decisionMeter = actionMeter = UnitActionBdr;
  searchTimer = UnitSearchBdr;
  Register();
}

void SimpleUnit::PlaceAt(std::int32_t x, std::int32_t y, std::int32_t newFacing, std::int32_t) {
  SetBottomCenter(x, y);
  footX = x;
  footY = y;
  facing = newFacing;
  if (model != nullptr) model->AddUnit(this, x, y);
}

// The dead flag is set before the summoned units, the side and the model are told, so a repeated
// call returns early and the side is told once.
void SimpleUnit::Vanish() {
  if (dead) return;
  dead = true;
  if (data != nullptr) data->fell = true;
  hp = 0;
  VanishSummoned(false);
  if (side != nullptr) side->OnUnitLeftField();
  if (model != nullptr) model->RemoveUnit(this);
}

// Leaves the field by the same path as a fall, fell mark included; escaped is what tells the two
// apart, and it is set after the side has been told.
void SimpleUnit::Withdraw() {
  Vanish();
  escaped = true;
}

// No unit is passed, so the answer does not depend on who asks.
bool SimpleUnit::IsCellFree(IntPoint point) const {
  return model == nullptr || model->GetCollisionDepth(nullptr, point.x, point.y, 0) == 1;
}

// Changes the unit's own position alone; the model's cell needs a MoveUnit call beside it.
void SimpleUnit::MoveToPoint(IntPoint point) {
  footX = point.x;
  footY = point.y;
  SetBottomCenter(point.x, point.y);
}

// Returns the offset to the neighbouring cell to enter, or a zero offset when the unit stays put.
// It turns the unit but does not move it.
IntPoint SimpleUnit::StepToward(std::int32_t x, std::int32_t y) {
  std::int32_t stuck = 0;
  if (!StartSteering(stuck)) return {};
  const bool evading = evadeX != Unset;
  const IntPoint here = MapPoint();
  const std::int32_t desired = units::DirectionToward(here, {x, y}, facing & 7);
  const std::int32_t f = facing & 7;
  // Tries one direction, wrapped to 0 to 7. Success turns the unit and clears blockedTries;
  // failure changes nothing, so probes can be chained.
  auto probe = [&](std::int32_t k, IntPoint& out) {
    k &= 7;
    const IntPoint cell{here.x + 32 * field::kDirX[k], here.y + 32 * field::kDirY[k]};
    if (!IsCellFree(cell)) return false;
    blockedTries = 0;
    facing = k;
    out = {32 * field::kDirX[k], 32 * field::kDirY[k]};
    return true;
  };
  IntPoint offset;
  if (keepFacingSteps == 0) {
    if (probe(desired, offset)) return offset;
    // The first two blocked calls just wait, in case the cell clears; the third looks for a way
    // round.
    if (blockedTries < 2) {
      ++blockedTries;
      return {};
    }
    // A unit that is not evading tries its current facing first on the next call, so it does not
    // turn straight back into the obstacle.
    keepFacingSteps = evading ? 0 : 1;
    if (desired != f && (!evading || units::CircularDistance(desired, f) <= 2) && probe(f, offset))
      return offset;
  } else {
    --keepFacingSteps;
    if (probe(f, offset)) return offset;
  }
  const std::int32_t* table = kSideTables[RandInt(0, 2)];
  std::int32_t entries = 2;
  if (!evading) {
    // The longer it is blocked, the wider it looks: one eighth either side up to 3 tries, two up
    // to 7, then three. An evading unit stops at two.
    entries = blockedTries <= 3 ? 2 : blockedTries <= 7 ? 4 : 6;
  } else {
    entries = blockedTries <= 3 ? 2 : 4;
  }
  ++blockedTries;
  for (std::int32_t i = 0; i < entries; ++i) {
    const std::int32_t candidate = (f + table[i]) & 7;
    if (candidate == desired) continue;
    if (evading && units::CircularDistance(candidate, desired) >= 3) continue;
    if (probe(candidate, offset)) return offset;
  }
  // After the ninth blocked try the unit rests for 20 steps and loses its run-up.
  if (blockedTries > 8 && !evading) {
    waitSteps = 20;
    runUp = 0;
  }
  stuckCount = stuck;
  return {};
}

bool SimpleUnit::BeginMove(IntPoint from, IntPoint to) {
  isSlide = false;
  slideSkill = slideEffect = nullptr;
  double v = 0;
  if (WalkingSpeed(v) == 0 || !(v > 0)) return false;
  // Rounds to the nearest step: a distance of 32 at speed 3 gives 10.67 + 0.5, cut to 11. The cap
  // of 1e6 keeps a tiny speed from overflowing the cast.
  const double steps = std::trunc(std::min(DistanceBetween(from, to) / v + 0.5, 1e6));
  planLength = static_cast<std::int32_t>(std::clamp(steps, 1.0, double{kWalkStepsMax}));
  planStep = 0;
  MoveToPoint(to);
  return true;
}

// Unlike BeginMove, this leaves the position alone; AdvanceSimplePlan makes the jump halfway
// through, if the skill has a slideStamp.
void SimpleUnit::BeginSlide(IntPoint from, IntPoint to, double strength, SkillData* skill,
                            SkillData*) {
  if (skill == nullptr) return;
  isSlide = true;
  slideTargetX = to.x;
  slideTargetY = to.y;
  slideStamp = skill->slideStamp;
  slideAimAtTarget = skill->homing != 0;
  const double reach = DistanceBetween(from, to) * strength;
  const double v = SlideSpeed(*skill, reach);
  const double steps = v > 0 ? std::ceil(std::min(reach / v, 1e6)) : 1;
  // Doubling a whole number of half steps gives an exact middle: a reach of 100 at speed 30 rounds
  // up to 4, so the plan is 8 long and its middle is 4.
  planLength = 2 * static_cast<std::int32_t>(std::clamp(steps, 1.0, double{kSlideHalfStepsMax}));
  planStep = 0;
}

// Returns true while the plan still has steps to run, and false when it ends or there was none.
bool SimpleUnit::AdvanceSimplePlan() {
  if (planStep == Unset) return false;
  if (isSlide && slideStamp != 0 && planStep == planLength / 2) {
    const IntPoint target{slideTargetX, slideTargetY};
    if (IsCellFree(target)) {
      if (model != nullptr) model->MoveUnit(this, target.x, target.y);
      MoveToPoint(target);
      // A slide that lands ends in this same call. If the target cell is taken, the second half
      // runs out with the unit where it was.
      planStep = planLength;
    }
  }
  ++planStep;
  if (planStep >= planLength) {
    isSlide = false;
    slideStamp = 0;
    slideAimAtTarget = false;
    planStep = Unset;
    return false;
  }
  return true;
}

void SimpleUnit::SimpleKnockStep() {
  if (std::abs(knockDistance) <= 16) {
    knockDistance = 0;
    return;
  }
  double angle = knockAngle;
  // A negative distance pushes the opposite way along the same angle.
  if (knockDistance < 0) angle += kPi;
  const std::int32_t d = DirectionOfAngle(angle);
  const IntPoint here = MapPoint();
  const IntPoint cell{here.x + 32 * field::kDirX[d], here.y + 32 * field::kDirY[d]};
  // A push that moves the unit a cell uses up 64 of the distance, a blocked one 16: from 100,
  // moving leaves 36 and then 0, while a blocked push leaves 84.
  std::int32_t step = 16;
  if (IsCellFree(cell) && BeginMove(here, cell)) {
    if (model != nullptr) model->MoveUnit(this, cell.x, cell.y);
    step = 64;
  }
  runUp = std::max(runUp - 1, 0);
  if (std::abs(knockDistance) < step) {
    knockDistance = 0;
  } else {
    knockDistance += knockDistance > 0 ? -step : step;
  }
  if (IsPlanRunning()) AdvanceSimplePlan();
}

void SimpleUnit::Act() {
  if (dead) return;
  // A script's speedTroop may set any 32-bit speed: the meters add it wide
  // and stay within their range either way.
  auto advance = [](std::int32_t& meter, std::int32_t step) {
    meter = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        std::int64_t{meter} + step, std::numeric_limits<std::int32_t>::min() / 2, 1 << 29));
  };
  advance(decisionMeter, speed);
  advance(actionMeter, speed);
  advance(searchTimer, 1);
  allyAheadState = 0;
  if (hitTimer > 0) --hitTimer;
  // When the plan ends in this call the unit goes on to act in the same frame. The meters above
  // have filled during the plan too.
  if (IsPlanRunning() && AdvanceSimplePlan()) return;
  if (knockDistance != 0) {
    SimpleKnockStep();
    return;
  }
  UnitCombat& combat = TheUnitCombat();
  bool melee = false;
  if (retreating || HasStatus(Status::Fear)) {
    contactEnemy = nullptr;
  } else {
    Unit* before = contactEnemy;
    contactEnemy = model != nullptr ? static_cast<Unit*>(model->FindContactEnemy(this)) : nullptr;
    const bool newly = before == nullptr && contactEnemy != nullptr;
    // A charge needs a run-up and a contact that was not there the frame before, so staying in
    // touch does not repeat it.
    if (runUp >= 1 && newly) {
      melee = attackStyle == 0 || (hasSword && RandInt(0, 100) < bravery);
    }
    if (contactEnemy != nullptr) squeezeFrames = 0;
  }
  if (combat.SimulatedContactShot(*this)) return;
  // Between decisions the unit walks its route, or strikes if it has just charged; in contact
  // without a charge it waits.
  if (decisionMeter < UnitActionBdr) {
    if (contactEnemy == nullptr) {
      StepAlongRoute();
    } else if (melee) {
      combat.HitOnContact(*this);
    }
    return;
  }
  SimpleDecisionTick();
}

void SimpleUnit::SimpleDecisionTick() {
  UnitCombat& combat = TheUnitCombat();
  if (StartDecisionTick()) return;
  // Without a side the mode counts as 100, which, like any mode but 0, allows free chase.
  const std::int32_t mode = side != nullptr ? side->GetMode() : 100;
  const bool freeChase = HasStatus(Status::Confusion) || mode != 0;
  const bool onTile = IsOnOccupiedTile();
  if (onTile) {
    ClearTarget();
    PopWaypoint(true);
  }
  ChaseOrKeepAway(freeChase, IsCloseFighter(), onTile);
  // Read before UseSkills, so that recovery goes by the meter as it stood before any skill was
  // used.
  const bool full = actionMeter >= UnitActionBdr;
  combat.UseSkills(*this);
  // A skill may have started a slide, and walking now would overwrite its plan.
  if (!IsPlanRunning()) {
    CavalryHitAndRun();
    StepAlongRoute();
  }
  if (full) combat.RecoveryTick(*this);
}
