#include "flow/turn/GameCtrl.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/Random.h"
#include "core/Unset.h"
#include "core/WorkMeter.h"
#include "event/services/MapQueries.h"
#include "event/services/ScreenServices.h"
#include "flow/GameEvent.h"
#include "flow/turn/ComDecisions.h"
#include "flow/turn/TurnScreens.h"
#include "script/GameData.h"
#include "script/vars/RelationKeys.h"
#include "world/power/PowerData.h"
#include "world/unit/UnitData.h"

void ComDecisions::RunActorStep(GameCtrl& ctrl) {
  ctrl.NextPhase();
}

bool ComDecisions::TryInvasion(GameCtrl& ctrl) {
  ctrl.stepState = Unset;
  return false;
}

bool PowerIdOrder::operator()(const PowerData* a, const PowerData* b) const {
  if (a == nullptr || b == nullptr) return a == nullptr && b != nullptr;
  if (a->id != b->id) return a->id < b->id;
  // Two records under one id only while one of them is retired.
  return std::less<const PowerData*>()(a, b);
}

GameCtrl::GameCtrl()
    : stepState(Unset), screens_("GameCtrl::screens"), decisions_("GameCtrl::decisions") {}

GameCtrl::~GameCtrl() = default;

void GameCtrl::SetScreens(TurnScreens* screens) {
  screens_.Set(screens);
}

void GameCtrl::SetDecisions(ComDecisions* decisions) {
  decisions_.Set(decisions);
}

GameData& GameCtrl::Data() const {
  return *owner_->data;
}

void GameCtrl::ClearTurnFlags() {
  newTurnFlag = playerTurnFlag = playerEndFlag = comTurnFlag = false;
}

void GameCtrl::ClearStepWork() {
  targetSpots.clear();
  frontSpots.clear();
  stepState = Unset;
  retryTarget = false;
  raidThreshold = 100;
}

void GameCtrl::Reset(GameEvent* owner) {
  owner_ = owner;
  // The war flow asks the controller for the phase, the delegated turn and
  // the cut-ins of its notices.
  if (owner != nullptr) owner->turnController = this;
  phaseBegun = true;
  halted = gameClear = commissioned = commissionNoMoves = false;
  ClearTurnFlags();
  turn = 0;
  phase = 0;
  turnOrder.clear();
  actorList.clear();
  actorCursor = 0;
  gameOverQueued_ = false;
}

void GameCtrl::StartNewGame() {
  halted = gameClear = commissioned = commissionNoMoves = false;
  ClearTurnFlags();
  turn = 0;
  phase = 0;
  turnOrder.clear();
  actorCursor = 0;
  actorList.clear();
  gameOverQueued_ = false;

  GameData& data = Data();
  for (const auto& [id, power] : data.powers) {
    if (!power->IsEventPower()) turnOrder.push_back(power.get());
  }
  ShuffleWithRand(turnOrder);
  if (data.GetScenarioSetting("power_order") == "test" && data.playerPower != nullptr) {
    for (PowerData*& entry : turnOrder) {
      if (entry == data.playerPower) std::swap(entry, turnOrder.front());
    }
  }

  phaseBegun = true;
  ClearStepWork();
  newTurnFlag = true;
}

void GameCtrl::ResumeAfterLoad() {
  commissioned = commissionNoMoves = false;
  ClearTurnFlags();
  ClearStepWork();
  PowerData* power = GetCurrentPower();
  phaseBegun = power != nullptr && power != Data().playerPower;
  if (power != nullptr) DrawRaidThreshold(*power);
}

PowerData* GameCtrl::GetCurrentPower() const {
  if (!NamesPower(phase)) return nullptr;
  return turnOrder[static_cast<std::size_t>(phase - 2)];
}

void GameCtrl::AppendPower(PowerData* power) {
  // A power takes one phase a turn: one already in the order (a script's
  // addPower of a power in play, again and again) is not added again.
  WorkMeter::ChargeEach(turnOrder.size(), 1);
  if (power == nullptr || std::find(turnOrder.begin(), turnOrder.end(), power) != turnOrder.end())
    return;
  turnOrder.push_back(power);
}

void GameCtrl::QueueMessage(const std::string& tag, const std::string& name, std::int32_t code) {
  Screens().QueueCutIn(tag, name, code);
}

void GameCtrl::Act() {
  if (halted || Flow().IsEventBusy() || Flow().Screen().IsDialogPending() ||
      Screens().IsComPanelFlying() || CheckGameOver()) {
    return;
  }
  ClearTurnFlags();

  if (phase >= 2 + PowerCount()) {
    NextPhase();
    return;
  }
  if (phase <= 0) {
    if (Data().IsHeroOnly()) {
      Screens().BeginPlayerTurn();
      phaseBegun = false;
      return;
    }
    Screens().CloseComPanel();
    NextPhase();
    return;
  }
  if (phase == 1) {
    Screens().CloseComPanel();
    Decisions().RunActorStep(*this);
    Screens().ShowTurnCounter();
    return;
  }
  PowerData* power = GetCurrentPower();
  if (power == nullptr || !power->alive) {
    NextPhase();
    return;
  }
  if (!commissioned && power == Data().playerPower) {
    Screens().BeginPlayerTurn();
    phaseBegun = false;
    return;
  }
  RunComputerPhase(*power);
}

void GameCtrl::ChooseTargetsAndMoves() {
  Decisions().ChooseWarTarget(*this);
  if (Data().ZonesOff()) {
    Decisions().RunNoZoneStep(*this);
  } else {
    Decisions().RunAmbitionStep(*this);
  }
}

void GameCtrl::RunComputerPhase(PowerData& power) {
  GameData& data = Data();
  if (data.HasStoredHero()) Screens().ShowHeroPanel(data.GetHero());

  if (stepState < 0) {
    // The opening steps; diplomacy and an offer to the player's hero may
    // wait for an answer, and then they run again on a later frame.
    if (!power.HasVisibleSpot()) {
      NextPhase();
      return;
    }
    bool waits = stepState == Unset && Decisions().RunDiplomacy(*this);
    if (!waits) {
      ChooseTargetsAndMoves();
      waits = Decisions().RecruitForPower(*this);
    }
    if (!waits) {
      stepState = 0;
      retryTarget = true;
    }
    Screens().ShowComPower(&power);
    Screens().ShowTurnCounter();
    Screens().MarkPowerSpots(&power);
    return;
  }

  // One invasion attempt per frame.
  Screens().ShowComPower(&power);
  Screens().ShowTurnCounter();
  Screens().MarkOnlyPowerSpots(&power);
  if (retryTarget) {
    stepState = 0;
    ChooseTargetsAndMoves();
  }
  retryTarget = Decisions().TryInvasion(*this);
  if (stepState == Unset) {
    Decisions().RelocateMaster(*this);
    NextPhase();
  }
  // The attempt hires, pays and moves after the panel was drawn, and a war
  // it starts holds the turn for its march and battle: the panel shows the
  // power as the attempt left it.
  Screens().RefreshComPanel();
  Screens().AttachHeroFlag(data.HasStoredHero() ? data.GetHero() : data.hero);
}

void GameCtrl::DrawRaidThreshold(PowerData& power) {
  const std::int32_t range = Data().GetContextInt("raid_bdr", 100);
  const std::int32_t kosen = power.GetRate("kosen");
  // Each part truncated as an integer; a rate near the 32-bit limit
  // saturates instead of overflowing.
  const double part = std::trunc(Rand() / 32768.0 * range);
  const double rate = std::trunc(static_cast<double>(kosen) * kosen * 0.01 + 0.5);
  raidThreshold = SaturateInt32(static_cast<std::int64_t>(std::clamp(part + rate, -1e18, 1e18)));
}

void GameCtrl::StartWorldEvent() {
  Flow().CallEventBlock("world", 1, true, 1);
}
