#pragma once

// The player's controller's view of the game's one dialog box: requests go
// into its queue, and an answered question waits under its reply key until
// the controller takes it.

#include "battle/sides/PlayerLinks.h"

class DialogLink : public DialogQueue {
 public:
  FrameWnd* Window() override;
  void Attach(GameWindow* owner, WindowList* player) override;
  void Request(const DialogRequestArgs& request) override;
  bool IsPending() const override;
  bool HasWaitingAnswer() const override;
  std::int32_t WaitingAnswer() const override;
  bool TakeAnswer(const std::string& key) override;
  void PressConfirm() override;
};
