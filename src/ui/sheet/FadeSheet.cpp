#include "ui/sheet/FadeSheet.h"

#include <algorithm>

#include "core/loop/GameMngBase.h"
#include "ui/sheet/SheetSkins.h"

FadeSheet::FadeSheet(std::int32_t fadeDirection, std::int32_t scene, GameMngBase& gameRoot)
    : Sheet(gameRoot), direction(fadeDirection) {
  sceneValue = scene;
  duration = kMinimumFrames;
  skin = std::make_unique<FadeSheetSkin>(owner, 0x000000);
  skin->layer = kLayer;
  skin->alpha = direction == kFromBlack ? 255 : 0;
}

void FadeSheet::Start(std::int32_t frames) {
  Sheet::Start(frames);
  duration = std::max(frames, kMinimumFrames);
}

void FadeSheet::Act() {
  if (counter >= duration) return;
  if (direction == kToBlack && DialogPending()) return;
  ++counter;
  const std::int32_t d =
      std::min(255, static_cast<std::int32_t>(static_cast<double>(counter) / duration * 255 + 0.5));
  skin->alpha = direction == kToBlack ? d : 255 - d;
  if (counter < duration) return;

  skin->alpha = direction == kToBlack ? 255 : 0;
  if (next != nullptr) {
    if (direction == kFromBlack) RemoveSkin();
    next->Start(0);
    return;
  }
  ApplySceneValue();
  root->task.ReleaseLock("sheet");
  if (sceneValue == kNoScene || direction == kFromBlack) {
    DismantleChain();
  } else if (sceneValue == kStayScene) {
    // The black skin stays on screen; the sheet stops acting and goes with
    // the scene.
    root->task.RemoveTask(this, false);
    root->task.DeferDelete(this);
  }
  // A fade to black that switched the scene stays, black, until the scene
  // ends.
}
