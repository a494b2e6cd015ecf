/*
 * Turns collected lines and circles into triangle lists in a shared vertex buffer and issues one
 * draw call per overlay. Both classes gather points through their Add methods and write vertices
 * from firstVertex on in DrawCustom, stopping when the room runs out. Rays are consumed by the
 * draw, while circles stay until Clear and are shifted to their unit's present position each time.
 * The point, value and unit lists are matched by index, so they must be filled and cleared
 * together.
 */
#include "battle/field/objects/Rays.h"

#include <algorithm>
#include <cmath>

#include "battle/field/FieldActors.h"
#include "battle/field/FieldGeometry.h"
#include "platform/gfx/Drawing.h"

namespace {

constexpr auto RayRound = field::RoundHalfAway;

std::uint32_t WithAlpha(std::uint32_t colour, std::uint32_t alpha) {
  return alpha << 24 | (colour & 0xFFFFFF);
}

std::int32_t Room(const std::vector<platform::CharaVertex>& buffer, std::int32_t firstVertex) {
  // Vertices that may still be written, with four held back: a buffer of 1000 and a first vertex
  // of 100 give 896. A negative result makes the callers write nothing.
  return static_cast<std::int32_t>(buffer.size()) - firstVertex - 4;
}

}  // namespace

void WriteLineQuad(platform::CharaVertex* out, const platform::CharaVertex& a,
                   const platform::CharaVertex& b) {
  // The device draws triangles only: the line becomes a quad a pixel to
  // either side of it (a narrower sliver covers too few pixel centres to
  // be seen).
  constexpr float kHalfWidth = 1.0f;
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // The unit normal of the line: from (0, 0) to (10, 0) it is (0, 1), so the corners lie at y = 1
  // and y = -1. A line without length gets a fixed normal instead of a division by zero.
  const float nx = length > 0 ? -dy / length * kHalfWidth : kHalfWidth;
  const float ny = length > 0 ? dx / length * kHalfWidth : 0.0f;
  // Copies keep each end's colour, so a colour or alpha gradient runs along the line.
  platform::CharaVertex a0 = a, a1 = a, b0 = b, b1 = b;
  a0.x += nx, a0.y += ny, a1.x -= nx, a1.y -= ny;
  b0.x += nx, b0.y += ny, b1.x -= nx, b1.y -= ny;
  out[0] = a0, out[1] = a1, out[2] = b0;
  out[3] = a1, out[4] = b0, out[5] = b1;
}

std::int32_t CircleSegments(std::int32_t radius) {
  // Radius 100 gives 20, raised to 36; radius 300 gives 60.
  return std::clamp(RayRound(radius * 0.2), 36, 360);
}

void AttackRays::AddRay(IntPoint from, IntPoint to, std::uint32_t colour) {
  if (points.size() >= kMaxPoints) return;
  points.push_back(from);
  points.push_back(to);
  values.push_back(colour);
}

void AttackRays::Clear() {
  points.clear();
  values.clear();
}

void AttackRays::DrawCustom(platform::GraphicsDevice& device,
                            std::vector<platform::CharaVertex>& buffer, std::int32_t firstVertex) {
  if (points.empty()) return;
  std::int32_t written = 0;
  const std::int32_t room = Room(buffer, firstVertex);
  // Each ray takes two points, one colour and six vertices. Rays beyond the room are lost, since
  // the lists are emptied below whether or not they were drawn.
  for (std::size_t i = 0; i + 1 < std::min(points.size(), kMaxPoints) && written + 6 <= room;
       i += 2) {
    const std::uint32_t colour = values[i / 2];
    const platform::CharaVertex start{static_cast<float>(points[i].x),
                                      static_cast<float>(points[i].y),
                                      0,
                                      WithAlpha(colour, 0),
                                      0,
                                      0};
    // The end keeps the colour's own top byte as its alpha, so callers of AddRay have to set it.
    const platform::CharaVertex end{
        static_cast<float>(points[i + 1].x), static_cast<float>(points[i + 1].y), 0, colour, 0, 0};
    WriteLineQuad(&buffer[static_cast<std::size_t>(firstVertex + written)], start, end);
    written += 6;
  }
  if (written > 0) {
    platform::DrawPrimitive(device, platform::PrimitiveType::TriangleList, firstVertex, written / 3,
                            {});
  }
  Clear();
}

void CircleRays::AddCircle(FieldUnit& unit, const CircleSkill& skill) {
  const std::int32_t radius = skill.check;
  if (radius < 16) return;
  const std::int32_t segments = CircleSegments(radius);
  const IntPoint centre = unit.FootPoint();
  points.push_back(centre);
  // Runs to segments inclusive, so the last rim point repeats the first and closes the circle.
  // Radius 100 has 36 segments, hence 37 rim points and, with the centre, 38 in all.
  for (std::int32_t k = 0; k <= segments; ++k) {
    const double a = k * 2 * kPi / segments + kHalfPi;
    points.push_back(
        {centre.x + RayRound(std::cos(a) * radius), centre.y - RayRound(std::sin(a) * radius)});
  }
  values.push_back(segments + 2);
  // The pointer is used at every later draw, so the unit must outlive its entry here.
  units.push_back(&unit);
  // Colour and fill are shared by all circles held: the last one added decides both.
  circleColour = skill.missile ? 0xFFA000 : 0x00FFA0;
  filled = skill.special ? 1 : 0;
}

void CircleRays::Clear() {
  points.clear();
  values.clear();
  units.clear();
}

void CircleRays::DrawCustom(platform::GraphicsDevice& device,
                            std::vector<platform::CharaVertex>& buffer, std::int32_t firstVertex) {
  if (points.empty() || values.empty()) return;
  // More circles are drawn fainter: up to four are fans with rim alpha 48, five to eight use 32,
  // and from nine on only outlines remain, at 160.
  const bool fans = filled != 0 && values.size() < 9;
  const std::uint32_t rimAlpha = fans ? (values.size() < 5 ? 48 : 32) : 160;
  const std::int32_t room = std::min(kMaxVertices, Room(buffer, firstVertex));
  std::int32_t written = 0;
  std::size_t start = 0;
  // The step to the next circle's points sits in the loop header, so that skipping a dead unit
  // still advances start.
  for (std::size_t circle = 0; circle < values.size();
       start += static_cast<std::size_t>(values[circle]), ++circle) {
    const std::size_t count = static_cast<std::size_t>(values[circle]);
    if (start + count > points.size()) break;
    FieldUnit* unit = units[circle];
    if (unit == nullptr || unit->IsDead()) continue;
    // Drawn where the unit stands now.
    const IntPoint foot = unit->FootPoint();
    const std::int32_t dx = foot.x - points[start].x, dy = foot.y - points[start].y;
    auto vertex = [&](std::size_t i, std::uint32_t alpha) {
      return platform::CharaVertex{static_cast<float>(points[i].x + dx),
                                   static_cast<float>(points[i].y + dy),
                                   0,
                                   WithAlpha(circleColour, alpha),
                                   0,
                                   0};
    };
    const platform::CharaVertex centre = vertex(start, 0);
    // Pairs neighbouring rim points. The 38 points of a radius 100 circle give 36 pairs: 108
    // vertices as a fan, 216 as an outline.
    for (std::size_t i = start + 1; i + 1 < start + count; ++i) {
      if (written + 6 > room) break;
      platform::CharaVertex* out = &buffer[static_cast<std::size_t>(firstVertex + written)];
      if (fans) {
        out[0] = centre;
        out[1] = vertex(i, rimAlpha);
        out[2] = vertex(i + 1, rimAlpha);
        written += 3;
      } else {
        WriteLineQuad(out, vertex(i, rimAlpha), vertex(i + 1, rimAlpha));
        written += 6;
      }
    }
  }
  if (written > 0) {
    platform::DrawPrimitive(device, platform::PrimitiveType::TriangleList, firstVertex, written / 3,
                            {});
  }
}
