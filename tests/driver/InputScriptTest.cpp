/*
 * Checks how the driver turns text into work: an input script into events kept by frame number,
 * and command-line words into run options and lists of frames. A script is parsed first, then its
 * events are read back per frame or pushed out frame by frame. The option tests hand an argument
 * vector to the parser and compare the filled options, or expect a refusal with an error message.
 * Each test case starts from fresh objects, so no state passes from one case to the next.
 */
#include "InputScript.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "DriverOptions.h"

namespace {

// Covers the accepted syntax in one script: a comment, an empty line and a line ending in a
// carriage return are all tolerated, and several events may share a frame, keeping the order in
// which they were written.
TEST(InputScriptTest, ReadsEventsByFrame) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(
      script.Parse("# a comment\n"
                   "12 mousemove 400 300\n"
                   "12 mousedown left\n"
                   "\n"
                   "13 mouseup left\r\n"
                   "13 mousedown right 2\n"
                   "20 wheel -1\n"
                   "30 keydown escape\n"
                   "30 keyup escape\n"
                   "40 close\n",
                   error))
      << error;
  // Eight lines hold events, and the close at frame 40 is one of them; the comment and the empty
  // line add nothing.
  EXPECT_EQ(script.EventCount(), 8u);
  EXPECT_TRUE(script.HasClose());
  const auto& twelve = script.EventsAt(12);
  // The size is asserted before indexing, since reading past the end of a vector is undefined and
  // could crash the whole test program.
  ASSERT_EQ(twelve.size(), 2u);
  EXPECT_EQ(twelve[0].kind, InputEvent::Kind::MouseMove);
  EXPECT_EQ(twelve[0].x, 400);
  EXPECT_EQ(twelve[0].y, 300);
  EXPECT_EQ(twelve[1].kind, InputEvent::Kind::MouseDown);
  EXPECT_EQ(twelve[1].button, platform::MouseButton::Left);
  const auto& thirteen = script.EventsAt(13);
  ASSERT_EQ(thirteen.size(), 2u);
  EXPECT_EQ(thirteen[1].button, platform::MouseButton::Right);
  // The optional number after the button is the click count, here a double click.
  EXPECT_EQ(thirteen[1].clicks, 2);
  // Here at() stands in for a size check: a missing event throws, which GoogleTest reports as a
  // failure of this test.
  EXPECT_EQ(script.EventsAt(20).at(0).notches, -1);
  // The script presses and releases Escape in frame 30, but only the press stays there; the
  // release is found at frame 31.
  ASSERT_EQ(script.EventsAt(30).size(), 1u);
  EXPECT_EQ(script.EventsAt(30).at(0).key, platform::Key::Escape);
  EXPECT_EQ(script.EventsAt(31).at(0).kind, InputEvent::Kind::KeyUp);
  // Asking for a frame without events gives an empty list, so callers may query each frame in
  // turn.
  EXPECT_TRUE(script.EventsAt(14).empty());
}

// Space is pressed and released in both frame 5 and frame 6. Each release moves on by one frame,
// to 6 and 7, so a key is seen held across a frame boundary. Z's release stays in frame 5, having
// no press there, and X's stays in 7, as its press came two frames earlier.
TEST(InputScriptTest, AKeyLetGoInTheFrameOfItsPressIsLetGoAtTheNextFrame) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(
      script.Parse("5 keyup z\n"  // not pressed in this frame: stays
                   "5 keydown space\n"
                   "5 keydown x\n"
                   "5 keyup space\n"
                   "6 keydown space\n"
                   "6 keyup space\n"
                   "7 keyup x\n",
                   error))
      << error;
  using Kind = InputEvent::Kind;
  using platform::Key;
  // Reduces the events to kind and key, as pairs compare with == and the other fields don't matter
  // here.
  auto shown = [&](std::int32_t frame) {
    std::vector<std::pair<Kind, Key>> events;
    for (const InputEvent& event : script.EventsAt(frame))
      events.emplace_back(event.kind, event.key);
    return events;
  };
  using Events = std::vector<std::pair<Kind, Key>>;
  EXPECT_EQ(shown(5),
            (Events{{Kind::KeyUp, Key::Z}, {Kind::KeyDown, Key::Space}, {Kind::KeyDown, Key::X}}));
  // The release carried over from frame 5 must come before frame 6's own press; the other way
  // round, the new press would be undone at once.
  EXPECT_EQ(shown(6), (Events{{Kind::KeyUp, Key::Space}, {Kind::KeyDown, Key::Space}}));
  EXPECT_EQ(shown(7), (Events{{Kind::KeyUp, Key::Space}, {Kind::KeyUp, Key::X}}));
  // Moving a release neither drops nor doubles it: seven lines in, seven events kept.
  EXPECT_EQ(script.EventCount(), 7u);
}

// The handler is set after parsing and runs on Push for the frame. It receives the words after
// "window" already split, once per line and in script order.
TEST(InputScriptTest, WindowEventsGoToTheirHandler) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse("5 window status hero\n5 window persons\n", error)) << error;
  std::vector<std::vector<std::string>> opened;
  script.onWindow = [&](const std::vector<std::string>& words) { opened.push_back(words); };
  script.Push(5);
  EXPECT_EQ(opened, (std::vector<std::vector<std::string>>{{"status", "hero"}, {"persons"}}));
}

// Each case pairs a bad script with a fragment its error must contain: the line number, counted
// from 1, or the offending word.
TEST(InputScriptTest, RejectsBadLinesNamingThem) {
  const std::pair<std::string, std::string> cases[] = {
      {"x mousemove 1 2\n", "line 1"}, {"1 mousemove 1\n", "mousemove"},
      {"1\n2 close\n", "line 1"},      {"1 close\n2 mousedown top\n", "line 2"},
      {"1 keydown nokey\n", "nokey"},  {"1 wheel up\n", "wheel"},
      {"-1 close\n", "frame number"},  {"1 jump\n", "unknown event"},
      {"1 close now\n", "close"},      {"1 window\n", "window"},
  };
  for (const auto& [text, expected] : cases) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(script.Parse(text, error)) << text;
    EXPECT_NE(error.find(expected), std::string::npos) << text << " gave " << error;
  }
}

TEST(DriverOptionsTest, ReadsOptionsAndTheGamesWords) {
  const char* argv[] = {"driver", "--root",       "/r", "--frames", "12",    "--seed",
                        "9",      "--shot-every", "5",  "--out",    "shots", "--input",
                        "in.txt", "--",           "s",  "1024",     "768"};
  DriverOptions options;
  std::string error;
  ASSERT_TRUE(ParseDriverOptions(static_cast<int>(std::size(argv)), argv, options, error)) << error;
  EXPECT_EQ(options.root, "/r");
  EXPECT_EQ(options.frames, 12);
  EXPECT_EQ(options.seed, 9u);
  EXPECT_EQ(options.shotEvery, 5);
  EXPECT_EQ(options.out, "shots");
  EXPECT_EQ(options.input, "in.txt");
  // The words after "--" are not read as options; they are joined with single spaces.
  EXPECT_EQ(options.commandLine, "s 1024 768");
  EXPECT_EQ(ScreenshotName(10), "frame_000010.png");
}

// The power after --new-game is optional: "altea" is taken as one, while a following option such
// as --save, or the end of the line, leaves it empty.
TEST(DriverOptionsTest, WorldOptions) {
  struct Case {
    std::vector<const char*> argv;
    bool newGame;
    const char* power;
    const char* load;
    const char* save;
  } cases[] = {
      {{"driver", "--root", "/r", "--new-game"}, true, "", "", ""},
      {{"driver", "--root", "/r", "--new-game", "--save", "w.sav"}, true, "", "", "w.sav"},
      {{"driver", "--new-game", "altea", "--root", "/r"}, true, "altea", "", ""},
      {{"driver", "--root", "/r", "--load", "a.sav", "--save", "b.sav"},
       false,
       "",
       "a.sav",
       "b.sav"},
  };
  for (const Case& c : cases) {
    DriverOptions options;
    std::string error;
    ASSERT_TRUE(ParseDriverOptions(static_cast<int>(c.argv.size()), c.argv.data(), options, error))
        << error;
    EXPECT_EQ(options.newGame, c.newGame);
    EXPECT_EQ(options.newGamePower, c.power);
    EXPECT_EQ(options.load, c.load);
    EXPECT_EQ(options.save, c.save);
    EXPECT_EQ(options.root, "/r");
  }
  EXPECT_EQ(LoadingShotName(2, 50), "loading_02_050.png");
}

// --turns needs --watch and a count of at least 1; without it the count stays 0. --watch excludes
// --new-game but goes with --load.
TEST(DriverOptionsTest, WatchOptions) {
  struct Case {
    std::vector<const char*> argv;
    bool ok;
    std::int32_t turns;
  } cases[] = {
      {{"driver", "--root", "/r", "--watch"}, true, 0},
      {{"driver", "--watch", "--turns", "20", "--root", "/r"}, true, 20},
      {{"driver", "--root", "/r", "--turns", "3"}, false, 0},
      {{"driver", "--root", "/r", "--watch", "--turns", "0"}, false, 0},
      {{"driver", "--root", "/r", "--watch", "--new-game"}, false, 0},
      {{"driver", "--root", "/r", "--watch", "--load", "a.sav"}, true, 0},
  };
  for (const Case& c : cases) {
    DriverOptions options;
    std::string error;
    EXPECT_EQ(ParseDriverOptions(static_cast<int>(c.argv.size()), c.argv.data(), options, error),
              c.ok)
        << c.argv.back();
    // After a refusal only the error is checked, not what the options hold.
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_TRUE(options.watch);
    EXPECT_EQ(options.turns, c.turns);
  }
}

// Only the games nobody can answer answer their own questions: the watched
// game and a war of others; a person's input replayed (from the title, or
// into a new or loaded game, or a war the player takes part in) is waited
// for as a person is.
TEST(DriverOptionsTest, OnlyWatchedRunsAreUnattended) {
  struct Case {
    std::vector<const char*> argv;
    bool unattended;
  } cases[] = {
      {{"driver", "--root", "/r", "--watch"}, true},
      {{"driver", "--root", "/r", "--watch", "--load", "a.sav", "--input", "i.txt"}, true},
      {{"driver", "--root", "/r", "--war", "mist_tower"}, true},
      {{"driver", "--root", "/r", "--war", "mist_tower", "--attacker", "gald"}, true},
      {{"driver", "--root", "/r", "--war", "mist_tower", "--attacker", "gald", "--war-player"},
       false},
      {{"driver", "--root", "/r", "--input", "i.txt"}, false},
      {{"driver", "--root", "/r", "--new-game"}, false},
      {{"driver", "--root", "/r", "--load", "a.sav"}, false},
      {{"driver", "--root", "/r", "--battle-map", "plain", "--battle-troops", "gald,altea"}, false},
  };
  for (const Case& c : cases) {
    DriverOptions options;
    std::string error;
    ASSERT_TRUE(ParseDriverOptions(static_cast<int>(c.argv.size()), c.argv.data(), options, error))
        << error;
    EXPECT_EQ(IsUnattendedRun(options), c.unattended) << c.argv[3];
  }
}

// Steps count from the start of a range, so "1-10/4" gives 1, 5 and 9 and leaves out the end, 10.
TEST(DriverOptionsTest, FrameLists) {
  const struct {
    const char* text;
    bool ok;
    std::set<std::int32_t> frames;
  } cases[] = {
      {"40", true, {40}},       {"40,90,140-146/2", true, {40, 90, 140, 142, 144, 146}},
      {"5-7", true, {5, 6, 7}}, {"1-10/4", true, {1, 5, 9}},
      {"", false, {}},          {"0", false, {}},
      {"9-5", false, {}},       {"1-5/0", false, {}},
      {"1,,2", false, {}},      {"a-b", false, {}},
  };
  for (const auto& c : cases) {
    FrameList frames;
    EXPECT_EQ(ParseFrameList(c.text, frames), c.ok) << c.text;
    if (c.ok) {
      std::set<std::int32_t> named;
      // Scanning from -1 to 200 catches surplus frames as well as missing ones; the largest
      // expected frame is 146.
      for (std::int32_t frame = -1; frame <= 200; ++frame) {
        if (frames.contains(frame)) named.insert(frame);
      }
      EXPECT_EQ(named, c.frames) << c.text;
    }
  }
}

// Ranges up to the largest frame are kept as ranges: listed frame by frame
// they took gigabytes before a run of five frames began.
TEST(DriverOptionsTest, FrameRangesReachingTheLargestFrame) {
  // From 3 in steps of 1000000000 the last frame is 2000000003, as the next would exceed both the
  // range and 32 bits. In "9-9/5,20-22/5", 14 and 25 fit the steps but lie past their ranges'
  // ends.
  const struct {
    const char* text;
    std::vector<std::int32_t> in, out;
  } cases[] = {
      {"1-2147483647", {1, 2, 5, 1000000, 2147483647}, {0, -1}},
      {"3-2147483647/1000000000,7", {3, 7, 1000000003, 2000000003}, {1, 4, 1000000000, 2147483647}},
      {"2147483640-2147483647/3",
       {2147483640, 2147483643, 2147483646},
       {2147483641, 2147483647, 1}},
      {"2147483647", {2147483647}, {2147483646}},
      {"9-9/5,20-22/5", {9, 20}, {10, 14, 22, 25}},
  };
  for (const auto& c : cases) {
    FrameList frames;
    ASSERT_TRUE(ParseFrameList(c.text, frames)) << c.text;
    for (const std::int32_t frame : c.in)
      EXPECT_TRUE(frames.contains(frame)) << c.text << " " << frame;
    for (const std::int32_t frame : c.out)
      EXPECT_FALSE(frames.contains(frame)) << c.text << " " << frame;
  }
}

// Asking for help lifts the need for --root, even when other options come before it.
TEST(DriverOptionsTest, HelpNeedsNothingElse) {
  for (const auto& argv : std::vector<std::vector<const char*>>{
           {"driver", "--help"}, {"driver", "-h"}, {"driver", "--frames", "3", "--help"}}) {
    DriverOptions options;
    std::string error;
    EXPECT_TRUE(ParseDriverOptions(static_cast<int>(argv.size()), argv.data(), options, error))
        << error;
    EXPECT_TRUE(options.help);
  }
}

// The refusals cover a missing root, a frame count that is zero or no number, an option without
// its value, an unknown option, and --new-game together with --load.
TEST(DriverOptionsTest, RejectsMissingRootAndBadNumbers) {
  const std::vector<std::vector<const char*>> cases = {
      {"driver"},
      {"driver", "--frames", "3"},
      {"driver", "--root", "/r", "--frames", "0"},
      {"driver", "--root", "/r", "--frames", "ten"},
      {"driver", "--root", "/r", "--shot-every"},
      {"driver", "--root", "/r", "--colour", "red"},
      {"driver", "--root", "/r", "--new-game", "--load", "a.sav"},
      {"driver", "--root", "/r", "--save"},
  };
  for (const auto& argv : cases) {
    DriverOptions options;
    std::string error;
    EXPECT_FALSE(ParseDriverOptions(static_cast<int>(argv.size()), argv.data(), options, error))
        << argv.back();
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
