/*
 * Gives each kind of sheet its screen area and draws the two full-screen kinds as a single
 * coloured quad. A fade packs its colour at every draw, so a change of alpha shows at once,
 * whereas the gradient's corners are fixed in the constructor. Both write four vertices into the
 * caller's buffer from the given index on.
 */
#include "ui/sheet/SheetSkins.h"

#include <algorithm>
#include <cstdlib>

#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "platform/gfx/Drawing.h"

namespace {

// One untextured quad over the screen, corners top-left, top-right,
// bottom-left, bottom-right.
void DrawScreenQuad(platform::GraphicsDevice& device, std::vector<platform::CharaVertex>& buffer,
                    std::int32_t first, const std::array<std::uint32_t, 4>& corners,
                    platform::ColourOperation operation) {
  // Nothing is drawn unless all four vertices fit: index 6 in a buffer of 8 is refused.
  if (first < 0 || static_cast<std::size_t>(first) + 4 > buffer.size()) return;
  const float w = static_cast<float>(ScreenWidth), h = static_cast<float>(ScreenHeight);
  platform::CharaVertex* v = &buffer[static_cast<std::size_t>(first)];
  v[0] = {-0.5f, -0.5f, 0, corners[0], 0, 0};
  v[1] = {w - 0.5f, -0.5f, 0, corners[1], 0, 0};
  v[2] = {-0.5f, h - 0.5f, 0, corners[2], 0, 0};
  v[3] = {w - 0.5f, h - 0.5f, 0, corners[3], 0, 0};
  platform::DrawSettings settings;
  settings.colourOperation = operation;
  // The strip's two triangles use corners 0, 1, 2 and 1, 2, 3, so the corner order above must stay
  // as it is.
  platform::DrawPrimitive(device, platform::PrimitiveType::TriangleStrip, first, 2, settings);
}

// Alpha is limited to 0..255 before the shift, and the mask keeps the colour's top byte from
// mixing with it: 0x123456 at 128 becomes 0x80123456.
std::uint32_t Argb(std::uint32_t rgb, std::int32_t alpha) {
  return static_cast<std::uint32_t>(std::clamp(alpha, 0, 255)) << 24 | (rgb & 0xFFFFFF);
}

std::int32_t Channel(std::uint32_t rgb, int shift) {
  return static_cast<std::int32_t>((rgb >> shift) & 0xFF);
}

}  // namespace

MessageSheetSkin::MessageSheetSkin(GameWindow* window, std::int32_t bandTop) : owner(window) {
  rect = {0, bandTop, ScreenWidth, bandTop + 80};
  // Starts invisible; the sheet raises the alpha frame by frame.
  alpha = 0;
}

FadeSheetSkin::FadeSheetSkin(GameWindow* window, std::uint32_t colour)
    : owner(window), fillColour(colour) {
  rect = {0, 0, ScreenWidth, ScreenHeight};
}

void FadeSheetSkin::DrawCustom(platform::GraphicsDevice& device,
                               std::vector<platform::CharaVertex>& buffer,
                               std::int32_t firstVertex) {
  const std::uint32_t c = Argb(fillColour, alpha);
  DrawScreenQuad(device, buffer, firstVertex, {c, c, c, c}, platform::ColourOperation::Modulate);
}

DungeonSheetSkin::DungeonSheetSkin(std::uint32_t colour1, std::int32_t alpha1, std::int32_t alpha2,
                                   GameWindow* window, std::int32_t gradientType,
                                   std::uint32_t colour2, std::int32_t percent)
    : owner(window) {
  rect = {0, 0, ScreenWidth, ScreenHeight};
  layer = kLayer;
  // The middle colour: the two colours' sum scaled by 50 / percent, each
  // channel and the alpha at most 255.
  const double scale = percent != 0 ? 50.0 / percent : 0.0;
  // With percent 100 the scale is 0.5 and 200 and 100 give their mean, 150. With percent 50 the
  // scale is 1 and the sum 300 is cut to 255. Percent 0 avoids the division and makes the middle 0
  // in every channel.
  const auto middle = [&](std::int32_t a, std::int32_t b) {
    return std::min(255, static_cast<std::int32_t>((a + b) * scale + 0.5));
  };
  const std::uint32_t mid =
      static_cast<std::uint32_t>(middle(Channel(colour1, 16), Channel(colour2, 16))) << 16 |
      static_cast<std::uint32_t>(middle(Channel(colour1, 8), Channel(colour2, 8))) << 8 |
      static_cast<std::uint32_t>(middle(Channel(colour1, 0), Channel(colour2, 0)));
  const std::uint32_t c1 = Argb(colour1, alpha1), c2 = Argb(colour2, alpha2);
  const std::uint32_t m = Argb(mid, middle(alpha1, alpha2));
  // Even types run straight across the screen, with colour 1 at the bottom (0), right (2), top (4)
  // or left (6). Odd types run from corner to corner, with the middle colour on the two remaining
  // corners. Types 4 to 7 are types 0 to 3 with the colours swapped; any other type fills the
  // screen with colour 1.
  switch (gradientType) {
    case 0:
      corners = {c2, c2, c1, c1};
      break;
    case 1:
      corners = {c2, m, m, c1};
      break;
    case 2:
      corners = {c2, c1, c2, c1};
      break;
    case 3:
      corners = {m, c1, c2, m};
      break;
    case 4:
      corners = {c1, c1, c2, c2};
      break;
    case 5:
      corners = {c1, m, m, c2};
      break;
    case 6:
      corners = {c1, c2, c1, c2};
      break;
    case 7:
      corners = {m, c2, c1, m};
      break;
    default:
      corners = {c1, c1, c1, c1};
      break;
  }
}

void DungeonSheetSkin::DrawCustom(platform::GraphicsDevice& device,
                                  std::vector<platform::CharaVertex>& buffer,
                                  std::int32_t firstVertex) {
  DrawScreenQuad(device, buffer, firstVertex, corners, platform::ColourOperation::Add);
}

// 905 gives red 252, green 0 and blue 140, or 0xFC008C. The largest digit gives 252, so a channel
// never spills into its neighbour. The sign and any digits above the hundreds are ignored.
std::uint32_t DigitColour(std::int32_t number) {
  const auto channel = [number](std::int32_t divisor) {
    return static_cast<std::uint32_t>(std::abs(number) / divisor % 10 * 28);
  };
  return (channel(100) << 16) | (channel(10) << 8) | channel(1);
}
