// The music of the place: the strategy map's shuffled play list, and the
// music of a battle from its dungeon floor, event or spot, else the battle
// list. A played person's own music takes precedence.

#include <string>
#include <vector>

#include "core/Random.h"
#include "core/Unset.h"
#include "event/services/BattleQueries.h"
#include "event/services/MusicOutput.h"
#include "event/services/ScreenServices.h"
#include "event/services/TurnQueries.h"
#include "flow/GameEvent.h"
#include "script/GameData.h"
#include "world/unit/UnitData.h"

bool GameEvent::HeroMusicTakesOver() {
  if (data == nullptr || data->playerPower != nullptr || data->hero != nullptr) return false;
  if (!data->HasVar("@hero") || data->FindUnit(data->GetVar("@hero").text) == nullptr) return false;
  Screen().PlayHeroBgm();
  if (!Screen().IsHeroMusicOn()) return false;
  worldMusicStarted = false;
  return true;
}

void GameEvent::SelectWorldBgm() {
  if (data == nullptr || HeroMusicTakesOver()) return;
  const std::vector<std::string> names = ListTexts(data->GetContextList("world_bgm"));
  if (names.empty()) {
    Music().StopAll(true);
    worldMusicStarted = false;
    return;
  }
  if (worldMusicStarted) return;
  Music().PlayShuffled(names);
  const std::int32_t volume = data->GetContextInt("world_volume", 0);
  if (volume != 0) Music().SetVolume(volume, true);
  worldMusicStarted = true;
}

GameEvent::BattleMusic GameEvent::PlaceMusic() const {
  BattleMusic music;
  const BattleQueries& battle = Battle();
  if (battle.IsDungeonRunning()) {
    const std::string tag = battle.DungeonName();
    const std::string floor = std::to_string(battle.DungeonFloor());
    music.piece = data->GetProperty(tag, "bgm@" + floor, "dungeon").text;
    if (music.piece.empty()) music.piece = data->GetProperty(tag, "bgm", "dungeon").text;
    const std::string floorVolume = "volume@" + floor;
    const std::string volumeKey =
        data->HasProperty("dungeon", std::string_view(floorVolume), tag) ? floorVolume : "volume";
    music.volume = data->GetProperty(tag, volumeKey, "dungeon").number;
  } else if (!battleEventName.empty()) {
    music.piece = data->GetProperty(battleEventName, "bgm", "event").text;
    music.volume = data->GetProperty(battleEventName, "volume", "event").number;
  } else if (const std::string spot = battle.WarSpotName(); !spot.empty()) {
    music.piece = data->GetProperty(spot, "bgm", "spot").text;
    music.volume = data->GetProperty(spot, "volume", "spot").number;
  }
  return music;
}

void GameEvent::SelectBgm() {
  if (data == nullptr || HeroMusicTakesOver()) return;
  const BattleMusic music = PlaceMusic();
  if (!music.piece.empty()) {
    Music().Play(music.piece, music.volume == 0 ? Unset : music.volume);
    worldMusicStarted = false;
    return;
  }
  // The hero's music may stay through the battles at the start of a turn
  // and in the player's own turn; in the actor phase and the computer
  // powers' turns the battle list takes over.
  const PowerData* current = Turn().CurrentPower();
  const bool ownTime = Turn().Phase() == 0 || (current != nullptr && current == data->playerPower);
  if (ownTime && data->hero != nullptr && Screen().IsHeroMusicOn()) {
    const std::int32_t fix = data->hero->GetUnitValue("bgm_fix").number;
    if (RandInt(0, 100) < fix) return;
  }
  const std::vector<std::string> names = ListTexts(data->GetContextList("battle_bgm"));
  if (names.empty()) return;
  Music().PlayShuffled(names);
  const std::int32_t volume = data->GetContextInt("battle_volume", 0);
  if (volume != 0) Music().SetVolume(volume, true);
  worldMusicStarted = false;
}
