// The battle's clock and referee: every 10 frames the clock moves and the
// battle's conditions are tested, every 20 the castles act, and in a war
// the referee ends the battle when a side is beaten or the time is up. A
// condition that holds runs its statements as a battle event on a stack of
// its own, with the same commands as the event scripts.

#include <algorithm>
#include <new>

#include "core/ScriptLimitError.h"
#include "core/loop/GameMngBase.h"
#include "event/EventDepth.h"
#include "event/GameException.h"
#include "event/ScriptErrors.h"
#include "event/StatementBudget.h"
#include "event/commands/CommandFrame.h"
#include "event/services/ScreenServices.h"
#include "flow/GameEvent.h"
#include "flow/war/BattleField.h"
#include "flow/war/BattleFight.h"
#include "script/GameData.h"

namespace {

constexpr std::int32_t kConditionFrames = 10;
constexpr std::int32_t kCastleFrames = 20;
constexpr std::int32_t kRetreatMode = 4;

}  // namespace

bool GameEvent::UpdateBattle(bool simulated) {
  return simulated ? StepUnwatchedBattle() : StepWatchedBattle();
}

// Held while a message waits, a dialog is pending or the choice menu is
// open; else running battle events hold it.
bool GameEvent::IsBattleHeld() {
  const bool choiceOpen = root != nullptr && root->task.IsLocked("choice");
  if (messageWait || Screen().IsDialogPending() || choiceOpen) return true;
  if (!battleEvents.empty()) {
    // Conditions that start held events at every check would otherwise
    // keep the referee from ever looking: it looks when they finish.
    if (!RunBattleEvents() && refereeDue && battleRunning) {
      refereeDue = false;
      Referee();
    }
    return true;
  }
  return false;
}

bool GameEvent::StepWatchedBattle() {
  FollowTarget();
  if (IsBattleHeld()) return true;
  if (root != nullptr && root->task.IsLocked()) Screen().EndMessage(true);
  ++cadenceCounter;
  ++battleTime;
  if (cadenceCounter % kConditionFrames != 0) return false;
  clock.Tick();
  if (clock.TakeAutoNotice(data->GetContextInt("btl_auto", 100))) Fight().ShowAutoBattleNotice();
  if (!battleConditions.empty()) {
    CheckBattleEvents();
    if (!battleEvents.empty()) {
      refereeDue = true;
      return true;
    }
  }
  if (cadenceCounter % kCastleFrames == 0) UpdateCastlers();
  Referee();
  return false;
}

void GameEvent::Referee() {
  refereeDue = false;
  // An event battle ends by its script (which has had its say in this
  // check), or when its time runs out: nobody is beaten in it but by the
  // script, and a battle whose time ran out held the game for good.
  const bool war = !armies.Empty();
  const bool defenderBeaten = war && Fight().IsDefeated(defendingSide);
  const bool attackerBeaten = war && Fight().IsDefeated(attackingSide);
  bool attackerWon;
  if (defenderBeaten || attackerBeaten) {
    attackerWon = !attackerBeaten;
  } else if (clock.HasLimit() && clock.Remaining() <= 0) {
    attackerWon =
        Fight().Mode(defendingSide) == kRetreatMode && Fight().Mode(attackingSide) != kRetreatMode;
  } else {
    return;
  }
  const ArmyMap armiesOfWar = armies;
  ResolveBattle(battleSpot, attackerWon, armiesOfWar);
}

bool GameEvent::StepUnwatchedBattle() {
  // The simulation ends an unwatched battle by its own count.
  refereeDue = false;
  if (battleConditions.empty()) {
    ++cadenceCounter;
    ++battleTime;
    if (cadenceCounter % kConditionFrames == 0) clock.Tick();
    return false;
  }
  if (IsBattleHeld()) return true;
  // Nobody clicks a talk away in an unwatched battle: a talk read to the
  // end ends message mode, so that the next one can run.
  if (Screen().IsMessageFinished()) Screen().EndMessage(true);
  ++cadenceCounter;
  ++battleTime;
  if (cadenceCounter % kConditionFrames != 0) return false;
  clock.Tick();
  CheckBattleEvents();
  return !battleEvents.empty();
}

bool GameEvent::IsBranchTaken(const ScriptIF& branch) {
  if (!branch.condition) return false;
  try {
    return Evaluator().Value(*branch.condition) != 0;
  } catch (const std::bad_alloc&) {
    const ScriptErrorText::StatementPlace place = ScriptErrorText::PlaceOf(branch);
    throw GameException(ScriptErrorText::OutOfMemory(place.file, place.line));
  } catch (const ScriptLimitError& limit) {
    const ScriptErrorText::StatementPlace place = ScriptErrorText::PlaceOf(branch);
    throw GameException(ScriptErrorText::LimitReached(limit, place.file, place.line));
  }
}

void GameEvent::CheckBattleEvents() {
  // One run for the check: the conditions tested and the events they start
  // share the budget of statements and work, and each condition is the
  // running statement while it is tested, so that a stop or a bound
  // reached there names it.
  StatementBudget::Run run(statementBudget);
  // A battle event may replace the conditions (battleEvent): the ones of
  // this check are tested from a copy.
  const ScriptList conditions = battleConditions;
  for (const auto& element : conditions) {
    const auto* condition = dynamic_cast<const ScriptIF*>(element.get());
    if (condition == nullptr || !condition->condition) continue;
    if (std::find(firedConditions.begin(), firedConditions.end(), condition) !=
        firedConditions.end())
      continue;
    statementBudget.Spend(*condition);
    if (!IsBranchTaken(*condition)) continue;
    if (!condition->repeat) firedConditions.push_back(condition);
    battleEvents.push_back({SharedStatements(element, condition->then), 0, 0});
    if (StepBattleEvents()) return;
  }
}

bool GameEvent::RunBattleEvents() {
  StatementBudget::Run run(statementBudget);
  return StepBattleEvents();
}

bool GameEvent::StepBattleEvents() {
  while (!battleEvents.empty()) {
    ReleaseErasedVariables();
    BattleEventFrame& top = battleEvents.back();
    const ScriptList& statements = StatementsOf(top.statements);
    if (top.pc >= static_cast<std::int32_t>(statements.size())) {
      battleEvents.pop_back();
      continue;
    }
    // Kept alive here: the command may change the battle-event stack.
    const std::shared_ptr<ScriptElement> statement = statements[top.pc];
    ++top.pc;
    if (statement) statementBudget.Spend(*statement);
    if (const auto* branch = dynamic_cast<const ScriptIF*>(statement.get())) {
      const bool taken = IsBranchTaken(*branch);
      // An «else if» stands where the branch that held it stood, as on the
      // event stack.
      if (branch->elseIf && battleEvents.back().nesting > 0 &&
          BattleFrameFinished(battleEvents.back()))
        battleEvents.pop_back();
      const std::int32_t inside = battleEvents.back().nesting;
      EventDepth::CheckNesting(inside, *statement);
      battleEvents.push_back(
          {SharedStatements(statement, taken ? branch->then : branch->else_), 0, inside + 1});
    } else if (const auto* command = dynamic_cast<const ScriptFunc*>(statement.get())) {
      const std::size_t waitingBefore = stack.Events();
      const bool holds = ExecScriptCommand(*this, *command);
      // The events it starts with "event" wait on the event stack for the
      // battle's end; a runaway of those is the command's own.
      if (stack.Events() > waitingBefore) EventDepth::CheckWaitingEvents(stack, *statement);
      if (holds) {
        // A battle event that starts itself from its middle (a routine)
        // grows its stack as the event stack does.
        EventDepth::CheckBattleEvents(
            battleEvents.size(),
            [this](std::size_t frame) {
              const BattleEventFrame& at = battleEvents[frame];
              return EventDepth::BattleFrame{StatementsOf(at.statements), at.pc, at.nesting};
            },
            *statement);
        // The event holds the battle while it waits; a command that ended
        // the battle (win) leaves nothing to hold, and the war's frame on
        // the event stack must run to leave the battle scene.
        if (root != nullptr && battleRunning) root->task.TakeLock("btlevent");
        return true;
      }
    }
  }
  Screen().EndMessage(true);
  if (root != nullptr) root->task.ReleaseLock("btlevent");
  return false;
}
