#pragma once

// The arithmetic of the battle screen's windows, apart from their drawing:
// which life chip a unit shows, the mini-map's grid and window size, the
// status sheet's rank tag and ability colours, the speech board's size and
// fade over its life, and a skill's cut-in settings.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/IntRect.h"

// ---- Life list ----
inline constexpr std::int32_t kLifeRows = 24;
inline constexpr std::int32_t kLifeChipsPerRow = 8;
// Chip indices beyond "t_hp0".."t_hp20".
inline constexpr std::int32_t kLifeChipDead = 21;
inline constexpr std::int32_t kLifeChipLeft = 22;

// The chip of a unit: "t_hp" n with n the twentieths of its HP (rounded
// down in double precision, within 0..20), 21 ("t_hpD") for a dead unit and
// 22 ("t_hpL") for one that left the field, which wins over dead. A unit
// without maximum HP shows full when it has HP left, else empty.
std::int32_t LifeChipIndex(std::int32_t hp, std::int32_t maxHp, bool dead, bool escaped);
// The chip's name for an index of LifeChipIndex.
std::string LifeChipName(std::int32_t index);

// ---- Mini-map ----
inline constexpr std::int32_t kMiniMapGridSide = 150;
inline constexpr std::int32_t kMiniMapMaxDots = 1672;

struct GridSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};
// The longer side of the map becomes 150 grid points, the shorter one in
// proportion (rounded); a map without tiles gives an empty grid.
GridSize MiniMapGridSize(std::int32_t mapWidth, std::int32_t mapHeight);
// The window that holds the grid turned by 45 degrees and flattened to
// half height: three and one and a half times the half diagonal.
GridSize MiniMapWindowSize(GridSize grid);
// Window pixels per stage pixel along one axis; 0 for a stage without
// extent on that axis (nothing can be placed on it).
double MiniMapScale(std::int32_t windowSide, std::int32_t stageFrom, std::int32_t stageTo);

// ---- Status sheet ----
struct RankFacts {
  bool masterOrTalent = false;
  std::int32_t rank = 0;  // the master counts as 4
  bool freeAgent = false;
  bool roaming = false;
  bool subVassal = false;
  bool loyalVassal = false;
  // For the others: the troop leader's record is a free agent, the unit is
  // wild, the unit has a troop.
  bool leaderFreeAgent = false;
  bool wild = false;
  bool hasTroop = true;
};
// The tag in brackets ("[一般]" .. "[傭兵]") as code page 932 text; empty
// for none.
std::string RankTag(const RankFacts& facts);

enum class AbilityTone { White, Red, Yellow, Green };
// White at the record's value, red at the cap, yellow above the record's
// value, green below it.
AbilityTone AbilityColour(std::int32_t current, std::int32_t record, std::int32_t cap);

// ---- Speech boards ----
inline constexpr std::int32_t kBoardWidth = 380;
inline constexpr std::int32_t kBoardHeight = 96;
inline constexpr std::int32_t kBoardGrowFrames = 16;

// The board's size at phase p (frames since shown, after this frame's
// step) with display time T: growing for 16 frames, full until T + 16 (or
// for good when its speaker died), then shrinking.
GridSize BoardSize(std::int32_t phase, std::int32_t displayTime, bool speakerDead);
// The alpha of a dead speaker's board at phase p (before this frame's
// step): 255 until T + 16, then falling by 8 a frame, not below 0.
std::int32_t DeadBoardAlpha(std::int32_t phase, std::int32_t displayTime);
// The phase at which a board is taken down.
inline std::int32_t BoardEndPhase(std::int32_t displayTime) {
  return displayTime + 32;
}

// ---- Cut-ins ----
inline constexpr std::int32_t kMaxAfterImages = 25;

struct CutinSettings {
  std::int32_t type = 0;
  bool noPicture = false;
  bool stop = false;
  std::int32_t wakeTime = 20;
  std::int32_t alpha = 255;
  std::int32_t phantom = 5;
  std::int32_t zoom = 100;
  bool hasY = false;
  std::int32_t y = 0;
  bool hasY2 = false;
  std::int32_t y2 = 0;
  std::int32_t top = 100;
  std::int32_t inflate = 4;
  std::int32_t slide = 50;
  std::int32_t shift = 0;
  std::int32_t trans = 8;
  bool hasFlash = false;
  std::int32_t flash = 0;
};
// A skill's cut-in list as (key, number) pairs, read in the fixed key order
// (later aliases win); fullbody starts at type 3.
CutinSettings ReadCutinSettings(const std::vector<std::pair<std::string, std::int32_t>>& entries,
                                bool fullbody);
// The flash colour of a number v as 0x00BBGGRR: red 28 × (v / 100), green
// 28 × ((v % 100) / 10), blue 28 × (v % 10).
std::uint32_t CutinFlashColour(std::int32_t value);
