#pragma once

// The unit status sheet of a battle: 380 × 420 inside its border, at the
// top right of the screen at its full size (412 × 452 with the skin's
// border). It shows one battle unit in full while the game is paused and the
// pointer rests on it: chip, face, flag, name, race, class, level, rank
// tag, experience, money, merit, sight, the thirteen battle values against
// the record's, the skill icons, the resistances by attribute, the healing
// left and the seven status gauges. It only shows; it takes no clicks.

#include <cstdint>
#include <string>

#include "battle/ui/screen/BattleScreenRules.h"
#include "ui/fade/FadeWnd.h"

class GameData;
class Unit;

class BattleStatusWnd : public FadeWnd {
 public:
  static constexpr std::int32_t kWidth = 380;
  static constexpr std::int32_t kHeight = 420;
  static constexpr std::int32_t kRows = 13;

  void Setup();
  // Shows the unit's sheet (nothing when it already shows it); the sheet
  // is drawn once, as the unit is now.
  void Open(Unit& unit, GameData& data);
  std::int32_t Close(bool animate) override;

  // Draws the whole sheet of the shown unit into the content surface.
  void Draw(GameData& data);

  // The rank facts of a unit (for the tag) and the colour of an ability
  // tone.
  static RankFacts FactsOf(const Unit& unit);
  static std::uint32_t ToneColour(AbilityTone tone);

  Unit* unit = nullptr;
  // What the last Draw wrote, for the tests: the rank tag and the value
  // rows' texts and colours.
  std::string rankTag;
  std::string valueTexts[kRows];
  std::uint32_t valueColours[kRows] = {};
  std::int32_t iconsPlaced = 0;
};

BattleStatusWnd& TheBattleStatusWnd();
