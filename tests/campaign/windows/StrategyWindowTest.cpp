/*
 * Records what strategy windows request as lines of text and plays mouse input to them.
 * RecordingLinks passes every request to Say, while the fixture keeps UI fonts alive around each
 * test. Press and Click take content coordinates and convert them to the screen points the window
 * handlers expect.
 */
#include "StrategyWindowTest.h"

#include "ui/font/UiFonts.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace windowtest {

void RecordingLinks::OpenHiring(UnitData& unit, SpotData* spot, std::int32_t, std::int32_t) {
  Say("hiring " + unit.id + (spot != nullptr ? " at " + spot->id : ""));
}

void RecordingLinks::ShowStatus(UnitData& unit) {
  // Kept as a pointer too, so a test can check the very unit.
  statusUnit = &unit;
  Say("status " + unit.id);
}

// The target comes first in the parameters, the proposer in the text.
void RecordingLinks::ProposeFriendship(PowerData& target, PowerData& proposer) {
  Say("friendship " + proposer.id + " to " + target.id);
}

void RecordingLinks::ProposeAlliance(PowerData& target, PowerData& proposer) {
  Say("alliance " + proposer.id + " to " + target.id);
}

void RecordingLinks::ProposeJointFront(PowerData& proposer, PowerData& ally, PowerData& enemy) {
  Say("joint front " + proposer.id + " with " + ally.id + " against " + enemy.id);
}

void RecordingLinks::SetupHeroBattle(SpotData& spot, UnitData& hero) {
  Say("battle " + hero.id + " at " + spot.id);
}

void StrategyWindowTest::SetUp() {
  MapTest::SetUp();
  CreateUiFonts();
}

void StrategyWindowTest::TearDown() {
  // Released before the base fixture, reversing SetUp.
  DeleteUiFonts();
  MapTest::TearDown();
}

std::int32_t StrategyWindowTest::Press(FrameWnd& window, IntPoint content, bool left) {
  const IntPoint at = ContentToScreen(window, content);
  return window.OnPress(left, at.x, at.y);
}

void StrategyWindowTest::Click(FrameWnd& window, IntPoint content, bool left) {
  const IntPoint at = ContentToScreen(window, content);
  window.OnPress(left, at.x, at.y);
  window.OnClick(at.x, at.y);
}

}  // namespace windowtest
