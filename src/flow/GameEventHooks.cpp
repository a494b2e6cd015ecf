// What the game-flow object answers to the game manager's scene loop and
// pause hooks, to the full-screen sheets and to the name references of
// message texts.

#include "event/services/ScreenServices.h"
#include "flow/FlowParts.h"
#include "flow/GameEvent.h"
#include "script/GameData.h"
#include "ui/text/NameRefs.h"
#include "world/WorldLinks.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

constexpr std::int32_t kNoticeDialog = 1;

// The game-flow object whose locals and records the name references read.
// The lookups themselves stay installed: the hooks are a function-local
// static that may already be gone when the game manager is destroyed at
// exit, so the flow object only forgets itself here.
GameEvent* nameSource = nullptr;

GameData* SourceData() {
  return nameSource != nullptr ? nameSource->data : nullptr;
}

bool HasSceneSetUp(std::int32_t code) {
  switch (code) {
    case PlayMode::Title:
    case PlayMode::World:
    case PlayMode::Battle:
    case PlayMode::Select:
    case PlayMode::Begin:
    case PlayMode::Loading:
      return true;
    default:
      return false;
  }
}

}  // namespace

void GameEvent::EnterScene(std::int32_t code) {
  if (HasSceneSetUp(code)) Parts().EnterScene(code);
}

bool GameEvent::IsPauseRequestedByPlayer() const {
  return Parts().IsPauseRequested();
}

bool GameEvent::IsPlayerWatching() const {
  return data != nullptr && data->IsWatching();
}

std::int32_t GameEvent::GetChosenBattleSpeed() const {
  return Parts().ChosenBattleSpeed();
}

void GameEvent::OpenPauseWindow() {
  Parts().OpenPauseWindow();
}

void GameEvent::ClosePauseWindows() {
  Parts().ClosePauseWindows();
}

void GameEvent::CloseStrategyWindows() {
  Parts().CloseStrategyWindows();
  // The marks live with the links the strategy map installed over the
  // flow's own.
  if (WorldLinks* links = GetWorldLinks()) links->ClearSpotMarks();
}

void GameEvent::QueueNotice(const std::string& text, std::int32_t actionCode) {
  Screen().OpenDialog(text, "", kNoticeDialog, actionCode);
}

bool GameEvent::IsDialogPending() const {
  return Screen().IsDialogPending();
}

void GameEvent::InstallNameRefs() {
  nameSource = this;
  NameRefHooks& hooks = TheNameRefHooks();
  hooks.localVariable = [](std::string_view name) -> std::optional<std::string> {
    const TextList* list = nameSource != nullptr ? nameSource->locals.Find(name) : nullptr;
    if (list == nullptr) return std::nullopt;
    return list->empty() ? std::string() : list->front();
  };
  hooks.unitName = [](std::string_view name) -> std::optional<std::string> {
    const UnitData* unit = SourceData() != nullptr ? SourceData()->FindUnit(name) : nullptr;
    if (unit == nullptr) return std::nullopt;
    return unit->GetName();
  };
  hooks.spotName = [](std::string_view name) -> std::optional<std::string> {
    const SpotData* spot = SourceData() != nullptr ? SourceData()->FindSpot(name) : nullptr;
    if (spot == nullptr) return std::nullopt;
    return spot->GetName();
  };
  hooks.powerName = [](std::string_view name) -> std::optional<std::string> {
    PowerData* power = SourceData() != nullptr ? SourceData()->FindPower(name) : nullptr;
    if (power == nullptr) return std::nullopt;
    return power->GetName();
  };
}

void GameEvent::ForgetNameRefs() {
  if (nameSource == this) nameSource = nullptr;
}
