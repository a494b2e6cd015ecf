/*
 * Forwards music requests to the music player of the game root, and silently drops them while root
 * is null, so callers need no check of their own.
 */
#include "event/services/MusicOutput.h"

#include "core/loop/GameMngBase.h"

void MusicOutput::Play(const std::string& name, std::int32_t volume) {
  if (root != nullptr) root->bgm.Play(name, 0, true, volume, true, false);
}

void MusicOutput::PlayShuffled(const std::vector<std::string>& names) {
  if (root != nullptr) root->bgm.PlayShuffled(names);
}

void MusicOutput::SetVolume(std::int32_t volume, bool fade) {
  if (root != nullptr) root->bgm.SetVolume(volume, fade);
}

void MusicOutput::StopAll(bool fade) {
  if (root != nullptr) root->bgm.StopAll(fade);
}
