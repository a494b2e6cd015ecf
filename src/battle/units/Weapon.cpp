/*
 * Draws the weapon a unit swings, from vertex tables worked out in advance. For each of eight
 * directions and every frame a table holds a finished quad, and weapons with the same pictures,
 * pivot and size share one table through a cache. Setup has to fetch the table first, since Fire
 * does nothing without it. Fire then attaches the weapon to its unit, Tick advances the frame, and
 * Stop detaches it at the end of the swing. While drawing, BuildVertices only moves the ready quad
 * to the unit's position.
 */
#include "battle/units/Weapon.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "battle/units/Unit.h"
#include "battle/units/UnitText.h"
#include "core/image/AtlasChips.h"
#include "core/image/ImageAtlas.h"
#include "world/DefinitionBounds.h"

namespace {

// Start angles in degrees by direction 0..7, and the turn per frame.
constexpr double kStartPlain[8] = {45, -80, -80, -80, -45, 80, 80, 80};
constexpr double kStartBow[8] = {0, 90, 90, 90, 0, -90, -90, -90};
constexpr double kStartGun[8] = {45, -45, -45, -45, -45, 45, 45, 45};
constexpr double kStartSpire[8] = {-45, 45, 45, 45, 45, -45, -45, -45};
// Positive steps turn counter-clockwise on the screen. A plain weapon in direction 0 starts at 45
// degrees and loses 6 per frame, which brings it to -129 at frame 29.
constexpr double kStepPlain[8] = {-6, 6, 6, 6, 6, -6, -6, -6};
constexpr double kStepBow[8] = {-6, -6, -6, -6, 6, 6, 6, 6};
constexpr double kDegree = 0.017453292519943295;

using Key = std::tuple<std::string, std::string, std::int32_t, std::int32_t, std::int32_t>;

std::map<Key, std::shared_ptr<const WeaponFrames>>& Cache() {
  static std::map<Key, std::shared_ptr<const WeaponFrames>> cache;
  return cache;
}

// The kind comes from the first picture's exact name; every other name swings as a plain weapon.
std::int32_t KindOf(const std::string& first) {
  if (first == "bow") return WeaponKind::Bow;
  if (first == "gun") return WeaponKind::Gun;
  if (first == "spire") return WeaponKind::Spire;
  return WeaponKind::Plain;
}

// The offset group of a direction: 0 up, 1 left side, 2 down, 3 right side.
std::int32_t GroupOf(std::int32_t direction) {
  if (direction == 0) return 0;
  if (direction <= 3) return 1;
  if (direction == 4) return 2;
  return 3;
}

std::shared_ptr<const WeaponFrames> Build(const std::string& first, const std::string& second,
                                          std::int32_t pivot, std::int32_t w, std::int32_t h) {
  auto frames = std::make_shared<WeaponFrames>();
  frames->kind = KindOf(first);
  frames->frameCount = frames->kind == WeaponKind::Gun ? 40 : 30;
  const ChipUV firstChip = GetChipUV(first);
  const ChipUV secondChip = GetChipUV(second);
  // The pivot is one percentage applied to both sides of the picture: at 90, a width of 48 puts it
  // at 43.
  const double px = units::RoundHalf(w * pivot / 100.0);
  const double py = units::RoundHalf(h * pivot / 100.0);
  for (std::int32_t d = 0; d < 8; ++d) {
    double start = kStartPlain[d];
    double step = kStepPlain[d];
    // A limit far beyond the frame count means the turn goes on to the last frame. Bows and guns
    // lower it to stop turning and hold their aim.
    std::int32_t stepFrames = 1 << 30;
    switch (frames->kind) {
      case WeaponKind::Bow:
        start = kStartBow[d];
        step = kStepBow[d];
        // In direction 0 the bow turns from 0 to -42 degrees in seven frames and then holds.
        stepFrames = 7;
        break;
      case WeaponKind::Gun:
        start = kStartGun[d];
        // The gun keeps the plain step, so in direction 0 it goes from 45 to -39 degrees and stays
        // there.
        stepFrames = 14;
        break;
      case WeaponKind::Spire:
        start = kStartSpire[d];
        // A spire does not turn; its movement is the thrust worked out per frame below.
        step = 0;
        break;
      default:
        break;
    }
    // Only direction 0 shows the second picture.
    const ChipUV& uv = d == 0 ? secondChip : firstChip;
    // The image's corners relative to the pivot: flipped top to bottom
    // facing down, mirrored facing right, so that the pivot stays on the
    // same image point.
    double left = -px, right = w - px, top = -py, bottom = h - py;
    float uLeft = uv.left, uRight = uv.right, vTop = uv.top, vBottom = uv.bottom;
    if (d == 4) {
      top = py - h;
      bottom = py;
      std::swap(vTop, vBottom);
    } else if (d >= 5) {
      left = px - w;
      right = px;
      std::swap(uLeft, uRight);
    }
    for (std::int32_t f = 0; f < frames->frameCount; ++f) {
      const double angle = (start + step * std::min(f, stepFrames)) * kDegree;
      std::int32_t alpha = 255;
      double thrust = 0;
      // The bow fades over its last ten frames, from 239 at frame 20 to 95 at frame 29. The gun
      // does the same ten frames later.
      if (frames->kind == WeaponKind::Bow && f > 19) alpha = std::max(255 - 16 * (f - 19), 0);
      if (frames->kind == WeaponKind::Gun && f > 29) alpha = std::max(255 - 16 * (f - 29), 0);
      if (frames->kind == WeaponKind::Spire) {
        // The thrust grows from 1 to 10 over the first ten frames, holds until frame 20 and is
        // back at 1 in frame 29. The alpha follows it, from 112 up to 255, where the clamp cuts
        // off 256, and down to 112 again.
        const std::int32_t out = std::min(f + 1, 10);
        const std::int32_t back = std::max(f - 20, 0);
        thrust = out - back;
        alpha = std::clamp(96 + 16 * out - 16 * back, 0, 255);
      }
      const IntPoint push = DirectionVector(d, thrust);
      const double c = std::cos(angle);
      const double s = std::sin(angle);
      auto corner = [&](double x, double y) {
        // Counter-clockwise on the screen, whose y axis points down.
        return std::pair<float, float>{static_cast<float>(x * c + y * s + push.x),
                                       static_cast<float>(-x * s + y * c + push.y)};
      };
      // Alpha sits in the top byte over plain white, so only the opacity of the picture changes.
      const std::uint32_t diffuse = (static_cast<std::uint32_t>(alpha) << 24) | 0xFFFFFF;
      const auto tl = corner(left, top);
      const auto tr = corner(right, top);
      const auto bl = corner(left, bottom);
      const auto br = corner(right, bottom);
      auto& quad = frames->quads[d][f];
      quad[0] = {tl.first, tl.second, 0, diffuse, uLeft, vTop};
      quad[1] = {tr.first, tr.second, 0, diffuse, uRight, vTop};
      quad[2] = {bl.first, bl.second, 0, diffuse, uLeft, vBottom};
      // The quad is two triangles sharing the edge from top right to bottom left, so those two
      // corners are repeated.
      quad[3] = quad[1];
      quad[4] = quad[2];
      quad[5] = {br.first, br.second, 0, diffuse, uRight, vBottom};
    }
  }
  return frames;
}

}  // namespace

// All five arguments form the key, so weapons that differ in any of them get separate tables. The
// table is const because several weapons may hold it at once.
std::shared_ptr<const WeaponFrames> GetWeaponFrames(const std::string& first,
                                                    const std::string& second, std::int32_t pivot,
                                                    std::int32_t width, std::int32_t height) {
  const Key key{first, second, pivot, width, height};
  auto& cache = Cache();
  const auto found = cache.find(key);
  if (found != cache.end()) return found->second;
  auto frames = Build(first, second, pivot, width, height);
  cache.emplace(key, frames);
  return frames;
}

// Weapons already set up hold their own share of a table, so they go on drawing; only later setups
// build anew.
void ClearWeaponFrames() {
  Cache().clear();
}

std::size_t WeaponFramesCached() {
  return Cache().size();
}

// Reads the weapon from a definition's lists, filling in what the numbers leave out. Without a
// first name the weapon is left with no frames, and so neither fires nor draws.
void Weapon::SetupFromList(Unit& owner, const std::vector<std::string>& names,
                           const std::vector<std::int32_t>& numbers) {
  unit = &owner;
  frames.reset();
  if (names.empty() || names.front().empty()) return;
  const std::string& first = names.front();
  const std::string second = names.size() > 1 ? names[1] : std::string();
  const ChipRect chip = GetChipRect(first);
  // The order is pivot, width, height, then an x and y for each offset group. The defaults are the
  // picture's own size and the middle of the unit, so a list of only 80 and 48 sets the pivot and
  // the width and keeps the rest.
  std::int32_t values[11] = {kDefaultPivot, chip.right - chip.left, chip.bottom - chip.top};
  for (int i = 0; i < kOffsetGroups; ++i) {
    values[3 + 2 * i] = owner.Width() / 2;
    values[4 + 2 * i] = owner.Height() / 2;
  }
  // The pivot (a percentage of the picture), the picture's size and the
  // offsets on the unit: each held to a picture's side.
  for (std::size_t i = 0; i < numbers.size() && i < 11; ++i) {
    values[i] = defbounds::Within(numbers[i], defbounds::kPictureSide);
  }
  std::array<IntPoint, kOffsetGroups> pairs;
  for (int i = 0; i < kOffsetGroups; ++i) pairs[i] = {values[3 + 2 * i], values[4 + 2 * i]};
  Setup(owner, first, second, values[0], values[1], values[2], pairs);
}

void Weapon::Setup(Unit& owner, const std::string& first, const std::string& second,
                   std::int32_t pivot, std::int32_t w, std::int32_t h,
                   const std::array<IntPoint, kOffsetGroups>& pairs) {
  unit = &owner;
  S_Chara::Setup(owner.owner, 0, 0, owner.Width(), owner.Height());
  kind = KindOf(first);
  offsets = pairs;
  width = w;
  height = h;
  frame = 0;
  firing = once = false;
  frames.reset();
  // A missing picture leaves frames null, which is what the other methods test before doing
  // anything.
  if (IsChipEmpty(GetChipUV(first))) return;
  frames = GetWeaponFrames(first, second, pivot, w, h);
}

// Firing again during a swing restarts it at the first frame; the firing flag keeps the weapon
// from being attached twice.
void Weapon::Fire() {
  if (frames == nullptr || unit == nullptr) return;
  frame = 0;
  once = true;
  if (!firing) {
    firing = true;
    unit->AttachChild(this, 0, 0);
  }
}

void Weapon::Tick() {
  if (!firing || frames == nullptr) return;
  ++frame;
  if (frame >= frames->frameCount) {
    frame = 0;
    // With once set the swing ends after one pass; otherwise the frame has simply gone back to 0
    // and the pass repeats.
    if (once) Stop();
  }
}

void Weapon::Stop() {
  frame = 0;
  // The flag is saved before it is cleared, so the weapon is detached only if Fire had attached it
  // and a second Stop does nothing more.
  const bool wasFiring = firing;
  firing = once = false;
  if (wasFiring && unit != nullptr) unit->DetachChild(this);
}

// Writes six vertices, for which the caller must have room, or returns 0 and writes nothing when
// the weapon is idle.
std::int32_t Weapon::BuildVertices(platform::CharaVertex* out) {
  if (!firing || frames == nullptr || unit == nullptr) return 0;
  // A facing outside 0 to 7, such as the 8 that GetAllyRadius tests for, is drawn as facing down.
  const std::int32_t direction = unit->facing >= 0 && unit->facing < 8 ? unit->facing : 4;
  const auto& quad = frames->quads[direction][std::clamp(frame, 0, frames->frameCount - 1)];
  const IntPoint offset = offsets[GroupOf(direction)];
  const float x = static_cast<float>(rect.left + offset.x) - 0.5f;
  const float y = static_cast<float>(rect.top + offset.y) - 0.5f;
  for (int i = 0; i < 6; ++i) {
    out[i] = quad[i];
    out[i].x += x;
    out[i].y += y;
  }
  return kCharaQuadVertices;
}

// The weapon lies one step to either side of its unit's depth and so never ties with it: below
// when the unit faces up, above in every other direction.
std::int32_t Weapon::GetDepth() {
  if (unit == nullptr) return depth;
  return unit->facing == 0 ? unit->GetDepth() - 1 : unit->GetDepth() + 1;
}
