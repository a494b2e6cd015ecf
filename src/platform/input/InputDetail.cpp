/*
 * Translates between the engine's keys and SDL's scancodes, in both directions, by searching one
 * constant table.
 */
#include "platform/input/InputDetail.h"

#include <SDL.h>

#include <array>

namespace platform::detail {

namespace {

struct Pair {
  Key key;
  SDL_Scancode scancode;
};

// Each key and each scancode appears once, so translating there and back gives the same key. Keep
// it so when adding a pair, since the first match wins.
constexpr std::array<Pair, 20> kPairs{{
    {Key::Escape, SDL_SCANCODE_ESCAPE},
    {Key::Space, SDL_SCANCODE_SPACE},
    {Key::Z, SDL_SCANCODE_Z},
    {Key::X, SDL_SCANCODE_X},
    {Key::C, SDL_SCANCODE_C},
    {Key::V, SDL_SCANCODE_V},
    {Key::A, SDL_SCANCODE_A},
    {Key::S, SDL_SCANCODE_S},
    {Key::Digit1, SDL_SCANCODE_1},
    {Key::Digit2, SDL_SCANCODE_2},
    {Key::Digit3, SDL_SCANCODE_3},
    {Key::Digit4, SDL_SCANCODE_4},
    {Key::LeftCtrl, SDL_SCANCODE_LCTRL},
    {Key::RightCtrl, SDL_SCANCODE_RCTRL},
    {Key::LeftShift, SDL_SCANCODE_LSHIFT},
    {Key::RightShift, SDL_SCANCODE_RSHIFT},
    {Key::Up, SDL_SCANCODE_UP},
    {Key::Down, SDL_SCANCODE_DOWN},
    {Key::Enter, SDL_SCANCODE_RETURN},
    {Key::KeypadEnter, SDL_SCANCODE_KP_ENTER},
}};

}  // namespace

// Takes a plain int, so a number outside SDL's range simply matches nothing.
Key KeyFromScancode(int scancode) {
  for (const Pair& pair : kPairs) {
    if (pair.scancode == scancode) return pair.key;
  }
  return Key::None;
}

int ScancodeFromKey(Key key) {
  for (const Pair& pair : kPairs) {
    if (pair.key == key) return pair.scancode;
  }
  // InjectKey tests for this value to push no event.
  return SDL_SCANCODE_UNKNOWN;
}

}  // namespace platform::detail
