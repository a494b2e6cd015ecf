#include "app/LoadingSteps.h"

#include "app/GameManager.h"
#include "app/LoadingPhase.h"
#include "core/Options.h"
#include "core/Random.h"
#include "script/ScriptLoader.h"

// Steps of later subsystems join the functions below in the order the
// loading runs them.

void LoadScriptsStep() {
  // A syntax error is shown by the loader and ends the loading with a
  // ParseException.
  LoadAllScripts(TheGameManager().scripts);
}

void LoadImagesStep() {}

void LoadSystemStep() {
  SeedRandFromTime();
  GameManager& manager = TheGameManager();
  manager.task.SetOwner(&manager);
  manager.task.SetFps(25);
  manager.task.ReserveLists(1000, 100);
  manager.CreateGameWindowParts();
}

namespace {

// The defaults of the context settings sound_volume, sound_count and
// bgm_volume. The settings themselves, and the scenario's sound table of
// per-effect volumes, are handed in here once the game data object holds
// the context.
constexpr std::int32_t kSoundVolume = -2500;
constexpr std::int32_t kSoundCount = 5;
constexpr std::int32_t kBgmVolume = -1500;

}  // namespace

void LoadSoundStep() {
  SePlayer& se = TheGameManager().se;
  se.LoadSettings(kSoundVolume, kSoundCount, {});
  // Without an output device effects and music stay silent.
  se.OpenDevice();
}

void SetUpMusicStep() {
  GameManager& manager = TheGameManager();
  manager.bgm.Init(kBgmVolume, MusicOff ? nullptr : manager.se.Device(),
                   PublishLoadingProgress);
}
