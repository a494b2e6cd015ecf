/*
 * Forwards queries and commands to the game flow, the game data and, for spot marks, the world
 * links, reading current values at each call instead of keeping copies.
 */
#include "battle/sides/GameFlowLink.h"

#include "flow/GameEvent.h"
#include "script/GameData.h"
#include "world/WorldLinks.h"

std::int32_t GameFlowLink::PlayMode() const {
  return flow_.playMode;
}

bool GameFlowLink::IsBattleRunning() const {
  return flow_.battleRunning;
}

bool GameFlowLink::IsMessageWaiting() const {
  return flow_.messageWait;
}

// Changes the same flow flag that IsMessageWaiting reads, so the next query sees it.
void GameFlowLink::SetMessageWaiting(bool waiting) {
  flow_.messageWait = waiting;
}

bool GameFlowLink::IsEventBusy() const {
  return flow_.IsEventBusy();
}

std::int32_t GameFlowLink::CurrentTurn() const {
  return data_.CurrentTurn();
}

IntRect GameFlowLink::FieldRect() const {
  return flow_.fieldRect;
}

bool GameFlowLink::HasPlayerPower() const {
  return data_.playerPower != nullptr;
}

bool GameFlowLink::HasHero() const {
  return data_.hero != nullptr;
}

void GameFlowLink::ClearSpotMarks() {
  // The links are fetched anew on each call; when there are none, the request is silently dropped.
  if (WorldLinks* links = GetWorldLinks()) links->ClearSpotMarks();
}

void GameFlowLink::ResetEventStack() {
  flow_.ResetEventStack();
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
