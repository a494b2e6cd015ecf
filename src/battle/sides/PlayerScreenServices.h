#pragma once

// The event runtime's screen services answered by the player's controller:
// dialogs, talk, the view, and the sheets that fade to another scene.

#include "event/services/ScreenServices.h"

class Player;

class PlayerScreenServices : public ScreenServices {
 public:
  explicit PlayerScreenServices(Player& player) : player_(player) {}

  bool IsDialogPending() const override;
  void EndMessage(bool closeAll) override;
  void JumpTo(std::int32_t x, std::int32_t y) override;
  bool IsScrolling() const override;
  void StartFadeOut(std::int32_t scene, std::int32_t frames) override;
  void StartTitleCard(const std::string& text, std::int32_t scene) override;
  void OpenDialog(const std::string& text, const std::string& replyKey, std::int32_t kind,
                  std::int32_t value) override;
  // An empty speaker shows the talk without a name or picture.
  void ShowTalk(const std::string& text, const std::string& picture,
                const std::string& speaker) override;

 private:
  Player& player_;
};
