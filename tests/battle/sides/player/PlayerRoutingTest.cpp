// The mouse routing on real windows, driven by input files in the headless
// driver's format: the events go through the platform's event queue and the
// frame's input reader, then the player's frame routes them. The windows are
// drawn by the renderer; with RENDER_TEST_PNG_DIR set the frames are written
// out to be looked at.

#include <gtest/gtest.h>

#include <algorithm>

#include "InputScript.h"
#include "PlayerFixture.h"
#include "battle/field/input/NewGameMouse.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/view/GameView.h"
#include "platform/input/Inject.h"
#include "platform/input/Input.h"
#include "platform/sys/Clock.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "ui/MsgMark.h"
#include "ui/font/UiFonts.h"
#include "ui/sheet/SheetSkins.h"

namespace {

using playertest::Log;
using playertest::PlayerTest;
using uitest::Cp;

// A window that answers presses with a chosen code (0 leaves them to the
// window base: close box, dragging) and writes every mouse call into the log.
class ProbeWnd : public FrameWnd {
 public:
  ProbeWnd(std::string name, Log& log, std::int32_t code = MouseResult::NotHandled)
      : name_(std::move(name)), log_(log), code(code) {}
  // Off the player's list and the screen before the test's world goes.
  ~ProbeWnd() override { Close(false); }

 private:
  std::string name_;
  Log& log_;

 public:
  std::int32_t OnMouseDown(bool left, std::int32_t x, std::int32_t y) override {
    log_.push_back(name_ + (left ? " down " : " rdown ") + std::to_string(x) + "," +
                   std::to_string(y));
    ++presses;
    Paint();
    return FrameWnd::OnMouseDown(left, x, y);
  }
  std::int32_t OnPress(bool, std::int32_t, std::int32_t) override { return code; }
  std::int32_t OnMouseUp(std::int32_t x, std::int32_t y) override {
    log_.push_back(name_ + " up");
    return FrameWnd::OnMouseUp(x, y);
  }
  bool OnMouseMove(std::int32_t x, std::int32_t y) override {
    if (!hovered_) log_.push_back(name_ + " enter");
    hovered_ = true;
    return FrameWnd::OnMouseMove(x, y);
  }
  void OnMouseLeave() override {
    log_.push_back(name_ + " leave");
    hovered_ = false;
    FrameWnd::OnMouseLeave();
  }
  bool IsModal() override { return modal; }
  bool AcceptsInput() override { return acceptsInput; }

  // Its name, code and the presses it got, in white on its colour.
  void Paint() {
    platform::DrawContext& dc = *ContentSurface().dc;
    FillRectColor(colour, dc, contentSizeRect);
    dc.SelectFont(GetUiFont(UiFont::Normal16));
    const std::string text = name_ + "  code " + std::to_string(code) + "\n" + Cp("押された回数 ") +
                             std::to_string(presses);
    DrawWrappedText(text, {4, 4, contentSizeRect.right - 4, contentSizeRect.bottom}, 20, false,
                    false);
    Redraw(0, false);
  }

  std::int32_t code;
  std::uint32_t colour = 0x404040;
  bool modal = false;
  bool acceptsInput = true;
  int presses = 0;

 private:
  bool hovered_ = false;
};

// A window whose press opens another one, as a roster's unit opens its
// sheet.
class OpenerWnd : public ProbeWnd {
 public:
  using ProbeWnd::ProbeWnd;
  std::int32_t OnPress(bool left, std::int32_t x, std::int32_t y) override {
    if (opens != nullptr && !opens->open) opens->Open(nullptr);
    return ProbeWnd::OnPress(left, x, y);
  }
  FrameWnd* opens = nullptr;
};

class PlayerRoutingTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // The scene's own input reader, with the keys the player reads.
    delete manager_.window.mouse;
    manager_.window.mouse = new NewGameMouse(kW, kH);
    P().Link({&flow, &dialog, &talk, &screens, &replies, nullptr});
    P().Reset();
    platform::ResetInput();
    platform::SetClock(&clock_);
    ASSERT_TRUE(platform::InitVideo());
    ASSERT_TRUE(platform::CreateMainWindow(platform::WindowMode::Windowed, kW, kH));
    platform::InjectFocus(true);
    Pump();
    WindowActive = true;
    LoadSkins();
    CreateUiFonts();
    backdrop_ =
        std::make_unique<DungeonSheetSkin>(0x305070, 255, 255, &manager_.window, 1, 0x102030, 100);
    manager_.window.view->AddFrontView(backdrop_.get());
  }
  void TearDown() override {
    manager_.window.view->RemoveFrontView(backdrop_.get());
    platform::ShutdownVideo();
    platform::ResetMessages();
    platform::ResetInput();
    platform::SetClock(nullptr);
    PlayerTest::TearDown();
  }
  static void Pump() {
    platform::Message message;
    while (platform::PeekNextMessage()) platform::TakeNextMessage(message);
  }
  // Sets a window up with a close box, opens it at a place and paints it.
  void Show(ProbeWnd& w, IntRect r, std::uint32_t colour, bool draggable = false) {
    w.Setup(FrameWnd::kShadowed, Unset, 0, r.bottom - r.top, r.right - r.left, r.bottom - r.top, 0,
            255, true, draggable);
    w.Attach(&manager_.window, &P());
    w.rect = {r.left, r.top, r.left + w.windowRect.right, r.top + w.windowRect.bottom};
    w.colour = colour;
    w.Open(nullptr);
    w.Paint();
  }
  // A message is waited for in a window that takes no input: a click
  // reaches the wait.
  void WaitForMessage(ProbeWnd& message) {
    Show(message, {100, 400, 700, 560}, 0x202060);
    message.acceptsInput = false;
    talk.message = &message;
    flow.messageWaiting = true;
  }
  // Replays an input file frame by frame: the events of the frame, the
  // platform's pump, the input reader, the player's frame.
  void Replay(const std::string& file, std::int32_t frames,
              const std::vector<std::pair<std::int32_t, std::string>>& shots = {}) {
    InputScript input;
    std::string error;
    ASSERT_TRUE(input.Parse(file, error)) << error;
    for (std::int32_t frame = 1; frame <= frames; ++frame) {
      clock_.Advance(40);
      input.Push(frame);
      Pump();
      manager_.PollInput();
      log.push_back("frame " + std::to_string(frame));
      P().Act();
      for (const auto& [at, name] : shots)
        if (at == frame) {
          Render();
          SaveShot(name);
        }
    }
  }
  // The log lines from "frame n" up to the next frame.
  Log Frame(std::int32_t n) const {
    auto it = std::find(log.begin(), log.end(), "frame " + std::to_string(n));
    Log lines;
    if (it == log.end()) return lines;
    for (++it; it != log.end() && it->rfind("frame ", 0) != 0; ++it) lines.push_back(*it);
    return lines;
  }

  platform::ManualClock clock_;
  std::unique_ptr<DungeonSheetSkin> backdrop_;
};

TEST_F(PlayerRoutingTest, TopmostDecidesAloneAndZeroGoesToTheScreen) {
  ProbeWnd back("back", log, MouseResult::Handled);
  ProbeWnd front("front", log, MouseResult::NotHandled);
  Show(back, {100, 100, 500, 400}, 0x206020);
  Show(front, {300, 250, 650, 500}, 0x602020);
  Replay(
      "1 mousemove 350 300\n"
      "2 mousedown left\n"
      "3 mouseup left\n"
      "4 mousemove 150 150\n"
      "5 mousedown left\n"
      "6 mouseup left\n",
      6, {{2, "routing_topmost_front_pressed"}, {5, "routing_topmost_back_pressed"}});
  // The front window is hovered first; its 0 ends the routing and the press
  // goes to the screen, never to the window behind.
  // A hover the window does not answer leaves the frame to the screen too.
  EXPECT_EQ(Frame(1), (Log{"front enter", "StrategyInput"}));
  EXPECT_EQ(Frame(2), (Log{"front down 350,300", "StrategyInput"}));
  EXPECT_EQ(back.presses, 1);  // only the press of frame 5
  EXPECT_EQ(Frame(4), (Log{"front leave", "back enter", "StrategyInput"}));
  EXPECT_EQ(Frame(5), (Log{"back down 150,150"}));
  EXPECT_TRUE(P().mouseOverWindow);
}

TEST_F(PlayerRoutingTest, SwallowedAndClosedConsumeTheButtons) {
  ProbeWnd list("list", log, MouseResult::Swallowed);
  ProbeWnd box("box", log);  // a right click on its close box closes it
  Show(list, {50, 50, 350, 250}, 0x203060);
  Show(box, {400, 300, 700, 500}, 0x604020);
  Replay(
      "1 mousemove 100 100\n"
      "2 mousedown left\n"
      "3 mouseup left\n"
      "4 mousemove 500 400\n"
      "5 mousedown right\n"
      "6 mouseup right\n",
      6, {{4, "routing_closed_before"}, {6, "routing_closed_after"}});
  EXPECT_EQ(Frame(2), (Log{"list down 100,100"}));
  EXPECT_EQ(Frame(5), (Log{"box rdown 500,400", "box leave"}));
  EXPECT_FALSE(box.open);
  EXPECT_EQ(P().hoveredWindow, nullptr);
  EXPECT_EQ(std::count(effects_.begin(), effects_.end(), "close"), 1);
  // The frame of the release routes to nothing: no window, no screen press.
  EXPECT_EQ(Frame(6), (Log{"StrategyInput"}));
}

TEST_F(PlayerRoutingTest, SwallowedPressLeavesNoButtonsForTheScreen) {
  ProbeWnd list("list", log, MouseResult::Swallowed);
  Show(list, {50, 50, 350, 250}, 0x203060);
  Replay("1 mousemove 100 100\n2 mousedown left\n", 2);
  EXPECT_EQ(Mouse().leftHeld, 0);
  EXPECT_EQ(Mouse().leftPressed, 0);
  // The next frame has no button: the window, hovered already, does not
  // answer the move and the screen has the frame.
  log.clear();
  Replay("", 1);
  EXPECT_EQ(Frame(1), (Log{"StrategyInput"}));
}

TEST_F(PlayerRoutingTest, CapturedWindowKeepsTheMouseWhileHeld) {
  ProbeWnd panel("panel", log);  // draggable: a left press captures
  ProbeWnd other("other", log, MouseResult::Handled);
  Show(panel, {100, 100, 400, 300}, 0x504010, true);
  Show(other, {450, 100, 750, 300}, 0x105040);
  Replay(
      "1 mousemove 150 120\n"
      "2 mousedown left\n"
      "3 mousemove 500 150\n"
      "4 mousemove 600 400\n"
      "5 mouseup left\n"
      "6 mousemove 600 150\n",
      6, {{1, "routing_capture_start"}, {4, "routing_capture_dragged"}});
  EXPECT_EQ(Frame(2), (Log{"panel down 150,120"}));
  EXPECT_EQ(P().capturedWindow, nullptr);  // cleared by the release
  // Over the other window the press still goes to the captured one.
  EXPECT_EQ(Frame(3), (Log{"panel down 500,150"}));
  EXPECT_EQ(Frame(4), (Log{"panel down 600,400"}));
  EXPECT_EQ(Frame(5), (Log{"panel up"}));
  EXPECT_EQ(other.presses, 0);
  // Dragged by the player's list: moved by the cursor's way, in front.
  EXPECT_EQ(panel.rect.left, 100 + 450);
  EXPECT_EQ(panel.rect.top, 100 + 280);
  EXPECT_EQ(P().Windows().front(), &panel);
}

TEST_F(PlayerRoutingTest, AWindowOpenedByAHeldPressStaysInFrontOfItsOpener) {
  OpenerWnd roster("roster", log, MouseResult::Handled);
  ProbeWnd sheet("sheet", log, MouseResult::Handled);
  Show(roster, {250, 100, 650, 500}, 0x203060);
  Show(sheet, {450, 50, 750, 400}, 0x604020);
  sheet.Close(false);
  roster.opens = &sheet;
  // Held for six frames on the roster, where the sheet does not reach.
  Replay(
      "1 mousemove 300 300\n"
      "2 mousedown left\n"
      "8 mouseup left\n",
      8, {{7, "routing_held_press_sheet_in_front"}});
  EXPECT_EQ(Frame(7), (Log{"roster down 300,300"}));
  EXPECT_EQ(roster.presses, 6);
  EXPECT_TRUE(sheet.open);
  EXPECT_EQ(P().Windows().front(), &sheet);
  // A new press brings the roster back to the front.
  Replay("1 mousedown left\n2 mouseup left\n", 2, {{1, "routing_new_press_roster_in_front"}});
  EXPECT_EQ(roster.presses, 7);
  EXPECT_EQ(P().Windows().front(), &roster);
}

TEST_F(PlayerRoutingTest, PendingDialogTakesPressesOnlyForDialogAndMessage) {
  ProbeWnd plain("plain", log, MouseResult::Handled);
  ProbeWnd message("message", log, MouseResult::Handled);
  ProbeWnd box("dialog", log, MouseResult::Handled);
  Show(plain, {20, 20, 380, 220}, 0x404040);
  Show(message, {100, 400, 700, 560}, 0x202060);
  Show(box, {250, 200, 550, 330}, 0x602060);
  dialog.window = &box;
  talk.message = &message;
  dialog.pending = true;
  Replay(
      "1 mousemove 50 50\n"
      "2 mousedown left\n"
      "3 mouseup left\n"
      "4 mousemove 300 500\n"
      "5 mousedown left\n"
      "6 mouseup left\n"
      "7 mousemove 400 250\n"
      "8 mousedown left\n"
      "9 mouseup left\n",
      9, {{2, "routing_dialog_plain_refused"}, {8, "routing_dialog_pressed"}});
  // Other windows get no hover and no press: the screen, which waits for
  // the dialog itself, has them.
  EXPECT_EQ(Frame(1), (Log{"StrategyInput"}));
  EXPECT_EQ(Frame(2), (Log{"StrategyInput"}));
  EXPECT_EQ(plain.presses, 0);
  EXPECT_EQ(Frame(4), (Log{"StrategyInput"}));  // the message window gets no hover
  EXPECT_EQ(Frame(5), (Log{"message down 300,500"}));
  EXPECT_EQ(Frame(7), (Log{"dialog enter", "StrategyInput"}));
  EXPECT_EQ(Frame(8), (Log{"dialog down 400,250"}));
}

TEST_F(PlayerRoutingTest, WindowsThatTakeNoInputLetThePressThrough) {
  ProbeWnd back("back", log, MouseResult::Handled);
  ProbeWnd ghost("ghost", log, MouseResult::Handled);
  ProbeWnd plain("plain", log, MouseResult::Handled);
  Show(back, {100, 100, 500, 400}, 0x206020);
  Show(ghost, {200, 150, 600, 450}, 0x602020);
  ghost.acceptsInput = false;
  Replay("1 mousemove 300 200\n2 mousedown left\n3 mouseup left\n", 3);
  EXPECT_EQ(Frame(2), (Log{"back down 300,200"}));
  // Under a lock only modal windows take the mouse.
  Show(plain, {200, 150, 600, 450}, 0x404040);
  back.modal = true;
  manager_.task.TakeLock("sheet");
  log.clear();
  Replay("1 mousedown left\n2 mouseup left\n", 2);
  EXPECT_EQ(Frame(1), (Log{"back down 300,200"}));
  EXPECT_EQ(plain.presses, 0);
}

TEST_F(PlayerRoutingTest, MouseOverWindowIsKeptForTransparentWindows) {
  ProbeWnd help("help", log);
  Show(help, {0, 0, 300, 100}, 0x303030);
  P().transparentWindows = {&help};
  Replay("1 mousemove 50 50\n", 1);
  EXPECT_FALSE(P().mouseOverWindow);
  P().transparentWindows.clear();
  Replay("1 mousemove 60 60\n", 1);
  EXPECT_TRUE(P().mouseOverWindow);
}

TEST_F(PlayerRoutingTest, KeysTurnMessagePagesAndConfirmNotices) {
  ProbeWnd message("message", log, MouseResult::Handled);
  Show(message, {100, 400, 700, 560}, 0x202060);
  talk.message = &message;
  const std::string click = "message down " +
                            std::to_string((message.rect.left + message.rect.right) / 2) + "," +
                            std::to_string((message.rect.top + message.rect.bottom) / 2);
  const Log page{click, "message up"};
  // Shift held: one page every frame; Enter: one page per stroke, however
  // long it is held.
  Replay(
      "1 keydown leftshift\n"
      "3 keyup leftshift\n"
      "4 keydown enter\n"
      "7 keyup enter\n",
      7);
  EXPECT_EQ(Frame(1), page);
  EXPECT_EQ(Frame(2), page);
  EXPECT_EQ(Frame(3), (Log{"StrategyInput"}));
  EXPECT_EQ(Frame(4), page);
  EXPECT_EQ(Frame(5), (Log{"StrategyInput"}));
  // Without a message window the keys confirm the notice.
  message.Close(false);
  ProbeWnd box("dialog", log);
  Show(box, {250, 200, 550, 330}, 0x602060);
  dialog.window = &box;
  Replay("1 keydown keypadenter\n2 keyup keypadenter\n", 2);
  EXPECT_EQ(dialog.confirms, 1);
}

TEST_F(PlayerRoutingTest, ClickEndsTheMessageWaitOnlyOnTheLastPage) {
  ProbeWnd message("message", log);
  WaitForMessage(message);
  talk.nextPage = true;
  Replay("1 mousemove 10 10\n2 mousedown left\n3 mouseup left\n", 3);
  EXPECT_TRUE(flow.messageWaiting);
  talk.nextPage = false;
  log.clear();
  Replay("1 mousedown left\n2 mouseup left\n", 2);
  EXPECT_FALSE(flow.messageWaiting);
  // The screen had nothing while the message was waited for.
  EXPECT_EQ(Frame(1), (Log{}));
  EXPECT_EQ(Frame(2), (Log{"StrategyInput"}));
}

// A press on the field ends a talk; the next talk comes while the button is
// still held (as after a battle's end): the held button is no answer to it,
// only a press made while it shows is.
TEST_F(PlayerRoutingTest, AButtonHeldFromBeforeATalkDoesNotEndItsWait) {
  ProbeWnd message("message", log);
  WaitForMessage(message);
  Replay("1 mousemove 10 10\n2 mousedown left\n", 2);
  ASSERT_FALSE(flow.messageWaiting);
  const std::string speaker = "ann";
  P().ShowTalk(&speaker, nullptr, "next");
  Replay("3 mouseup left\n", 3);
  EXPECT_TRUE(flow.messageWaiting);
  Replay("1 mousedown left\n2 mouseup left\n", 2);
  EXPECT_FALSE(flow.messageWaiting);
}

TEST_F(PlayerRoutingTest, BattleKeysStillWorkOverAWindowAndEachModeHasItsScreen) {
  ProbeWnd bar("bar", log, MouseResult::Handled);
  Show(bar, {0, 500, 800, 600}, 0x303060);
  flow.mode = 2;
  flow.battleRunning = true;
  Replay("1 mousemove 400 550\n2 mousedown left\n3 mouseup left\n4 mousemove 400 200\n", 4);
  // A hover the bar does not answer leaves the frame to the battle field.
  EXPECT_EQ(Frame(1), (Log{"bar enter", "BattleInput"}));
  EXPECT_EQ(Frame(2), (Log{"bar down 400,550", "BattleKeys"}));
  EXPECT_EQ(Frame(4), (Log{"bar leave", "BattleInput"}));
  const std::pair<std::int32_t, const char*> screens[] = {
      {0, "TitleMenu"}, {1, "StrategyInput"}, {4, "ScenarioSelect"}, {5, "PowerSelect"}};
  for (const auto& [mode, handler] : screens) {
    flow.mode = mode;
    log.clear();
    Replay("", 1);
    EXPECT_EQ(Frame(1), (Log{handler}));
  }
  flow.mode = 3;
  log.clear();
  Replay("", 1);
  EXPECT_EQ(Frame(1), (Log{}));
}

TEST_F(PlayerRoutingTest, SmoothScrollHoldsTheFrameInput) {
  ProbeWnd w("w", log, MouseResult::Handled);
  Show(w, {100, 100, 400, 300}, 0x303030);
  P().ScrollTo(300, 0);
  dialog.key = "prewar";
  dialog.answer = 1;
  Replay("1 mousemove 150 150\n2 mousedown left\n", 2);
  EXPECT_EQ(Frame(2), (Log{}));
  EXPECT_EQ(dialog.key, "prewar");  // not taken while scrolling
}

}  // namespace

namespace {

TEST_F(PlayerRoutingTest, SupportRequestGoesToTheStrategyInputOnAnyScreen) {
  ProbeWnd panel("panel", log, MouseResult::Handled);
  Show(panel, {100, 100, 400, 300}, 0x303060);
  P().supportRequest = 1;
  manager_.task.TakeLock("sheet");
  // On the strategy map under a lock, with the event script idle: every
  // window takes the mouse while an ally waits for an answer.
  Replay("1 mousemove 150 150\n2 mousedown left\n3 mouseup left\n4 mousemove 600 500\n", 4);
  EXPECT_EQ(Frame(2), (Log{"panel down 150,150"}));
  EXPECT_EQ(Frame(4), (Log{"panel leave", "StrategyInput"}));
  // While the event script is busy only modal windows take it.
  flow.eventBusy = true;
  log.clear();
  Replay("1 mousemove 150 150\n2 mousedown left\n3 mouseup left\n", 3);
  EXPECT_EQ(Frame(2), (Log{"StrategyInput"}));
  // In any play mode, locked or not, the request reaches the strategy input.
  flow.mode = 2;
  log.clear();
  Replay("1 mousemove 600 500\n", 1);
  EXPECT_EQ(Frame(1), (Log{"StrategyInput"}));
  // A pending dialog holds it back.
  dialog.pending = true;
  log.clear();
  Replay("1 mousemove 600 400\n", 1);
  EXPECT_EQ(Frame(1), (Log{}));
}

}  // namespace
