// The battle opening's leaders: one picture every 10 frames, the first at
// once, entering from the side the builder was given; a leader without a
// picture keeps its turn; the builder leaves after the last.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "battle/ui/screen/Cutin.h"
#include "battle/ui/screen/CutinBuilder.h"
#include "core/files/RefusedFiles.h"
#include "core/loop/Options.h"
#include "core/texture/TextureBudget.h"
#include "support/BudgetRoom.h"
#include "support/ImageFiles.h"
#include "world/unit/UnitData.h"

namespace {

class CutinBuilderTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ReadContext("",
                "unit a {\n name = A\n picture = lead\n}\nunit b {\n name = B\n}\n"
                "unit c {\n name = C\n picture = lead\n}\n");
    testsupport::WriteImage(temp_.Path() / "scen" / "picture" / "lead.png",
                            testsupport::ImageKind::Png, 100, 200,
                            std::vector<std::uint32_t>(100 * 200, 0xFFC08080u));
    for (UnitData* record : {&a_, &b_, &c_}) record->gameData = data_.get();
    a_.id = a_.definition = "a";
    b_.id = b_.definition = "b";
    c_.id = c_.definition = "c";
  }
  void TearDown() override {
    Cutin::ForgetAll();
    UiTest::TearDown();
  }
  // The cut-ins in the view, in the order they were added.
  std::vector<Cutin*> Cutins() {
    std::vector<Cutin*> found;
    for (Actionable* task : manager_.task.ActiveList()) {
      if (auto* cutin = dynamic_cast<Cutin*>(task)) found.push_back(cutin);
    }
    for (Actionable* task : manager_.task.PendingList()) {
      if (auto* cutin = dynamic_cast<Cutin*>(task)) found.push_back(cutin);
    }
    return found;
  }

  UnitData a_;
  UnitData b_;
  UnitData c_;
};

TEST_F(CutinBuilderTest, LeadersEnterOneEveryTenFramesFromTheirSide) {
  for (const bool fromRight : {true, false}) {
    SCOPED_TRACE(fromRight ? "from the right" : "from the left");
    std::vector<UnitData*> leaders{&a_, &b_, &c_};
    auto* builder = new CutinBuilder(&manager_.window, &manager_.task, *data_, leaders, fromRight);
    builder->Start();
    // It joins the task list in the first pass and acts from the second.
    Step(2);
    std::vector<Cutin*> shown = Cutins();
    ASSERT_EQ(shown.size(), 1u);
    // Kind 8: 192 pixels beyond its place, sliding to the bottom corner.
    const IntRect end = fromRight ? IntRect{700, 400, 800, 600} : IntRect{0, 400, 100, 600};
    EXPECT_EQ(shown[0]->endRect, end);
    EXPECT_EQ(shown[0]->startRect.left, end.left + (fromRight ? 192 : -192));
    EXPECT_EQ(builder->NextIndex(), 1u);
    // "b" has no picture: its turn passes without one; "c" 20 frames on.
    Step(10);
    EXPECT_EQ(builder->NextIndex(), 2u);
    Step(9);
    EXPECT_EQ(builder->NextIndex(), 2u);
    EXPECT_TRUE(OnTaskList(builder));
    Step();
    EXPECT_EQ(builder->NextIndex(), 3u);
    // Done: off the task list, deleted with the scene's removed tasks.
    EXPECT_FALSE(OnTaskList(builder));
    DeleteRemoved();
    // The scene ends: the cut-ins go, from the task list and the view.
    manager_.ClearScene();
  }
}

// A picture whose texture finds no room in the texture budget is a missing
// one: its leader keeps his turn as one without a picture does, and debug
// mode names the file.
TEST_F(CutinBuilderTest, ALeaderWhosePictureFindsNoTextureRoomShowsNone) {
  std::optional<PixelHold> rest =
      testsupport::LeaveRoom(PixelBudget::Textures, TextureCopiesBytes(128, 256, false) - 1);
  DebugMode = true;
  ResetRefusedFiles();
  testing::internal::CaptureStderr();
  std::vector<UnitData*> leaders{&a_, &c_};
  auto* builder = new CutinBuilder(&manager_.window, &manager_.task, *data_, leaders, true);
  builder->Start();
  Step(2);
  const std::string said = testing::internal::GetCapturedStderr();
  DebugMode = false;
  EXPECT_TRUE(Cutins().empty());
  EXPECT_EQ(builder->NextIndex(), 1u);
  EXPECT_NE(said.find("picture/lead"), std::string::npos) << said;
  EXPECT_NE(said.find("テクスチャの合計が大きすぎます"), std::string::npos) << said;
  // With room the next leader's picture cuts in.
  rest.reset();
  Step(10);
  EXPECT_EQ(Cutins().size(), 1u);
  // Done with its leaders, the builder is off the task list.
  EXPECT_FALSE(OnTaskList(builder));
  DeleteRemoved();
  manager_.ClearScene();
}

}  // namespace
