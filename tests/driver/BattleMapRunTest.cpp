// The driver's --battle-map option on a copy of the default scenario: the
// map is drawn as a battle field in both views, and the option's values are
// checked.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "BattleMapOption.h"
#include "DriverOptions.h"
#include "ScenePlay.h"
#include "platform/gdi/ImageDecoder.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Each call passes the argument count with the program name included, so three option and value
// pairs make 7. The same options object goes through every parse, and after each accepted one the
// checks read the fields that its own line sets.
TEST(BattleMapOptionTest, ValuesAreChecked) {
  DriverOptions options;
  std::string error;
  const char* good[] = {"driver", "--root",        "r",      "--battle-map",
                        "castle", "--battle-view", "quarter"};
  ASSERT_TRUE(ParseDriverOptions(7, good, options, error)) << error;
  EXPECT_EQ(options.battleMap.name, "castle");
  EXPECT_EQ(options.battleMap.view, "quarter");
  const char* bad[] = {"driver", "--root", "r", "--battle-view", "sideways"};
  EXPECT_FALSE(ParseDriverOptions(5, bad, options, error));
  const char* troops[] = {"driver", "--root",          "r",         "--battle-map",
                          "plain",  "--battle-troops", "gald,altea"};
  ASSERT_TRUE(ParseDriverOptions(7, troops, options, error)) << error;
  EXPECT_EQ(options.battleMap.attacker, "gald");
  EXPECT_EQ(options.battleMap.defender, "altea");
  // A single name without a comma gives an attacker but no defender, and is refused.
  const char* oneSide[] = {"driver", "--root",          "r",   "--battle-map",
                           "plain",  "--battle-troops", "gald"};
  EXPECT_FALSE(ParseDriverOptions(7, oneSide, options, error));
  // The map and the pair of troops are the ones accepted above; adding --new-game makes the line
  // refused. That option takes no value, so the count is 8.
  const char* ownGame[] = {"driver",     "--root",          "r",         "--battle-map", "plain",
                           "--new-game", "--battle-troops", "gald,altea"};
  EXPECT_FALSE(ParseDriverOptions(8, ownGame, options, error));
}

TEST(BattleMapRunTest, EveryMapOfTheDefaultScenarioIsDrawnInBothViews) {
  testsupport::TempDir root, out;
  for (const char* folder : {"a_default", "a_system"}) {
    testsupport::CopyTree(testsupport::SourceDir() / folder, root.Path() / folder);
  }
  for (const auto& entry : fs::directory_iterator(root.Path() / "a_default" / "stage")) {
    if (entry.path().extension() != ".map") continue;
    // The file name without its extension is what --battle-map takes: plain.map is run as "plain".
    const std::string name = entry.path().stem().string();
    for (const char* view : {"flat", "quarter"}) {
      // Each map and view gets a folder of its own, such as castle-flat, so a picture left by an
      // earlier run cannot be taken for this one's.
      const fs::path shots = out.Path() / (name + "-" + view);
      const fs::path log = out.Path() / "log.txt";
      const int code = sceneplay::RunDriver("--root '" + root.Path().string() +
                                                "' --frames 2 --out '" + shots.string() +
                                                "' --battle-map " + name + " --battle-view " + view,
                                            log);
      ASSERT_EQ(code, 0) << testsupport::ReadBytes(log);
      // An exit code of 0 is not enough here: the log must also be free of the words "battle map".
      EXPECT_EQ(testsupport::ReadBytes(log).find("battle map"), std::string::npos)
          << testsupport::ReadBytes(log);
      const std::string png = testsupport::ReadBytes(shots / "frame_000002.png");
      const platform::BitmapPtr bitmap =
          platform::DecodeImage(reinterpret_cast<const std::uint8_t*>(png.data()), png.size());
      ASSERT_NE(bitmap, nullptr) << name << " " << view;
      // The field fills the screen with many colours, not one background.
      std::set<std::uint32_t> colours;
      // Every seventh pixel both ways is enough: a picture of 960 by 720 gives 138 * 103 = 14214
      // samples. The mask drops the top byte, so pixels that differ only there count as one
      // colour.
      for (std::int32_t y = 0; y < bitmap->Height(); y += 7) {
        for (std::int32_t x = 0; x < bitmap->Width(); x += 7)
          colours.insert(bitmap->At(x, y) & 0xFFFFFF);
      }
      EXPECT_GT(colours.size(), 50u) << name << " " << view;
    }
  }
}

// The share of sampled pixels that look like an attacker's (red) or a
// defender's (blue) ring over the ground.
std::pair<double, double> RingShares(const platform::Bitmap& bitmap) {
  // The total is the divisor below, so the bitmap must have at least one pixel.
  std::int32_t red = 0, blue = 0, all = 0;
  for (std::int32_t y = 0; y < bitmap.Height(); y += 2) {
    for (std::int32_t x = 0; x < bitmap.Width(); x += 2) {
      const std::uint32_t c = bitmap.At(x, y);
      const std::int32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
      // For example 0xC83C28 splits into 200, 60 and 40 and counts as red. No pixel counts for
      // both sides, since red needs r above 140 and blue needs r below 90.
      if (r > 140 && g < 100 && b < 90) ++red;
      if (b > 120 && r < 90 && g < 110) ++blue;
      ++all;
    }
  }
  // The cast comes before the division; dividing the integers would give 0 for any partial share.
  return {static_cast<double>(red) / all, static_cast<double>(blue) / all};
}

TEST(BattleMapRunTest, TheTroopsOfTwoPowersWalkTowardEachOtherInBothViews) {
  testsupport::TempDir root, out;
  for (const char* folder : {"a_default", "a_system"}) {
    testsupport::CopyTree(testsupport::SourceDir() / folder, root.Path() / folder);
  }
  for (const char* view : {"flat", "quarter"}) {
    const fs::path shots = out.Path() / view;
    const fs::path log = out.Path() / "log.txt";
    const int code = sceneplay::RunDriver(
        "--root '" + root.Path().string() + "' --frames 300 --shot-every 50 --out '" +
            shots.string() + "' --battle-map plain --battle-view " + view +
            " --battle-troops gald,altea",
        log);
    ASSERT_EQ(code, 0) << testsupport::ReadBytes(log);
    // The battle's report, read further down, says "the battle:" and so does not trip this search;
    // a rewording that brings in "battle troops" would.
    EXPECT_EQ(testsupport::ReadBytes(log).find("battle troops"), std::string::npos)
        << testsupport::ReadBytes(log);
    // The armies meet within a few seconds and then fight: rings are
    // counted before many have fallen.
    for (const char* frame : {"frame_000050.png", "frame_000100.png"}) {
      const std::string png = testsupport::ReadBytes(shots / frame);
      const platform::BitmapPtr bitmap =
          platform::DecodeImage(reinterpret_cast<const std::uint8_t*>(png.data()), png.size());
      ASSERT_NE(bitmap, nullptr) << view << " " << frame;
      // Both sides stand on the field with their rings.
      const auto [red, blue] = RingShares(*bitmap);
      // On a picture of 960 by 720 there are 172800 samples, so a share of 0.002 asks for at least
      // 346 of them.
      EXPECT_GT(red, 0.002) << view << " " << frame;
      EXPECT_GT(blue, 0.002) << view << " " << frame;
    }
    // They walk: the two frames differ.
    EXPECT_NE(testsupport::ReadBytes(shots / "frame_000050.png"),
              testsupport::ReadBytes(shots / "frame_000100.png"));
    // They fight: units fall, and the report after the last frame says so.
    const std::string text = testsupport::ReadBytes(log);
    int aStanding = 0, aFallen = 0, dStanding = 0, dFallen = 0;
    const std::size_t at = text.find("driver: the battle: ");
    // This must stop the test, because the scan below starts at this offset in the text.
    ASSERT_NE(at, std::string::npos) << text;
    // The result is the number of values read, so 4 means that the wording matched up to the last
    // number.
    ASSERT_EQ(std::sscanf(text.c_str() + at,
                          "driver: the battle: attackers %d standing, %d fallen; defenders %d "
                          "standing, %d fallen",
                          &aStanding, &aFallen, &dStanding, &dFallen),
              4)
        << text;
    // The losses are added up, so it does not matter which side they fall on.
    EXPECT_GT(aFallen + dFallen, 0) << text;
    EXPECT_GT(aStanding + dStanding, 0) << text;
  }
}

}  // namespace
