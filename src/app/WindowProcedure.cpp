#include "app/WindowProcedure.h"

#include "app/GameManager.h"
#include "app/LoadingPhase.h"
#include "app/ScenarioChooser.h"
#include "core/loop/Options.h"
#include "core/loop/SceneFlow.h"
#include "core/view/GameMouse.h"

namespace {

void OnDeactivate() {
  GameManager& manager = TheGameManager();
  if (KeepWorldActive && manager.flow != nullptr &&
      manager.flow->GetPlayMode() == PlayMode::World) {
    return;
  }
  WindowActive = false;
  if (manager.window.mouse != nullptr) manager.window.mouse->Flush();
}

}  // namespace

bool EngineWindowProcedure(const platform::Message& message) {
  switch (message.type) {
    case platform::MessageType::Activate:
      WindowActive = true;
      return false;
    case platform::MessageType::Deactivate:
      OnDeactivate();
      return false;
    case platform::MessageType::Close:
      // The window cannot be closed while the loading thread runs; the
      // thread stops at its next step instead, and the program ends.
      if (!IsLoading()) return false;
      RequestLoadingStop();
      return true;
    case platform::MessageType::ScenarioPick:
      OnScenarioListDoubleClick();
      return false;
    default:
      return false;
  }
}
