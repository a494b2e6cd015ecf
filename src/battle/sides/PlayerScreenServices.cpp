/*
 * Lets the event runtime drive the screen through the player. Dialogs, talk and scrolling pass
 * straight to it, while scene changes are made by sheets created here on the player's root.
 */
#include "battle/sides/PlayerScreenServices.h"

#include "battle/sides/Player.h"
#include "ui/sheet/FadeSheet.h"
#include "ui/sheet/MessageSheet.h"

namespace {

constexpr std::int32_t kTitleBand = 200;
constexpr std::int32_t kTitleFrames = 50;
constexpr std::int32_t kTitleFont = 50;

}  // namespace

bool PlayerScreenServices::IsDialogPending() const {
  return player_.Dialog().IsPending();
}

void PlayerScreenServices::EndMessage(bool closeAll) {
  player_.EndMessage(closeAll);
}

void PlayerScreenServices::JumpTo(std::int32_t x, std::int32_t y) {
  player_.JumpTo(x, y);
}

bool PlayerScreenServices::IsScrolling() const {
  return player_.IsScrolling();
}

// The sheet is created with new and no pointer to it is kept here, so it cannot be stopped or
// reached through this class.
void PlayerScreenServices::StartFadeOut(std::int32_t scene, std::int32_t frames) {
  (new FadeOutSheet(scene, player_.root))->Start(frames);
}

void PlayerScreenServices::StartTitleCard(const std::string& text, std::int32_t scene) {
  // The fade is handed to the message sheet and not started here; only the message sheet is.
  auto* fade = new FadeOutSheet(scene, player_.root);
  (new MessageSheet(fade, text, player_.root, kTitleBand, kTitleFrames, kTitleFont))->Start(0);
}

void PlayerScreenServices::OpenDialog(const std::string& text, const std::string& replyKey,
                                      std::int32_t kind, std::int32_t value) {
  player_.OpenDialog(text, {}, replyKey, kind, value);
}

void PlayerScreenServices::ShowTalk(const std::string& text, const std::string& /*picture*/,
                                    const std::string& speaker) {
  // A null speaker, not an empty name, tells the player to show none. The picture passed in is not
  // used.
  player_.ShowTalk(speaker.empty() ? nullptr : &speaker, nullptr, text);
}
