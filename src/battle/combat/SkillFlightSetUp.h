#pragma once

// The flight kinds' own set-up of a fresh missile (circle, arc or throw,
// drop), and the geometry of a launch they start from; the launcher's
// private parts, apart from the launcher so that each reads on its own.

#include <cstdint>

#include "core/Directions.h"

class Missile;
struct LaunchRequest;

namespace launch {

// The geometry of one launch, the launcher's steps 1 to 8 (`MakeAim`,
// SkillLaunch.cpp, names each): origin, placement and reach, aim point,
// spread, direction and the final aim distance.
struct Aim {
  bool centred = false;
  bool placed = false;
  bool originMoved = false;
  IntPoint origin;  // O
  IntPoint aim;     // Q
  IntPoint sourceCentre;
  IntPoint sourceFoot;
  double reach = 0;    // R
  double allowed = 0;  // M
  double length = 0;   // L
  double direction = 0;
};

void SetUpCircle(Missile& m, const LaunchRequest& request, const Aim& a);
void SetUpArc(Missile& m, const LaunchRequest& request, const Aim& a, bool simulated);
void SetUpDrop(Missile& m, const LaunchRequest& request, bool simulated);

}  // namespace launch
