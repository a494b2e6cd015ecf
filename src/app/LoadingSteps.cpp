#include "app/LoadingSteps.h"

#include "app/GameManager.h"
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

void LoadSoundStep() {}
