// The player's frame: the cursor on the screen and the map, the view's zoom
// and scroll steps, a waiting dialog answer, the mouse offered to the open
// windows, the keys that turn message pages and confirm notices, and what no
// window took handed to the screen of the play mode.

#include "battle/sides/player/Player.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/view/GameMouse.h"
#include "core/view/GameView.h"
#include "ui/frame/FrameWnd.h"
#include "ui/talk/ChoiceWnd.h"
#include "ui/talk/MessageWnd.h"

// Runs one frame as a chain in which an earlier taker ends the frame for the later ones:
// scrolling, a dialog answer, the windows, the message and dialog keys, then the screen of the
// mode. Moving a step changes who gets the input first.
void Player::Act() {
  if (mouse == nullptr) mouse = gameWindow->mouse;
  if (mouse == nullptr) return;
  mouseScreenX = mouse->x;
  mouseScreenY = mouse->y;
  if (const GameView* view = gameWindow->view) {
    const IntPoint world = view->ScreenToWorld(mouseScreenX, mouseScreenY);
    const IntRect extents = view->GetViewRect();
    // The view's answer is taken relative to the view rectangle and then moved to the window's
    // place on the map: world 150, screen left 800 and extents left 50 give 900.
    mouseMapX = world.x + gameWindow->screen.left - extents.left;
    mouseMapY = world.y + gameWindow->screen.top - extents.top;
  } else {
    mouseMapX = mouseScreenX + gameWindow->screen.left;
    mouseMapY = mouseScreenY + gameWindow->screen.top;
  }
  wheelDelta = mouse->wheel;
  // The wheel is taken out of the mouse, so one turn of it counts for one frame only.
  mouse->wheel = 0;
  pauseRequested = false;
  mouseOverWindow = false;
  const std::int32_t mode = flow_->PlayMode();
  // Comes before the early returns below, so the unattended wait also counts in frames that
  // scrolling or a window takes.
  EndUnattendedWait();

  StepZoom();
  if (StepScroll()) return;

  if (dialog_->HasWaitingAnswer()) {
    OnDialogReply();
    return;
  }

  // Read before the windows react, so the tests below use the lock as it stood at the start of the
  // routing.
  const bool locked = root.task.IsLocked();
  if (RouteMouse()) {
    // A window took the mouse, but the running battle may still read its keys.
    if (!locked && !flow_->IsMessageWaiting() && mode == 2 && flow_->IsBattleRunning())
      screens_->HandleBattleKeys();
    return;
  }

  FrameWnd* message = talk_->MessageWindow();
  if (message != nullptr && message->IsOpen() && !message->IsFading()) {
    // Enter is taken only when neither Ctrl nor Shift is down, since the first test already
    // decides. The dialog gets these keys only when the message window is closed or fading.
    if (keys_->CtrlOrShift() || keys_->TakeEnter()) {
      ClickMessageWindow();
      return;
    }
  } else if (FrameWnd* dialogWindow = dialog_->Window();
             dialogWindow != nullptr && dialogWindow->IsOpen()) {
    if (keys_->CtrlOrShift() || keys_->TakeEnter()) {
      dialog_->PressConfirm();
      return;
    }
  }

  // Stands before the lock test, so a support request is handled on the strategy screen even while
  // the root task is locked.
  if (supportRequest != 0 && !dialog_->IsPending()) {
    screens_->LetPanelPictureTakeInput();
    screens_->HandleStrategyInput();
    return;
  }

  if (!locked && !flow_->IsMessageWaiting()) {
    switch (mode) {
      case 0:
        screens_->HandleTitleMenu();
        break;
      case 1:
        screens_->HandleStrategyInput();
        break;
      case 2:
        if (flow_->IsBattleRunning()) screens_->HandleBattleInput();
        break;
      case 4:
        screens_->HandleScenarioSelect();
        break;
      case 5:
        screens_->HandlePowerSelect();
        break;
      default:
        break;
    }
    if (DebugMode && keys_->TakeReloadKey()) flow_->ReloadScripts();
    return;
  }

  // Locked, or a message is waited for: a click ends the wait once the
  // message window has no page left to show.
  if (flow_->IsMessageWaiting() && (mouse->leftHeld != 0 || mouse->leftPressed != 0)) {
    const bool pagesLeft =
        message != nullptr && message->IsOpen() && !message->IsFading() && talk_->HasNextPage();
    if (!pagesLeft) flow_->SetMessageWaiting(false);
  }
}

void Player::EndUnattendedWait() {
  // A person answers every question and ends every card's wait, also while
  // only watching or choosing on the selection screens.
  if (!UnattendedGame) {
    unattendedWaitFrames = 0;
    return;
  }
  // A question nobody can answer (a choice menu, a yes-or-no dialog) is
  // answered with its first option after the time a message waits.
  // Notices close by themselves.
  ChoiceWnd& choice = TheChoiceWnd();
  const bool choosing = choice.open && choice.optionCount > 0;
  const bool asking = dialog_->IsAsking();
  // A talk with unread pages does not count as waiting, because its window ends the wait itself.
  const bool waiting = flow_->IsMessageWaiting() && !talk_->ShowsUnreadTalk();
  if (!choosing && !asking && !waiting) {
    unattendedWaitFrames = 0;
    return;
  }
  // Acts on the first frame past the limit: a limit of 100 would fire on the 101st waiting frame.
  // All three kinds of wait share the counter, and resetting it gives the next one its full time.
  if (++unattendedWaitFrames <= MessageWnd::kAutoAdvanceFrames) return;
  unattendedWaitFrames = 0;
  if (choosing) {
    choice.Choose(0);
  } else if (asking) {
    dialog_->AnswerFirst();
  } else {
    flow_->SetMessageWaiting(false);
  }
}

// Plays a press and release at the middle of the window, so its own click handling does the work.
// The window must exist, which Act has checked; the result of the press is ignored, so no capture
// starts.
void Player::ClickMessageWindow() {
  FrameWnd* message = talk_->MessageWindow();
  const std::int32_t x = (message->rect.left + message->rect.right) / 2;
  const std::int32_t y = (message->rect.top + message->rect.bottom) / 2;
  message->OnMouseDown(true, x, y);
  message->OnMouseUp(x, y);
}

bool Player::TakesInput(FrameWnd* window, bool modalOnly) const {
  return window->AcceptsInput() && (!modalOnly || window->IsModal());
}

// Clears the buttons for everything that reads the mouse later, so one press is not acted on
// twice.
void Player::ConsumeButtons() {
  if (mouse == nullptr) return;
  mouse->leftHeld = mouse->leftPressed = 0;
  mouse->rightHeld = mouse->rightPressed = 0;
  mouse->leftDoubleClick = mouse->rightDoubleClick = 0;
}

bool Player::LeftDown() const {
  return mouse != nullptr && (mouse->leftHeld != 0 || mouse->leftPressed != 0);
}

bool Player::RightDown() const {
  return mouse != nullptr && (mouse->rightHeld != 0 || mouse->rightPressed != 0);
}

// Turns a window's answer to a press into whether the press is used up. Handled leaves the button
// state alone, while Swallowed and Closed clear it. Any other code answers false, and the press
// goes on to the screen.
bool Player::HandlePressResult(FrameWnd* window, std::int32_t code) {
  switch (code) {
    case MouseResult::Handled:
      return true;
    case MouseResult::Swallowed:
      ConsumeButtons();
      return true;
    case MouseResult::Capture:
      capturedWindow = window;
      return true;
    case MouseResult::Closed:
      // The hover is ended first, so that it does not stay on a closed window.
      if (hoveredWindow == window) LeaveHovered();
      ConsumeButtons();
      return true;
    default:
      return false;
  }
}

bool Player::RouteMouse() {
  const bool left = mouse->leftHeld != 0 || mouse->leftPressed != 0;
  const bool right = mouse->rightHeld != 0 || mouse->rightPressed != 0;
  if (!left && !right) EndPress();
  // A drag on the map keeps the mouse to itself: no window sees it until the drag is over.
  if (dragStartX != Unset || orderDragging) return false;
  const bool locked = root.task.IsLocked();
  bool modalOnly = locked;
  if (flow_->PlayMode() == 1) {
    // On the strategy map a busy event also limits input to modal windows. During a support
    // request the lock no longer counts, only the event does.
    modalOnly = supportRequest == 0 ? (locked || flow_->IsEventBusy()) : flow_->IsEventBusy();
  }
  const bool dialogPending = dialog_->IsPending();
  FrameWnd* const dialogWindow = dialog_->Window();
  FrameWnd* const messageWindow = talk_->MessageWindow();
  const std::int32_t x = mouseScreenX;
  const std::int32_t y = mouseScreenY;
  const auto inside = [x, y](const IntRect& r) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
  };
  // The routing may close windows: walk a copy.
  const std::vector<FrameWnd*> windows = Windows();

  if (left || right) {
    // The capturing window gets the held button wherever the cursor is, even outside its
    // rectangle.
    if (capturedWindow != nullptr) {
      capturedWindow->OnMouseDown(left, x, y);
      return true;
    }
    for (FrameWnd* window : windows) {
      if (window->hidden) continue;
      if (!inside(window->GetScreenRect())) {
        if (window == hoveredWindow) LeaveHovered();
        continue;
      }
      if (!TakesInput(window, modalOnly)) continue;
      // While a dialog is pending, a press may still reach the message window, but hovering
      // further down is left to the dialog alone.
      if (dialogPending && window != messageWindow && window != dialogWindow) continue;
      // The first window that accepts the press decides; if it declines, those after it are not
      // asked.
      return HandlePressResult(window, window->OnMouseDown(left, x, y));
    }
    LeaveHovered();
    return false;
  }

  // No button is down any more, so the release goes to the capturing window and the capture ends,
  // wherever the cursor is.
  if (FrameWnd* captured = capturedWindow) {
    const std::int32_t code = captured->OnMouseUp(x, y);
    if (code == MouseResult::Closed && captured == hoveredWindow) LeaveHovered();
    capturedWindow = nullptr;
    return true;
  }
  bool handled = false;
  FrameWnd* found = nullptr;
  for (FrameWnd* window : windows) {
    if (window->hidden || !inside(window->GetScreenRect())) continue;
    if (!TakesInput(window, modalOnly)) continue;
    if (dialogPending && window != dialogWindow) continue;
    found = window;
    break;
  }
  if (found != nullptr) {
    // The old window is left before the new one becomes the hovered one, so a single window at a
    // time holds the hover.
    if (hoveredWindow != nullptr && hoveredWindow != found) LeaveHovered();
    handled = found->OnMouseMove(x, y);
    hoveredWindow = found;
  } else {
    LeaveHovered();
  }
  if (hoveredWindow != nullptr && hoveredWindow->OnWheel(wheelDelta)) handled = true;
  const bool transparent =
      hoveredWindow != nullptr && std::find(transparentWindows.begin(), transparentWindows.end(),
                                            hoveredWindow) != transparentWindows.end();
  // Over a transparent window the flag keeps the false that Act set at the start of the frame, as
  // if the cursor were over the map.
  if (!transparent) mouseOverWindow = found != nullptr;
  return handled;
}
