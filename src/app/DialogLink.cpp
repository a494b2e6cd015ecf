/*
 * Passes the controller's calls on to the one dialog window and keeps no state of its own. A
 * request is queued with its reply key, and the controller asks whether an answer waits before it
 * takes that answer by the key.
 */
#include "app/DialogLink.h"

#include "ui/talk/DialogWnd.h"

FrameWnd* DialogLink::Window() {
  return &TheDialogWnd();
}

void DialogLink::Attach(GameWindow* owner, WindowList* player) {
  TheDialogWnd().Attach(owner, player);
}

void DialogLink::Request(const DialogRequestArgs& request) {
  TheDialogWnd().PushMessage({}, request.text, request.replyKey, request.kind, request.value,
                             request.sound, request.face);
}

bool DialogLink::IsPending() const {
  return TheDialogWnd().IsPending();
}

bool DialogLink::HasWaitingAnswer() const {
  const DialogWnd& dialog = TheDialogWnd();
  // Zero means not answered yet, so WaitingAnswer is meaningful only while this holds.
  return !dialog.currentKey.empty() && dialog.answer != 0;
}

std::int32_t DialogLink::WaitingAnswer() const {
  return TheDialogWnd().answer;
}

bool DialogLink::TakeAnswer(const std::string& key) {
  return TheDialogWnd().TakeAnswer(key);
}

void DialogLink::PressConfirm() {
  TheDialogWnd().PressConfirm();
}
