// Hiring and equipping by input on the default scenario, played by the
// headless driver: a power is chosen (セレン公国) and its opening story
// clicked through; then its master's hiring window is opened (the windows
// that open it in the game come with the status window), a generic soldier
// row is right-clicked (two join the master's troop, which is then full)
// and the roaming エリン is hired (her joining words and the notice are
// clicked away); then the item shop is opened for the master and 青銅の剣
// bought and equipped.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::string Press(int frame, int x, int y, const char* button = "left") {
  return std::to_string(frame) + " mousemove " + std::to_string(x) + " " + std::to_string(y) +
         "\n" + std::to_string(frame + 2) + " mousedown " + button + "\n" +
         std::to_string(frame + 3) + " mouseup " + button + "\n";
}

TEST(HiringShopRunTest, AMasterHiresAndIsEquipped) {
  testsupport::TempDir root, out;
  for (const char* folder : {"a_default", "a_system"}) {
    testsupport::CopyTree(testsupport::SourceDir() / folder, root.Path() / folder);
  }
  // A second scenario makes the selection a screen of discs.
  const fs::path scripts = root.Path() / "a_default" / "script";
  std::ofstream(scripts / "trial.dat", std::ios::binary)
      << "scenario trial {\n  name = Trial\n  help = Second\n  text = Second.;\n  sortkey = 5\n}\n";
  const fs::path context = scripts / "main" / "context.dat";
  std::string bytes = testsupport::ReadBytes(context);
  if (const auto at = bytes.find("discus = off"); at != std::string::npos) {
    bytes.replace(at, 12, "discus = on");
  }
  std::ofstream(context, std::ios::binary) << bytes;

  // The title's first entry, the scenario's disc, the opening's notice;
  // the lake town's power chosen and confirmed; its story clicked through.
  std::string input =
      "50 mousemove 480 335\n56 mousedown left\n57 mouseup left\n95 mousemove 150 175\n"
      "130 mousedown left\n131 mouseup left\n210 mousemove 480 380\n212 mousedown left\n"
      "213 mouseup left\n";
  input += Press(230, 440, 425) + Press(280, 580, 540) + Press(305, 430, 428);
  for (int frame = 648; frame <= 1683; frame += 15) input += Press(frame, 480, 390);
  // The hiring window (open from frame 1770): エリン's row, then the
  // soldiers' row; the right button on the soldiers, the left on her.
  input += Press(1805, 357, 256, "right") + Press(1835, 357, 200);
  for (int frame : {1875, 1905, 1935}) input += Press(frame, 480, 600);
  // The shop (open from frame 1960): the first weapon.
  input += Press(1985, 250, 150);
  const fs::path inputFile = out.Path() / "input.txt";
  std::ofstream(inputFile) << input;

  const fs::path log = out.Path() / "log.txt";
  const std::string command =
      "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + std::string(DRIVER_PATH) +
      "' --root '" + root.Path().string() + "' --input '" + inputFile.string() + "' --out '" +
      out.Path().string() + "' --frames 2010 --open hiring:orlen@1770 --open shop:orlen@1960 >'" +
      log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  const std::string text = testsupport::ReadBytes(log);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
  EXPECT_NE(text.find("opened hiring for orlen"), std::string::npos) << text;
  // Two soldiers (80 each) fill the master's troop of 5 to 7; エリン (260)
  // goes elsewhere; the sword (200) is bought and put at the end.
  EXPECT_NE(text.find("driver: unit orlen: money 0, members 7, skills summon_wisp dark_bolt "
                      "bronze_sword; power selen money 380"),
            std::string::npos)
      << text;
  EXPECT_TRUE(fs::exists(out.Path() / "frame_002010.png"));
}

}  // namespace
