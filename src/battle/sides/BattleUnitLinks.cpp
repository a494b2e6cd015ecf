/*
 * Gives battle units access to the player's dialog and formation angle, the hero's part in the
 * battle and the nearest friendly spot, taking each answer from the player, the game flow or the
 * game data when asked.
 */
#include "battle/sides/BattleUnitLinks.h"

#include "battle/sides/Player.h"
#include "campaign/map/RoadSearch.h"
#include "campaign/map/Spot.h"
#include "flow/GameEvent.h"
#include "script/GameData.h"

void BattleUnitLinks::OpenDialog(const std::string& text, const std::string& sound) {
  // "@" is the sound name that plays nothing.
  player_.OpenDialog(text, {}, {}, 1, 0, sound.empty() ? std::string("@") : sound);
}

// Reads the same field as FormationAngle, so the two agree.
double BattleUnitLinks::SelectionFacing() const {
  return player_.formationAngle;
}

double BattleUnitLinks::FormationAngle() const {
  return player_.formationAngle;
}

bool BattleUnitLinks::IsHeroInBattle(bool attacking) const {
  // Outside hero-only play the flow's two hero flags are ignored.
  if (!data_.IsHeroOnly()) return false;
  return attacking ? flow_.heroAttacks : flow_.heroDefends;
}

SpotData* BattleUnitLinks::FindNearestFriendlySpot(SpotData* from, PowerData* power) {
  if (from == nullptr || power == nullptr) return nullptr;
  RoadSearch search(flow_.mapObjects, data_);
  Spot* start = search.IconOf(from);
  // A spot without an icon gives the search no starting place, so the result is null.
  if (start == nullptr) return nullptr;
  return search.FindNearestFriendlySpot(start, power, false);
}
