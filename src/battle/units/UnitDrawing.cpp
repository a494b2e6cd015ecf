// A battle unit's quad: the hit shake, the stone image, the colours of bad
// statuses, and which way the image faces.

#include "battle/units/Unit.h"
#include "world/ContextSettings.h"

namespace {

// Colours 0xRRGGBB of the unit by its state; the later rule wins.
constexpr std::uint32_t kPoisonColour = 0xFF00FF;
constexpr std::uint32_t kIllusionColour = 0xFFC000;
constexpr std::uint32_t kFearColour = 0xA0A0FF;
constexpr std::uint32_t kConfusionColour = 0xA0FF00;
constexpr std::uint32_t kParalysisColour = 0x00FFFF;
constexpr std::uint32_t kWaitingColour = 0xFFC080;

}  // namespace

// Writes six vertices, or none for an empty image, and returns their number. It also updates
// mirrorState, so each call can affect how later frames face.
std::int32_t Unit::BuildVertices(platform::CharaVertex* out) {
  // The image and whether it is drawn mirrored.
  const ChipUV* image = &chip;
  bool mirrored = false;
  std::uint32_t tint = 0xFFFFFF;
  std::int32_t shownAlpha = alpha;
  // Stone hides the other states: no tint is applied and the unit is fully opaque.
  if (HasStatus(Status::Stone)) {
    image = &StoneUnitChip();
    shownAlpha = 255;
  } else {
    if (HasStatus(Status::Poison)) tint = kPoisonColour;
    if (HasStatus(Status::Illusion)) tint = kIllusionColour;
    if (HasStatus(Status::Fear)) tint = kFearColour;
    if (HasStatus(Status::Confusion)) tint = kConfusionColour;
    if (HasStatus(Status::Paralysis)) tint = kParalysisColour;
    if (isPlayerUnit && !isSimple && skillWait > 0) tint = kWaitingColour;
  }
  if (isTkool && !HasStatus(Status::Stone)) {
    // A facing outside 0 to 7 falls back to 4, which keeps the frame index in range.
    const std::int32_t direction = facing >= 0 && facing < 8 ? facing : 4;
    // Each walking image lasts 8 counts, so a counter of 20 shows image 2 and the cycle repeats
    // after 32.
    const std::int32_t step = (animCounter / 8) % 4;
    image = &tkoolFrames[direction][step];
    mirrored = direction >= 4;
  } else {
    // Straight up and down have no side of their own, so the last one is kept: after facing 5
    // mirrored the image, turning to 0 leaves it mirrored. State 0 means no side was set yet.
    const bool straight = facing == 0 || facing == 4;
    if (straight && mirrorState != 0) {
      mirrored = mirrorState == 1;
    } else {
      mirrored = facing >= 4;
      if (UnitImageRight) mirrored = !mirrored;
    }
    mirrorState = mirrored ? 1 : 2;
  }
  if (IsChipEmpty(*image)) return 0;

  float shift = 0;
  float vz = 0;
  // The shake swings every four frames while the timer is at least 100: 108 shifts right, 107
  // shifts left.
  if (hitTimer >= 100) {
    if ((hitTimer & 7) < 4) {
      shift = -2;
    } else {
      shift = 2;
      vz = 2.0f;
    }
  }
  const float x0 = static_cast<float>(rect.left) - 0.5f + shift;
  const float x1 = static_cast<float>(rect.right) - 0.5f + shift;
  const float y0 = static_cast<float>(rect.top) - 0.5f;
  const float y1 = static_cast<float>(rect.bottom) - 0.5f;
  const std::uint32_t diffuse = (static_cast<std::uint32_t>(shownAlpha & 0xFF) << 24) | tint;
  // Mirroring swaps only the texture's sides; the corners stay where they are.
  const float uLeft = mirrored ? image->right : image->left;
  const float uRight = mirrored ? image->left : image->right;
  auto put = [&](int index, float x, float y, float u, float v) {
    out[index] = platform::CharaVertex{x, y, vz, diffuse, u, v};
  };
  put(0, x0, y0, uLeft, image->top);
  put(1, x1, y0, uRight, image->top);
  put(2, x0, y1, uLeft, image->bottom);
  put(3, x1, y0, uRight, image->top);
  put(4, x0, y1, uLeft, image->bottom);
  put(5, x1, y1, uRight, image->bottom);
  return kCharaQuadVertices;
}
