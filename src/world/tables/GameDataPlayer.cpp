// How the player takes part in the world: leading a power, as a lone hero,
// or watching; and the registration of a power made during play.

#include <algorithm>

#include "script/GameData.h"
#include "world/WorldLinks.h"
#include "world/power/PowerData.h"
#include "world/unit/UnitData.h"

// Keeps the player's place in the world in three parts: playerPower, hero, and the "@hero"
// variable, which holds a hero's id while no hero pointer is set. SetPlayerPower and SetHero move
// a flag on the records along with the pointer, so the two must change together. ReleasePlayer can
// leave the hero's id in "@hero", and RestoreHero later turns that id back into pointers. AddPower
// takes ownership of a power made during play, then writes its friendships and leagues.
UnitData* GameData::GetHero() {
  const std::string id = GetVar("@hero").text;
  return id.empty() ? nullptr : FindUnit(id);
}

bool GameData::HasStoredHero() {
  return !playerPower && !hero && GetHero() != nullptr;
}

// With "talent_mode" off, a player who has no power counts as powerless even with a hero. With it
// on, having no power at all gives false, and only the neutral power without a hero gives true.
bool GameData::IsPlayerPowerless() {
  const bool neutral = playerPower && playerPower == neutralPower.get();
  if (GetContextString("talent_mode", "on") == "off") return !playerPower || neutral;
  return neutral && !hero;
}

bool GameData::HasItemWindow() const {
  if (!GetContextList("item_window").items.empty()) return true;
  return HasProperty("scenario", std::string_view("item"), ScenarioName());
}

std::string GameData::GetScenarioSetting(Text key) {
  // A property of the scenario wins even when its text is empty; the context defaults below apply
  // only where the scenario lacks the key.
  if (HasProperty("scenario", key, ScenarioName())) {
    return GetProperty(ScenarioName(), key, "scenario").text;
  }
  if (key == "power_order") return GetContextString("power_order", "normal");
  if (key == "default_ending") return GetContextString("default_ending", "on");
  return std::string();
}

void GameData::SetPlayerPower(PowerData* power) {
  // The old flag is dropped before the new one is set, so passing the current power again leaves
  // it flagged.
  if (playerPower) playerPower->player = false;
  playerPower = power;
  if (power) power->player = true;
}

void GameData::SetHero(UnitData* unit) {
  if (hero) hero->hero = false;
  hero = unit;
  if (unit) {
    unit->hero = true;
    unit->actor = false;
  }
  SetVarString("@hero", std::string(), true);
}

// The neutral power is returned but stays the player's power, so a non-null result does not prove
// that playerPower was cleared.
PowerData* GameData::ClearPlayerPower() {
  PowerData* former = playerPower;
  if (playerPower && playerPower != neutralPower.get()) {
    playerPower->player = false;
    playerPower = nullptr;
  }
  return former;
}

PowerData* GameData::ReleasePlayer(bool keepHero) {
  // Emptied first, so that an older id does not survive when there is no hero or keepHero is
  // false.
  SetVarString("@hero", std::string(), true);
  if (hero) {
    hero->hero = false;
    hero->actor = true;
    hero->heroInWar = false;
    if (keepHero) SetVarString("@hero", hero->id, true);
  }
  hero = nullptr;
  PowerData* former = playerPower;
  if (playerPower) playerPower->player = false;
  playerPower = nullptr;
  if (WorldLinks* links = GetWorldLinks()) links->ClearTurnHalt();
  return former;
}

void GameData::RestoreHero() {
  // The unit must be looked up before SetHero runs, because SetHero empties "@hero".
  UnitData* unit = GetHero();
  if (!unit) return;
  SetHero(unit);
  if (unit->master) SetPlayerPower(unit->GetPower());
  SetVarString("@hero", std::string(), true);
}

void GameData::AddPower(PowerData* power) {
  if (!power) return;
  if (power->player || power->GetMaster()->hero) SetPlayerPower(power);

  auto it = powers.find(power->id);
  if (it == powers.end()) {
    powers.emplace(power->id, MakeRecordPtr(power));
  } else if (it->second.get() != power) {
    // The record that stood here may still be pointed to: retired, not lost.
    RetirePower(std::move(it->second));
    it->second = MakeRecordPtr(power);
  }

  std::vector<PowerData*> registered;
  for (const auto& [id, record] : powers) registered.push_back(record.get());
  ScriptBlock diplo = GetScenarioPropertyList("power", power->id, "diplo");
  ScriptBlock league = GetScenarioPropertyList("power", power->id, "league");

  // The built-in neutral power has the empty id: its pair key is the id.
  SetVar("@frd_" + power->id, std::clamp(75 - power->GetRate("yabo") / 2, 0, 100), true);
  for (PowerData* other : registered) {
    if (other == power) {
      SetFriendship(power, other, Unset);
      continue;
    }
    bool named = false;
    // The first "diplo" entry for a power counts and later duplicates are ignored. A listed value
    // replaces a friendship already stored, while the default of 50 below fills only a gap.
    for (std::size_t i = 0; i < diplo.items.size() && !named; ++i) {
      ScriptData item = ListItem(diplo, i);
      if (item.text != other->id) continue;
      SetFriendship(power, other, item.number);
      named = true;
    }
    if (!named && !HasFriendship(power->id, other->id)) SetFriendship(power, other, 50);
  }
  for (std::size_t i = 0; i < league.items.size(); ++i) {
    ScriptData item = ListItem(league, i);
    // Ids that name no registered power are skipped; the item's number is the turn the league
    // ends.
    if (PowerData* other = FindPower(item.text)) SetLeague(power, other, item.number);
  }
}
