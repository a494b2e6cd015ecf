#pragma once

// The event runtime's screen once the player's controller runs: the real
// windows of the window screen (dialog queue, fades, title cards, the talk
// box's resting rectangle), with talk, pictures, dialogs and the view going
// through the Player, which cancels the input state, keeps the message
// lock, hides and shows the other windows and chooses the picture windows.

#include "flow/WindowScreen.h"

class Player;

class PlayerScreenServices : public WindowScreen {
 public:
  PlayerScreenServices(EventRunner& runner, Player& player)
      : WindowScreen(runner), player_(player) {}

  bool IsDialogPending() const override;
  void EndMessage(bool closeAll) override;
  void JumpTo(std::int32_t x, std::int32_t y) override;
  void JumpToCentre(std::int32_t x, std::int32_t y) override;
  void ScrollTo(std::int32_t x, std::int32_t y) override;
  void ScrollToCentre(std::int32_t x, std::int32_t y) override;
  IntPoint ViewOrigin() const override;
  void SetScrollEasing(double easing) override;
  void SetZoomTarget(std::int32_t zoom) override;
  bool IsScrolling() const override;
  void OpenDialog(const std::string& text, const std::string& replyKey, std::int32_t kind,
                  std::int32_t value) override;
  void OpenDialogEx(const std::string& text, const std::string& replyKey, std::int32_t kind,
                    const std::string& face, std::int32_t value, const std::string& sound,
                    const std::string& answerVariable) override;
  void OpenSelectDialog(const std::string& replyKey, const std::string& text) override;
  // An empty speaker shows the talk without a name; a picture, when given,
  // stands beside the talk in place of the speaker's own.
  void ShowTalk(const std::string& text, const std::string& picture,
                const std::string& speaker) override;
  void ShowPicture(std::int32_t bottomY, const std::string& name, std::int32_t anchor,
                   std::int32_t x) override;
  void HidePicture(const std::string& name) override;
  void PlayHeroBgm() override;
  bool IsHeroMusicOn() const override;
  void SetHeroMusicOn(bool on) override;

 private:
  Player& player_;
};
