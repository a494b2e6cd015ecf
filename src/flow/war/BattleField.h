#pragma once

// What the battle scene and the war flow need of the battle field: the
// stage built from a battle map (or a plain backdrop), the fog, the
// mini-map's picture, the map's objects and castle points in the battle
// model and the view, the first home point, the overlays a battle leaves
// behind, the battle model's start with the battle, the castles' capture
// checks, and the points of the map's objects for the castle battle's
// occupied tiles. The battle field implements it; until it does, the base
// builds nothing: the field is the screen.

#include <cstdint>
#include <optional>
#include <string>

#include "core/Directions.h"
#include "core/IntRect.h"

class Chara;
class SpotData;

class BattleField {
 public:
  virtual ~BattleField();

  // ---- The battle scene ----
  // The fog emptied, the voice cut-ins and the mini-map's fog reset, the
  // speech boards prepared for the new battle.
  virtual void ResetOverlays() {}
  // The stage of the battle map (the spot gives the castle values; null
  // for an event battle), held by the defending side; the view shows it.
  // An empty map name on a dungeon floor loads the floor's built map. The
  // stage rectangle.
  virtual IntRect LoadMap(SpotData* /*spot*/, const std::string& /*map*/,
                          std::int32_t /*defendingSide*/);
  // A flat stage of the size with the picture stretched over it as the
  // backdrop; a black one of the screen's size without a picture.
  virtual IntRect ShowBackdrop(const std::string& /*picturePath*/, std::int32_t /*width*/,
                               std::int32_t /*height*/);
  // The fog over the field with the darkness (0..255).
  virtual void BuildFog(std::int32_t /*alpha*/) {}
  virtual void DrawMiniMap(std::int32_t /*alpha*/, bool /*fogFlag*/) {}
  // The map's objects join the battle model and the view; the castle
  // points are set up for the spot.
  virtual void PlaceMapObjects(SpotData* /*spot*/) {}
  // The stage's first home point; none without a map.
  virtual std::optional<IntPoint> HomePoint() const { return std::nullopt; }
  // The attack rays and range circles emptied and shown.
  virtual void ResetRays() {}

  // ---- The battle ----
  // The battle starts: from now on the battle model asks the running
  // battle whether units still block one another. Until then (from the
  // map's load on) they always do, so that troops formed on one point are
  // pushed apart; after the battle's end they pass one another.
  virtual void StartBattle() {}
  // Every castle point tests whether the attackers took it.
  virtual void UpdateCastlers(std::int32_t /*attackingSide*/, std::int32_t /*defendingSide*/) {}
  // The field point a map object stands on (a wall's or a gate's position,
  // a blocking object's foot); none for an object that takes no tiles.
  virtual std::optional<IntPoint> ObjectPoint(Chara& /*object*/) const { return std::nullopt; }
};
