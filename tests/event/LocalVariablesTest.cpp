// Event-local variables as arguments read them: "@" names, missing
// entries, integer arguments, and their clearing with the event stack.

#include <gtest/gtest.h>

#include "EventFixture.h"
#include "script/tree/ExpresElement.h"

namespace eventtest {
namespace {

class LocalVariablesTest : public EventTest {};

TEST_F(LocalVariablesTest, AtNamesReadTheLocalsAndBareWordsThemselves) {
  runner.locals.Replace("party", {"a", "b"});
  runner.locals.Replace("", {"nameless"});
  const ExpresString at("@party"), bare("party"), lone("@"), missing("@none");
  EXPECT_EQ(runner.GetText(at), "a");
  EXPECT_EQ(runner.GetText(bare), "party");
  // A lone "@" reads the local stored under the blank name above.
  EXPECT_EQ(runner.GetText(lone), "nameless");
  EXPECT_EQ(runner.GetText(missing), "");
  EXPECT_EQ(runner.GetLocalVarList(at), (TextList{"a", "b"}));
  // The list lookup takes the name with or without "@", while GetText returned the bare word
  // unchanged.
  EXPECT_EQ(runner.GetLocalVarList(bare), (TextList{"a", "b"}));
  // A missing local gives a list without entries, not a list of one blank text.
  EXPECT_EQ(runner.GetLocalList(missing), TextList{});
  EXPECT_EQ(runner.GetLocalList(ExpresString("")), TextList{""});
  EXPECT_EQ(runner.GetLocalText("@party"), "a");
}

TEST_F(LocalVariablesTest, SettingALocalLeavesExactlyOneText) {
  runner.locals.Replace("x", {"1", "2", "3"});
  runner.SetLocalVar("x", "only");
  EXPECT_EQ(runner.locals.GetList("x"), TextList{"only"});
}

TEST_F(LocalVariablesTest, AnIntegerArgumentNamesAScriptVariableEvenWithAnAt) {
  runner.SetLocalVar("x", "7");
  // Integer arguments keep the "@" as part of a script variable's name, so 12 is read here and the
  // local's 7 is ignored.
  data.SetVar("@x", 12, true);
  EXPECT_EQ(runner.EvalIntArgument(ExpresString("@x")), 12);
  EXPECT_EQ(runner.EvalIntArgument(ExpresNum(-4)), -4);
  // Reading an unknown name gives 0 and also creates the variable, as the next check shows.
  EXPECT_EQ(runner.EvalIntArgument(ExpresString("fresh")), 0);
  EXPECT_TRUE(data.HasVar("fresh"));
  ExpresFunc call("rand");
  // A function call is neither a name nor a number, so it throws instead of counting as 0.
  EXPECT_THROW(runner.EvalIntArgument(call), std::bad_cast);
}

TEST_F(LocalVariablesTest, ResettingTheEventStackClearsEveryLocal) {
  Load("event e { next() }");
  // An event is started first, so the empty stack below is the work of the reset.
  runner.StartEvent("e", nullptr, nullptr, false);
  runner.SetLocalVar("x", "1");
  runner.worldMusicStarted = true;
  runner.ResetEventStack();
  EXPECT_TRUE(runner.stack.Empty());
  EXPECT_TRUE(runner.locals.Empty());
  EXPECT_FALSE(runner.worldMusicStarted);
}

}  // namespace
}  // namespace eventtest
