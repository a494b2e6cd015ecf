#include "event/EventRunner.h"

#include <new>
#include <optional>
#include <string_view>
#include <typeinfo>

#include "core/ScriptLimitError.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/Options.h"
#include "core/view/Chara.h"
#include "event/EventDepth.h"
#include "event/GameException.h"
#include "event/ScriptErrors.h"
#include "event/commands/CommandFrame.h"
#include "event/expr/ExpresHelpers.h"
#include "event/services/BattleQueries.h"
#include "event/services/MapObjectServices.h"
#include "event/services/MapQueries.h"
#include "event/services/MusicOutput.h"
#include "event/services/RecordQueries.h"
#include "event/services/ScreenServices.h"
#include "event/services/StageServices.h"
#include "event/services/StrategyWindows.h"
#include "event/services/TroopOrders.h"
#include "event/services/TurnQueries.h"
#include "script/GameData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

constexpr std::int32_t kFadeFrames = 10;

std::shared_ptr<ScriptElement> BuiltInCommand(const char* name) {
  auto command = std::make_shared<ScriptFunc>();
  command->name = name;
  return command;
}

}  // namespace

EventRunner::EventRunner()
    : records_("EventRunner::records"),
      turn_("EventRunner::turn"),
      map_("EventRunner::map"),
      mapObjects_("EventRunner::mapObjects"),
      battle_("EventRunner::battle"),
      screen_("EventRunner::screen"),
      stage_("EventRunner::stage"),
      windows_("EventRunner::windows"),
      troops_("EventRunner::troops"),
      evaluator_(*this) {}

EventRunner::~EventRunner() = default;

void EventRunner::SetRecordQueries(RecordQueries* queries) {
  records_.Set(queries);
}

void EventRunner::SetTurnQueries(TurnQueries* queries) {
  turn_.Set(queries);
}

void EventRunner::SetMapQueries(MapQueries* queries) {
  map_.Set(queries);
}

void EventRunner::SetMapObjectServices(MapObjectServices* services) {
  mapObjects_.Set(services);
}

void EventRunner::SetBattleQueries(BattleQueries* queries) {
  battle_.Set(queries);
}

void EventRunner::SetScreenServices(ScreenServices* services) {
  screen_.Set(services);
}

void EventRunner::SetMusicOutput(MusicOutput* output) {
  music_ = output;
}

MusicOutput& EventRunner::Music() const {
  if (music_ != nullptr) return *music_;
  if (rootMusic_ == nullptr)
    const_cast<EventRunner*>(this)->rootMusic_ = std::make_unique<MusicOutput>();
  rootMusic_->root = root;
  return *rootMusic_;
}

void EventRunner::SetStageServices(StageServices* services) {
  stage_.Set(services);
}

void EventRunner::SetStrategyWindows(StrategyWindows* windows) {
  windows_.Set(windows);
}

void EventRunner::SetTroopOrders(TroopOrders* orders) {
  troops_.Set(orders);
}

void EventRunner::InstallExpressions() {
  SetExpresRuntime(&evaluator_);
}

void EventRunner::RunEventScript(bool ignoreLocks, bool force) {
  if (!force) {
    FollowTarget();
    if (openingCounter > 0) ++openingCounter;
    if (messageWait || eventBattle || Screen().IsDialogPending() ||
        (!ignoreLocks && root != nullptr && root->task.IsLocked())) {
      // Held for the player or the clock.
      depth.Waited();
      return;
    }
  }
  StatementBudget::Run run(statementBudget);
  // Only runs that each end with an event started from the end of the one
  // before make a chain of restarts; a run that ends in any other way (a
  // wait, the stack emptied, a scene to switch) ends the chain.
  if (!StepStatements()) depth.Waited();
}

bool EventRunner::StepStatements() {
  while (!stack.Empty()) {
    ReleaseErasedVariables();
    const std::size_t top = stack.Top();
    playMode = stack.eventMode[top];
    if (stack.Finished(top)) {
      const std::int32_t kind = stack.eventKind[top];
      const std::int32_t mode = stack.eventMode[top];
      stack.Pop();
      if (kind == FrameKind::Loop) {
        // Run the while statement again, so that its condition is re-tested.
        if (!stack.Empty()) --stack.eventPc[stack.Top()];
        continue;
      }
      if (stack.Empty()) {
        if (mode == 2) Screen().StartFadeOut(1, kFadeFrames);
        Screen().EndMessage(true);
        OnEventsEnded();
        return false;
      }
      const std::int32_t below = stack.eventMode[stack.Top()];
      if (below != mode) {
        // The frame below runs once the scene has switched.
        Screen().StartFadeOut(below, kFadeFrames);
        return false;
      }
      continue;
    }
    // Kept alive here: a command may pop the frame that holds it.
    const std::shared_ptr<ScriptElement> statement = stack.Statements(top)[stack.eventPc[top]];
    ++stack.eventPc[top];
    if (!statement) continue;
    statementBudget.Spend(*statement);
    try {
      // Commands first: they are most of what runs.
      if (auto* command = dynamic_cast<const ScriptFunc*>(statement.get())) {
        const std::uint64_t startsBefore = starts_;
        if (ExecScriptCommand(*this, *command)) {
          // The run ends here. An event started from the end of the one
          // that started it is counted.
          if (starts_ == startsBefore || !restarted_) return false;
          depth.Restarted(*statement);
          return true;
        }
        continue;
      }
      if (auto* battle = dynamic_cast<const ScriptBattle*>(statement.get())) {
        Screen().EndMessage(true);
        Battle().StartBattle(*battle);
        return false;
      }
      PushStatement(statement);
    } catch (const std::bad_alloc&) {
      const ScriptErrorText::StatementPlace place = ScriptErrorText::PlaceOf(*statement);
      throw GameException(ScriptErrorText::OutOfMemory(place.file, place.line));
    } catch (const ScriptLimitError& limit) {
      // A bound reached by a condition (a command's own is turned by the
      // command frame).
      const ScriptErrorText::StatementPlace place = ScriptErrorText::PlaceOf(*statement);
      throw GameException(ScriptErrorText::LimitReached(limit, place.file, place.line));
    }
  }
  return false;
}

void EventRunner::FollowTarget() {
  if (followTarget == nullptr) return;
  const IntRect& r = followTarget->rect;
  Screen().JumpTo(r.left + (r.right - r.left) / 2 - ScreenWidth / 2,
                  r.top + (r.bottom - r.top) / 2 - ScreenHeight / 2);
}

void EventRunner::PushStatement(const std::shared_ptr<ScriptElement>& statement) {
  if (auto* branch = dynamic_cast<const ScriptIF*>(statement.get())) {
    const bool taken = branch->condition && Evaluator().Value(*branch->condition) != 0;
    // An «else if» is all its frame held: that branch is done, and the
    // branch taken now stands where it stood, as in the text, so that a
    // chain of any length nests no deeper.
    if (branch->elseIf && stack.eventKind[stack.Top()] == FrameKind::Branch &&
        stack.Finished(stack.Top()))
      stack.Pop();
    EventDepth::CheckNesting(stack, *statement);
    stack.PushInside(SharedStatements(statement, taken ? branch->then : branch->else_), playMode,
                     FrameKind::Branch);
  } else if (auto* loop = dynamic_cast<const ScriptWhile*>(statement.get())) {
    if (loop->condition && Evaluator().Value(*loop->condition) != 0) {
      EventDepth::CheckNesting(stack, *statement);
      stack.PushInside(SharedStatements(statement, loop->body), playMode, FrameKind::Loop);
    }
  } else if (auto* block = dynamic_cast<const ScriptBlock*>(statement.get())) {
    EventDepth::CheckNesting(stack, *statement);
    stack.PushInside(SharedStatements(statement, block->items), playMode, FrameKind::Block);
  }
}

void EventRunner::RunStatementsNow(const ScriptList& statements) {
  // A scenario's statements, bounded and charged as the stepper's are; a
  // command that runs them from inside a run stays in that run.
  std::optional<StatementBudget::Run> run;
  if (statementBudget.Running() == nullptr) run.emplace(statementBudget);
  std::vector<std::pair<ScriptList, std::size_t>> lists;
  lists.emplace_back(statements, 0);
  while (!lists.empty()) {
    auto& [list, pc] = lists.back();
    if (pc >= list.size()) {
      lists.pop_back();
      continue;
    }
    const std::shared_ptr<ScriptElement> statement = list[pc++];
    if (statement) statementBudget.Spend(*statement);
    if (auto* command = dynamic_cast<const ScriptFunc*>(statement.get())) {
      ExecScriptCommand(*this, *command);
    } else if (auto* branch = dynamic_cast<const ScriptIF*>(statement.get())) {
      const bool taken = branch->condition && Evaluator().Value(*branch->condition) != 0;
      lists.emplace_back(taken ? branch->then : branch->else_, 0);
    }
  }
  if (stack.Empty()) OnEventsEnded();
}

ScriptList EventRunner::EventBlock(const std::string& name) const {
  if (name.empty()) return {};
  return data->GetPropertyList("block", "event", name, ListMode::FirstHolder).items;
}

FrameStatements EventRunner::SharedEventBlock(const std::string& name) const {
  const LookupStamp stamp = data->CurrentLookupStamp();
  if (!(stamp == eventBlocksStamp_)) {
    eventBlocks_.clear();
    eventBlocksStamp_ = stamp;
  }
  if (auto it = eventBlocks_.find(name); it != eventBlocks_.end()) return it->second;
  ScriptList list = EventBlock(name);
  // Names without an event are not kept: a script may make any number.
  if (list.empty()) return nullptr;
  FrameStatements shared = OwnStatements(std::move(list));
  eventBlocks_.emplace(name, shared);
  return shared;
}

bool EventRunner::DropFinishedFrames(std::int32_t mode) {
  // A finished while body still runs its loop again, and a finished frame
  // of another mode still switches the scene when it is popped: those stay.
  // Any other finished frame would only be popped, with no fade, after the
  // new event ends.
  bool eventEnded = false;
  while (!stack.Empty() && stack.Finished(stack.Top()) &&
         stack.eventKind[stack.Top()] != FrameKind::Loop && stack.eventMode[stack.Top()] == mode) {
    eventEnded = eventEnded || stack.eventNesting[stack.Top()] == 0;
    stack.Pop();
  }
  return eventEnded;
}

void EventRunner::StartEvent(const std::string& name, PowerData* defender, PowerData* attacker,
                             bool routine) {
  if (routine && battleRunning) {
    // As on the event stack, finished frames on top are dropped: nothing
    // can run or see them any more (a battle event has no loops).
    while (!battleEvents.empty() && BattleFrameFinished(battleEvents.back()))
      battleEvents.pop_back();
    battleEvents.push_back({SharedEventBlock(name), 0, 0});
    if (root != nullptr) root->task.TakeLock("btlevent");
    return;
  }
  // The command that starts it: the one the stepper or the battle events
  // are running; none when the engine starts it.
  const ScriptElement* start = statementBudget.Running();
  data->SetVar("@evtend_" + name, 1, true);
  const std::string map = data->GetProperty(name, "map", "event").text;
  std::string background = data->GetProperty(name, "bcg", "event").text;
  if (background.empty()) background = data->GetProperty(name, "bg", "event").text;
  const bool eventBattleStarts = !map.empty() || !background.empty();
  // An event battle's frame runs in the battle scene.
  const std::int32_t mode = eventBattleStarts ? 2 : playMode;
  EventDepth::CheckEvents(stack, start);
  restarted_ = DropFinishedFrames(mode);
  ++starts_;
  stack.Push(SharedEventBlock(name), mode, FrameKind::Block);
  if (!eventBattleStarts) return;

  battleMapName = map;
  backgroundName = background;
  battleEventName = name;
  battleSpot = &BlankSpot();
  armies.Clear();
  reinforcements.Clear();
  ClearLastBattle();
  const bool castle = data->GetProperty(name, "castle_battle", "event").text == "on";
  castleFlags = {castle, castle, castle};
  defenderPower = defender ? defender : data->neutralPower.get();
  attackerPower = attacker ? attacker : data->neutralPower.get();

  const ScriptData handle = data->GetProperty(name, "handle", "event");
  const std::string_view side = handle.text;
  PowerData* player = data->playerPower;
  if ((player != nullptr && defenderPower == player) || side == "blue") {
    defendingSide = 1;
    attackingSide = 2;
  } else if ((player != nullptr && attackerPower == player) || side == "red") {
    attackingSide = 1;
    defendingSide = 2;
  } else {
    attackingSide = 2;
    defendingSide = 4;
  }
  eventBattle = true;
  const std::string pretitle = data->GetProperty(name, "pretitle", "event").text;
  if (!pretitle.empty()) {
    Screen().StartTitleCard(pretitle, 2);
  } else {
    Screen().StartFadeOut(2, kFadeFrames);
  }
}

void EventRunner::CallEventBlock(const std::string& slot, std::int32_t mode, bool onTop,
                                 std::int32_t story) {
  const std::string event = data->GetProperty(data->ScenarioName(), slot, "scenario").text;
  ScriptList list = EventBlock(event);
  if (slot == "politics") {
    static const std::shared_ptr<ScriptElement> politics = BuiltInCommand("ppl1");
    list.push_back(politics);
  }
  if (story == 1 || story == 2) {
    for (const ScriptBlock* block : data->GetStoryBlocks(story == 2)) {
      list.insert(list.end(), block->items.begin(), block->items.end());
    }
  }
  EventDepth::CheckEvents(stack, nullptr);
  if (onTop) {
    stack.Push(OwnStatements(std::move(list)), mode, FrameKind::Block);
  } else {
    stack.PushBottom(OwnStatements(std::move(list)), mode, FrameKind::Block);
  }
}

SpotData& EventRunner::BlankSpot() {
  static SpotData blankSpot;
  blankSpot.gameData = data;
  return blankSpot;
}

void EventRunner::PushBattleScript() {
  static const std::shared_ptr<ScriptElement> battle = std::make_shared<ScriptBattle>();
  static const ScriptList opening = {BuiltInCommand("pb1"),  BuiltInCommand("wait"),
                                     BuiltInCommand("pb2"),  BuiltInCommand("pb3"),
                                     BuiltInCommand("wait"), BuiltInCommand("pb4")};
  static const FrameStatements battleList = OwnStatements({battle});
  static const FrameStatements openingList = OwnStatements(opening);
  stack.Push(battleList, 2, FrameKind::Block);
  CallEventBlock("fight", 2, true, 2);
  stack.Push(openingList, 2, FrameKind::Block);
}

void EventRunner::ShowWorldTalk(const std::string& text, const UnitData* unit) {
  CallEventBlock("world", 1, true, 1);
  std::string speaker;
  if (unit != nullptr) speaker = StripPlusSuffix(unit->id);
  Screen().ShowTalk(text, std::string(), speaker);
}

bool EventRunner::IsEventBusy() const {
  return !stack.Empty() || Map().IsFlagMoving();
}

void EventRunner::ResetEventStack() {
  stack.Clear();
  depth.Waited();
  locals.Clear();
  worldMusicStarted = false;
  OnEventsEnded();
}

std::int32_t* EventRunner::CurrentPc() {
  if (battleRunning && !battleEvents.empty()) return &battleEvents.back().pc;
  if (stack.Empty()) return nullptr;
  return &stack.eventPc[stack.Top()];
}

void EventRunner::OnEventsEnded() {
  ReleaseErasedVariables();
}

void EventRunner::ReleaseErasedVariables() {
  if (data != nullptr) data->ReleaseErasedVariables();
}

std::string EventRunner::GetText(const ExpresString& node) const {
  if (!node.text.empty() && node.text.front() == '@') return locals.GetText(node.text);
  return node.text;
}

TextList EventRunner::GetLocalVarList(const ExpresElement& node) const {
  return locals.GetList(AsExpresString(node).text);
}

TextList EventRunner::GetLocalList(const ExpresElement& node) const {
  const std::string& text = AsExpresString(node).text;
  if (!text.empty() && text.front() == '@') return locals.GetList(text);
  return TextList{text};
}

TextView EventRunner::LocalListView(const ExpresElement& node) const {
  const std::string& text = AsExpresString(node).text;
  if (!text.empty() && text.front() == '@') return locals.View(text);
  return TextView(&text, 1);
}

std::int32_t EventRunner::EvalIntArgument(const ExpresElement& node) const {
  if (auto* number = dynamic_cast<const ExpresNum*>(&node)) return number->value;
  if (auto* word = dynamic_cast<const ExpresString*>(&node)) return data->GetVar(word->text).number;
  throw std::bad_cast();
}
