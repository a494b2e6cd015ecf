#include "SoundLog.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "platform/sys/TerminalText.h"

namespace {

// The frame whose updates are running: effects are told with it.
std::int32_t runningFrame = 1;

// The effect hook's callable while the driver watches it.
struct ToldEffect {
  std::function<void(const std::string&)> play;
  void operator()(const std::string& name) const {
    std::fprintf(stderr, "driver: sound %s at frame %d\n",
                 platform::TerminalTextFromCp932(name).c_str(), static_cast<int>(runningFrame));
    if (play) play(name);
  }
};

// What each music channel played when last looked at ("" when silent).
std::vector<std::string> channelPieces;

void TellMusic(BgmPlayer& bgm, std::int32_t frame) {
  const auto count = static_cast<std::size_t>(std::max(bgm.ChannelCount(), 0));
  channelPieces.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    BgmChannel& channel = bgm.Channel(static_cast<std::int32_t>(i));
    const std::string piece = bgm.IsChannelPlaying(&channel) ? channel.FileName() : std::string();
    if (piece == channelPieces[i]) continue;
    channelPieces[i] = piece;
    if (!piece.empty()) {
      std::fprintf(stderr, "driver: music %s at frame %d\n",
                   platform::TerminalTextFromCp932(piece).c_str(), static_cast<int>(frame));
    }
  }
}

}  // namespace

void TellSounds(std::int32_t frame) {
  GameManager& manager = TheGameManager();
  runningFrame = frame + 1;
  if (manager.playEffect.Get().target<ToldEffect>() == nullptr) {
    manager.playEffect = ToldEffect{manager.playEffect.Get()};
  }
  TellMusic(manager.bgm, frame);
}
