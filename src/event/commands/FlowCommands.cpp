// The commands that steer the event script itself: starting events, leaving
// frames, loops, waits, the end of a battle or of the game, saving.

#include <exception>
#include <string>

#include "core/Sjis.h"
#include "event/EventRunner.h"
#include "event/GameException.h"
#include "event/ScriptArgs.h"
#include "event/ScriptHolds.h"
#include "event/commands/CommandGroups.h"
#include "event/services/BattleQueries.h"
#include "event/services/RecordQueries.h"
#include "event/services/ScreenServices.h"
#include "event/services/TurnQueries.h"
#include "script/GameData.h"

namespace {

constexpr std::int32_t kFlowFadeFrames = 10;

class FlowCommands {
 public:
  FlowCommands(EventRunner& runner, const ScriptArgs& args) : runner_(runner), args_(args) {}

  std::optional<bool> Run(std::int32_t code) {
    switch (code) {
      case 0:
        return StartEvent();
      case 1:
        runner_.StartEvent(args_.Literal(0), nullptr, nullptr, true);
        return false;
      case 2:
        return Return();
      case 3:
        return Break();
      case 4:
        return Continue();
      case 5:
        runner_.Screen().EndMessage(false);
        runner_.Battle().ResolveBattle(false);
        return true;
      case 6:
        // The game's end starts a fade sheet of its own, as fadeout does.
        runner_.statementBudget.Charge(StatementBudget::kFileOrPicture);
        runner_.Screen().StartFadeOut(0, kFlowFadeFrames);
        return true;
      case 7:
        SaveNow();
        return true;
      case 8:
        return true;
      case 9:
        return Wait();
      case 10:
        return BattleEvent();
      case 62:
        // The ending's sheets, pictures and music.
        runner_.statementBudget.Charge(StatementBudget::kFileOrPicture);
        runner_.Turn().ShowEnding();
        return true;
      case 63:
        if (args_.Count() == 0) {
          runner_.Turn().SetGameClear();
        } else {
          runner_.statementBudget.Charge(StatementBudget::kFileOrPicture);
          runner_.Turn().ShowEnding();
        }
        return true;
      case 64:
        return Exit();
      default:
        return std::nullopt;
    }
  }

 private:
  // The second argument attacks, the third defends; names that are no
  // power pass none.
  bool StartEvent() {
    const std::string name = args_.Text(0);
    PowerData* attacker = args_.Count() > 1 ? runner_.data->FindPower(args_.Text(1)) : nullptr;
    PowerData* defender = args_.Count() > 2 ? runner_.data->FindPower(args_.Text(2)) : nullptr;
    runner_.StartEvent(name, defender, attacker, false);
    // During a battle the event waits for the battle's end: nothing of it
    // runs now, so the battle event that started it goes on.
    return !runner_.battleRunning;
  }

  // A save that cannot be written leaves the last good file and is not a
  // script error: the player is told and the event goes on.
  void SaveNow() {
    try {
      runner_.Records().AutoSave();
    } catch (const std::exception& failure) {
      const std::string message = failure.what();
      runner_.Screen().OpenDialogEx(
          message.empty() ? Sjis("セーブデータを書き込めませんでした") : message, {}, 1, {}, 50,
          "error1", {});
    }
  }

  bool Return() {
    if (runner_.battleRunning) return true;
    EventStack& stack = runner_.stack;
    while (!stack.Empty() && stack.eventKind[stack.Top()] != FrameKind::Block) stack.Pop();
    if (!stack.Empty()) {
      stack.eventPc[stack.Top()] = static_cast<std::int32_t>(stack.Statements(stack.Top()).size());
    }
    return true;
  }

  bool Break() {
    EventStack& stack = runner_.stack;
    while (!stack.Empty()) {
      const bool loop = stack.eventKind[stack.Top()] == FrameKind::Loop;
      stack.Pop();
      if (loop) return false;
    }
    throw BreakError();
  }

  bool Continue() {
    EventStack& stack = runner_.stack;
    while (!stack.Empty() && stack.eventKind[stack.Top()] != FrameKind::Loop) stack.Pop();
    if (stack.Empty()) throw ContinueError();
    stack.eventPc[stack.Top()] = static_cast<std::int32_t>(stack.Statements(stack.Top()).size());
    return false;
  }

  // A timed wait counts down once per call, with the pc moved back onto
  // the wait until it ends; a bare wait holds while the view (and before a
  // battle runs, any unit) still moves. The count is a hold's (a negative
  // one never reaches the countdown, where it would wrap or read as unset).
  bool Wait() {
    std::int32_t* pc = runner_.CurrentPc();
    bool again;
    if (args_.Count() > 0) {
      const std::int32_t frames = HoldFrames(args_.Number(0));
      if (runner_.waitCountdown == Unset) {
        runner_.waitCountdown = frames;
        again = true;
      } else if (--runner_.waitCountdown < 1) {
        runner_.waitCountdown = Unset;
        again = false;
      } else {
        again = true;
      }
    } else {
      again = runner_.Screen().IsScrolling();
      if (!again && runner_.playMode == 2 && !runner_.battleRunning) {
        const BattleQueries& battle = runner_.Battle();
        again = battle.IsAnyUnitBusy(2) || battle.IsAnyUnitBusy(1) || battle.IsAnyUnitBusy(4);
      }
    }
    if (again && pc != nullptr) --*pc;
    return true;
  }

  bool BattleEvent() {
    const ScriptList block = runner_.EventBlock(args_.Literal(0));
    runner_.battleConditions.clear();
    for (const auto& statement : block) {
      if (dynamic_cast<const ScriptIF*>(statement.get()))
        runner_.battleConditions.push_back(statement);
    }
    return true;
  }

  bool Exit() {
    std::string text;
    if (args_.Count() > 0) {
      text = args_.Literal(0);
    } else {
      text = runner_.data->GetContextString("title_name", "") + Sjis("$―完―");
    }
    runner_.Screen().OpenDialog(text, "gameclear", 1, 500);
    return true;
  }

  EventRunner& runner_;
  const ScriptArgs& args_;
};

}  // namespace

std::optional<bool> RunFlowCommand(EventRunner& runner, std::int32_t code, const ScriptArgs& args) {
  return FlowCommands(runner, args).Run(code);
}
