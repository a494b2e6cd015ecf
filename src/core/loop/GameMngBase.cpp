/*
 * Ties the task list, the window part and the two players together: the first two get a back
 * pointer to this object, and the sound hooks capture it, so they work only while it lives.
 */
#include "core/loop/GameMngBase.h"

#include "core/view/GameMouse.h"

GameMngBase::GameMngBase() {
  task.SetOwner(this);
  window.owner = this;
  InstallSoundHooks();
}

void GameMngBase::InstallSoundHooks() {
  updateMusic = [this](std::int32_t frame) { bgm.Update(static_cast<std::uint32_t>(frame)); };
  playEffect = [this](const std::string& name) { se.Play(name); };
  stopMusicNow = [this] { bgm.StopAll(false); };
}

GameMngBase::~GameMngBase() = default;

void GameMngBase::PollInput() {
  if (window.mouse != nullptr) window.mouse->Poll();
}

bool GameMngBase::IsInVisibleArea(const IntRect& rect) const {
  if (window.view == nullptr) return true;
  const IntRect area = window.GetVisibleRect();
  // Strict comparisons leave out mere contact: with an area from 0 to 800, a rectangle whose left
  // is 800 does not count.
  return area.left < rect.right && area.right > rect.left && area.top < rect.bottom &&
         area.bottom > rect.top;
}

void GameMngBase::PlaySe(const std::string& name, const IntRect* charaRect) {
  if (charaRect != nullptr && !IsInVisibleArea(*charaRect)) return;
  if (playEffect) playEffect(name);
}

void GameMngBase::ResetBase() {
  task.ResetAll();
  task.SetOwner(this);
  runState = 0;
  window.screen = {};
}
