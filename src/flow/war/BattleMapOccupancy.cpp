// The battle map's objects as the war sees them: the objects and walls the
// map placed, the 32-pixel tiles they take in a castle battle (so that
// units walk round them), the castles' capture checks, whether the
// player's lone hero fights on a side, and the new power a lone hero's
// army raises on the spot it took.

#include <algorithm>

#include "core/Sjis.h"
#include "core/loop/GameMngBase.h"
#include "event/services/ScreenServices.h"
#include "flow/GameEvent.h"
#include "flow/UnitRegistry.h"
#include "flow/turn/GameCtrl.h"
#include "flow/war/BattleField.h"
#include "flow/war/BattleFight.h"
#include "flow/war/WarScreens.h"
#include "flow/war/WarTexts.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

constexpr std::int32_t kTile = 32;

}  // namespace

void GameEvent::AddFieldObject(Chara* object) {
  fieldObjects.push_back(object);
}

void GameEvent::AddStaticUnit(Chara* unit) {
  staticUnits.push_back(unit);
}

void GameEvent::BreakStaticUnits() {
  const std::vector<Chara*> units = staticUnits;
  staticUnits.clear();
  for (Chara* unit : units) {
    if (unit != nullptr) Fight().VanishStaticUnit(*unit);
  }
  if (!units.empty() && playMode == 2 && root != nullptr) root->PlaySe("break", nullptr);
}

std::int32_t GameEvent::TileKey(std::int32_t x, std::int32_t y) {
  // Tiles of a map of up to 65,535 columns; a point left of or above the
  // map has no tile of its own (the division rounds down).
  return (y >> 5) * 65536 + (x >> 5);
}

namespace {

// The 2 x 2 tiles left of and above the point's tile and the tile itself,
// kept within the field.
template <typename Visit>
void ForTilesAround(const IntRect& field, std::int32_t x, std::int32_t y, Visit visit) {
  const std::int32_t column = x / kTile;
  const std::int32_t row = y / kTile;
  const std::int32_t left = std::max(column - 1, field.left / kTile);
  const std::int32_t right = std::min(column + 1, field.right / kTile);
  const std::int32_t top = std::max(row - 1, field.top / kTile);
  const std::int32_t bottom = std::min(row + 1, field.bottom / kTile);
  for (std::int32_t r = top; r < bottom; ++r) {
    for (std::int32_t c = left; c < right; ++c) visit(GameEvent::TileKey(c * kTile, r * kTile));
  }
}

}  // namespace

void GameEvent::BuildOccupancyGrid() {
  if (!castleFlags[0]) return;
  occupiedTiles.clear();
  std::set<std::int32_t> done;
  for (Chara* object : fieldObjects) {
    if (object == nullptr) continue;
    const std::optional<IntPoint> point = Field().ObjectPoint(*object);
    if (!point || !done.insert(TileKey(point->x, point->y)).second) continue;
    ForTilesAround(fieldRect, point->x, point->y,
                   [this](std::int32_t key) { occupiedTiles.insert(key); });
  }
}

void GameEvent::FreeTilesAround(IntPoint position) {
  if (!castleFlags[0]) return;
  ForTilesAround(fieldRect, position.x, position.y,
                 [this](std::int32_t key) { occupiedTiles.erase(key); });
}

bool GameEvent::IsTileOccupied(std::int32_t x, std::int32_t y) const {
  return castleFlags[0] && occupiedTiles.count(TileKey(x, y)) != 0;
}

void GameEvent::UpdateCastlers() {
  if (castleFlags[0]) Field().UpdateCastlers(attackingSide, defendingSide);
}

bool GameEvent::IsHeroInBattle(bool attacker) const {
  if (data == nullptr || !data->IsHeroOnly()) return false;
  if (TurnPhase() == 0) return attacker && playerAttacks;
  return (attacker ? playerAttacks : playerDefends) && data->hero->heroInWar;
}

void GameEvent::CaptureSpot(SpotData& spot) {
  UnitData* hero = FindMainAttacker(armies);
  // The power the rising founds: none past the world's most powers (the
  // rising's troops stay where the battle left them).
  if (hero == nullptr || !data->HasRoomForPower(RisingPowerId(*hero))) return;
  PowerData* owner = spot.GetPower();
  if (owner != nullptr && !owner->id.empty()) owner->territories.erase(spot.id);
  auto* power = new PowerData;
  power->InitFromUnit(*data, *hero, spot);
  data->AddPower(power);
  Turn().AppendPower(power);

  data->RemoveRoamer(hero);
  hero->master = true;
  hero->troopLeader = true;
  hero->heroInWar = false;
  hero->retainer = false;
  hero->money = 0;
  hero->loyalty = 100;
  hero->employer.clear();
  hero->rank = 0;
  for (UnitData* unit : hero->GetTroop()) unit->retainer = false;
  const bool playersHero = hero == data->hero;
  if (!playersHero) {
    std::vector<std::string> members;
    for (const std::string& name : hero->members) {
      UnitData* unit = data->FindUnit(name);
      if (unit == nullptr || !unit->IsMasterOrTalent()) {
        members.push_back(name);
        continue;
      }
      unit->troopLeader = true;
      unit->loyalty = UnitData::GetAffinity(*unit, *hero);
      war::AddMoney(power->money, unit->money);
      unit->money = 0;
    }
    hero->members = members;
  }
  power->UpdateRanks();
  const std::string text =
      war::NameOf(hero) + Sjis("が\n") + spot.GetName() + Sjis("に新勢力を興しました");
  const std::int32_t value = playersHero ? 500 : 50;
  WarMap().ResetInputState();
  if (playMode == 1) {
    Screen().OpenDialogEx(text, {}, 1, {}, value, "decide2", {});
    WarMap().StartBattleEffect(spot, true);
  } else {
    Screen().OpenDialog(war::NameOf(hero) + Sjis("の勝利です"), {}, 1, 50);
    if (const std::optional<IntPoint> centre = WarMap().IconCentre(spot)) {
      viewPoints.push_back({centre->x, centre->y});
    }
    capturedSpots.push_back(spot.id);
    QueueWorldMessage(*this, text, "decide2", {}, {}, value);
  }
  WarMap().RefreshFlag(spot);
  CallEventBlock("world", 1, false, 1);
}
