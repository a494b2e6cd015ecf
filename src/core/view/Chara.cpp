/*
 * Holds a sprite's rect and turns it into the six vertices of an atlas quad. Setup fills the
 * fields and then has UpdateCorners work out the view-tilt offsets from the owner's view and the
 * rect's size. The moving operations end in MoveTo, and they and ResizeCentered leave the corner
 * offsets as they were. Coordinates go through wrapping helpers, so extreme values do not cause
 * signed overflow.
 */
#include "core/view/Chara.h"

#include <cstdlib>

#include "core/image/ChipUV.h"
#include "core/loop/GameWindow.h"
#include "core/view/GameView.h"
#include "platform/gfx/Maths.h"

namespace {

// |value| without overflow for the most negative sizes a damaged rect can
// hold: the size then wraps as 32-bit arithmetic does.
std::int32_t AbsSize(std::int32_t value) {
  return static_cast<std::int32_t>(value < 0 ? 0u - static_cast<std::uint32_t>(value)
                                             : static_cast<std::uint32_t>(value));
}

std::int32_t Add(std::int32_t a, std::int32_t b) {
  // Signed overflow is undefined in C++, so the sum is made unsigned: INT32_MAX + 1 gives
  // INT32_MIN.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t Sub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace

Chara::Chara() {
  // A virtual call in a constructor stays in this class, so UsesViewTransform is false here and
  // the offsets become zero. A derived class's own answer first counts in Setup.
  UpdateCorners();
}

std::int32_t Chara::Setup(GameWindow* window, std::int32_t x, std::int32_t y, std::int32_t width,
                          std::int32_t height) {
  SetupFields(window, x, y, width, height);
  // Has to follow SetupFields, as it reads the owner and the rect.
  UpdateCorners();
  return 1;
}

void Chara::SetupFields(GameWindow* window, std::int32_t x, std::int32_t y, std::int32_t width,
                        std::int32_t height) {
  owner = window;
  rect = {x, y, Add(x, width), Add(y, height)};
  depth = 0;
  serial = 0;
  z = 0;
  viewFilter = 0;
  alpha = 255;
  colour = 0xFFFFFF;
}

std::int32_t Chara::BuildVertices(platform::CharaVertex* out) {
  const CharaImage image = GetChip();
  // An object with a texture of its own has no chip and so writes no vertices here.
  if (image.chip == nullptr || IsChipEmpty(*image.chip)) return 0;
  const ChipUV& uv = *image.chip;

  // Each edge moves back half a pixel: a rect from 0 to 32 is drawn from -0.5 to 31.5, still 32
  // wide.
  const float x0 = static_cast<float>(rect.left) - 0.5f;
  const float x1 = static_cast<float>(rect.right) - 0.5f;
  const float y0 = static_cast<float>(rect.top) - 0.5f;
  const float y1 = static_cast<float>(rect.bottom) - 0.5f;
  const float vz = static_cast<float>(z);
  const std::uint32_t diffuse = (static_cast<std::uint32_t>(alpha) << 24) | colour;

  // The corner UVs: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
  struct UV {
    float u, v;
  };
  const UV natural[4] = {
      {uv.left, uv.top}, {uv.right, uv.top}, {uv.left, uv.bottom}, {uv.right, uv.bottom}};
  UV corner[4] = {natural[0], natural[1], natural[2], natural[3]};
  // 0x1032 reads as 1, 0, 3, 2: top-left takes the top-right UV and top-right the top-left one,
  // and the bottom pair swaps likewise.
  if (const std::uint16_t order = GetUVOrder(); order != 0) {
    // An entry beyond 3 from a damaged order reads a corner of the same
    // quad rather than memory next to it.
    corner[0] = natural[((order >> 12) & 15) & 3];
    corner[1] = natural[((order >> 8) & 15) & 3];
    corner[2] = natural[((order >> 4) & 15) & 3];
    corner[3] = natural[(order & 15) & 3];
  }

  auto put = [&](int index, float x, float y, const UV& c) {
    out[index] = platform::CharaVertex{x, y, vz, diffuse, c.u, c.v};
  };
  // The two triangles share the diagonal from top-right to bottom-left and wind opposite ways, so
  // culling by winding would drop one of them.
  put(0, x0, y0, corner[0]);
  put(1, x1, y0, corner[1]);
  put(2, x0, y1, corner[2]);
  put(3, x1, y0, corner[1]);
  put(4, x0, y1, corner[2]);
  put(5, x1, y1, corner[3]);
  return kCharaQuadVertices;
}

void Chara::DrawCustom(platform::GraphicsDevice&, std::vector<platform::CharaVertex>&,
                       std::int32_t) {}

CharaImage Chara::GetChip() {
  return {};
}

void Chara::UpdateCorners() {
  if (!UsesViewTransform()) {
    for (auto& corner : cornerOffsets) corner[0] = corner[1] = corner[2] = 0.0f;
    return;
  }
  platform::Matrix inverse;  // identity without an owner view
  if (owner != nullptr && owner->view != nullptr) inverse = owner->view->TiltedViewInverse();
  const float w = static_cast<float>(AbsSize(Width()));
  const float h = static_cast<float>(AbsSize(Height()));
  const platform::Vec3 corners[4] = {
      {-w / 2, h / 2, 0}, {w / 2, h / 2, 0}, {-w / 2, -h / 2, 0}, {w / 2, -h / 2, 0}};
  for (int i = 0; i < 4; ++i) {
    const platform::Vec3 turned = platform::TransformCoord(corners[i], inverse);
    cornerOffsets[i][0] = turned.x - corners[i].x;
    // The corners are laid out about the centre with y upwards, while the rect's y runs downwards,
    // hence the minus.
    cornerOffsets[i][1] = -(turned.y - corners[i].y);
    cornerOffsets[i][2] = turned.z;
  }
}

std::int32_t Chara::QueryObstacle(std::int32_t) {
  return 0;
}

void Chara::MoveTo(std::int32_t x, std::int32_t y) {
  const std::int32_t width = AbsSize(Width());
  const std::int32_t height = AbsSize(Height());
  rect = {x, y, Add(x, width), Add(y, height)};
}

void Chara::SetCenter(std::int32_t x, std::int32_t y) {
  // The shift floors odd sizes: width 33 about x 100 gives left 100 - 16 = 84 and right 117.
  MoveTo(Sub(x, Width() >> 1), Sub(y, Height() >> 1));
}

void Chara::SetBottomCenter(std::int32_t x, std::int32_t y) {
  MoveTo(Sub(x, Width() >> 1), Sub(y, Height()));
}

void Chara::Offset(std::int32_t dx, std::int32_t dy) {
  MoveTo(Add(rect.left, dx), Add(rect.top, dy));
}

void Chara::ResizeCentered(std::int32_t width, std::int32_t height) {
  // The centre is read before the rect is overwritten: left 10 and width 32 give 26, so a new
  // width of 20 runs from 16 to 36.
  const std::int32_t cx = Add(rect.left, Width() >> 1);
  const std::int32_t cy = Add(rect.top, Height() >> 1);
  const std::int32_t left = Sub(cx, width >> 1);
  const std::int32_t top = Sub(cy, height >> 1);
  rect = {left, top, Add(left, AbsSize(width)), Add(top, AbsSize(height))};
}
