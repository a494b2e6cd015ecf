// What the game-flow object answers to the game manager's scene loop and
// pause hooks, to the full-screen sheets and to the name references of
// message texts.

#include "event/services/ScreenServices.h"
#include "flow/FlowParts.h"
#include "flow/GameEvent.h"
#include "script/GameData.h"
#include "ui/text/NameRefs.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

constexpr std::int32_t kNoticeDialog = 1;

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
  worldLinks_.ClearSpotMarks();
}

void GameEvent::QueueNotice(const std::string& text, std::int32_t actionCode) {
  Screen().OpenDialog(text, "", kNoticeDialog, actionCode);
}

bool GameEvent::IsDialogPending() const {
  return Screen().IsDialogPending();
}

void GameEvent::InstallNameRefs() {
  NameRefHooks& hooks = TheNameRefHooks();
  hooks.localVariable = [this](std::string_view name) -> std::optional<std::string> {
    const TextList* list = locals.Find(name);
    if (list == nullptr) return std::nullopt;
    return list->empty() ? std::string() : list->front();
  };
  hooks.unitName = [this](std::string_view name) -> std::optional<std::string> {
    const UnitData* unit = data != nullptr ? data->FindUnit(name) : nullptr;
    if (unit == nullptr) return std::nullopt;
    return unit->GetName();
  };
  hooks.spotName = [this](std::string_view name) -> std::optional<std::string> {
    const SpotData* spot = data != nullptr ? data->FindSpot(name) : nullptr;
    if (spot == nullptr) return std::nullopt;
    return spot->GetName();
  };
  hooks.powerName = [this](std::string_view name) -> std::optional<std::string> {
    PowerData* power = data != nullptr ? data->FindPower(name) : nullptr;
    if (power == nullptr) return std::nullopt;
    return power->GetName();
  };
}
