// What the game installs for the talk windows once its sides exist: a
// generic unit (an instance "name+N" of a definition) is found by its
// instance name for its face, display name and help, and a notice the
// player's controller queues keeps the tag of its cut-ins.

#include <memory>

#include <gtest/gtest.h>

#include "LoadedGameTest.h"
#include "app/GameFlowParts.h"
#include "app/GameManager.h"
#include "platform/sys/TextCodec.h"
#include "ui/talk/DialogWnd.h"
#include "ui/talk/TalkHooks.h"
#include "world/unit/UnitData.h"

namespace {

std::string Cp(const char* utf8) {
  return platform::Utf8ToCp932(utf8);
}

// A unit definition whose instances are generic units.
class TalkPartsTest : public LoadedGameTest {
 protected:
  TalkPartsTest()
      : LoadedGameTest("unit soldier {\n  name = " + Cp("槍兵") + "\n  help = " + Cp("村の守り") +
                       "\n  face = soldier_face\n}\n") {}
};

TEST_F(TalkPartsTest, AGenericUnitIsFoundByItsInstanceName) {
  GameManager& game = TheGameManager();
  // The first instance takes the definition's name, the next "soldier+1".
  ASSERT_NE(game.gameData.CreateUnit("soldier", nullptr, false), nullptr);
  UnitData* soldier = game.gameData.CreateUnit("soldier", nullptr, false);
  ASSERT_NE(soldier, nullptr);
  ASSERT_EQ(soldier->id, "soldier+1");

  const TalkHooks& hooks = TheTalkHooks();
  ASSERT_TRUE(hooks.unitLabel && hooks.unitFace);
  const std::optional<UnitLabel> label = hooks.unitLabel(soldier->id);
  ASSERT_TRUE(label.has_value());
  EXPECT_EQ(label->name, Cp("槍兵"));
  EXPECT_EQ(label->help, Cp("村の守り"));
  EXPECT_EQ(hooks.unitFace(soldier->id), std::optional<std::string>("soldier_face"));
  // A name that is no unit record is left to the definitions.
  EXPECT_FALSE(hooks.unitLabel("nobody").has_value());
  EXPECT_FALSE(hooks.unitFace("nobody").has_value());
}

TEST_F(TalkPartsTest, APlayersNoticeKeepsTheTagOfItsCutins) {
  auto* parts = dynamic_cast<GameFlowParts*>(&TheGameManager().gameEvent.Parts());
  ASSERT_NE(parts, nullptr);
  ASSERT_NE(parts->HumanSide(), nullptr);
  DialogWnd& dialog = TheDialogWnd();
  const std::size_t before = dialog.Queue().size();
  parts->HumanSide()->OpenDialogEx("joined", "soldier", {}, 1, 10, "decide2", "soldier+1");
  ASSERT_EQ(dialog.Queue().size(), before + 1);
  EXPECT_EQ(dialog.Queue().back().answerVariable, "soldier+1");
  EXPECT_EQ(dialog.Queue().back().leftFace, "soldier");
}

}  // namespace
