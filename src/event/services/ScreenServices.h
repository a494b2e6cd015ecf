#pragma once

// What the event runtime needs of the windows and the player's controller:
// the dialog queue, message mode, the view, talks, notices, pictures, the
// hero's music and the full-screen sheets that fade to another scene. The window framework and
// the player's controller implement it; until they do, the base answers
// "nothing there": no dialog is pending, the view never scrolls, and every
// request does nothing.

#include <cstdint>
#include <string>

#include "core/Directions.h"
#include "core/IntRect.h"

class ScreenServices {
 public:
  virtual ~ScreenServices() = default;

  // A dialog request is queued or unanswered.
  virtual bool IsDialogPending() const { return false; }
  // Leaves message mode; with closeAll the message, name and picture
  // windows close too.
  virtual void EndMessage(bool /*closeAll*/) {}
  // The talk box is open with its text read to the end.
  virtual bool IsMessageFinished() const { return false; }
  // Sets the view origin at once.
  virtual void JumpTo(std::int32_t /*x*/, std::int32_t /*y*/) {}
  // At once, so that the map point is in the middle of the screen.
  virtual void JumpToCentre(std::int32_t /*x*/, std::int32_t /*y*/) {}
  // A smooth scroll to the view origin (the map point at the top left), or
  // one that centres the map point.
  virtual void ScrollTo(std::int32_t /*x*/, std::int32_t /*y*/) {}
  virtual void ScrollToCentre(std::int32_t /*x*/, std::int32_t /*y*/) {}
  // The view origin now (the map point at the top left of the screen).
  virtual IntPoint ViewOrigin() const { return {0, 0}; }
  // The easing factor of the running smooth scroll (the next scroll starts
  // from the default again).
  virtual void SetScrollEasing(double /*easing*/) {}
  // The zoom the view steps toward.
  virtual void SetZoomTarget(std::int32_t /*zoom*/) {}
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
  // Queues a dialog request with a face at the left of a notice, a sound
  // (empty: the default) and an answer variable (empty: none).
  virtual void OpenDialogEx(const std::string& /*text*/, const std::string& /*replyKey*/,
                            std::int32_t /*kind*/, const std::string& /*face*/,
                            std::int32_t /*value*/, const std::string& /*sound*/,
                            const std::string& /*answerVariable*/) {}
  // Queues a question (decide and cancel) answered under the key.
  virtual void OpenSelectDialog(const std::string& /*replyKey*/, const std::string& /*text*/) {}
  // Shows a talk and sets the message-wait flag: the text, a picture shown
  // with it (empty: none) and the speaking unit, whose face and name show
  // (empty: none).
  virtual void ShowTalk(const std::string& /*text*/, const std::string& /*picture*/,
                        const std::string& /*speaker*/) {}
  // Shows a picture window with its bottom edge at y, placed on x by the
  // anchor code (low three bits: 0 left edge, 1 centre, 2 right edge).
  virtual void ShowPicture(std::int32_t /*bottomY*/, const std::string& /*name*/,
                           std::int32_t /*anchor*/, std::int32_t /*x*/) {}
  virtual void HidePicture(const std::string& /*name*/) {}
  // The talk box's resting rectangle (where pictures are placed beside it).
  virtual IntRect MessageRect() const { return {}; }
  // The hero's own music: plays it when the hero has one and sets the flag.
  virtual void PlayHeroBgm() {}
  virtual bool IsHeroMusicOn() const { return false; }
  virtual void SetHeroMusicOn(bool /*on*/) {}
};
