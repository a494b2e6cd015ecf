/*
 * Takes the effect views off the screen and deletes them at the end of a scene; the destructor
 * does the same with no window, so there the views are only deleted.
 */
#include "event/commands/ScreenEffects.h"

#include "core/loop/GameTask.h"
#include "core/loop/GameWindow.h"
#include "core/view/FrontView.h"
#include "ui/sheet/FrontViewAttach.h"

ScreenEffects::~ScreenEffects() {
  Clear(nullptr);
}

void StopFadeIn(ShownView& shown, GameTask* task) {
  // A finished fade-in is only forgotten, not removed from the task list.
  if (shown.fadeIn != nullptr && task != nullptr && shown.fadeIn->counter < shown.fadeIn->duration)
    task->RemoveTask(shown.fadeIn, true);
  shown.fadeIn = nullptr;
}

void ScreenEffects::Clear(GameWindow* owner) {
  const auto drop = [owner](FrontView*& view) {
    if (view == nullptr) return;
    if (owner != nullptr) owner->RemoveFrontView(view);
    delete view;
    view = nullptr;
  };
  for (auto& [name, shown] : images) drop(shown.view);
  images.clear();
  drop(darkness.view);
  darkness.fadeIn = nullptr;
  drop(gradient);
  lastFadeOut = nullptr;
}
