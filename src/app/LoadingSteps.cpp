#include "app/LoadingSteps.h"

#include "app/GameManager.h"
#include "core/Random.h"

// Steps of later subsystems join the functions below in the order the
// loading runs them.

void LoadScriptsStep() {}

void LoadImagesStep() {}

void LoadSystemStep() {
  SeedRandFromTime();
  GameManager& manager = TheGameManager();
  manager.task.SetOwner(&manager);
  manager.task.SetFps(25);
  manager.task.ReserveLists(1000, 100);
  manager.CreateGameWindowParts();
}

void LoadSoundStep() {}
