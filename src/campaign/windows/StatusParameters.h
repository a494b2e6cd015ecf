#pragma once

// The lower half of a unit's status sheet as numbers: the movement type and
// eleven parameters as the unit stands with the skills that act on it (its
// leader's, its own and, for a troop leader, its members'), the summon
// count, the skill icons and the resistances. Nothing here draws or changes
// a record; StatusWnd draws what these compute.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/IntRect.h"

class GameData;
class UnitData;

// The eleven parameters in their stored order.
inline constexpr std::size_t kStatusParamCount = 11;
const std::array<const char*, kStatusParamCount>& StatusParamKeys();
// For sheet rows 1..11, the stored index shown there (HP, MP, attack,
// defense, magic, magic resistance, speed, technique, HP recovery, MP
// recovery, movement).
const std::array<std::size_t, kStatusParamCount>& StatusRowParams();

struct StatusParameters {
  std::array<std::int32_t, kStatusParamCount> base{};
  std::array<std::int32_t, kStatusParamCount> effective{};
  std::int32_t summonBase = 0;
  std::int32_t summonEffective = 0;
  std::int32_t summonLevel = 0;
  std::string movetype;
  std::map<std::string, std::int32_t> resistances;
};

// A level of a resistance after a change: ±100 and beyond reach 10 and 0,
// 10..99 stays at 9 and anything below 1 (above −100) at 1.
std::int32_t ClampResistance(std::int32_t level);

StatusParameters ComputeStatusParameters(GameData& data, const UnitData& unit);

// The skill names shown as icons: the unit's own, those of its leader's
// "leader_skill" entries it is level enough for, in normal form.
std::vector<std::string> StatusSkillIcons(GameData& data, const UnitData& unit);

// Where each icon stands (content coordinates), at most 100: 24 × 24, or
// 24 × 20 with more than 28 icons, rows from (190, 100) up to x 370.
std::vector<IntRect> StatusIconRects(std::size_t count);

// A resistance line to draw: the attribute key, its level and its place.
struct ResistanceLine {
  std::string attribute;
  std::int32_t level = 5;
  IntRect rect;
};
// The levels other than 5, ordered by the attribute's definition number,
// in lines of 16 px (13 px with 15 or more of them) from (190, 210),
// a second column 95 px further right once a line would pass y 420.
std::vector<ResistanceLine> LayOutResistances(GameData& data,
                                              const std::map<std::string, std::int32_t>& levels);

// The lines of the sheet between the class line and the parameters, with
// their colours (GDI colour values); an empty text is not drawn.
struct StatusLine {
  std::string text;
  std::uint32_t colour = 0;
};
struct StatusFigures {
  StatusLine rankTag;     // masters and talents only
  StatusLine experience;  // "EXP " + experience + "/" + next
  StatusLine money;       // "所持金 " + money
  StatusLine merit;       // "戦功値 " + merit
  StatusLine loyalty;     // loyalty, trust, or a roamer's retainers
  StatusLine upkeep;      // "維持費 " or "財政力 "
};
StatusFigures ComputeStatusFigures(GameData& data, const UnitData& unit);

// The suffix of a resistance level ("に致命" .. "に無敵"), empty outside 0..10.
const std::string& ResistanceSuffix(std::int32_t level);
