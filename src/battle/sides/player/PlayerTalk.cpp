// Dialogs, talk messages and pictures: the service through which every part
// of the game asks the player something or shows a talk.

#include <algorithm>

#include "battle/sides/player/Player.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/Options.h"
#include "ui/MsgMark.h"
#include "ui/frame/FrameWnd.h"

namespace {

// A bit in the picture flags, not a place. With it set, ShowPicture never reuses a slot that holds
// a picture, and CloseAllPictures passes the slot over, so such a picture outlives the talk.
constexpr std::int32_t kPictureOwnWindow = 8;
constexpr std::int32_t kPlaceRightEdge = 2;
// Lies outside any sensible percentage, so that a picture_center of 0 still counts as set.
constexpr std::int32_t kNoPictureCentre = -10000;
const std::string kMessageLock = "message";

// The cast drops the fraction, so the added half makes it round to nearest for values from zero
// up: 7.4 gives 7 and 7.5 gives 8.
std::int32_t TalkRoundPixels(double value) {
  return static_cast<std::int32_t>(value + 0.5);
}

}  // namespace

// ---- Dialogs ----

void Player::OpenDialog(const std::string& text, const std::string& face, const std::string& key,
                        std::int32_t kind, std::int32_t value, const std::string& sound) {
  OpenDialogEx(text, face, key, kind, value, sound, {});
}

void Player::OpenDialogEx(const std::string& text, const std::string& face, const std::string& key,
                          std::int32_t kind, std::int32_t value, const std::string& sound,
                          const std::string& cutins) {
  ResetInputState();
  dialog_->Request({text, face, key, kind, value, sound, cutins});
}

void Player::ShowError(const std::string& text) {
  OpenDialog(text, {}, {}, 1, 50, "error1");
}

void Player::OpenSelectDialog(const std::string& key, const std::string& text) {
  OpenDialog(text, key, key, 2, 50);
}

// ---- Talk ----

void Player::ShowTalk(const std::string* speaker, const std::string* shownName,
                      const std::string& text, const std::string* picture) {
  // Talks may follow one another without an EndMessage between them. The flag makes the lock be
  // taken for the first one alone, to match the single release there.
  if (flow_->IsBattleRunning() && !messageLockHeld) {
    root.task.TakeLock(kMessageLock);
    messageLockHeld = true;
  }
  messageMode = true;
  flow_->SetMessageWaiting(true);
  ResetInputState();
  // A button still held from before the talk (the click that ended the one
  // before it, say) must not answer this one: only a press made while it
  // shows does.
  ConsumeButtons();
  // The windows are hidden, not closed, so that EndMessage can find them by their hidden flag and
  // bring them back.
  const std::vector<FrameWnd*> windows = Windows();
  for (FrameWnd* window : windows)
    if (dynamic_cast<MsgMark*>(window) == nullptr && window->IsOpen()) window->Hide();
  // The shown name replaces only the name passed along with the text; the name label and the
  // picture still go by the speaker.
  const std::string* name = shownName != nullptr ? shownName : speaker;
  talk_->SetMessage(text, name != nullptr ? *name : std::string());
  // A talk without a speaker can still carry a picture. Only when both are null does it end here,
  // with the pictures of the previous talk closed.
  if (speaker == nullptr) {
    talk_->CloseName();
    if (picture == nullptr) {
      CloseAllPictures();
      return;
    }
  } else {
    talk_->ShowName(*speaker);
  }
  PlaceTalkPicture(speaker, picture);
}

// A given picture replaces the name alone: the speaker's own centre and floor settings still place
// it. With neither a speaker's picture nor a given one the name is empty, and the shared pictures
// close.
void Player::PlaceTalkPicture(const std::string* speaker, const std::string* shown) {
  SpeakerPicture picture = speaker != nullptr ? flow_->TalkPicture(*speaker) : SpeakerPicture{};
  if (shown != nullptr) picture.picture = *shown;
  if (picture.picture.empty()) {
    CloseAllPictures();
    return;
  }
  // A picture already on screen stays exactly as it is, so consecutive lines of one speaker do not
  // close and reopen it.
  for (std::int32_t i = 0; i < talk_->PictureCount(); ++i)
    if (talk_->PictureFlags(i) != Unset && talk_->PictureName(i) == picture.picture) return;
  CloseAllPictures();
  const IntRect home = talk_->MessageHomeRect();
  const std::int32_t height = home.bottom - home.top;
  std::int32_t y = home.top;
  // The first setting that applies decides the height: picture_center, then the floor number, then
  // the floor text. If none does, y stays at the top of the message box.
  const std::int32_t centre = flow_->ContextInt("picture_center", kNoPictureCentre);
  if (centre != kNoPictureCentre) {
    y = TalkRoundPixels(double(ScreenHeight) * centre / 100);
    talk_->SetPictureAnchor(picture.center);
  } else if (picture.floorNumber != 0) {
    // A percentage of the box height, measured down from its top: with top 400, height 120 and
    // floor number 50, y is 460.
    y = home.top + TalkRoundPixels(double(height) * picture.floorNumber / 100);
  } else if (picture.floorText == "msg") {
    const bool fullBody = flow_->ContextString("fullbody_detail", "off") == "on";
    y = fullBody ? home.bottom : home.top;
  } else if (picture.floorText == "bottom") {
    y = home.bottom;
  } else if (picture.floorText == "base") {
    y = ScreenHeight;
  }
  ShowPicture(picture.picture, kPlaceRightEdge, home.right, y);
}

// May leave the talk half ended: if some window has to stay hidden, messageMode is set again
// below, so that a later call gets past the first check and can unhide it.
void Player::EndMessage(bool unhideAll) {
  if (!messageMode) return;
  // Our own flag says whether the lock is ours: a battle that ended during
  // the talk must not leave it held.
  if (messageLockHeld) {
    root.task.ReleaseLock(kMessageLock);
    messageLockHeld = false;
  }
  messageMode = false;
  const std::int32_t mode = flow_->PlayMode();
  bool otherLock = false;
  for (const std::string& lock : root.task.Locks())
    if (lock != kMessageLock) otherLock = true;
  // In play mode 1 a busy event keeps the windows hidden, in mode 2 any lock besides the talk's
  // own. Message marks and the mini-map come back regardless, and unhideAll overrides both cases.
  const bool keepHidden = (mode == 1 && flow_->IsEventBusy()) || (mode == 2 && otherLock);
  const std::vector<FrameWnd*> windows = Windows();
  for (FrameWnd* window : windows) {
    if (!window->hidden) continue;
    if (unhideAll || dynamic_cast<MsgMark*>(window) != nullptr || window == miniMapWindow ||
        !keepHidden) {
      window->Unhide();
    } else {
      messageMode = true;
    }
  }
  talk_->CloseMessage();
  talk_->CloseName();
  CloseAllPictures();
}

// ---- Pictures ----

std::int32_t Player::ShowPicture(const std::string& name, std::int32_t flags, std::int32_t x,
                                 std::int32_t y) {
  const std::int32_t count = talk_->PictureCount();
  std::int32_t chosen = -1;
  // A shared picture first looks for the slot with equal flags, so a new one with flags 2 replaces
  // the one shown with flags 2. Otherwise the first unused slot is taken; with none left, nothing
  // is shown and -1 is returned.
  if ((flags & kPictureOwnWindow) == 0) {
    for (std::int32_t i = 0; i < count && chosen < 0; ++i)
      if (talk_->PictureFlags(i) == flags) chosen = i;
  }
  for (std::int32_t i = 0; i < count && chosen < 0; ++i)
    if (talk_->PictureFlags(i) == Unset) chosen = i;
  if (chosen >= 0) talk_->ShowPicture(chosen, name, flags, x, y);
  return chosen;
}

// Closes every slot showing the named picture, own-window ones included. A null name closes those
// whose flags are exactly 0, so pictures placed by a talk, with flags 2, stay.
void Player::HidePicture(const std::string* name) {
  for (std::int32_t i = 0; i < talk_->PictureCount(); ++i) {
    const bool match = name != nullptr
                           ? talk_->PictureFlags(i) != Unset && talk_->PictureName(i) == *name
                           : talk_->PictureFlags(i) == 0;
    if (match) talk_->ClosePicture(i);
  }
}

void Player::CloseAllPictures() {
  for (std::int32_t i = 0; i < talk_->PictureCount(); ++i)
    if ((talk_->PictureFlags(i) & kPictureOwnWindow) == 0) talk_->ClosePicture(i);
}
