#pragma once

// What the event runtime needs of the windows and the player's controller:
// the dialog queue, message mode, the view, talks, notices and the
// full-screen sheets that fade to another scene. The window framework and
// the player's controller implement it; until they do, the base answers
// "nothing there": no dialog is pending, the view never scrolls, and every
// request does nothing.

#include <cstdint>
#include <string>

class ScreenServices {
 public:
  virtual ~ScreenServices() = default;

  // A dialog request is queued or unanswered.
  virtual bool IsDialogPending() const { return false; }
  // Leaves message mode; with closeAll the message, name and picture
  // windows close too.
  virtual void EndMessage(bool /*closeAll*/) {}
  // Sets the view origin at once.
  virtual void JumpTo(std::int32_t /*x*/, std::int32_t /*y*/) {}
  // A smooth scroll or a zoom has not reached its target.
  virtual bool IsScrolling() const { return false; }
  // Starts a fade-out sheet that ends by switching to the scene.
  virtual void StartFadeOut(std::int32_t /*scene*/, std::int32_t /*frames*/) {}
  // Starts a title card (band centre 200, 50 frames, font height 50)
  // chained to a fade-out sheet to the scene.
  virtual void StartTitleCard(const std::string& /*text*/, std::int32_t /*scene*/) {}
  // Queues a dialog request (kind 1 a notice, 2 a question).
  virtual void OpenDialog(const std::string& /*text*/, const std::string& /*replyKey*/,
                          std::int32_t /*kind*/, std::int32_t /*value*/) {}
  // Shows a talk and sets the message-wait flag.
  virtual void ShowTalk(const std::string& /*text*/, const std::string& /*face*/,
                        const std::string& /*speaker*/) {}
};
