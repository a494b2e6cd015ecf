#pragma once

// The inside of GraphicsDevice, for the platform layer's drawing code
// (textures, vertex drawing). Internal to the platform layer.

#include <map>
#include <vector>

#include "platform/gfx/Drawing.h"
#include "platform/gfx/GraphicsDevice.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace platform {

struct GraphicsDevice::Impl {
  DeviceParams params;
  SDL_Window* window = nullptr;      // null: drawing into `offscreen`
  SDL_Surface* offscreen = nullptr;  // the back buffer without a display
  SDL_Renderer* renderer = nullptr;  // null while lost after a failed reset
  Viewport viewport;
  Matrix transforms[3];
  std::vector<CharaVertex> vertices;
  CopyTally copies;                  // since the last Clear
  std::int64_t frameAllowance = -1;  // weight left; negative: none
  bool weighing = false;             // draws are weighed, not drawn
  std::int64_t weighed = 0;          // since weighing began
  bool lost = false;
  bool inScene = false;
  bool windowGone = false;  // the main window was destroyed under the device
  std::map<int, ResetListener> listeners;
  int nextListenerId = 1;

  bool MakeRenderer();
  void DropRenderer();
  void Notify(ResetPhase phase);
};

// The renderer to draw with; null while the device is lost or its window is
// gone.
SDL_Renderer* NativeRenderer(const GraphicsDevice& device);

}  // namespace platform
