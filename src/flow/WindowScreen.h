#pragma once

// The event runtime's screen served by the real windows: talks go to the
// talk box and the name label, notices and questions to the dialog queue,
// pictures to the picture windows, fades and title cards to the full-screen
// sheets.
//
// The player's controller builds on it: mouse routing, the reply
// dispatcher, the view's scrolling and the hero's music are its own.

#include <cstdint>
#include <string>
#include <vector>

#include "event/services/ScreenServices.h"

class EventRunner;
class FrameWnd;
class GameWindow;
class WindowList;

class WindowScreen : public ScreenServices {
 public:
  explicit WindowScreen(EventRunner& runner) : runner_(runner) {}

  // On every change of screen when no player's controller attaches the
  // windows. (They are set up once at start-up with the window table.)
  void AttachWindows(GameWindow* owner, WindowList* player);

  // ---- ScreenServices ----
  bool IsDialogPending() const override;
  void EndMessage(bool closeAll) override;
  bool IsMessageFinished() const override;
  void StartFadeOut(std::int32_t scene, std::int32_t frames) override;
  void StartTitleCard(const std::string& text, std::int32_t scene) override;
  void OpenDialog(const std::string& text, const std::string& replyKey, std::int32_t kind,
                  std::int32_t value) override;
  void OpenDialogEx(const std::string& text, const std::string& replyKey, std::int32_t kind,
                    const std::string& face, std::int32_t value, const std::string& sound,
                    const std::string& answerVariable) override;
  void OpenSelectDialog(const std::string& replyKey, const std::string& text) override;
  void ShowTalk(const std::string& text, const std::string& picture,
                const std::string& speaker) override;
  void ShowPicture(std::int32_t bottomY, const std::string& name, std::int32_t anchor,
                   std::int32_t x) override;
  void HidePicture(const std::string& name) override;
  IntRect MessageRect() const override;

 private:
  EventRunner& runner_;
  WindowList* player_ = nullptr;
  // The windows a talk hid, shown again when the talk ends.
  std::vector<FrameWnd*> hiddenByTalk_;
};
