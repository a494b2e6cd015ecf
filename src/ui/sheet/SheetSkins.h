#pragma once

// The front views that show sheets: the band of a title card, the plain
// colour of a fade, and the gradient backdrop of dungeon battles.

#include <array>
#include <cstdint>

#include "core/view/FrontView.h"

class GameWindow;

// A title card's 80-px band; its image is made by the sheet.
class MessageSheetSkin : public FrontView {
 public:
  MessageSheetSkin(GameWindow* owner, std::int32_t bandTop);
  GameWindow* owner;
};

// The whole screen in one colour at the view's alpha.
class FadeSheetSkin : public FrontView {
 public:
  FadeSheetSkin(GameWindow* owner, std::uint32_t colour);
  TextureObject* GetImage() override { return nullptr; }
  void DrawCustom(platform::GraphicsDevice& device,
                  std::vector<platform::CharaVertex>& vertexBuffer,
                  std::int32_t firstVertex) override;
  GameWindow* owner;
  std::uint32_t fillColour;  // 0x00RRGGBB
};

// The whole screen behind every other front view, one quad whose corners
// take two colours (with alphas) and their middle, by gradient type 0..7.
class DungeonSheetSkin : public FrontView {
 public:
  static constexpr std::int32_t kLayer = -1000;
  // Colours 0x00RRGGBB.
  DungeonSheetSkin(std::uint32_t colour1, std::int32_t alpha1, std::int32_t alpha2,
                   GameWindow* owner, std::int32_t gradientType, std::uint32_t colour2,
                   std::int32_t percent);
  TextureObject* GetImage() override { return nullptr; }
  void DrawCustom(platform::GraphicsDevice& device,
                  std::vector<platform::CharaVertex>& vertexBuffer,
                  std::int32_t firstVertex) override;

  GameWindow* owner;
  // 0xAARRGGBB: top-left, top-right, bottom-left, bottom-right.
  std::array<std::uint32_t, 4> corners{};
};

// A colour written as three decimal digits red, green, blue (0..9 each,
// scaled by 28): 0x00RRGGBB.
std::uint32_t DigitColour(std::int32_t number);
