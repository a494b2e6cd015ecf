#pragma once

// The small sprites a battle unit carries that never act on their own: the
// ring on the ground under it, its life bar, the mark at the point it walks
// to, and its dot on the mini-map. They are members of the unit, shown by
// being attached to it (or added to its window) and hidden without being
// deleted.

#include <cstdint>
#include <string>

#include "core/image/ChipUV.h"
#include "core/loop/NoDeletedObject.h"
#include "core/view/S_Chara.h"

class Unit;

// The ellipse on the ground, coloured by mode: 0 green, 1 yellow, 2 cyan,
// 3 orange, 4 blue (defenders), 5 red (attackers), 6 magenta (held for
// 100 frames), 7 light green (the player's units), 8 gold (automatic), 9
// light cyan (own orders).
class CircleMark : public S_Chara, public NoDeletedObject {
 public:
  // Sized 1.2 and 0.6 times the unit's formation diameter, in the unit's
  // starting mode.
  void Attach(Unit& owner);
  // Mode, colour, alpha and colour hold timer.
  void SetMode(std::int32_t newMode);
  // Counts the colour hold down (step -1) and the blink up or down; modes
  // below 7 show magenta while the blink count is odd.
  void Blink(std::int32_t step);

  CharaImage GetChip() override { return CharaImage::Chip(&chip); }
  std::int32_t GetDepth() override;

  Unit* unit = nullptr;
  ChipUV chip;
  std::int32_t mode = 0;
  std::int32_t blink = 0;
  std::int32_t timer = 0;
  // A flash of the ring: its kind (0..6) and the frames it has left.
  std::int32_t flashKind = 0;
  std::int32_t flashFrames = 0;
};

// The unit's hit points in 20 steps: blue for defenders, red for attackers,
// gold for immobile objects.
class LifeBar : public S_Chara, public NoDeletedObject {
 public:
  static constexpr std::int32_t kWidth = 24;
  static constexpr std::int32_t kHeight = 4;
  void Attach(Unit& owner);
  void SetSegments(std::int32_t count);
  CharaImage GetChip() override { return CharaImage::Chip(&chip); }
  std::int32_t GetLayer() override { return 3; }

  Unit* unit = nullptr;
  std::int32_t segments = 20;
  std::int32_t kind = 0;  // 0 defender, 1 attacker, 2 immobile object
  ChipUV chip;
};

// The turned mark at the end of a player unit's route, drawn while its
// troop or the unit itself is selected.
class DestinationMark : public S_Chara, public NoDeletedObject {
 public:
  void Attach(Unit& owner);
  // Centred on the point (raised to the ground in the quarter view) and
  // put into the unit's window.
  void Show(std::int32_t x, std::int32_t y);
  // Out of the window; the rect is moved to the unset point.
  void Hide();
  CharaImage GetChip() override;
  std::int32_t GetDepth() override { return targetY; }
  std::int32_t BuildVertices(platform::CharaVertex* out) override;

  Unit* unit = nullptr;
  std::uint8_t style = 1;
  double angle = 0;
  std::int32_t targetY = 0;
  bool shown = false;
  ChipUV chips[2];  // style 0 and the others
};

// The unit's dot on the mini-map; the mini-map places and draws it.
class MiniMapDot : public S_Chara, public NoDeletedObject {
 public:
  void Attach(Unit& owner);
  Unit* unit = nullptr;
};
