#include "event/commands/ScreenEffects.h"

#include "core/loop/GameWindow.h"
#include "ui/FrontView.h"

ScreenEffects::~ScreenEffects() {
  Clear(nullptr);
}

void ScreenEffects::Clear(GameWindow* owner) {
  const auto drop = [owner](FrontView*& view) {
    if (view == nullptr) return;
    if (owner != nullptr) owner->RemoveFrontView(view);
    delete view;
    view = nullptr;
  };
  for (auto& [name, view] : images) drop(view);
  images.clear();
  drop(darkness);
  drop(gradient);
  lastFadeOut = nullptr;
}
