// The work scripts may do over many frames: every run draws from a reserve
// that frames fill again. Work kept up past the fill drains it and is
// stopped at the statement whose work passes what is left; quiet frames
// fill it again, up to what one run may do, so that a burst after them
// has all of it.

#include <gtest/gtest.h>

#include <string>

#include "EventFixture.h"
#include "core/WorkMeter.h"
#include "event/GameException.h"
#include "event/ScriptErrors.h"
#include "event/StatementBudget.h"
#include "platform/sys/TextCodec.h"
#include "script/tree/ScriptElement.h"

namespace eventtest {
namespace {

constexpr std::int64_t kFill = StatementBudget::kWorkPerFrame;
constexpr std::int64_t kWhole = StatementBudget::kWorkPerRun;
constexpr std::int64_t kDispatch = StatementBudget::kStatement;

class ReserveTest : public ::testing::Test {
 protected:
  ReserveTest() {
    cheap.file = heavy.file = "test.dat";
    cheap.line = 3;
    heavy.line = 7;
  }
  // One run: a cheap statement, then one that does `work` besides its
  // dispatch. The error's text, empty for none.
  std::string RunOnce(std::int64_t work) {
    StatementBudget::Run run(budget);
    try {
      budget.Spend(cheap);
      budget.Spend(heavy);
      budget.Charge(work);
    } catch (const GameException& e) {
      return platform::Cp932ToUtf8(e.what());
    }
    return {};
  }
  static std::string StoppedAt(std::int32_t line) {
    return platform::Cp932ToUtf8(ScriptErrorText::RunawayWork("test.dat", line, kWhole, kFill));
  }

  StatementBudget budget;
  ScriptFunc cheap;
  ScriptFunc heavy;
};

TEST_F(ReserveTest, WorkKeptUpPastTheFillIsStoppedAtTheStatementThatPassesWhatIsLeft) {
  // Each frame's run does twice the fill; the reserve loses the rest, one
  // fill and the dispatches, a frame. It starts whole: run k (from 1) has
  // kWhole - (k - 1) * loss, and is the first to have less than its work.
  const std::int64_t work = 2 * kFill;
  const std::int64_t each = work + 2 * kDispatch;
  const std::int64_t loss = each - kFill;
  const std::int64_t expected = (kWhole - each) / loss + 2;
  std::int64_t frame = 0;
  std::string message;
  while (message.empty() && frame < 10 * StatementBudget::kFramesToFill) {
    ++frame;
    message = RunOnce(work);
    WorkMeter::PassFrames(1);
  }
  EXPECT_EQ(frame, expected);
  EXPECT_EQ(message, StoppedAt(7));
  // Work at the fill, frame after frame, goes on for good.
  WorkMeter::PassFrames(StatementBudget::kFramesToFill);
  for (std::int64_t k = 0; k < 3 * StatementBudget::kFramesToFill; ++k) {
    ASSERT_EQ(RunOnce(kFill - 2 * kDispatch), "") << "frame " << k;
    WorkMeter::PassFrames(1);
  }
}

TEST_F(ReserveTest, QuietFramesFillTheReserveUpToWhatOneRunMayDo) {
  ASSERT_NE(RunOnce(kWhole), "");
  // Drained: within the same frame even a cheap statement is stopped, and
  // it is the one named.
  EXPECT_EQ(RunOnce(0), StoppedAt(3));
  // Ten quiet frames give ten fills, and not a unit more.
  WorkMeter::PassFrames(10);
  EXPECT_EQ(RunOnce(10 * kFill - 2 * kDispatch), "");
  WorkMeter::PassFrames(10);
  EXPECT_EQ(RunOnce(10 * kFill - 2 * kDispatch + 1), StoppedAt(7));
  // After enough quiet frames a burst has the whole reserve, and never
  // more however long the quiet lasted.
  WorkMeter::PassFrames(StatementBudget::kFramesToFill);
  EXPECT_EQ(RunOnce(kWhole - 2 * kDispatch), "");
  WorkMeter::PassFrames(100 * StatementBudget::kFramesToFill);
  EXPECT_EQ(RunOnce(kWhole - 2 * kDispatch + 1), StoppedAt(7));
  // Runs in the same frame share what the frame has.
  WorkMeter::PassFrames(1);
  EXPECT_EQ(RunOnce(kFill / 2 - 2 * kDispatch), "");
  EXPECT_EQ(RunOnce(kFill / 2 - 2 * kDispatch + 1), StoppedAt(7));
}

// A script run one stepper call a frame, as the game runs it: sixteen title
// cards a pass (each a sheet made, kFileOrPicture: four fills in all), then
// a hold.
struct PaceCase {
  const char* what;
  const char* hold;  // the statement that ends each pass's run
  bool stopped;      // within three fills of frames
};

class ScriptPaceTest : public EventTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(ScriptPaceTest, AScriptIsStoppedOnlyWhenItsWorkOutrunsTheFrames) {
  const PaceCase& c = GetParam();
  std::string script = "event main {\n  while (1 == 1) {\n";
  for (int i = 0; i < 16; ++i) script += "    title2(card, 10)\n";
  Load(script + "    add(passes, 1)\n    " + c.hold + "\n  }\n}\n");
  WorkMeter::PassFrames(StatementBudget::kFramesToFill);
  runner.StartEvent("main", nullptr, nullptr, false);
  std::string message;
  std::int64_t frames = 0;
  try {
    for (; frames < 3 * StatementBudget::kFramesToFill; ++frames) {
      runner.RunEventScript(false, false);
      WorkMeter::PassFrames(1);
      screen.calls.clear();
    }
  } catch (const GameException& e) {
    message = platform::Cp932ToUtf8(e.what());
  }
  if (!c.stopped) {
    EXPECT_EQ(message, "");
    return;
  }
  // Stopped at a card's statement once the reserve had run dry: not in its
  // first frames, which the whole reserve carried, and well before the
  // frames that fill it.
  bool atACard = false;
  for (std::int32_t line = 3; line <= 18; ++line)
    atACard = atACard || message == platform::Cp932ToUtf8(ScriptErrorText::RunawayWork(
                                        "test.dat", line, kWhole, kFill));
  EXPECT_TRUE(atACard) << message;
  EXPECT_GT(frames, 10);
  EXPECT_LT(frames, StatementBudget::kFramesToFill / 2);
}

INSTANTIATE_TEST_SUITE_P(Paces, ScriptPaceTest,
                         ::testing::Values(
                             // Four fills every frame.
                             PaceCase{"every frame", "next()", true},
                             // Four fills every eighth frame (a wait of 7 holds 8 calls): half
                             // the fill on average.
                             PaceCase{"every eighth frame", "wait(7)", false}),
                         [](const ::testing::TestParamInfo<PaceCase>& info) {
                           return std::string(info.param.stopped ? "Stopped" : "GoesOn") +
                                  std::to_string(info.index);
                         });

}  // namespace
}  // namespace eventtest
