// The choice menu (option buttons, scrolling, the stored index, the lock,
// the bound of 50 options) and the name label (its width, colours and the
// fade only for a new name).

#include <gtest/gtest.h>

#include "TalkTestSupport.h"
#include "core/WorkMeter.h"
#include "ui/talk/ChoiceWnd.h"
#include "ui/talk/MessageWnd.h"
#include "ui/talk/NameLabelWnd.h"
#include "ui/talk/TalkHooks.h"

namespace {

using talktest::TalkTest;
using uitest::Cp;

std::vector<std::string> Options(int count) {
  std::vector<std::string> options;
  for (int i = 0; i < count; ++i) options.push_back("option " + std::to_string(i));
  return options;
}

class ChoiceWndTest : public TalkTest {
 protected:
  ChoiceWnd& choice = TheChoiceWnd();
  void Pick(std::int32_t option) {
    const IntPoint p = ContentToScreen(choice, choice.optionRects[option]);
    Click(choice, p.x, p.y);
  }
};

TEST_F(ChoiceWndTest, FourOptionsFitAndFiveScroll) {
  choice.Open("pick", Options(4));
  EXPECT_EQ(choice.ContentHeight(), 300);  // 4 × 56 + 32 = 256, shown in 300
  EXPECT_FALSE(choice.scrollable);
  EXPECT_EQ(choice.optionRects[3], (IntRect{16, 184, 384, 224}));
  choice.Open("pick", Options(5));
  EXPECT_EQ(choice.ContentHeight(), 312);
  EXPECT_TRUE(choice.scrollable);
}

TEST_F(ChoiceWndTest, TheClickedOptionsIndexIsStoredAndTheLockReleased) {
  for (std::int32_t option : {0, 1}) {
    choice.Open("pick", Options(3));
    EXPECT_TRUE(choice.IsOpen());
    EXPECT_TRUE(manager_.task.IsLocked("choice"));
    EXPECT_EQ(effects_.back(), "decide11");
    Pick(option);
    EXPECT_FALSE(choice.IsOpen());
    EXPECT_EQ(data_->GetVar("pick").number, option);
    EXPECT_EQ(manager_.task.QueuedReleases().count("choice"), 1u);
    EXPECT_EQ(effects_.back(), "decide1");
  }
}

TEST_F(ChoiceWndTest, ReleasingOutsideTheOptionStoresNothing) {
  data_->SetVarString("pick", "kept", true);
  data_->GetVar("pick").number = 7;
  choice.Open("pick", Options(2));
  const IntPoint p = ContentToScreen(choice, choice.optionRects[0]);
  EXPECT_EQ(choice.OnPress(false, p.x, p.y), MouseResult::Capture);
  choice.OnClick(p.x, p.y + 300);
  EXPECT_TRUE(choice.IsOpen());
  EXPECT_EQ(data_->GetVar("pick").number, 7);
  Pick(1);
  EXPECT_EQ(data_->GetVar("pick").number, 1);
  EXPECT_EQ(data_->GetVar("pick").text, "kept");
}

TEST_F(ChoiceWndTest, OpeningAgainReplacesTheOptionsUnderTheSameLock) {
  choice.Open("a", Options(2));
  choice.Open("b", Options(6));
  EXPECT_EQ(manager_.locked, 1);
  EXPECT_EQ(choice.optionCount, 6);
  EXPECT_EQ(choice.resultVariable, "b");
}

TEST_F(ChoiceWndTest, MoreThanFiftyOptionsAreCutAndScrollInsideTheSurface) {
  choice.Open("pick", Options(80));
  EXPECT_EQ(choice.optionCount, ChoiceWnd::kMaxOptions);
  EXPECT_TRUE(choice.scrollable);
  EXPECT_EQ(choice.ContentHeight(), 50 * 56 + 32);
  EXPECT_GE(choice.ContentSurface().bitmap.height, choice.ContentHeight());
  EXPECT_LE(choice.windowRect.bottom, kH);
  // The last option is reached by scrolling and clicked.
  choice.ScrollBy(10000);
  Pick(49);
  EXPECT_EQ(data_->GetVar("pick").number, 49);
}

class NameLabelTest : public TalkTest {
 protected:
  NameLabelWnd& label = TheNameLabelWnd();
  void ShowMessage() {
    TheMessageWnd().SetMessage(std::string("x"), std::nullopt);
    Step(10);
  }
};

TEST_F(NameLabelTest, SitsAboveTheTalkBoxsRightCorner) {
  ShowMessage();
  label.ShowName("Bob");
  const IntRect message = TheMessageWnd().GetHomeRect();
  EXPECT_EQ(label.GetHomeRect().right, message.right - 12);
  EXPECT_EQ(label.GetHomeRect().bottom, message.top + 24);
}

TEST_F(NameLabelTest, TheSameNameTwiceDoesNotFadeAgain) {
  ShowMessage();
  label.ShowName("Bob");
  EXPECT_TRUE(label.IsFading());
  Step(12);
  EXPECT_FALSE(label.IsFading());
  label.ShowName("Bob");
  EXPECT_FALSE(label.IsFading());
  label.ShowName("Ann");
  EXPECT_TRUE(label.IsFading());
}

// The talk before was ended a few frames ago (a battle's end, «erase»):
// the same speaker's label, still flying out, grows in again and stays.
TEST_F(NameLabelTest, TheSameNameWhileTheLabelFliesOutShowsItAgain) {
  ShowMessage();
  label.ShowName("Bob");
  Step(12);
  label.Close(true);
  Step(3);
  ASSERT_TRUE(label.IsClosing());
  label.ShowName("Bob");
  Step(30);
  EXPECT_TRUE(label.IsOpen(true));
  EXPECT_FALSE(label.IsFading());
  EXPECT_EQ(label.rect, label.GetHomeRect());
}

TEST_F(NameLabelTest, NamesComeFromUnitsThenDefinitionsThenAsGiven) {
  Reattach("", "unit hero {\n name = " + Cp("勇者") + "\n help = " + Cp("旅の剣士") + "\n}\n");
  ShowMessage();
  label.ShowName("nobody");
  const std::int32_t plain = label.contentSizeRect.right;
  label.ShowName("hero");
  EXPECT_GT(label.contentSizeRect.right, plain);
  TheTalkHooks().unitLabel = [](std::string_view name) -> std::optional<UnitLabel> {
    if (name == "u1") return UnitLabel{std::string(200, 'W'), std::string(200, 'H')};
    return std::nullopt;
  };
  label.ShowName("u1");
  EXPECT_EQ(label.contentSizeRect.right, NameLabelWnd::kMaxWidth);
}

// A name or help text of any length is cut where the label's room ends:
// its label costs what a label full of a name costs (a talk whose speaker
// had a name of a megabyte drew it whole, 1.2 GB at its peak).
TEST_F(NameLabelTest, ANameOrHelpOfAnyLengthIsMeasuredAndDrawnOnlyAsFarAsTheLabelsRoom) {
  ShowMessage();
  const std::string full(100, 'W');
  const std::string huge(1 << 20, 'W');
  TheTalkHooks().unitLabel = [&huge](std::string_view name) -> std::optional<UnitLabel> {
    if (name == "titled") return UnitLabel{"Bob", huge};
    if (name == "named") return UnitLabel{huge, "Knight"};
    if (name == "both") return UnitLabel{huge, huge};
    return std::nullopt;
  };
  // The work of showing a name, as a running script is charged for it.
  const auto units = [this](const std::string& name) {
    static char context[] = "label";
    WorkMeter::Open(
        std::int64_t{1} << 40, [](void*) { FAIL() << "overrun"; }, context);
    const std::int64_t before = WorkMeter::Left();
    label.ShowName(name);
    const std::int64_t spent = before - WorkMeter::Left();
    WorkMeter::Close();
    return spent;
  };
  const std::int64_t filled = units(full);
  EXPECT_EQ(label.contentSizeRect.right, NameLabelWnd::kMaxWidth);
  for (const std::string& name :
       {huge, std::string("titled"), std::string("named"), std::string("both")}) {
    EXPECT_LT(units(name), 10 * filled) << name.substr(0, 8);
    EXPECT_EQ(label.contentSizeRect.right, NameLabelWnd::kMaxWidth) << name.substr(0, 8);
  }
}

}  // namespace
