#pragma once

// Two overlays drawn from their own vertices: the attack rays (short-lived
// lines from attackers to their targets, collected during a frame and
// drawn once) and the reach circles of the skills of a troop's units.

#include <cstdint>
#include <vector>

#include "core/Directions.h"
#include "core/view/A_Chara.h"
#include "core/loop/NoDeletedObject.h"

class FieldUnit;

// Single instances kept for the whole run: clearing a scene leaves them.
class AttackRays : public A_Chara, public NoDeletedObject {
 public:
  static constexpr std::size_t kMaxPoints = 1000;  // 500 rays

  bool NeedsAct() override { return false; }
  // Appends a ray unless 500 are held.
  void AddRay(IntPoint from, IntPoint to, std::uint32_t colour);
  void Clear();
  // Lines fading in from their start; the rays are emptied afterwards.
  void DrawCustom(platform::GraphicsDevice& device, std::vector<platform::CharaVertex>& buffer,
                  std::int32_t firstVertex) override;

  std::vector<IntPoint> points;
  std::vector<std::uint32_t> values;  // colours
};

// The skill facts a reach circle reads.
struct CircleSkill {
  std::int32_t check = 0;  // reach in pixels
  bool missile = false;    // "func" is "missile"
  bool special = false;    // "special" is set
};

class CircleRays : public A_Chara, public NoDeletedObject {
 public:
  static constexpr std::int32_t kMaxVertices = 10000;

  bool NeedsAct() override { return false; }
  void AddCircle(FieldUnit& unit, const CircleSkill& skill);
  void Clear();
  void DrawCustom(platform::GraphicsDevice& device, std::vector<platform::CharaVertex>& buffer,
                  std::int32_t firstVertex) override;

  std::vector<IntPoint> points;      // per circle: the centre, then the rim
  std::vector<std::int32_t> values;  // points per circle
  std::vector<FieldUnit*> units;     // the unit each circle follows
  std::uint32_t circleColour = 0;
  std::uint8_t filled = 0;
};

// Segments of a reach circle of that radius: round(radius * 0.2), 36..360.
std::int32_t CircleSegments(std::int32_t radius);
// A line one pixel wide as two triangles of a triangle list (6 vertices).
void WriteLineQuad(platform::CharaVertex* out, const platform::CharaVertex& a,
                   const platform::CharaVertex& b);
