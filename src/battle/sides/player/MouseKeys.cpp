/*
 * Answers key questions from the window's current input reader, looked up afresh on each call.
 * Ctrl or Shift is only looked at, while Enter and V are used up by a successful read.
 */
#include "battle/sides/player/MouseKeys.h"

#include "battle/field/input/NewGameMouse.h"
#include "core/loop/GameWindow.h"

namespace {

NewGameMouse* Reader(const GameWindow& window) {
  // The cast gives null for any other reader, and also when there is none.
  return dynamic_cast<NewGameMouse*>(window.mouse);
}

bool Take(const GameWindow& window, NewGameMouse::KeyIndex key) {
  NewGameMouse* mouse = Reader(window);
  if (mouse == nullptr || (mouse->held[key] == 0 && mouse->pressed[key] == 0)) return false;
  // Both marks are cleared, so a second read straight afterwards finds nothing.
  mouse->held[key] = mouse->pressed[key] = 0;
  return true;
}

}  // namespace

bool MouseKeys::CtrlOrShift() const {
  const NewGameMouse* mouse = Reader(window_);
  return mouse != nullptr &&
         (mouse->Held(NewGameMouse::kCtrlOrShift) || mouse->Pressed(NewGameMouse::kCtrlOrShift));
}

bool MouseKeys::TakeEnter() {
  return Take(window_, NewGameMouse::kEnter);
}

bool MouseKeys::TakeReloadKey() {
  return Take(window_, NewGameMouse::kV);
}
