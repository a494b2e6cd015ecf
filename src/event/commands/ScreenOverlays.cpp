/*
 * Fades the screen to and from black and lays a darkness or a gradient over it. A command does
 * nothing when the root or window it needs is missing. The overlay views and the last fade-out are
 * kept in runner.effects for later commands: FadeFromBlack takes the skin off the sheet that
 * FadeToBlack left, and an old darkness or gradient is taken down before a new one is made.
 */
#include "event/commands/ScreenOverlays.h"

#include <algorithm>

#include "core/loop/Options.h"
#include "core/view/GameView.h"
#include "event/ScriptArgs.h"
#include "event/ScriptHolds.h"
#include "event/commands/PictureCommandSupport.h"
#include "ui/sheet/FadeSheet.h"
#include "ui/sheet/FrontViewAttach.h"
#include "ui/sheet/SheetSkins.h"

namespace {

constexpr std::int32_t kPictureFadeFrames = 20;
constexpr std::int32_t kDarknessFrames = 16;
constexpr std::int32_t kDarknessLayer = -1000;

}  // namespace

bool FadeToBlack(EventRunner& runner, const ScriptArgs& args) {
  GameMngBase* root = runner.root;
  if (root == nullptr) return true;
  auto* sheet = new FadeOutSheet(kStayScene, *root);
  sheet->Start(HoldFrames(args.Count() > 0 ? args.Number(0) : kPictureFadeFrames));
  runner.effects.lastFadeOut = sheet;
  return true;
}

bool FadeFromBlack(EventRunner& runner, const ScriptArgs& args) {
  GameMngBase* root = runner.root;
  if (root == nullptr) return true;
  if (Sheet* last = runner.effects.lastFadeOut) {
    // The sheet itself goes with the scene, as every finished fade does.
    last->RemoveSkin();
    // Forgotten so that a second fade from black does not touch the sheet again.
    runner.effects.lastFadeOut = nullptr;
  }
  auto* sheet = new FadeInSheet(*root);
  sheet->Start(HoldFrames(args.Count() > 0 ? args.Number(0) : kPictureFadeFrames));
  return true;
}

void ShowDarkness(EventRunner& runner, const ScriptArgs& args) {
  GameWindow* window = picturecmd::Window(runner);
  ShownView& darkness = runner.effects.darkness;
  if (window == nullptr) return;
  if (args.Count() == 0) {
    if (darkness.view != nullptr) {
      StopFadeIn(darkness, picturecmd::Task(runner));
      auto* fade = new FrontViewAttach;
      // The negative count makes this a fade-out; the view is then the task's, so the pointer is
      // dropped without a delete.
      fade->Init(window, darkness.view, -kDarknessFrames);
      darkness.view = nullptr;
    }
    return;
  }
  const bool replaced = darkness.view != nullptr;
  if (replaced) {
    StopFadeIn(darkness, picturecmd::Task(runner));
    window->RemoveFrontView(darkness.view);
    delete darkness.view;
    darkness.view = nullptr;
  }
  const auto byte = [&args](std::size_t i) {
    // Only the low eight bits count, and a missing colour argument is 0: 255, 256 and nothing give
    // 255, 0 and 0, so the colour 0xFF0000.
    return args.Count() > i ? static_cast<std::uint32_t>(args.Number(i)) & 0xFF : 0u;
  };
  auto* view = new FadeSheetSkin(window, (byte(1) << 16) | (byte(2) << 8) | byte(3));
  view->alpha = std::clamp(args.Number(0), 0, 255);
  view->layer = kDarknessLayer;
  view->rect = {0, 0, ScreenWidth, ScreenHeight};
  darkness.view = view;
  const std::int32_t frames = args.Count() > 4 ? args.Number(4) : kDarknessFrames;
  // A replacement goes up at once, whatever the frame argument says, since fading it in would
  // first show the screen undarkened.
  if (replaced || frames == 0) {
    if (GameView* screen = picturecmd::View(runner)) screen->AddFrontView(view);
  } else {
    darkness.fadeIn = new FrontViewAttach;
    darkness.fadeIn->Init(window, view, picturecmd::Frames(frames));
  }
}

void ShowGradient(EventRunner& runner, const ScriptArgs& args) {
  GameWindow* window = picturecmd::Window(runner);
  FrontView*& gradient = runner.effects.gradient;
  if (window == nullptr) return;
  if (gradient != nullptr) {
    window->RemoveFrontView(gradient);
    delete gradient;
    gradient = nullptr;
  }
  // Reading stops at the first missing argument.
  std::int32_t values[6] = {4, 0, 0, 0, 255, 100};
  // Arguments left out keep their defaults: 2 and 123 alone give 2, 123, 0, 0, 255, 100.
  for (std::size_t i = 0; i < 6 && i < args.Count(); ++i) values[i] = args.Number(i);
  auto* view = new DungeonSheetSkin(DigitColour(values[1]), values[3], values[4], window, values[0],
                                    DigitColour(values[2]), values[5]);
  view->rect = {0, 0, ScreenWidth, ScreenHeight};
  gradient = view;
  if (GameView* screen = picturecmd::View(runner)) screen->AddFrontView(view);
}
