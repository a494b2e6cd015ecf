/*
 * Replays queued key events in order, so the last Escape event decides the held state.
 */
#include "app/KeyboardReader.h"

#include "core/Options.h"
#include "platform/input/Input.h"

void KeyboardReader::Reset() {
  escapeDown_ = false;
}

void KeyboardReader::Poll() {
  // While the window is inactive, events stay unread and the held state stands.
  if (!WindowActive) return;
  platform::MouseEvent mouse;
  while (platform::ReadMouseEvent(mouse)) {
  }
  platform::KeyEvent key;
  while (platform::ReadKeyEvent(key)) {
    if (key.key == platform::Key::Escape) escapeDown_ = key.down;
  }
}

void KeyboardReader::Flush() {
  platform::FlushInput();
}
