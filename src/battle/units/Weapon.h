#pragma once

// A weapon a walking-sheet unit swings, shoots or thrusts when it uses a
// skill: a plain weapon (a sword: 30 frames turning 6 degrees a frame), a
// bow, a gun (40 frames) or a spire (thrust). Its turned quads are built
// once per weapon definition (images, size and pivot) and shared by every
// unit that carries the same weapon; a unit only keeps its offsets.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Directions.h"
#include "core/image/ChipUV.h"
#include "core/loop/NoDeletedObject.h"
#include "core/view/S_Chara.h"
#include "platform/gfx/CharaVertex.h"

class Unit;

namespace WeaponKind {
inline constexpr std::int32_t Plain = 0;
inline constexpr std::int32_t Bow = 1;
inline constexpr std::int32_t Gun = 2;
inline constexpr std::int32_t Spire = 3;
}  // namespace WeaponKind

// The prebuilt frames of one weapon definition: for each of the 8
// directions and up to 40 frames, six vertices relative to the pivot.
struct WeaponFrames {
  static constexpr std::int32_t kFrames = 40;
  std::int32_t kind = WeaponKind::Plain;
  std::int32_t frameCount = 30;
  std::array<std::array<std::array<platform::CharaVertex, 6>, kFrames>, 8> quads{};
};

// The frames of a definition, built on first use and kept until
// ClearWeaponFrames (end of a battle scene, tests).
std::shared_ptr<const WeaponFrames> GetWeaponFrames(const std::string& first,
                                                    const std::string& second, std::int32_t pivot,
                                                    std::int32_t width, std::int32_t height);
void ClearWeaponFrames();
std::size_t WeaponFramesCached();

class Weapon : public S_Chara, public NoDeletedObject {
 public:
  // The default pivot (percent of the size) and the number of offset pairs.
  static constexpr std::int32_t kDefaultPivot = 90;
  static constexpr std::int32_t kOffsetGroups = 4;

  // Reads a weapon list (first name, optional second name, then numbers
  // that replace pivot, width, height and the four offset pairs) and sets
  // the weapon up; an empty list leaves it empty.
  void SetupFromList(Unit& owner, const std::vector<std::string>& names,
                     const std::vector<std::int32_t>& numbers);
  // Kind from the first name; the frames of the definition. A first image
  // missing from the atlas leaves the weapon empty.
  void Setup(Unit& owner, const std::string& first, const std::string& second, std::int32_t pivot,
             std::int32_t width, std::int32_t height,
             const std::array<IntPoint, kOffsetGroups>& offsets);
  // Starts a swing (or restarts it) and attaches the weapon to the unit.
  void Fire();
  // One frame of the swing; a swing that ends stops when it was fired once.
  void Tick();
  void Stop();
  bool IsEmpty() const { return frames == nullptr; }
  std::int32_t Duration() const { return frames != nullptr ? frames->frameCount : 0; }

  std::int32_t BuildVertices(platform::CharaVertex* out) override;
  std::int32_t GetDepth() override;

  Unit* unit = nullptr;
  std::int32_t kind = WeaponKind::Plain;
  std::array<IntPoint, kOffsetGroups> offsets{};
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::shared_ptr<const WeaponFrames> frames;
  std::int32_t frame = 0;
  bool firing = false;
  bool once = false;
};
