#pragma once

// The base of the game manager: the frame machinery (task list, window part)
// and the virtual operations the frame pump calls each frame.

#include <cstdint>
#include <functional>
#include <string>

#include "core/Installed.h"
#include "core/IntRect.h"
#include "core/loop/GameTask.h"
#include "core/loop/GameWindow.h"
#include "core/sound/BgmPlayer.h"
#include "core/sound/SePlayer.h"

class GameMngBase {
 public:
  GameMngBase();
  virtual ~GameMngBase();
  GameMngBase(const GameMngBase&) = delete;
  GameMngBase& operator=(const GameMngBase&) = delete;

  // The main loop: sets up scene after scene and runs their frames until the
  // game is told to quit.
  virtual std::int32_t Run() = 0;
  // Tears the current scene down.
  virtual void ClearScene() = 0;
  // Polls the input reader once a frame.
  virtual void PollInput();
  virtual bool IsPauseRequested() { return false; }
  virtual void EnterPause() {}
  virtual void LeavePause() {}
  // Called by whoever takes the first named lock, and by the pump when the
  // last lock has been released.
  virtual void OnLocked() {}
  virtual void OnUnlocked() {}
  // Plays a sound effect for an object whose screen rectangle is given (null
  // for none); nothing plays when that rectangle lies outside the visible
  // area.
  virtual void PlaySe(const std::string& name, const IntRect* charaRect);

  // Whether a rectangle overlaps the visible area strictly: the window part's
  // screen rectangle grown by the view's extents. True without a view.
  bool IsInVisibleArea(const IntRect& rect) const;

  // 0 while a scene runs, 1 when a scene change has been asked for, 2 when
  // the program is to quit.
  std::int32_t runState = 0;
  GameTask task;
  GameWindow window;

  // The sound-effect player (it owns the sound output) and the music player.
  SePlayer se;
  BgmPlayer bgm;

  // The frame machinery reaches the players through these hooks, which
  // InstallSoundHooks points at the players above; a test may replace them
  // to watch the calls.
  Hook<void(std::int32_t frame)> updateMusic{"GameMngBase::updateMusic"};
  Hook<void(const std::string& name)> playEffect{"GameMngBase::playEffect"};
  Hook<void()> stopMusicNow{"GameMngBase::stopMusicNow"};
  void InstallSoundHooks();

  // Forgets the scene machinery's state: the task list (deleting nothing),
  // the run state and the window part's rectangle. The window part's objects
  // stay.
  void ResetBase();
};
