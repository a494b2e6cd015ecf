// A talk by a nameless unit of the default scenario: in the war on 旅人の宿場
// (the driver's --war crossroads), the battle's fight event lets the first of
// the bandits that hold the spot (a generic record, "bandit+0") speak. The
// message window shows the bandits' face and the name label their class's
// name, 盗賊, both found through the unit record. A message without a
// speaker after a unit's talk is told without one, as the screen shows it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ScenePlay.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace {

using sceneplay::Box;

double Lit(const platform::BitmapPtr& shot, Box box) {
  const auto [lit, all] =
      sceneplay::CountPixels(shot, box, [](auto r, auto g, auto b) { return r + g + b > 300; });
  return static_cast<double>(lit) / all;
}

TEST(GenericTalkRunTest, AGenericUnitSpeaksWithItsFaceAndName) {
  testsupport::TempDir root, out;
  sceneplay::PrepareRoot(root.Path(), false);
  // Nobody clicks: the talk stays on the screen.
  const auto input = root.Path() / "input.txt";
  std::ofstream(input) << "# no input\n";
  ASSERT_NO_FATAL_FAILURE(
      sceneplay::RunFrames(root.Path(), out.Path(), input, 260, "260", " --war crossroads"));
  const std::string log = testsupport::ReadBytes(out.Path() / "log.txt");
  EXPECT_NE(log.find(" by bandit+0: face \"bandit\", name \"盗賊\": ここを通りたけりゃ"),
            std::string::npos)
      << log;
  // The face in its frame at the message window's right, the name label
  // above it: both drawn, not the window's dark ground.
  const auto shot = sceneplay::Shot(out.Path(), 260);
  ASSERT_TRUE(shot);
  EXPECT_GT(Lit(shot, {770, 570, 850, 645}), 0.3);
  EXPECT_GT(Lit(shot, {800, 478, 840, 496}), 0.05);
}

// The world event of a watched game lets リゼット speak, then shows a message
// without a speaker: the name label closes, and the driver's log names no
// speaker and no face for the message (the label keeps the last name it
// drew, which is not what the screen shows).
TEST(GenericTalkRunTest, AMessageAfterATalkIsToldWithoutASpeaker) {
  testsupport::TempDir root, out;
  sceneplay::PrepareRoot(root.Path(), false);
  ASSERT_TRUE(sceneplay::AddWorldEvent(root.Path(), "spoken",
                                       "\ttalk(lisette, 一言目です)\n"
                                       "\tmsg(二言目です)\n"));
  const std::filesystem::path log = out.Path() / "log.txt";
  ASSERT_EQ(sceneplay::RunDriver("--root '" + root.Path().string() + "' --out '" +
                                     out.Path().string() + "' --watch --frames 420 --shot-at 420",
                                 log),
            0)
      << testsupport::ReadBytes(log);
  const std::string text = testsupport::ReadBytes(log);
  EXPECT_NE(text.find(" by lisette: face \"lisette\", name \"リゼット\": 一言目です\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(" by : face \"\", name \"\": 二言目です\n"), std::string::npos) << text;
}

}  // namespace
