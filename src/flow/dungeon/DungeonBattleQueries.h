#pragma once

// The dungeon part of the battle queries, answered from the expedition: a
// floor runs while its map is set. The rest answers "nothing there" until
// the battle installs its own queries, which answer the dungeon the same
// way.

#include "event/services/BattleQueries.h"
#include "flow/dungeon/DungeonExpedition.h"

class DungeonBattleQueries : public BattleQueries {
 public:
  explicit DungeonBattleQueries(const DungeonExpedition& expedition) : expedition_(expedition) {}

  bool IsDungeonRunning() const override { return expedition_.floorMapSet; }
  std::string DungeonName() const override { return expedition_.name; }
  std::int32_t DungeonFloor() const override { return expedition_.FloorNumber(); }

 private:
  const DungeonExpedition& expedition_;
};
