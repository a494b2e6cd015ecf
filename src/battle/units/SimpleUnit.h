#pragma once

// The unit of the unwatched, simulated battle: the same data as a field
// unit, moving in whole 32-pixel cells of the battle model's grid, without
// marks, weapons, fog or voices.

#include "battle/units/Unit.h"

class SimpleUnit : public Unit {
 public:
  static constexpr std::int32_t kWalkStepsMax = 198;
  static constexpr std::int32_t kSlideHalfStepsMax = 99;

  SimpleUnit(::Troop* ownTroop, GameWindow* window, UnitData* record, PowerData* ownPower,
             UnitSide* ownSide);

  void Act() override;
  // Bottom centre and foot at the point, the facing, and into the model's
  // grid (the simulation draws its units itself).
  void PlaceAt(std::int32_t x, std::int32_t y, std::int32_t newFacing, std::int32_t mode) override;
  void Vanish() override;
  void Withdraw() override;
  // Moves at once to the end point; the plan only keeps the unit busy.
  bool BeginMove(IntPoint from, IntPoint to) override;
  void BeginSlide(IntPoint from, IntPoint to, double strength, SkillData* skill,
                  SkillData* followUp) override;
  // A step to a neighbouring free cell: 32 x the direction's vector.
  IntPoint StepToward(std::int32_t x, std::int32_t y) override;

 private:
  // One frame of a plan; true while it still runs.
  bool AdvanceSimplePlan();
  void SimpleKnockStep();
  bool IsCellFree(IntPoint point) const;
  void MoveToPoint(IntPoint point);
  void SimpleDecisionTick();
};
