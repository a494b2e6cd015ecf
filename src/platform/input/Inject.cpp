/*
 * Builds SDL events by hand and puts them into SDL's own queue, where they wait until the program
 * next reads its events. Each function zeroes an event, fills in the fields that matter for its
 * kind and hands it to Push. No input state is changed here, so a caller sees an effect only after
 * the queue has been read.
 */
#include "platform/input/Inject.h"

#include <SDL.h>

#include "platform/input/InputDetail.h"
#include "platform/window/WindowNative.h"

namespace platform {

namespace {

Uint8 SdlButton(MouseButton button) {
  switch (button) {
    case MouseButton::Left:
      return SDL_BUTTON_LEFT;
    case MouseButton::Right:
      return SDL_BUTTON_RIGHT;
    case MouseButton::Middle:
      return SDL_BUTTON_MIDDLE;
  }
  // Reached only by a value outside the enumerators.
  return SDL_BUTTON_LEFT;
}

void Push(SDL_Event& event) {
  // SDL copies the event into its queue, so the caller's local may go out of scope afterwards.
  SDL_PushEvent(&event);
}

void PushWindowEvent(Uint8 kind) {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = detail::MainWindowId();
  event.window.event = kind;
  Push(event);
}

}  // namespace

void InjectMouseMove(std::int32_t x, std::int32_t y) {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = detail::MainWindowId();
  // Only the position is given; the relative fields xrel and yrel stay zero.
  event.motion.x = x;
  event.motion.y = y;
  Push(event);
}

void InjectMouseButton(MouseButton button, bool down, std::int32_t x, std::int32_t y,
                       std::int32_t clicks) {
  SDL_Event event;
  SDL_zero(event);
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = detail::MainWindowId();
  event.button.button = SdlButton(button);
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  // Clamped before the cast, since the field is a Uint8: 256 would otherwise wrap to 0 clicks.
  event.button.clicks = static_cast<Uint8>(clicks < 1 ? 1 : (clicks > 255 ? 255 : clicks));
  event.button.x = x;
  event.button.y = y;
  Push(event);
}

void InjectMouseWheel(std::int32_t delta) {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_MOUSEWHEEL;
  event.wheel.windowID = detail::MainWindowId();
  // Whole notches, cut toward zero: 300 gives 2, and -100 gives 0, which is still pushed as an
  // event without movement.
  event.wheel.y = delta / WheelNotch;
  event.wheel.preciseY = static_cast<float>(event.wheel.y);
  event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  Push(event);
}

void InjectKey(Key key, bool down) {
  const int scancode = detail::ScancodeFromKey(key);
  // A key without a scancode, such as Key::None, pushes nothing.
  if (scancode == SDL_SCANCODE_UNKNOWN) return;
  SDL_Event event;
  SDL_zero(event);
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = detail::MainWindowId();
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
  // The keycode follows from the scancode by the current keyboard layout, so the two agree as they
  // would for a real key press.
  event.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
  Push(event);
}

void InjectFocus(bool gained) {
  PushWindowEvent(gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
}

void InjectWindowClose() {
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
}

void InjectQuitRequest() {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_QUIT;
  Push(event);
}

void InjectRenderDeviceReset() {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_RENDER_DEVICE_RESET;
  Push(event);
}

void InjectRenderTargetsReset() {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_RENDER_TARGETS_RESET;
  Push(event);
}

}  // namespace platform
