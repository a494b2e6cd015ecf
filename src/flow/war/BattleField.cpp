/*
 * Fallback stages for a field without an implementation: LoadMap answers with the screen's
 * rectangle, ShowBackdrop with the caller's size, both from the origin.
 */
#include "flow/war/BattleField.h"

#include "core/loop/Options.h"

BattleField::~BattleField() = default;

IntRect BattleField::LoadMap(SpotData* /*spot*/, const std::string& /*map*/,
                             std::int32_t /*defendingSide*/) {
  return {0, 0, ScreenWidth, ScreenHeight};
}

IntRect BattleField::ShowBackdrop(const std::string& /*picturePath*/, std::int32_t width,
                                  std::int32_t height) {
  return {0, 0, width, height};
}
