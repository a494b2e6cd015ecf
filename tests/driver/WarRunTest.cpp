// The driver's --war option on a copy of the default scenario: a power
// attacks a castle next to it, the march, the battle (watched on the
// battle map, or unwatched) and the result are shot, and the driver tells
// the winner and the losses.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "DriverOptions.h"
#include "ScenePlay.h"
#include "platform/gdi/ImageDecoder.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Sampled pixels that look like a defender's (blue) ring over the ground.
std::int32_t BlueRingPixels(const fs::path& png) {
  const std::string bytes = testsupport::ReadBytes(png);
  const platform::BitmapPtr bitmap =
      platform::DecodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  if (bitmap == nullptr) return -1;
  std::int32_t blue = 0;
  for (std::int32_t y = 0; y < bitmap->Height(); y += 2) {
    for (std::int32_t x = 0; x < bitmap->Width(); x += 2) {
      const std::uint32_t c = bitmap->At(x, y);
      const std::int32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
      blue += b > 120 && r < 90 && g < 110;
    }
  }
  return blue;
}

// The mean brightness of the box's pixels (every second one).
double Brightness(const fs::path& png, int left, int top, int right, int bottom) {
  const std::string bytes = testsupport::ReadBytes(png);
  const platform::BitmapPtr bitmap =
      platform::DecodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  if (bitmap == nullptr) return -1;
  double sum = 0;
  int count = 0;
  for (int y = top; y < bottom; y += 2) {
    for (int x = left; x < right; x += 2) {
      const std::uint32_t c = bitmap->At(x, y);
      sum += (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3.0;
      ++count;
    }
  }
  return sum / count;
}

TEST(WarOptionTest, ValuesAreChecked) {
  DriverOptions options;
  std::string error;
  const char* good[] = {"driver",    "--root",     "r",     "--war",
                        "iron_fort", "--attacker", "selen", "--unwatched"};
  ASSERT_TRUE(ParseDriverOptions(8, good, options, error)) << error;
  EXPECT_EQ(options.war.spot, "iron_fort");
  EXPECT_EQ(options.war.attacker, "selen");
  EXPECT_TRUE(options.war.unwatched);
  const char* noWar[] = {"driver", "--root", "r", "--attacker", "selen"};
  DriverOptions second;
  EXPECT_FALSE(ParseDriverOptions(5, noWar, second, error));
  const char* ownGame[] = {"driver", "--root", "r", "--war", "iron_fort", "--watch"};
  DriverOptions third;
  EXPECT_FALSE(ParseDriverOptions(6, ownGame, third, error));
  const char* player[] = {"driver",  "--root",     "r",     "--war",       "iron_fort",
                          "--blind", "--attacker", "selen", "--war-player"};
  DriverOptions fourth;
  ASSERT_TRUE(ParseDriverOptions(9, player, fourth, error)) << error;
  EXPECT_TRUE(fourth.war.player);
  EXPECT_TRUE(fourth.war.blind);
  // The player needs a power to lead; the fog needs a war.
  const char* noPower[] = {"driver", "--root", "r", "--war", "iron_fort", "--war-player"};
  DriverOptions fifth;
  EXPECT_FALSE(ParseDriverOptions(6, noPower, fifth, error));
  const char* noWarBlind[] = {"driver", "--root", "r", "--blind"};
  DriverOptions sixth;
  EXPECT_FALSE(ParseDriverOptions(4, noWarBlind, sixth, error));
}

// Options that the scenario cannot serve are bad options (exit 2), told on
// standard error, and no war is fought; a war that the last frame cuts
// short ends with the run (exit 0), and standard error says how far it got.
TEST(WarRunTest, AWarTheScenarioCannotDeclareIsABadOption) {
  testsupport::TempDir root, out;
  for (const char* folder : {"a_default", "a_system"}) {
    testsupport::CopyTree(testsupport::SourceDir() / folder, root.Path() / folder);
  }
  struct Case {
    const char* options;
    int code;
    const char* told;
  };
  const Case cases[] = {
      {"--war nowhere", 2, "driver: no territory nowhere\n"},
      {"--war altea_castle", 2, "driver: no power next to altea_castle can attack it\n"},
      {"--war altea_castle --attacker selen", 2,
       "driver: selen has no troops next to altea_castle\n"},
      {"--war wolf_forest --attacker tribes", 2,
       "driver: tribes owns wolf_forest and cannot attack it\n"},
      {"--war iron_fort --attacker nobody", 2, "driver: no power nobody\n"},
      {"--war iron_fort --attacker nobody --war-player", 2, "driver: no power nobody in "},
      {"--new-game nobody", 2, "driver: no power nobody in "},
      {"--war iron_fort --frames 50", 0,
       "driver: the war on iron_fort was not declared within 50 frames\n"},
      {"--war iron_fort --frames 150", 0,
       "driver: the war on iron_fort did not end within 150 frames\n"},
  };
  const fs::path log = out.Path() / "log.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    const int code = sceneplay::RunDriver(
        "--root '" + root.Path().string() + "' --frames 200 " + c.options, log);
    const std::string text = testsupport::ReadBytes(log);
    EXPECT_EQ(code, c.code) << text;
    EXPECT_NE(text.find(c.told), std::string::npos) << text;
    EXPECT_EQ(text.find(" took "), std::string::npos) << text;
    if (c.code != 0) {
      EXPECT_EQ(text.find("driver: war: "), std::string::npos) << text;
    }
  }
}

TEST(WarRunTest, AWarIsFoughtWatchedAndUnwatchedAndItsResultTold) {
  testsupport::TempDir root, out;
  for (const char* folder : {"a_default", "a_system"}) {
    testsupport::CopyTree(testsupport::SourceDir() / folder, root.Path() / folder);
  }
  for (const char* form : {"", " --unwatched"}) {
    const fs::path shots = out.Path() / (*form != 0 ? "unwatched" : "watched");
    const fs::path log = out.Path() / "log.txt";
    const int code = sceneplay::RunDriver("--root '" + root.Path().string() +
                                              "' --frames 3000 --shot-every 10 --out '" +
                                              shots.string() + "' --war iron_fort" + form,
                                          log);
    const std::string text = testsupport::ReadBytes(log);
    ASSERT_EQ(code, 0) << text;
    EXPECT_NE(text.find("driver: war: "), std::string::npos) << text;
    EXPECT_NE(text.find("driver: war over: "), std::string::npos) << text;
    EXPECT_EQ(text.find("did not end"), std::string::npos) << text;
    // The watched battle has its scene, where both armies stand on the
    // castle map; the unwatched one has none.
    const std::size_t scene = text.find("driver: war: the battle scene from frame ");
    ASSERT_EQ(scene != std::string::npos, *form == 0) << text;
    if (scene == std::string::npos) {
      // The unwatched battle is fought by both armies in the simulation
      // window, 10 steps for each of the siege's 500 time units, and the
      // same war ends the same way again.
      unsigned defending = 0, attacking = 0, steps = 0;
      const std::size_t window = text.find("driver: war: the simulation window from frame ");
      ASSERT_NE(window, std::string::npos) << text;
      ASSERT_EQ(std::sscanf(text.c_str() + window,
                            "driver: war: the simulation window from frame %*d: %u defending and "
                            "%u attacking units, %u steps",
                            &defending, &attacking, &steps),
                3)
          << text;
      EXPECT_GT(defending, 0u);
      EXPECT_GT(attacking, 0u);
      EXPECT_EQ(steps, 5000u);
      const std::size_t over = text.find("driver: war over: ");
      const std::string result = text.substr(over, text.find('\n', over) - over);
      ASSERT_EQ(sceneplay::RunDriver("--root '" + root.Path().string() +
                                         "' --frames 3000 --war iron_fort --unwatched",
                                     log),
                0);
      EXPECT_NE(testsupport::ReadBytes(log).find(result), std::string::npos) << result;
      continue;
    }
    unsigned defenders = 0, attackers = 0;
    const std::size_t field = text.find("driver: war: on the field ");
    ASSERT_NE(field, std::string::npos) << text;
    ASSERT_EQ(std::sscanf(text.c_str() + field, "driver: war: on the field %u defending and %u",
                          &defenders, &attackers),
              2);
    EXPECT_GT(defenders, 0u);
    EXPECT_GT(attackers, 0u);
    // A shot of the battle shows the defenders' rings on the field.
    const int shot = (std::atoi(text.c_str() + scene + 41) / 10 + 20) * 10;
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06d.png", shot);
    EXPECT_GT(BlueRingPixels(shots / name), 50) << name;
  }
}

// The window closed while an unwatched battle is fought: the simulation's
// units go before the battle model they stand in (the sanitizer build
// fails here on any read of freed memory at exit).
TEST(WarRunTest, ClosingWhileAnUnwatchedBattleIsFoughtEndsCleanly) {
  testsupport::TempDir root, out;
  for (const char* folder : {"a_default", "a_system"}) {
    testsupport::CopyTree(testsupport::SourceDir() / folder, root.Path() / folder);
  }
  const fs::path log = out.Path() / "log.txt";
  const std::string war = "--root '" + root.Path().string() + "' --war iron_fort --unwatched";
  ASSERT_EQ(sceneplay::RunDriver(war + " --frames 3000", log), 0);
  std::string text = testsupport::ReadBytes(log);
  unsigned begins = 0, ends = 0;
  const std::size_t window = text.find("driver: war: the simulation window from frame ");
  const std::size_t over = text.find("driver: war over: ");
  ASSERT_NE(window, std::string::npos) << text;
  ASSERT_NE(over, std::string::npos) << text;
  ASSERT_EQ(std::sscanf(text.c_str() + window, "driver: war: the simulation window from frame %u",
                        &begins),
            1);
  ASSERT_EQ(std::sscanf(text.c_str() + text.find(" (frame ", over), " (frame %u)", &ends), 1);
  ASSERT_LT(begins + 2, ends) << text;

  const int code =
      sceneplay::RunDriver(war + " --frames " + std::to_string((begins + ends) / 2), log);
  text = testsupport::ReadBytes(log);
  EXPECT_EQ(code, 0) << text;
  EXPECT_NE(text.find("driver: war: the simulation window from frame "), std::string::npos) << text;
  EXPECT_EQ(text.find("driver: war over: "), std::string::npos) << text;
  EXPECT_EQ(text.find("Sanitizer"), std::string::npos) << text;
}

// The watched war is fought by the computer commanders of both sides with
// the real combat: it ends with fallen units, and the same seed fights it
// again to the same result and the same losses.
TEST(WarRunTest, AWatchedWarIsFoughtToARealResultThatItsSeedRepeats) {
  testsupport::TempDir root, out;
  for (const char* folder : {"a_default", "a_system"}) {
    testsupport::CopyTree(testsupport::SourceDir() / folder, root.Path() / folder);
  }
  std::string results[2];
  for (std::string& result : results) {
    const fs::path log = out.Path() / "log.txt";
    const int code =
        sceneplay::RunDriver("--root '" + root.Path().string() + "' --frames 6000 --out '" +
                                 out.Path().string() + "' --seed 7 --war iron_fort",
                             log);
    const std::string text = testsupport::ReadBytes(log);
    ASSERT_EQ(code, 0) << text;
    const std::size_t ended = text.find("driver: war: the battle ended at frame ");
    const std::size_t over = text.find("driver: war over: ");
    ASSERT_NE(ended, std::string::npos) << text;
    ASSERT_NE(over, std::string::npos) << text;
    unsigned frame = 0, defenderFallen = 0, defenderFled = 0, defenders = 0;
    unsigned attackerFallen = 0, attackerFled = 0, attackers = 0;
    ASSERT_EQ(std::sscanf(text.c_str() + ended,
                          "driver: war: the battle ended at frame %u: defender %u fallen, %u fled "
                          "of %u; attacker %u fallen, %u fled of %u",
                          &frame, &defenderFallen, &defenderFled, &defenders, &attackerFallen,
                          &attackerFled, &attackers),
              7)
        << text;
    // One side was beaten on the field (or ran), and blood was shed.
    EXPECT_TRUE(defenderFallen + defenderFled == defenders ||
                attackerFallen + attackerFled == attackers)
        << text;
    EXPECT_GT(defenderFallen + attackerFallen, 0u) << text;
    result = text.substr(ended, text.find('\n', over) - ended);
  }
  EXPECT_EQ(results[0], results[1]);
}

// The player leads the attacker (the opening clicked through by
// tests/driver/inputs/war_player.txt) with the fog of war on: the castle
// lies in fog except where the player's army, coming in at the gate, sees.
// The battle opens on the army below the gate; the input then scrolls the
// view up to the castle.
TEST(WarRunTest, ThePlayersSiegeLiesInFogWhereItsArmyDoesNotSee) {
  testsupport::TempDir root, out;
  for (const char* folder : {"a_default", "a_system"}) {
    testsupport::CopyTree(testsupport::SourceDir() / folder, root.Path() / folder);
  }
  const fs::path log = out.Path() / "log.txt";
  const fs::path input =
      testsupport::SourceDir() / "tests" / "driver" / "inputs" / "war_player.txt";
  const int code = sceneplay::RunDriver(
      "--root '" + root.Path().string() + "' --frames 3000 --shot-every 50 --out '" +
          out.Path().string() + "' --input '" + input.string() +
          "' --war iron_fort --attacker selen --war-player --blind",
      log);
  const std::string text = testsupport::ReadBytes(log);
  ASSERT_EQ(code, 0) << text;
  EXPECT_NE(text.find("driver: war over: "), std::string::npos) << text;
  const std::size_t scene = text.find("driver: war: the battle scene from frame ");
  ASSERT_NE(scene, std::string::npos) << text;
  const int shot = (std::atoi(text.c_str() + scene + 41) / 50 + 3) * 50;
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06d.png", shot);
  // The castle's far wall in fog, the yard by the gate seen.
  const double far = Brightness(out.Path() / name, 120, 120, 820, 180);
  const double near = Brightness(out.Path() / name, 120, 560, 820, 660);
  EXPECT_GT(far, 0) << name;
  EXPECT_LT(far, near * 0.6) << name;
}

}  // namespace
