// Monsters that hold the neutral territories: when play starts (and when a
// power falls) every neutral territory without units gets troops drawn
// from its "monster" list.

#include <algorithm>

#include "core/Random.h"
#include "script/GameData.h"
#include "world/ContextSettings.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// A context number whose default depends on the scenario: the default is
// not fixed into the context cache.
std::int32_t ContextOr(GameData& data, std::string_view key, std::int32_t fallback) {
  if (data.GetContextList(key).items.empty()) return fallback;
  return data.GetContextInt(key, fallback);
}

// A random integer between a and b, both included.
std::int32_t Between(std::int32_t a, std::int32_t b) {
  return RandInt(a, static_cast<std::int32_t>(
                        std::clamp<std::int64_t>(std::int64_t{b} + 1, INT32_MIN, INT32_MAX)));
}

UnitData* MakeMonster(GameData& data, const std::string& name, std::int32_t level) {
  UnitData* unit = data.CreateUnit(name, nullptr, false);
  if (level > 0) {
    UnitData::InitLevel(nullptr, *unit, level);
    unit->ChangeClass();
  }
  return unit;
}

}  // namespace

std::vector<std::string> GameData::GetSpotMonsters(Text spotId) const {
  return ListTexts(GetScenarioPropertyList("spot", spotId, "monster"));
}

void GameData::PlaceNeutralMonsters() {
  const std::int32_t troopsMax = ContextOr(*this, "neutral_max", spot_capacity);
  const std::int32_t troopsMin = GetContextInt("neutral_min", 0);
  const std::int32_t membersMin = GetContextInt("neutral_member_min", 0);
  const std::int32_t membersMax = ContextOr(*this, "neutral_member_max", Member - 1);
  const std::int32_t level = GetProperty(ScenarioName(), "monster_level", "scenario").number;

  for (const auto& [id, spot] : spots) {
    if (spot->GetPower() != neutralPower.get() || !spot->members.empty()) continue;
    const std::vector<std::string> kinds = GetSpotMonsters(id);
    if (kinds.empty()) continue;
    const std::int32_t troops = std::min(Between(troopsMin, troopsMax), spot_capacity);
    for (std::int32_t t = 0; t < troops && UnitsLeft() > 0; ++t) {
      const std::string& kind =
          kinds[static_cast<std::size_t>(RandInt(0, static_cast<std::int32_t>(kinds.size())))];
      UnitData* leader = MakeMonster(*this, kind, level);
      leader->troopLeader = true;
      // A member count near the 32-bit limit makes monsters until the world
      // holds its most units.
      const std::int32_t count = Between(membersMin, membersMax);
      for (std::int32_t k = 0; k < count && UnitsLeft() > 0; ++k)
        leader->members.push_back(MakeMonster(*this, kind, level)->id);
      spot->AddTroop(*leader);
    }
  }
}
