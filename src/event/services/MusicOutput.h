#pragma once

// Where the script's and the game flow's music choices go: the game root's
// music player by default; tests put a recorder in its place.

#include <cstdint>
#include <string>
#include <vector>

class GameMngBase;

class MusicOutput {
 public:
  virtual ~MusicOutput() = default;
  // Plays the piece looped from its start, cross-faded; volume Unset is the
  // default volume.
  virtual void Play(const std::string& name, std::int32_t volume);
  // Shuffles the list and plays it piece after piece.
  virtual void PlayShuffled(const std::vector<std::string>& names);
  virtual void SetVolume(std::int32_t volume, bool fade);
  virtual void StopAll(bool fade);

  GameMngBase* root = nullptr;
};
