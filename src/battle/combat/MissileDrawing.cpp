// How a missile is drawn: its image (animation, eight directions, the
// shooter's own image or one picture), its trail, and the turned quad of
// images that follow the flight.

#include <algorithm>
#include <cmath>

#include "battle/combat/Missile.h"
#include "battle/field/objects/Rays.h"
#include "battle/units/Unit.h"
#include "core/image/ChipUV.h"
#include "world/skill/SkillData.h"

namespace {

// Swings drawn from their end turn about the bottom of the image.
bool TurnsAboutBottom(const SkillData& skill) {
  return skill.swing && skill.centerAtEnd;
}

}  // namespace

CharaImage Missile::GetChip() {
  if (skill == nullptr) return {};
  const SkillData& s = *skill;
  if (s.anime > 0) {
    const std::int32_t index = animCount / std::max(s.animeInterval, 1);
    return CharaImage::Chip(&s.frames[static_cast<std::size_t>(
        std::clamp(index, 0, std::min(s.anime, kSkillFrameMax) - 1))]);
  }
  if (s.direct) return CharaImage::Chip(&s.frames[static_cast<std::size_t>(facing & 7)]);
  if (s.imageAtAt) return shooter != nullptr ? shooter->GetChip() : CharaImage{};
  return CharaImage::Chip(&s.frames[0]);
}

std::uint16_t Missile::GetUVOrder() {
  if (skill == nullptr) return 0;
  const std::size_t index = skill->direct || skill->imageAtAt ? facing & 7 : 0;
  return static_cast<std::uint16_t>(skill->cornerOrders[index]);
}

void Missile::ComputeQuadCorners() {
  const double w = std::abs(Width());
  const double h = std::abs(Height());
  const double top = TurnsAboutBottom(*skill) ? -h : -h / 2;
  const double angle = skill->d360Adj + imageAngle;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double xs[4] = {-w / 2, w / 2, -w / 2, w / 2};
  const double ys[4] = {top, top, top + h, top + h};
  // A positive angle turns counter-clockwise on the screen (y down).
  for (int i = 0; i < 4; ++i) {
    quadCorners[i][0] = static_cast<float>(xs[i] * c + ys[i] * s);
    quadCorners[i][1] = static_cast<float>(-xs[i] * s + ys[i] * c);
    quadCorners[i][2] = 0;
  }
}

std::int32_t Missile::BuildVertices(platform::CharaVertex* out) {
  // A waiting missile shows from the frame it first moves: the frame whose
  // act ends the wait only plays the sound.
  if (skill == nullptr || (skill->waitTime > 0 && frameCount == 0)) return 0;
  if (rayLayer != nullptr && rayOn) {
    const IntPoint end = rayAnchorX == Unset ? Centre() : IntPoint{rayAnchorX, rayAnchorY};
    rayLayer->AddRay({rayOriginX, rayOriginY}, end, static_cast<std::uint32_t>(skill->ray));
  }
  if (alpha <= 0) return 0;
  if (!skill->d360) return Chara::BuildVertices(out);
  const CharaImage image = GetChip();
  if (image.chip == nullptr || IsChipEmpty(*image.chip)) return 0;
  if (!fixedQuad) ComputeQuadCorners();
  const ChipUV& uv = *image.chip;
  const float px = static_cast<float>(rect.left + Width() / 2) - 0.5f;
  const float py =
      static_cast<float>(TurnsAboutBottom(*skill) ? rect.bottom : rect.top + Height() / 2) - 0.5f;
  const std::uint32_t diffuse =
      (static_cast<std::uint32_t>(std::min(alpha, 255)) << 24) | (colour & 0xFFFFFF);
  const float u[4] = {uv.left, uv.right, uv.left, uv.right};
  const float v[4] = {uv.top, uv.top, uv.bottom, uv.bottom};
  auto put = [&](int index, int corner) {
    out[index] = platform::CharaVertex{px + quadCorners[corner][0],
                                       py + quadCorners[corner][1],
                                       static_cast<float>(z),
                                       diffuse,
                                       u[corner],
                                       v[corner]};
  };
  put(0, 0);
  put(1, 1);
  put(2, 2);
  put(3, 1);
  put(4, 2);
  put(5, 3);
  return kCharaQuadVertices;
}
