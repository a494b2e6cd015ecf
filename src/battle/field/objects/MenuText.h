#pragma once

// One entry of the title menu: a picture that fades in when shown, bounces
// when pointed at and pulses when clicked. The title scene places the six
// entries; the player's title-menu input points at them.

#include <cstdint>
#include <string>

#include "core/Unset.h"
#include "core/view/A_Chara.h"
#include "core/loop/NoDeletedObject.h"

class MenuText : public A_Chara, public NoDeletedObject {
 public:
  static constexpr std::int32_t kFadeFrames = 30;

  void Act() override;
  bool NeedsAct() override { return true; }
  bool ActsWhileLocked() override { return true; }
  // Drawn by DrawCustom, not from the atlas.
  CharaImage GetChip() override { return {}; }
  void DrawCustom(platform::GraphicsDevice& device, std::vector<platform::CharaVertex>& buffer,
                  std::int32_t firstVertex) override;

  // Loads "image/" + name, sizes the sprite to it at (0, 0) and makes its
  // texture; hidden, every counter idle.
  void Setup(const std::string& imageName, GameWindow* window, const std::string& helpText);
  // False for a picture without size; else shown (not pointed), fading in
  // from alpha 0, at (x, y), and registered with its window again.
  bool ShowAt(std::int32_t y, std::int32_t x);
  // Pointed at: the bounce restarts; left: the flash goes.
  void SetPointed(bool on);
  // Clicked: the pulse restarts.
  void StartPulse();
  // Shown, not fading in, and the point lies in its rectangle.
  bool Hit(std::int32_t x, std::int32_t y) const;
  // How far the bounce lifts it and the pulse grows it now.
  std::int32_t Lift() const;
  std::int32_t Growth() const;

  std::uint8_t shown = 0;
  std::uint8_t pointed = 0;
  std::string help;
  std::int32_t bounceCounter = Unset;
  std::int32_t pulseCounter = Unset;
  std::int32_t fadeCounter = Unset;
};
