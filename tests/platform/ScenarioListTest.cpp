/*
 * Pins down the list from which a scenario is picked: its layout, hit testing, selection,
 * scrolling and the message a pick produces. Most tests call the list's input handlers directly
 * and read its state back; one injects mouse and key events and drains the message queue instead.
 * All share the one list that TheScenarioList returns, so a test must destroy a list before it
 * creates another.
 */
#include "platform/window/ScenarioList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Inject.h"
#include "platform/sys/TextCodec.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

namespace platform {
namespace {

std::vector<std::string> Names(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back("scenario" + std::to_string(i));
  return names;
}

class ScenarioListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InitVideo());
    ASSERT_TRUE(CreateMainWindow(WindowMode::Windowed, 800, 600));
  }
  // Several tests leave their list standing; as Create refuses a second one, the next test in the
  // same run needs it gone after this.
  void TearDown() override { ShutdownVideo(); }
  ScenarioList& list = TheScenarioList();
};

TEST_F(ScenarioListTest, ListAndLabelAreCentred) {
  struct Case {
    std::int32_t w, h;
    Rect list, label;
  };
  // The list is 400 by 400 and centred, and the label is 600 by 24 with its top 64 pixels above
  // the list's. For 641 by 481 the list starts at 241 / 2 = 120 and 81 / 2 = 40, halves dropped,
  // and the label at 41 / 2 = 20 and 40 - 64 = -24. A window smaller than the list gives negative
  // corners, not a shrunken list.
  for (const Case& c : {
           Case{800, 600, {200, 100, 600, 500}, {100, 36, 700, 60}},
           Case{1024, 768, {312, 184, 712, 584}, {212, 120, 812, 144}},
           Case{641, 481, {120, 40, 520, 440}, {20, -24, 620, 0}},
           Case{300, 300, {-50, -50, 350, 350}, {-150, -114, 450, -90}},
       }) {
    ASSERT_TRUE(list.Create(Names(2), "label", c.w, c.h)) << c.w;
    const Rect& l = list.ListRect();
    const Rect& t = list.LabelRect();
    EXPECT_EQ((std::vector{l.left, l.top, l.right, l.bottom}),
              (std::vector{c.list.left, c.list.top, c.list.right, c.list.bottom}))
        << c.w;
    EXPECT_EQ((std::vector{t.left, t.top, t.right, t.bottom}),
              (std::vector{c.label.left, c.label.top, c.label.right, c.label.bottom}))
        << c.w;
    list.Destroy();
  }
}

TEST_F(ScenarioListTest, KeepsRowsAndLabelAsGivenAndOnlyOneList) {
  // The first name holds a character whose second CP932 byte is 0x5C, the second a real backslash:
  // neither may be altered as a path or an escape.
  const std::vector<std::string> names{Utf8ToCp932("ブリソルミナーテン"), "b\\x", "c"};
  const std::string label = Utf8ToCp932("シナリオを選択してください（ﾀﾞﾌﾞﾙｸﾘｯｸで決定）");
  ASSERT_TRUE(list.Create(names, label, 800, 600));
  EXPECT_FALSE(list.Create(names, label, 800, 600));
  EXPECT_EQ(list.RowCount(), 3);
  EXPECT_EQ(list.Row(0), names[0]);
  EXPECT_EQ(list.Label(), label);
  EXPECT_EQ(list.Selection(), -1);
  EXPECT_EQ(list.SelectedText(), std::nullopt);
  list.Destroy();
  EXPECT_FALSE(list.Exists());
  EXPECT_EQ(list.RowCount(), 0);
}

TEST_F(ScenarioListTest, HitTestingFindsRowsInsideTheBorder) {
  ASSERT_TRUE(list.Create(Names(3), "", 800, 600));  // list at (200, 100)
  struct Case {
    std::int32_t x, y, row;
  };
  // Inside a border of one pixel, rows are 20 pixels high: y 101 to 120 is row 0, and 160 the last
  // line of row 2. Border pixels and the space below the last row give -1.
  for (const Case& c : {Case{201, 101, 0}, Case{598, 120, 0}, Case{300, 121, 1}, Case{300, 160, 2},
                        Case{300, 161, -1}, Case{200, 101, -1}, Case{599, 101, -1},
                        Case{300, 100, -1}, Case{300, 499, -1}}) {
    EXPECT_EQ(list.RowAt(c.x, c.y), c.row) << c.x << "," << c.y;
  }
  list.Destroy();
  ASSERT_TRUE(list.Create(Names(30), "", 800, 600));
  // A scroll bar takes the right 16 pixels once the rows do not fit.
  EXPECT_EQ(list.VisibleRows(), 19);
  EXPECT_EQ(list.RowAt(582, 101), 0);
  EXPECT_EQ(list.RowAt(583, 101), -1);
  EXPECT_EQ(list.RowAt(300, 101 + 18 * 20), 18);
  EXPECT_EQ(list.RowAt(300, 101 + 19 * 20), -1);  // the part row at the bottom
}

TEST_F(ScenarioListTest, ClickSelectsDoubleClickOnARowPicks) {
  ASSERT_TRUE(list.Create(Names(3), "", 800, 600));
  EXPECT_FALSE(list.OnMouseDown(MouseButton::Left, 300, 125, 1));
  EXPECT_EQ(list.Selection(), 1);
  EXPECT_EQ(list.SelectedText(), "scenario1");
  // Even as a double click, the right button neither selects nor picks.
  EXPECT_FALSE(list.OnMouseDown(MouseButton::Right, 300, 105, 2));
  EXPECT_EQ(list.Selection(), 1);
  EXPECT_FALSE(list.OnMouseDown(MouseButton::Left, 300, 400, 2));  // below the rows
  EXPECT_EQ(list.Selection(), 1);
  EXPECT_FALSE(list.OnMouseDown(MouseButton::Left, 50, 50, 2));  // outside the list
  EXPECT_TRUE(list.OnMouseDown(MouseButton::Left, 300, 145, 2));
  EXPECT_EQ(list.SelectedText(), "scenario2");
}

TEST_F(ScenarioListTest, KeysMoveTheSelectionAndEnterPicks) {
  ASSERT_TRUE(list.Create(Names(3), "", 800, 600));
  EXPECT_FALSE(list.OnKey(Key::Enter));  // nothing selected yet
  // With nothing selected, Down goes to the first row; at either end the selection stops and does
  // not wrap.
  list.OnKey(Key::Down);
  EXPECT_EQ(list.Selection(), 0);
  list.OnKey(Key::Down);
  list.OnKey(Key::Down);
  list.OnKey(Key::Down);
  EXPECT_EQ(list.Selection(), 2);
  list.OnKey(Key::Up);
  list.OnKey(Key::Up);
  list.OnKey(Key::Up);
  EXPECT_EQ(list.Selection(), 0);
  EXPECT_FALSE(list.OnKey(Key::Space));
  EXPECT_TRUE(list.OnKey(Key::KeypadEnter));
}

TEST_F(ScenarioListTest, WheelAndSelectionScrollWithinBounds) {
  ASSERT_TRUE(list.Create(Names(30), "", 800, 600));  // 19 visible, top at most 11
  // A notch towards the user moves three rows down; the top row stops at 30 - 19 = 11.
  list.OnWheel(-WheelNotch);
  EXPECT_EQ(list.TopRow(), 3);
  list.OnWheel(-10 * WheelNotch);
  EXPECT_EQ(list.TopRow(), 11);
  list.OnWheel(WheelNotch);
  EXPECT_EQ(list.TopRow(), 8);
  list.Select(0);
  EXPECT_EQ(list.TopRow(), 0);
  // Selecting scrolls just far enough to show the row: 29 becomes the last of 19 visible rows, so
  // the top is 11.
  list.Select(29);
  EXPECT_EQ(list.TopRow(), 11);
  // An index past the end selects the last row.
  list.Select(99);
  EXPECT_EQ(list.Selection(), 29);
  // A click on the scroll bar pages.
  list.OnMouseDown(MouseButton::Left, 590, 120, 1);
  EXPECT_EQ(list.TopRow(), 0);
  list.OnMouseDown(MouseButton::Left, 590, 480, 1);
  EXPECT_EQ(list.TopRow(), 11);
  EXPECT_EQ(list.Selection(), 29);
}

TEST_F(ScenarioListTest, ThePumpTurnsADoubleClickIntoAPick) {
  ASSERT_TRUE(list.Create(Names(3), "", 800, 600));
  InjectMouseButton(MouseButton::Left, true, 300, 125, 1);
  InjectMouseButton(MouseButton::Left, false, 300, 125, 1);
  // The last argument is the click count; only this second press yields a pick, queued after its
  // own MouseDown.
  InjectMouseButton(MouseButton::Left, true, 300, 125, 2);
  std::vector<MessageType> types;
  Message m;
  while (PeekNextMessage()) {
    TakeNextMessage(m);
    types.push_back(m.type);
  }
  EXPECT_EQ(types, (std::vector{MessageType::MouseDown, MessageType::MouseUp,
                                MessageType::MouseDown, MessageType::ScenarioPick}));
  EXPECT_EQ(list.SelectedText(), "scenario1");

  // Down moves the selection from row 1, left by the clicks, to row 2 before Enter picks it.
  InjectKey(Key::Down, true);
  InjectKey(Key::Enter, true);
  types.clear();
  while (PeekNextMessage()) {
    TakeNextMessage(m);
    types.push_back(m.type);
  }
  EXPECT_EQ(types,
            (std::vector{MessageType::KeyDown, MessageType::KeyDown, MessageType::ScenarioPick}));
  EXPECT_EQ(list.SelectedText(), "scenario2");
}

TEST_F(ScenarioListTest, DestroyingTheWindowTakesTheListAlong) {
  ASSERT_TRUE(list.Create(Names(3), "", 800, 600));
  SetWindowProcedure([](const Message&) { return true; });
  DestroyMainWindow();
  EXPECT_FALSE(list.Exists());
}

}  // namespace
}  // namespace platform
