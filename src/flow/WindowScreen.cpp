/*
 * Carries out the event runtime's screen requests on the shared dialog, talk, name and picture
 * windows. A talk marks the runner as waiting, hides the player's open windows, then fills the
 * talk box, the label and perhaps a picture; ending it closes these, shows the hidden windows
 * again and releases the message lock. The list of hidden windows links the two halves, so each
 * talk needs its end. Fades and title cards need the runner's root and do nothing without it.
 */
#include "flow/WindowScreen.h"

#include <algorithm>

#include "core/loop/GameMngBase.h"
#include "core/loop/Options.h"
#include "event/EventRunner.h"
#include "ui/MsgMark.h"
#include "ui/frame/WindowList.h"
#include "ui/picture/PictureWnd.h"
#include "ui/sheet/FadeSheet.h"
#include "ui/sheet/MessageSheet.h"
#include "ui/talk/ChoiceWnd.h"
#include "ui/talk/DialogWnd.h"
#include "ui/talk/MessageWnd.h"
#include "ui/talk/NameLabelWnd.h"

namespace {

constexpr std::int32_t kTitleCardCentre = 200;
constexpr std::int32_t kTitleCardFrames = 50;
constexpr std::int32_t kTitleCardFontHeight = 50;
constexpr std::int32_t kSelectValue = 50;

}  // namespace

void WindowScreen::AttachWindows(GameWindow* owner, WindowList* player) {
  player_ = player;
  // Windows remembered from an earlier talk are dropped without being shown again, since they
  // belong to the screen before the change.
  hiddenByTalk_.clear();
  TheDialogWnd().Attach(owner, player);
  TheMessageWnd().Attach(owner, player);
  TheChoiceWnd().Attach(owner, player);
  TheNameLabelWnd().Attach(owner, player);
  for (PictureWnd& picture : ThePictureWnds()) picture.Attach(owner, player);
}

bool WindowScreen::IsDialogPending() const {
  return TheDialogWnd().IsPending();
}

// The flag is ignored: the talk box, the label and the pictures close whatever it says.
void WindowScreen::EndMessage(bool) {
  TheMessageWnd().Close(true);
  TheNameLabelWnd().Close(true);
  for (PictureWnd& picture : ThePictureWnds()) picture.Close(true);
  for (FrameWnd* window : hiddenByTalk_) window->Unhide();
  hiddenByTalk_.clear();
  // The lock is released in every play mode, although ShowTalk takes it in mode 2 alone.
  if (runner_.root != nullptr) runner_.root->task.ReleaseLock("message");
}

bool WindowScreen::IsMessageFinished() const {
  MessageWnd& message = TheMessageWnd();
  // A box already closing is no longer shown to the player.
  return message.IsOpen(true) && !message.showing;
}

void WindowScreen::StartFadeOut(std::int32_t scene, std::int32_t frames) {
  if (runner_.root == nullptr) return;
  auto* fade = new FadeOutSheet(scene, *runner_.root);
  fade->Start(frames);
}

void WindowScreen::StartTitleCard(const std::string& text, std::int32_t scene) {
  if (runner_.root == nullptr) return;
  auto* fade = new FadeOutSheet(scene, *runner_.root);
  auto* card = new MessageSheet(fade, text, *runner_.root, kTitleCardCentre, kTitleCardFrames,
                                kTitleCardFontHeight);
  // The fade is made first because the card's constructor takes it, but only the card is started
  // here.
  fade->previous = card;
  card->Start(0);
}

void WindowScreen::OpenDialog(const std::string& text, const std::string& replyKey,
                              std::int32_t kind, std::int32_t value) {
  TheDialogWnd().PushMessage(std::string(), text, replyKey, kind, value, std::string(),
                             std::string());
}

void WindowScreen::OpenDialogEx(const std::string& text, const std::string& replyKey,
                                std::int32_t kind, const std::string& face, std::int32_t value,
                                const std::string& sound, const std::string& answerVariable) {
  // The queue wants the answer variable first and the face last, unlike this method's own order;
  // several arguments are strings, so a swap would still compile.
  TheDialogWnd().PushMessage(answerVariable, text, replyKey, kind, value, sound, face);
}

void WindowScreen::OpenSelectDialog(const std::string& replyKey, const std::string& text) {
  TheDialogWnd().PushMessage(std::string(), text, replyKey, 2, kSelectValue, std::string(),
                             std::string());
}

void WindowScreen::ShowTalk(const std::string& text, const std::string& picture,
                            const std::string& speaker) {
  runner_.messageWait = true;
  if (runner_.playMode == 2 && runner_.root != nullptr) runner_.root->task.TakeLock("message");
  if (player_ != nullptr) {
    // The loop walks a copy, so hiding a window cannot disturb it by changing the player's list.
    const std::vector<FrameWnd*> open = player_->Windows();
    for (FrameWnd* window : open) {
      // A window that was already hidden is not recorded, or EndMessage would show one that this
      // talk did not hide.
      if (dynamic_cast<MsgMark*>(window) != nullptr || window->hidden) continue;
      window->Hide();
      hiddenByTalk_.push_back(window);
    }
  }
  MessageWnd& message = TheMessageWnd();
  message.SetMessage(text, speaker.empty() ? std::nullopt : std::optional<std::string>(speaker));
  if (!speaker.empty()) {
    TheNameLabelWnd().ShowName(speaker);
  } else {
    // Without a speaker the label of the talk before must go, or it would name the wrong person.
    TheNameLabelWnd().Close(true);
  }
  if (!picture.empty()) {
    const IntRect rest = message.GetHomeRect();
    // The picture stands on the top edge of the talk box, a quarter of the way across: a box from
    // 100 to 500 gives x = 200.
    ShowPicture(rest.top, picture, 9, rest.left + (rest.right - rest.left) / 4);
  }
}

void WindowScreen::ShowPicture(std::int32_t bottomY, const std::string& name, std::int32_t anchor,
                               std::int32_t x) {
  auto& windows = ThePictureWnds();
  PictureWnd* target = nullptr;
  // A window already showing the picture is preferred, so the same name does not fill two windows;
  // next comes the first free one, and with none free the first window is taken over.
  for (PictureWnd& window : windows)
    if (window.IsOpen(true) && window.GetPictureName() == name) target = &window;
  for (PictureWnd& window : windows)
    if (target == nullptr && !window.IsOpen(true)) target = &window;
  if (target == nullptr) target = &windows[0];
  target->ShowPicture(name, anchor, x, bottomY);
}

void WindowScreen::HidePicture(const std::string& name) {
  for (PictureWnd& window : ThePictureWnds())
    if (window.IsOpen(true) && window.GetPictureName() == name) window.Close(true);
}

IntRect WindowScreen::MessageRect() const {
  MessageWnd& message = TheMessageWnd();
  if (message.IsOpen(false)) return message.GetHomeRect();
  // Where the talk box rests at the bottom of the screen.
  const std::int32_t width = message.windowRect.right, height = message.windowRect.bottom;
  // The right and bottom edges serve as width and height, so the window's rectangle has to start
  // at 0, 0. A box 600 wide on a screen of 800 gets left = 100.
  const std::int32_t left = (ScreenWidth - width) / 2;
  return {left, ScreenHeight - height, left + width, ScreenHeight};
}
