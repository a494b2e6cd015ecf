#include <gtest/gtest.h>

#include <stdexcept>

#include "CountedSprite.h"
#include "app/GameManager.h"
#include "core/loop/Options.h"
#include "core/view/A_Chara.h"
#include "core/view/Chara.h"
#include "core/view/ChildLink.h"
#include "core/view/GameModel.h"
#include "core/view/GameMouse.h"
#include "core/view/GameView.h"
#include "platform/gfx/CharaVertex.h"
#include "platform/sys/TextCodec.h"
#include "support/HeldAddressSpace.h"

namespace {

class GameWindowCreationTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetOptions();
    manager.Reset();
  }
  void TearDown() override {
    manager.Reset();
    ResetOptions();
  }
  GameManager manager;
};

TEST_F(GameWindowCreationTest, ModelViewAndMouseCoverTheWorldAndTheScreen) {
  ScreenWidth = 1024;
  ScreenHeight = 768;
  manager.CreateGameWindowParts();
  ASSERT_NE(manager.window.model, nullptr);
  ASSERT_NE(manager.window.view, nullptr);
  ASSERT_NE(manager.window.mouse, nullptr);
  EXPECT_EQ(manager.window.owner, &manager);
  // 16320 pixels of world in 128-pixel cells, one more for the rest: the
  // grid ends at 16383.
  EXPECT_EQ(manager.window.model->cellsPerSide, 128);
  EXPECT_NE(manager.window.model->GetCell(16383, 16383, false), nullptr);
  EXPECT_EQ(manager.window.model->GetCell(16384, 0, false), nullptr);
  EXPECT_EQ(manager.window.mouse->x, 512);
  EXPECT_EQ(manager.window.mouse->y, 384);
  EXPECT_EQ(manager.window.screen, (IntRect{0, 0, 1024, 768}));
}

TEST_F(GameWindowCreationTest, AViewWithoutMemoryForItsVerticesFailsAsTheDeviceDoes) {
#ifdef ENGINE_SANITIZE
  // The sanitizers' allocator ends the program on a request this large
  // instead of failing it.
  GTEST_SKIP() << "asks for an impossible allocation";
#endif
  // The largest capacity the debug word allows is 2 GiB of vertices; the
  // address space is held to what the process uses now and 256 MiB more.
  VertexCapacity = platform::MaxVertexCapacity;
  testsupport::HeldAddressSpace space(std::size_t{256} << 20);
  ASSERT_TRUE(space.Held());
  std::string message;
  try {
    manager.CreateGameWindowParts();
  } catch (const std::exception& error) {
    message = error.what();
  }
  space.Release();
  EXPECT_EQ(platform::Cp932ToUtf8(message), "「DirectX9」の初期化に失敗しました");
  EXPECT_EQ(manager.window.view, nullptr);
}

TEST_F(GameWindowCreationTest, ClearingTheSceneEmptiesTheModelTheViewAndTheLinks) {
  manager.CreateGameWindowParts();
  int deaths = 0;
  auto* sprite = new CountedSprite(deaths);
  auto* own = new A_Chara;
  manager.window.AddChara(sprite);
  manager.window.AddChara(own);
  ChildLink* link = AcquireChildLink(sprite, 0, 0);
  ASSERT_EQ(manager.window.view->frontCharas.size(), 1u);
  manager.ClearScene();
  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(manager.window.model->GetCell(0, 0, false)->empty());
  EXPECT_TRUE(manager.window.view->frontCharas.empty());
  EXPECT_EQ(link->inUse, 0);
}

}  // namespace
