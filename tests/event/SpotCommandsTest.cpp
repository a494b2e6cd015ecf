// The strategy-map commands that show and hide territories and roads: what
// each hands to the map-object services with the argument forms the
// scenario guide gives, and the argument errors they raise.

#include <gtest/gtest.h>

#include "EventFixture.h"
#include "event/GameException.h"
#include "event/ScriptErrors.h"
#include "event/services/MapObjectServices.h"

namespace {

using eventtest::EventTest;

// Joins the names with commas. The comma depends on whether the text is still empty, not on the
// position, so an empty list gives an empty string and an empty first name leaves no comma behind:
// "", "a" gives "a".
std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
  return text;
}

class FakeMapObjects : public MapObjectServices {
 public:
  void ShowSpots(const std::vector<std::string>& names) override {
    calls.push_back("show " + Joined(names));
  }
  void HideSpots(const std::vector<std::string>& names) override {
    calls.push_back("hide " + Joined(names));
  }
  void LinkSpots(const std::string& first, const std::string& second, bool escape,
                 const std::string& image, std::optional<std::int32_t> alpha) override {
    // A missing alpha is written as "-" to keep it apart from a given 0, and the brackets show an
    // empty image name as "[]".
    calls.push_back(std::string(escape ? "escape " : "link ") + first + " " + second + " [" +
                    image + "] " + (alpha ? std::to_string(*alpha) : "-"));
  }
  void HideLink(const std::string& first, const std::string& second, bool escape) override {
    calls.push_back(std::string(escape ? "unescape " : "unlink ") + first + " " + second);
  }
  std::vector<std::string> calls;
};

class SpotCommandsTest : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    runner.SetMapObjectServices(&map);
  }
  void TearDown() override {
    // The fake belongs to this fixture and goes away with it, so the runner is made to let go of
    // it before the base fixture is taken down.
    runner.SetMapObjectServices(nullptr);
    EventTest::TearDown();
  }
  FakeMapObjects map;
};

TEST_F(SpotCommandsTest, EachFormReachesTheMapWithItsArguments) {
  // The third argument of a link is sorted by its kind: text such as road2 becomes the image, a
  // number such as 128 the alpha, and with four arguments both are given. A list variable is
  // spread in place, so @l holding x and y followed by z shows x,y,z. The spots of hideLink go on
  // in the order written, and linkescape shows that the case of a command's name does not matter.
  const std::pair<const char*, const char*> cases[] = {
      {"showSpot(a)", "show a"},
      {"showSpot(a, b)", "show a,b"},
      {"setv(@l, x) addv(@l, y) showSpot(@l, z)", "show x,y,z"},
      {"hideSpot(a, b)", "hide a,b"},
      {"linkSpot(a, b)", "link a b [] -"},
      {"linkSpot(a, b, road2)", "link a b [road2] -"},
      {"linkSpot(a, b, 128)", "link a b [] 128"},
      {"linkSpot(a, b, road2, 64)", "link a b [road2] 64"},
      {"linkEscape(a, b)", "escape a b [] -"},
      {"linkescape(a, b, 0)", "escape a b [] 0"},
      {"hideLink(b, a)", "unlink b a"},
      {"hideEscape(a, b)", "unescape a b"},
  };
  for (const auto& [statements, call] : cases) {
    SCOPED_TRACE(statements);
    // The fake is shared by all rows. Clearing it lets the comparison with a one-element list
    // prove that the row made exactly one call.
    map.calls.clear();
    ASSERT_EQ(Run(statements), "");
    EXPECT_EQ(map.calls, std::vector<std::string>{call});
  }
}

TEST_F(SpotCommandsTest, TheStepperGoesOnAtOnce) {
  Load(
      "event e {\nshowSpot(a)\nlinkSpot(a, b)\nhideLink(a, b)\nhideSpot(a)\naddv(trace, end)\n}\n");
  runner.StartEvent("e", nullptr, nullptr, false);
  runner.RunEventScript(false, false);
  // One run of the stepper must make all four calls and still reach the addv after them; a command
  // that stopped the stepper would leave the trace empty.
  EXPECT_EQ(map.calls.size(), 4u);
  EXPECT_EQ(Trace(), "end");
}

TEST_F(SpotCommandsTest, ArgumentFaultsRaiseTheCommandsMessage) {
  // The message starts with the command's name in lower case, however the script spells it. Too
  // few arguments give the count error; a number where a spot's name belongs, or text where the
  // alpha belongs, gives the kind error.
  const std::pair<const char*, std::string> cases[] = {
      {"showSpot()", "showspot" + ScriptErrorText::ArgumentCount()},
      {"hideSpot()", "hidespot" + ScriptErrorText::ArgumentCount()},
      {"linkSpot(a)", "linkspot" + ScriptErrorText::ArgumentCount()},
      {"linkEscape(a, 5)", "linkescape" + ScriptErrorText::ArgumentKind()},
      {"linkSpot(a, b, road, wide)", "linkspot" + ScriptErrorText::ArgumentKind()},
      {"hideLink(a)", "hidelink" + ScriptErrorText::ArgumentCount()},
      {"hideEscape(1, b)", "hideescape" + ScriptErrorText::ArgumentKind()},
  };
  for (const auto& [statements, message] : cases) {
    SCOPED_TRACE(statements);
    map.calls.clear();
    EXPECT_EQ(Run(statements), message);
    // The arguments must be checked before anything is handed on, so a faulty command leaves the
    // map untouched.
    EXPECT_TRUE(map.calls.empty());
  }
}

TEST_F(SpotCommandsTest, WithoutAMapTheCommandsDoNothing) {
  // Undoes what SetUp connected. The empty call list alone would prove little here, so the trace
  // also shows that the script ran past all four commands without an error.
  runner.SetMapObjectServices(nullptr);
  EXPECT_EQ(Run("showSpot(a) linkSpot(a, b) hideLink(a, b) hideSpot(a) addv(trace, end)"), "");
  EXPECT_EQ(Trace(), "end");
  EXPECT_TRUE(map.calls.empty());
}

}  // namespace
