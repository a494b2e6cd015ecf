/*
 * Turns script text into a finished event run: the text goes to code page 932, is parsed into the
 * game data's database, and the named event is started and stepped until the runner's stack is
 * empty. Run joins these steps for loose statements by wrapping them in a generated event. SetUp
 * points a process-wide current game data at the fixture's own member, so TearDown clears it
 * before that member is destroyed. Blank records go straight into the data's tables.
 */
#include "EventFixture.h"

#include "core/loop/Options.h"
#include "event/GameException.h"
#include "event/expr/ConditionFunctions.h"
#include "platform/sys/TextCodec.h"
#include "script/reader/ScriptFileReader.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace eventtest {

std::string Cp(std::string_view utf8) {
  return platform::Utf8ToCp932(std::string(utf8));
}

void EventTest::SetUp() {
  ResetOptions();
  SetCurrentGameData(&data);
  runner.data = &data;
  runner.SetScreenServices(&screen);
  runner.commands.Build();
  BuildConditionFunctionTable();
  runner.InstallExpressions();
}

void EventTest::TearDown() {
  SetCurrentGameData(nullptr);
  ResetOptions();
}

void EventTest::Load(std::string_view utf8Script) {
  ScriptFileReader reader(data.Database());
  reader.BeginPass(false);
  const ParseMessage error = reader.ParseText(Cp(utf8Script), "test.dat");
  ASSERT_FALSE(error.has_value()) << platform::Cp932ToUtf8(*error) << " line "
                                  << reader.LineCount();
}

std::int32_t EventTest::RunToEnd(std::int32_t limit) {
  std::int32_t calls = 0;
  while (!runner.stack.Empty()) {
    if (++calls > limit) {
      // With a limit of 1000, the 1001st pass fails before it steps, so the count returned is
      // 1001.
      ADD_FAILURE() << "the event did not end within " << limit << " calls";
      break;
    }
    runner.RunEventScript(false, false);
  }
  return calls;
}

std::int32_t EventTest::RunEvent(const std::string& name, std::int32_t limit) {
  runner.StartEvent(name, nullptr, nullptr, false);
  return RunToEnd(limit);
}

std::string EventTest::Run(const std::string& statements) {
  // The counter gives run1, run2 and so on, so several calls in one test never reuse an event
  // name.
  const std::string name = "run" + std::to_string(++statementEvents_);
  Load("event " + name + " {\n" + statements + "\n}\n");
  try {
    RunEvent(name);
  } catch (const GameException& e) {
    // An error leaves the event's frames on the stack, and the next Run would step them first.
    runner.ResetEventStack();
    return e.what();
  }
  return {};
}

std::string EventTest::Trace() const {
  std::string joined;
  for (const std::string& text : runner.locals.GetList("trace")) {
    joined += (joined.empty() ? "" : " ") + text;
  }
  return joined;
}

template <class Record>
static Record* Register(GameData& data,
                        std::map<std::string, RecordPtr<Record>, std::less<>>& table,
                        const std::string& id) {
  auto* record = new Record();
  record->id = id;
  record->gameData = &data;
  // A repeated id replaces the table's earlier entry.
  table.insert_or_assign(id, MakeRecordPtr(record));
  return record;
}

PowerData* EventTest::AddPower(const std::string& id) {
  return Register(data, data.powers, id);
}

UnitData* EventTest::AddUnit(const std::string& id) {
  return Register(data, data.units, id);
}

SpotData* EventTest::AddSpot(const std::string& id) {
  return Register(data, data.spots, id);
}

}  // namespace eventtest
