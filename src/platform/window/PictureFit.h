#pragma once

// The window's picture is drawn at the client size the command line asked
// for. The window keeps that size (it has no resizing frame), but a window
// manager may still force another one on it; the picture is then scaled to
// the window as it really is, keeping its aspect with black bars beside or
// above and below it, so that nothing drawn near an edge (the command menu,
// the turn counter) is cut off or left stranded. The mouse's positions in
// the window come back in the picture's pixels. Internal to the platform
// layer.

#include <cstdint>

struct SDL_Renderer;

namespace platform::detail {

// Makes the renderer of the main window draw a picture of width × height
// scaled to the window; false when the renderer refuses.
bool FitPictureToWindow(SDL_Renderer* renderer, std::int32_t width, std::int32_t height);

}  // namespace platform::detail
