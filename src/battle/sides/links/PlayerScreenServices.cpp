/*
 * Forwards the event runtime's screen requests to the player's controller, so that dialogs, talk,
 * pictures and scrolling started by events pass through the same object that handles the player's
 * own input. Most methods hand their arguments straight to the Player, some in a different order;
 * the view origin, scroll easing, zoom target and hero music flag are read or written as its
 * fields. Nothing is stored here beyond the Player reference, so that object has to outlive this
 * one.
 */
#include "battle/sides/links/PlayerScreenServices.h"

#include "battle/sides/player/Player.h"
#include "core/loop/GameWindow.h"

bool PlayerScreenServices::IsDialogPending() const {
  return player_.Dialog().IsPending();
}

void PlayerScreenServices::EndMessage(bool closeAll) {
  player_.EndMessage(closeAll);
}

void PlayerScreenServices::JumpTo(std::int32_t x, std::int32_t y) {
  player_.JumpTo(x, y);
}

void PlayerScreenServices::JumpToCentre(std::int32_t x, std::int32_t y) {
  player_.JumpToCenter(x, y);
}

void PlayerScreenServices::ScrollTo(std::int32_t x, std::int32_t y) {
  player_.ScrollTo(x, y);
}

void PlayerScreenServices::ScrollToCentre(std::int32_t x, std::int32_t y) {
  player_.ScrollToCenter(x, y);
}

// The origin is the top left corner of the game window's screen rectangle; gameWindow has to be
// set before this is called.
IntPoint PlayerScreenServices::ViewOrigin() const {
  const IntRect& screen = player_.gameWindow->screen;
  return {screen.left, screen.top};
}

void PlayerScreenServices::SetScrollEasing(double easing) {
  player_.scrollEasing = easing;
}

void PlayerScreenServices::SetZoomTarget(std::int32_t zoom) {
  player_.zoomTarget = zoom;
}

bool PlayerScreenServices::IsScrolling() const {
  return player_.IsScrolling();
}

void PlayerScreenServices::OpenDialog(const std::string& text, const std::string& replyKey,
                                      std::int32_t kind, std::int32_t value) {
  player_.OpenDialog(text, {}, replyKey, kind, value);
}

void PlayerScreenServices::OpenDialogEx(const std::string& text, const std::string& replyKey,
                                        std::int32_t kind, const std::string& face,
                                        std::int32_t value, const std::string& sound,
                                        const std::string& answerVariable) {
  // The answer variable belongs to the dialog window itself, so the request
  // goes there directly once the input state is cancelled.
  player_.ResetInputState();
  WindowScreen::OpenDialogEx(text, replyKey, kind, face, value, sound, answerVariable);
}

// The reply key comes before the text here, the reverse of OpenDialog. Both are strings, so
// swapped arguments would still compile.
void PlayerScreenServices::OpenSelectDialog(const std::string& replyKey, const std::string& text) {
  player_.OpenSelectDialog(replyKey, text);
}

void PlayerScreenServices::ShowTalk(const std::string& text, const std::string& picture,
                                    const std::string& speaker) {
  // Empty strings become null pointers, which is how the Player is told that there is no speaker
  // or no picture. The pointers refer to the caller's strings.
  player_.ShowTalk(speaker.empty() ? nullptr : &speaker, nullptr, text,
                   picture.empty() ? nullptr : &picture);
}

void PlayerScreenServices::ShowPicture(std::int32_t bottomY, const std::string& name,
                                       std::int32_t anchor, std::int32_t x) {
  // The bottom edge moves from first to last: (400, "a", 1, 320) arrives as ("a", 1, 320, 400).
  // The three numbers share one type, so the compiler can't catch a mix-up.
  player_.ShowPicture(name, anchor, x, bottomY);
}

void PlayerScreenServices::HidePicture(const std::string& name) {
  player_.HidePicture(&name);
}

void PlayerScreenServices::PlayHeroBgm() {
  player_.PlayHeroBgm();
}

bool PlayerScreenServices::IsHeroMusicOn() const {
  return player_.heroBgmPlaying;
}

// Changes the flag alone; starting the music is left to PlayHeroBgm.
void PlayerScreenServices::SetHeroMusicOn(bool on) {
  player_.heroBgmPlaying = on;
}
