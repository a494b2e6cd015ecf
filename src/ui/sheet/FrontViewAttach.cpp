/*
 * Init takes the view's alpha as full strength and queues the task; each Act then counts one frame
 * and sets the alpha in proportion.
 */
#include "ui/sheet/FrontViewAttach.h"

#include <cstdlib>

#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/view/FrontView.h"
#include "core/view/GameView.h"

FrontViewAttach::~FrontViewAttach() {
  if (!fadeIn) delete view;
}

void FrontViewAttach::Init(GameWindow* window, FrontView* frontView, std::int32_t frames) {
  owner = window;
  view = frontView;
  fadeIn = frames >= 0;
  duration = frames == 0 ? 1 : std::abs(frames);
  counter = 0;
  // Read before the alpha is zeroed below, or a fade-in would rise only to 0.
  targetAlpha = view->alpha;
  if (fadeIn) {
    view->alpha = 0;
    if (owner->view != nullptr) owner->view->AddFrontView(view);
  }
  owner->owner->task.AddTask(this);
}

void FrontViewAttach::Act() {
  ++counter;
  const double done = static_cast<double>(counter) / duration;
  if (fadeIn) {
    view->alpha =
        counter >= duration ? targetAlpha : static_cast<std::int32_t>(done * targetAlpha + 0.5);
  } else {
    // From alpha 200 over 4 frames this gives 150, 100, 50, 0.
    view->alpha = static_cast<std::int32_t>(
        static_cast<double>(duration - counter) / duration * targetAlpha + 0.5);
    if (counter >= duration) {
      owner->RemoveFrontView(view);
      delete view;
      // Cleared so that the destructor's delete does nothing.
      view = nullptr;
    }
  }
  if (counter >= duration) owner->owner->task.RemoveTask(this, true);
}
