#pragma once

// A castle point of a battle map: the defenders are dealt to it, its
// capture circle is drawn as a translucent disc when the battle shows
// castle areas, and it falls when the attackers take it. A fallen castle
// makes every castle with a higher or equal number fall too.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/view/A_Chara.h"
#include "core/loop/NoDeletedObject.h"

class FieldSide;
class FieldUnit;
class NewGameModel;
class NewGameStage;

// Owned by the stage: clearing the scene's model leaves it alive.
class Castler : public A_Chara, public NoDeletedObject {
 public:
  static constexpr std::int32_t kDiscVertices = 101;

  Castler(std::int32_t x, std::int32_t y, std::int32_t facing, std::int32_t number);

  bool NeedsAct() override { return false; }
  // The disc as a fan of 99 triangles.
  void DrawCustom(platform::GraphicsDevice& device, std::vector<platform::CharaVertex>& buffer,
                  std::int32_t firstVertex) override;

  // After the map and the units are placed: the radius (the spot's
  // "castle_lot" when not 0, else the setting btl_castle_lot), the box, the
  // gates within the circle and the disc; the stage's window becomes its
  // owner. When the battle shows castle areas the disc joins the view.
  void Init(std::int32_t castleLot, NewGameModel& model, NewGameStage& stage, bool showArea);
  // Every 20 frames. A castle that falls leaves the view (its disc
  // disappears) and plays "levelup"; true when it fell in this call.
  bool CheckCapture(const std::vector<std::unique_ptr<Castler>>& castles, NewGameModel& model,
                    const FieldSide& attackers, const FieldSide& defenders);
  // The unit's foot point lies within half the radius.
  bool Contains(const FieldUnit& unit) const;

  std::int32_t x;
  std::int32_t y;
  std::int32_t facing;
  std::int32_t number;
  std::uint8_t fallen = 0;
  std::int32_t radius = 0;
  IntRect box;
  std::vector<FieldUnit*> gates;
  platform::CharaVertex disc[kDiscVertices] = {};
};
