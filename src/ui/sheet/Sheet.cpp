#include "ui/sheet/Sheet.h"

#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/view/GameView.h"
#include "ui/sheet/SheetFlow.h"

Sheet::Sheet(GameMngBase& gameRoot) : root(&gameRoot), owner(&gameRoot.window) {}

Sheet::~Sheet() {
  surface.Release();
  // The neighbours of the chain forget this sheet; a next sheet that was
  // never started belongs to no list and goes with it (a chain cut short
  // by the scene's end).
  if (previous != nullptr && previous->next == this) previous->next = nullptr;
  if (next != nullptr) {
    if (next->previous == this) next->previous = nullptr;
    if (!next->started_) delete next;
  }
}

void Sheet::Start(std::int32_t) {
  started_ = true;
  root->task.AddTask(this);
  if (owner->view != nullptr && skin != nullptr) owner->view->AddFrontView(skin.get());
  root->task.TakeLock("sheet");
}

void Sheet::RemoveSkin() {
  if (skin != nullptr) owner->RemoveFrontView(skin.get());
}

bool Sheet::DialogPending() {
  const SheetFlow* flow = CurrentSheetFlow();
  return flow != nullptr && flow->IsDialogPending();
}

void Sheet::ApplySceneValue() {
  if (sceneValue >= kNoScene) return;
  if (SheetFlow* flow = CurrentSheetFlow()) flow->SetSceneCode(sceneValue);
  root->runState = 1;
}

void Sheet::DismantleChain() {
  for (Sheet* sheet = this; sheet != nullptr; sheet = sheet->previous) {
    sheet->RemoveSkin();
    root->task.RemoveTask(sheet, true);
  }
}

void Sheet::EndChain() {
  ApplySceneValue();
  root->task.ReleaseLock("sheet");
  DismantleChain();
}
