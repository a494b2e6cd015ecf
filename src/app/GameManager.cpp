#include "app/GameManager.h"

#include <new>
#include <stdexcept>

#include "battle/combat/CombatPools.h"
#include "battle/field/input/NewGameMouse.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/field/objects/Block.h"
#include "battle/field/stage/NewGameStage.h"
#include "battle/units/UnitWorld.h"
#include "core/Random.h"
#include "core/Sjis.h"
#include "core/loop/FrameHost.h"
#include "core/loop/Options.h"
#include "core/loop/SceneFlow.h"
#include "core/view/ChildLink.h"
#include "core/view/GameModel.h"
#include "core/view/GameMouse.h"
#include "core/view/GameView.h"
#include "flow/FlowParts.h"
#include "platform/sys/Clock.h"
#include "world/ContextSettings.h"

namespace {

constexpr std::int32_t kQuit = 2;
constexpr std::uint32_t kSeRepeatGuardMs = 200;
constexpr std::int32_t kPauseNoticeAction = 200;
// The world's extent in pixels on both axes.
constexpr std::int32_t kWorldSize = 16320;

}  // namespace

GameManager& TheGameManager() {
  static GameManager manager;
  return manager;
}

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

std::int32_t GameManager::Run() {
  std::int32_t result = 0;
  runState = 0;
  if (FrameHost* host = task.Host()) host->ClearToBlack();
  while (runState != kQuit) {
    if (flow != nullptr) flow->EnterScene(flow->GetSceneCode());
    result = task.Run();
  }
  return result;
}

void GameManager::ClearScene() {
  if (runState == kQuit && stopMusicNow) stopMusicNow();
  task.ClearTasks();
  if (window.model != nullptr) window.model->Clear();
  // Every map object of the scene's battle map is free again.
  ResetBlockPool();
  // The view's lists would otherwise still name the sprites just deleted.
  if (window.view != nullptr) window.view->Clear();
  if (flow != nullptr) flow->ResetSceneState();
  ResetChildLinkPool();
  // Missiles, healing effects, summon flashes and volleys of the scene.
  FreeCombatPools();
}

void GameManager::PollInput() {
  if (window.mouse == nullptr) return;
  window.mouse->Poll();
  const bool escape = window.mouse->escapeHeld != 0 || window.mouse->escapePressed != 0;
  if (escape && WindowActive && task.Host() != nullptr) {
    task.Host()->RequestClose();
  }
}

bool GameManager::IsBattleRunning() const {
  return flow != nullptr && flow->GetPlayMode() == PlayMode::Battle && flow->IsBattleRunning();
}

bool GameManager::IsPauseRequested() {
  if (task.IsLocked()) return false;
  return flow != nullptr && flow->IsPauseRequestedByPlayer();
}

void GameManager::EnterPause() {
  if (flow == nullptr) return;
  if (IsBattleRunning()) {
    flow->OpenPauseWindow();
  } else if (flow->GetPlayMode() == PlayMode::World && flow->IsPlayerWatching()) {
    flow->CloseStrategyWindows();
    flow->QueueNotice(Sjis("ポーズしました\nスペースキーか中央クリックで解除できます\n"
                           "右クリックすると機能ウィンドウが出ます"),
                      kPauseNoticeAction);
  }
}

void GameManager::LeavePause() {
  if (flow == nullptr) return;
  if (IsBattleRunning()) {
    flow->ClosePauseWindows();
  } else if (flow->GetPlayMode() == PlayMode::World && flow->IsPlayerWatching()) {
    flow->CloseStrategyWindows();
  }
}

void GameManager::OnLocked() {
  if (!IsBattleRunning()) return;
  task.SetFps(25);
  if (window.mouse != nullptr) window.mouse->ClearButtons();
}

void GameManager::OnUnlocked() {
  if (!IsBattleRunning()) return;
  const std::int32_t speed = flow->GetChosenBattleSpeed();
  task.SetFps(speed != 0 ? speed : 25);
  if (window.mouse != nullptr) window.mouse->ClearButtons();
}

void GameManager::PlaySe(const std::string& name, const IntRect* charaRect) {
  if (name == "@") return;
  if (charaRect != nullptr && !IsInVisibleArea(*charaRect)) return;
  const std::uint32_t now = platform::GetMilliseconds();
  auto last = lastPlayed_.find(name);
  if (last != lastPlayed_.end() && now - last->second < kSeRepeatGuardMs) return;
  lastPlayed_[name] = now;
  if (playEffect) playEffect(name);
}

void GameManager::CreateGameWindowParts() {
  window.DestroyParts();
  window.owner = this;
  window.model = new NewGameModel(kWorldSize);
  try {
    window.view = new GameView();
  } catch (const std::bad_alloc&) {
    // The view's vertex scratch is as large as the device's vertex buffer
    // (the debug word "zoom" sets both): without memory for it the graphics
    // device is as good as not made, and start-up fails as it would then.
    throw std::runtime_error(Sjis("「DirectX9」の初期化に失敗しました"));
  }
  window.mouse = new NewGameMouse(ScreenWidth, ScreenHeight);
  window.screen = {0, 0, ScreenWidth, ScreenHeight};
}

void GameManager::CreateBattleStage() {
  auto* model = dynamic_cast<NewGameModel*>(window.model);
  if (model != nullptr) {
    model->confusionMissPercent = gameData.GetContextInt("unit_confusion_miss", 50);
    model->gateThrough = gameData.GetContextInt("btl_gate_through", 500);
  }
  stage = std::make_unique<NewGameStage>();
  stage->LoadChipDefinitions(gameData, QuotaView, &window, model);
}

void GameManager::ReleaseScene() {
  task.ClearTasks();
  gameEvent.SetFlowParts(nullptr);
  // The flow's pieces hold the units of a running battle (an unwatched one
  // too); each unit takes itself out of the battle model as it goes, so
  // they go before the model.
  flowParts.reset();
  stage.reset();
  ResetUnitWorld();
  DestroyBlockPool();
  window.DestroyParts();
  ClearCombatPools();
}

void GameManager::Reset() {
  ReleaseScene();
  ResetBase();
  flow = &gameEvent;
  gameEvent.ResetEventStack();
  gameEvent.Reset();
  gameEvent.SetTurnQueries(nullptr);
  gameData.SetTurnSource(nullptr);
  gameCtrl.Reset(&gameEvent);
  gameData.Reset();
  ResetContextSettings();
  lastPlayed_.clear();
  bgm.Release();
  se.Reset();
  InstallSoundHooks();
}

void PlayRandomSound(const std::vector<std::string>& names, GameMngBase& target,
                     const IntRect* charaRect) {
  if (names.empty()) return;
  const auto index = static_cast<std::size_t>(Rand() / 32768.0 * static_cast<double>(names.size()));
  target.PlaySe(names[index], charaRect);
}
