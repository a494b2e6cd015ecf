#pragma once

// The dungeon floors joined to the running game: the battle field reads
// the floors and builds their maps when the expedition asks, its objects
// reach the game flow, the player's screen and the strategy map, and the
// battle scene of a floor shows the floor's backdrop. The battle scene
// itself (sides, field, party and monsters) is the war flow's.

#include <memory>

#include "battle/field/dungeon/DungeonLinks.h"
#include "flow/dungeon/DungeonExpedition.h"

class FrontView;
class GameManager;
class Player;

class DungeonParts : public DungeonFloors, public DungeonObjectLinks {
 public:
  explicit DungeonParts(GameManager& manager);
  ~DungeonParts() override;

  // The stage's loads make dungeon objects, the expedition builds its
  // floors here and the objects reach the game through these links.
  void Install();
  void SetPlayer(Player* player) { player_ = player; }

  // The floor's "color" list as the backdrop behind the field.
  void ShowBackdrop();

  // ---- DungeonFloors ----
  std::vector<std::uint8_t> BuildFloor(const std::string& dungeon,
                                       std::int32_t floorIndex) override;
  void RemoveFloorObjects() override;

  // ---- DungeonObjectLinks ----
  bool IsBattleRunning() const override;
  void SetFloorCleared() override;
  void Notice(const std::string& text, std::int32_t value) override;
  void Talk(const UnitData& speaker, const std::string& text) override;
  void ScrollToCentre(IntPoint point) override;
  void PlaySe(const std::string& name) override;
  SpotData* NearestSpotWithRoom(SpotData& from) override;

 private:
  GameManager& manager_;
  Player* player_ = nullptr;
  std::unique_ptr<FrontView> backdrop_;
};
