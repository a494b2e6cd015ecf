#include "platform/window/PictureFit.h"

#include <SDL.h>

#include <cstdio>

namespace platform::detail {

bool FitPictureToWindow(SDL_Renderer* renderer, std::int32_t width, std::int32_t height) {
  // The renderer scales every drawing (the viewport and clip rectangles
  // with it) and maps the mouse events of its window back to the picture.
  if (SDL_RenderSetLogicalSize(renderer, width, height) != 0) {
    std::fprintf(stderr, "renderer: %s\n", SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace platform::detail
