// The title's entries under the load window: pointed at, an entry shows
// its hint in the help window at the top left; while the load window that
// CONTINUE opens is up, the pointer lights no entry and brings no hint,
// also where it went while the window was still flying in, smaller than at
// rest, and where it rests outside the window.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ScenePlay.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using sceneplay::Box;

// The help window's light lilac border and its light letters at the top
// left, where the title shows only the dark sky.
int HelpPixels(const platform::BitmapPtr& shot) {
  return sceneplay::CountPixels(shot, Box{0, 0, 170, 70},
                                [](int r, int g, int b) { return r > 150 && g > 150 && b > 150; })
      .first;
}

// The olive ground of a lit entry, inside the entry's box.
int LitPixels(const platform::BitmapPtr& shot, Box entry) {
  return sceneplay::CountPixels(
             shot, entry, [](int r, int g, int b) { return r > 50 && g > r && g > 70 && b < 50; })
      .first;
}

TEST(TitleHoverRunTest, TheLoadWindowKeepsThePointerFromTheTitlesEntries) {
  struct Case {
    const char* how;
    const char* input;
    bool hint;
    bool settingsLit;
  };
  // NORMAL at (480, 382), CONTINUE at (480, 526), SETTINGS at (480, 574),
  // below the load window; SETTINGS has no hint.
  const Case cases[] = {
      {"NORMAL pointed at", "100 mousemove 480 382\n", true, false},
      {"SETTINGS pointed at", "100 mousemove 480 574\n", false, true},
      {"CONTINUE clicked, the pointer on NORMAL as the window flies in",
       "100 mousemove 480 526\n101 mousedown left\n102 mouseup left\n104 mousemove 480 382\n",
       false, false},
      {"CONTINUE clicked, the pointer on SETTINGS below the window at rest",
       "100 mousemove 480 526\n101 mousedown left\n102 mouseup left\n150 mousemove 480 574\n",
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    testsupport::TempDir root, out;
    for (const char* folder : {"a_default", "a_system"}) {
      testsupport::CopyTree(testsupport::SourceDir() / folder, root.Path() / folder);
    }
    const fs::path input = out.Path() / "input.txt";
    std::ofstream(input) << c.input;
    ASSERT_NO_FATAL_FAILURE(sceneplay::RunFrames(root.Path(), out.Path(), input, 200, "200"));
    const auto shot = sceneplay::Shot(out.Path(), 200);
    const int help = HelpPixels(shot);
    if (c.hint) {
      EXPECT_GT(help, 200);
    } else {
      EXPECT_EQ(help, 0);
    }
    const int lit = LitPixels(shot, {392, 560, 570, 592});
    if (c.settingsLit) {
      EXPECT_GT(lit, 150);
    } else {
      EXPECT_EQ(lit, 0);
    }
  }
}

}  // namespace
