#pragma once

// The player's controller's links to the real talk windows: the dialog
// queue over the dialog window, and the message window, the name label and
// the three picture windows.

#include "battle/sides/player/PlayerLinks.h"

class DialogWndQueue : public DialogQueue {
 public:
  FrameWnd* Window() override;
  void Attach(GameWindow* owner, WindowList* player) override;
  void Request(const DialogRequestArgs& request) override;
  bool IsPending() const override;
  bool HasWaitingAnswer() const override;
  std::int32_t WaitingAnswer() const override;
  bool TakeAnswer(const std::string& key) override;
  void PressConfirm() override;
  bool IsAsking() const override;
  void AnswerFirst() override;
};

class TalkWndLinks : public TalkWindows {
 public:
  FrameWnd* MessageWindow() override;
  FrameWnd* NameLabel() override;
  void Attach(GameWindow* owner, WindowList* player) override;
  // The name is the unit whose face shows beside the text.
  void SetMessage(const std::string& text, const std::string& name) override;
  bool HasNextPage() const override;
  bool ShowsUnreadTalk() const override;
  void CloseMessage() override;
  void ShowName(const std::string& name) override;
  void CloseName() override;
  IntRect MessageHomeRect() const override;

  std::int32_t PictureCount() const override;
  FrameWnd* PictureWindow(std::int32_t index) override;
  std::int32_t PictureFlags(std::int32_t index) const override;
  std::string PictureName(std::int32_t index) const override;
  void AttachPicture(std::int32_t index, GameWindow* owner, WindowList* player) override;
  void ShowPicture(std::int32_t index, const std::string& name, std::int32_t flags, std::int32_t x,
                   std::int32_t y) override;
  void SetPictureClickable(std::int32_t index) override;
  void ClosePicture(std::int32_t index) override;
  void SetPictureAnchor(std::int32_t percent) override;
};
