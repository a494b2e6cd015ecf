#pragma once

// The world commands run as a script runs them, with what each statement
// was charged: a fixture shared by the tests of the world statements' work
// and of the bounds on what they make the world keep.

#include <cstdint>
#include <string>

#include "WorldCommandFixture.h"
#include "event/GameException.h"
#include "event/StatementBudget.h"
#include "platform/sys/TextCodec.h"

namespace eventtest {

class WorldWorkTest : public WorldCommandTest {
 protected:
  void SetUp() override {
    WorldCommandTest::SetUp();
    BuildWorld(kMore);
  }

  // Starts an event of the body, which marks its start in the variable
  // "@evtend_" + its name; the name.
  std::string Start(const std::string& body) {
    runner.ResetEventStack();
    // An event of its own: the database keeps the first of one name.
    const std::string name = "main" + std::to_string(++events_);
    Load("event " + name + " {\n" + body + "\n}\n");
    runner.StartEvent(name, nullptr, nullptr, false);
    return name;
  }
  // Runs an event of the body to its end or its error; the error's text,
  // empty for none. The work of its last run is in `work`.
  std::string RunMain(const std::string& body) {
    Start(body);
    return Finish();
  }
  std::string Finish() {
    std::string message;
    try {
      for (std::int32_t run = 0; run < 5 && !runner.stack.Empty(); ++run) {
        runner.RunEventScript(false, false);
      }
    } catch (const GameException& e) {
      message = platform::Cp932ToUtf8(e.what());
    }
    work = runner.statementBudget.WorkDone();
    return message;
  }

  // The work of the statement alone: the event runs it after a wait that
  // ends the first run, in which the locals are made.
  std::int64_t WorkOf(const std::string& setup, const std::string& statement) {
    runner.locals.Clear();
    const std::string message = RunMain(setup + "\nnext()\n" + statement);
    EXPECT_EQ(message, "") << statement;
    return work;
  }

  static constexpr const char* kMore = R"(
unit squire {
  name = 従者
  class = soldier
}
unit captain {
  name = 隊長
  class = fighter
  member = squire, squire
}
// A name longer than any of the definitions names none and is not looked
// up: the names the tests look up (item1 ... item3999) may name one.
skill an_item_of_a_long_name {
}
)";

  std::int64_t work = 0;

 private:
  std::int32_t events_ = 0;
};

}  // namespace eventtest
