#pragma once

// What full-screen sheets need of the game flow, which lies above the window
// framework: the scene switch at the end of a chain, the event runtime's
// message-wait flag, and whether the dialog queue holds an unanswered
// request. The game-flow object implements it and installs itself with
// SetSheetFlow; without one, sheets switch no scene code (the run state is
// still set), never wait for a message and see no dialog.

#include <cstdint>

class SheetFlow {
 public:
  virtual ~SheetFlow() = default;
  // Stores the scene the main loop sets up when the current scene's frame
  // loop returns.
  virtual void SetSceneCode(std::int32_t code) = 0;
  virtual bool IsMessageWaiting() const = 0;
  virtual void SetMessageWaiting(bool waiting) = 0;
  virtual bool IsDialogPending() const = 0;
};

SheetFlow* CurrentSheetFlow();
// Null uninstalls (tests, shutdown).
void SetSheetFlow(SheetFlow* flow);
