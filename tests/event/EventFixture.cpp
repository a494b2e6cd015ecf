#include "EventFixture.h"

#include "core/loop/Options.h"
#include "event/expr/ConditionFunctions.h"
#include "platform/sys/TextCodec.h"
#include "script/ScriptFileReader.h"

namespace eventtest {

std::string Cp(std::string_view utf8) {
  return platform::Utf8ToCp932(std::string(utf8));
}

void EventTest::SetUp() {
  ResetOptions();
  SetCurrentGameData(&data);
  data.SetRecordHooks(&hooks);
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

std::string EventTest::Trace() const {
  std::string joined;
  for (const std::string& text : runner.locals.GetList("trace")) {
    joined += (joined.empty() ? "" : " ") + text;
  }
  return joined;
}

void* EventTest::NewRecord(const std::string& id) {
  records_.push_back(std::make_unique<char>());
  void* record = records_.back().get();
  hooks.ids[record] = id;
  return record;
}

template <class Record>
static RecordPtr<Record> Borrowed(void* record) {
  return RecordPtr<Record>(static_cast<Record*>(record), [](Record*) {});
}

PowerData* EventTest::AddPower(const std::string& id) {
  void* record = NewRecord(id);
  data.powers.emplace(id, Borrowed<PowerData>(record));
  return static_cast<PowerData*>(record);
}

UnitData* EventTest::AddUnit(const std::string& id) {
  void* record = NewRecord(id);
  data.units.emplace(id, Borrowed<UnitData>(record));
  return static_cast<UnitData*>(record);
}

SpotData* EventTest::AddSpot(const std::string& id) {
  void* record = NewRecord(id);
  data.spots.emplace(id, Borrowed<SpotData>(record));
  return static_cast<SpotData*>(record);
}

}  // namespace eventtest
