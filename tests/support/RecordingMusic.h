#pragma once

// A music output that writes down what it is asked to play, for the tests
// of the music commands and of the music choice.

#include <string>
#include <vector>

#include "core/Unset.h"
#include "event/services/MusicOutput.h"

namespace testsupport {

class RecordingMusic : public MusicOutput {
 public:
  void Play(const std::string& name, std::int32_t volume) override {
    calls.push_back("play " + name + (volume == Unset ? "" : " " + std::to_string(volume)));
  }
  void PlayShuffled(const std::vector<std::string>& names) override {
    std::string joined = "list";
    for (const auto& name : names) joined += " " + name;
    calls.push_back(joined);
  }
  void SetVolume(std::int32_t volume, bool) override {
    calls.push_back("volume " + std::to_string(volume));
  }
  void StopAll(bool) override { calls.push_back("stop"); }
  std::vector<std::string> calls;
};

}  // namespace testsupport
