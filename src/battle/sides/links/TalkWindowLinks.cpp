/*
 * Adapts the shared dialog, message, name label and picture windows to the interfaces the player's
 * controller works with. Neither class has fields: each call looks up the window and reads or
 * changes it there, so all instances see the same state. A question travels from Request into the
 * dialog's queue, and its answer is later taken by key. Pictures are addressed by index, and an
 * index out of range is tolerated throughout.
 */
#include "battle/sides/links/TalkWindowLinks.h"

#include <optional>

#include "ui/picture/PictureWnd.h"
#include "ui/talk/DialogWnd.h"
#include "ui/talk/MessageWnd.h"
#include "ui/talk/NameLabelWnd.h"

namespace {

// Every picture call goes through this check. With three windows, indexes 0 to 2 give a window,
// while -1 and 3 give null. The size is cast to a signed type so that a negative index compares as
// negative.
PictureWnd* PictureAt(std::int32_t index) {
  auto& windows = ThePictureWnds();
  if (index < 0 || index >= static_cast<std::int32_t>(windows.size())) return nullptr;
  return &windows[static_cast<std::size_t>(index)];
}

}  // namespace

// ---- Dialog ----

FrameWnd* DialogWndQueue::Window() {
  return &TheDialogWnd();
}

void DialogWndQueue::Attach(GameWindow* owner, WindowList* player) {
  TheDialogWnd().Attach(owner, player);
}

void DialogWndQueue::Request(const DialogRequestArgs& request) {
  // The cut-in list's tag is the dialog's answer variable: the cut-ins
  // queued under it show with the notice.
  TheDialogWnd().PushMessage(request.cutins, request.text, request.replyKey, request.kind,
                             request.value, request.sound, request.face);
}

bool DialogWndQueue::IsPending() const {
  return TheDialogWnd().IsPending();
}

bool DialogWndQueue::HasWaitingAnswer() const {
  const DialogWnd& dialog = TheDialogWnd();
  // An answer of 0 means none given yet, and an empty key means no caller is waiting for one; both
  // must be ruled out.
  return !dialog.currentKey.empty() && dialog.answer != 0;
}

std::int32_t DialogWndQueue::WaitingAnswer() const {
  // 0 is free to mean "nothing waiting", because a waiting answer is never 0. Reading it here does
  // not consume it; that is left to TakeAnswer.
  return HasWaitingAnswer() ? TheDialogWnd().answer : 0;
}

bool DialogWndQueue::TakeAnswer(const std::string& key) {
  return TheDialogWnd().TakeAnswer(key);
}

void DialogWndQueue::PressConfirm() {
  TheDialogWnd().PressConfirm();
}

bool DialogWndQueue::IsAsking() const {
  return TheDialogWnd().IsAsking();
}

void DialogWndQueue::AnswerFirst() {
  // Only a dialog that is asking gets the first answer; at other times the call is ignored.
  if (TheDialogWnd().IsAsking()) TheDialogWnd().AnswerFirst();
}

// ---- Message window and name label ----

FrameWnd* TalkWndLinks::MessageWindow() {
  return &TheMessageWnd();
}

FrameWnd* TalkWndLinks::NameLabel() {
  return &TheNameLabelWnd();
}

void TalkWndLinks::Attach(GameWindow* owner, WindowList* player) {
  TheMessageWnd().Attach(owner, player);
  TheNameLabelWnd().Attach(owner, player);
}

void TalkWndLinks::SetMessage(const std::string& text, const std::string& name) {
  // An empty name is passed as no value at all, so the window can tell "no name given" from a
  // name.
  TheMessageWnd().SetMessage(text, name.empty() ? std::nullopt : std::optional<std::string>(name));
}

bool TalkWndLinks::HasNextPage() const {
  const MessageWnd& message = TheMessageWnd();
  // The last part is an inclusive index: with lastPart 2, parts 0 and 1 have a next page and part
  // 2 has none.
  return message.currentPart < message.lastPart;
}

bool TalkWndLinks::ShowsUnreadTalk() const {
  MessageWnd& message = TheMessageWnd();
  // Both are needed: the text must still be showing and the window must be open.
  return message.showing && message.IsOpen(true);
}

void TalkWndLinks::CloseMessage() {
  // With its fly-out when it has one, else at once (the window decides).
  TheMessageWnd().Close(true);
}

void TalkWndLinks::ShowName(const std::string& name) {
  TheNameLabelWnd().ShowName(name);
}

void TalkWndLinks::CloseName() {
  TheNameLabelWnd().Close(true);
}

IntRect TalkWndLinks::MessageHomeRect() const {
  return TheMessageWnd().GetHomeRect();
}

// ---- Pictures ----

std::int32_t TalkWndLinks::PictureCount() const {
  // Callers loop from 0 up to this count, while PictureAt checks against the real number of
  // windows.
  return PictureWnd::kCount;
}

FrameWnd* TalkWndLinks::PictureWindow(std::int32_t index) {
  return PictureAt(index);
}

std::int32_t TalkWndLinks::PictureFlags(std::int32_t index) const {
  const PictureWnd* picture = PictureAt(index);
  // Unset marks a missing window, so callers must test for it before reading the value as flags.
  return picture != nullptr ? picture->placement : Unset;
}

std::string TalkWndLinks::PictureName(std::int32_t index) const {
  const PictureWnd* picture = PictureAt(index);
  return picture != nullptr ? picture->pictureName : std::string();
}

void TalkWndLinks::AttachPicture(std::int32_t index, GameWindow* owner, WindowList* player) {
  if (PictureWnd* picture = PictureAt(index)) picture->Attach(owner, player);
}

void TalkWndLinks::ShowPicture(std::int32_t index, const std::string& name, std::int32_t flags,
                               std::int32_t x, std::int32_t y) {
  if (PictureWnd* picture = PictureAt(index)) picture->ShowPicture(name, flags, x, y);
}

void TalkWndLinks::SetPictureClickable(std::int32_t index) {
  // The flag set is the one for dismissal on hover. This class offers no call to clear it again.
  if (PictureWnd* picture = PictureAt(index)) picture->dismissOnHover = true;
}

void TalkWndLinks::ClosePicture(std::int32_t index) {
  if (PictureWnd* picture = PictureAt(index)) picture->Close(true);
}

void TalkWndLinks::SetPictureAnchor(std::int32_t percent) {
  // One static value shared by all picture windows, which is why no index is taken.
  PictureWnd::verticalShift = percent;
}
