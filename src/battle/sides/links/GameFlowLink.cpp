/*
 * Answers the player's controller from two records held by reference: the flow object for battle,
 * message and event state, and the game data for the turn, the power, the hero and the settings.
 * Answers are read afresh at each call, so a change in either record shows at the next question.
 * Whether a turn is on screen is judged from the menus in the global window table, matched against
 * the current power or hero.
 */
#include "battle/sides/links/GameFlowLink.h"

#include "battle/sides/player/WindowTable.h"
#include "campaign/map/LeaderFlags.h"
#include "campaign/map/MapContext.h"
#include "flow/GameEvent.h"
#include "flow/MapObjectTable.h"
#include "flow/UnitRegistry.h"
#include "script/GameData.h"
#include "world/WorldLinks.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

std::int32_t GameFlowLink::PlayMode() const {
  return flow_.playMode;
}

bool GameFlowLink::IsBattleRunning() const {
  return flow_.battleRunning;
}

bool GameFlowLink::IsMessageWaiting() const {
  return flow_.messageWait;
}

void GameFlowLink::SetMessageWaiting(bool waiting) {
  flow_.messageWait = waiting;
}

bool GameFlowLink::IsEventBusy() const {
  return flow_.IsEventBusy();
}

std::int32_t GameFlowLink::CurrentTurn() const {
  return data_.CurrentTurn();
}

// The world of the scene, not the battle field: a battle fought unwatched
// beside the strategy map loads its own, smaller map into the field, and a
// view kept within that could no longer reach the map's east and south.
IntRect GameFlowLink::FieldRect() const {
  return flow_.sceneArea;
}

bool GameFlowLink::HasPlayerPower() const {
  return data_.playerPower != nullptr;
}

bool GameFlowLink::HasHero() const {
  return data_.hero != nullptr;
}

// Outside a dungeon the item texts keep the default of BattleFacts; only a dungeon floor looks the
// setting up.
BattleFacts GameFlowLink::Battle() const {
  BattleFacts facts;
  facts.dungeon = flow_.dungeonFloor;
  facts.hasArmies = flow_.attackingLeaders > 0;
  facts.takesPart = flow_.playerAttacks || flow_.playerDefends;
  facts.heroAttacks = flow_.IsHeroInBattle(true);
  facts.heroDefends = flow_.IsHeroInBattle(false);
  facts.hero = data_.hero;
  if (flow_.dungeonFloor) {
    const std::string& dungeon = flow_.dungeon.name;
    // A setting for the single floor goes before the dungeon's general one: on floor 3
    // "item_text@3" is tried first, then "item_text". Only the exact text "off" turns the item
    // texts off.
    std::string key = "item_text@" + std::to_string(flow_.dungeon.FloorNumber());
    if (!data_.HasProperty("dungeon", key, dungeon)) key = "item_text";
    facts.itemTexts = data_.GetProperty(dungeon, key, "dungeon").text != "off";
  }
  return facts;
}

Unit* GameFlowLink::FindBattleUnit(const std::string& name) const {
  return FindUnit(flow_, name);
}

void GameFlowLink::ClearSpotMarks() {
  // Without installed world links there is nothing to clear.
  if (WorldLinks* links = GetWorldLinks()) links->ClearSpotMarks();
}

bool GameFlowLink::IsPowerTurnShown() const {
  MenuWnd& menu = TheWindowTable().commandMenu;
  // The power is tested for null first, since a menu without a power would otherwise match a
  // player without one.
  return data_.playerPower != nullptr && menu.IsOpen(true) && menu.power == data_.playerPower;
}

bool GameFlowLink::IsHeroTurnShown() const {
  // The hero's menu on the hero: it closes with the scene, and the turn's
  // end closes the menus.
  HeroMenuWnd& menu = TheWindowTable().heroMenu;
  // StartHeroTurn sets the flag and CloseStrategyWindows(true) drops it, so the hero's menu alone
  // does not count as his turn. The test for no player power keeps this answer and
  // IsPowerTurnShown from both being true.
  return heroTurnStarted_ && data_.hero != nullptr && data_.playerPower == nullptr &&
         menu.IsOpen(true) && menu.hero == data_.hero;
}

void GameFlowLink::ResetEventStack() {
  flow_.ResetEventStack();
}

void GameFlowLink::ResetHeroFlags() {
  if (leaderFlags != nullptr) leaderFlags->FreeAll();
}

void GameFlowLink::ReloadScripts() {
  data_.ReloadScripts();
}

std::string GameFlowLink::ContextString(const std::string& key, const std::string& fallback) const {
  return data_.GetContextString(key, fallback);
}

std::int32_t GameFlowLink::ContextInt(const std::string& key, std::int32_t fallback) const {
  return data_.GetContextInt(key, fallback);
}

void GameFlowLink::AutoSave() {
  // Writes through a temporary file and throws with the message on failure.
  data_.AutoSave();
}

std::int32_t GameFlowLink::AutoSaveTurn() const {
  return data_.autoSaveTurn;
}

// A speaker with a unit record is answered from that record; any other name is looked up as a unit
// or class property.
SpeakerPicture GameFlowLink::TalkPicture(const std::string& speaker) const {
  SpeakerPicture result;
  ScriptData floor;
  if (const UnitData* unit = data_.FindUnit(speaker)) {
    result.picture = unit->GetPicture("talk");
    result.center = unit->GetPercentValue("picture_center");
    floor = unit->GetValue("picture_floor");
  } else {
    result.picture = data_.GetUnitOrClassProperty(speaker, "picture").text;
    // Asked first so that a speaker without the property keeps the default centre of
    // SpeakerPicture.
    if (data_.HasProperty("unit", "picture_center", speaker) ||
        data_.HasProperty("class", "picture_center", speaker)) {
      result.center = data_.GetUnitOrClassProperty(speaker, "picture_center").number;
    }
    floor = data_.GetUnitOrClassProperty(speaker, "picture_floor");
  }
  // Empty text with number 0 counts as unset, so the context setting decides: a speaker's 0 with a
  // context value of 2 gives 2. If either part is set, both are taken from the speaker and the
  // context is not asked.
  if (floor.text.empty() && floor.number == 0) {
    result.floorNumber = data_.GetContextInt("picture_floor", 0);
    result.floorText = data_.GetContextString("picture_floor", "msg");
  } else {
    result.floorNumber = floor.number;
    result.floorText = floor.text;
  }
  return result;
}
