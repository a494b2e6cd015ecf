#pragma once

// What the scene renderer needs of the edge panel of the world and
// selection screens (built by the window framework): drawing itself after
// the background picture, through the shared vertex buffer, and being
// deleted by the view that owns it.

#include <vector>

#include "platform/gfx/CharaVertex.h"

namespace platform {
class GraphicsDevice;
}

class EdgePanel {
 public:
  virtual ~EdgePanel() = default;
  virtual void Draw(platform::GraphicsDevice& device,
                    std::vector<platform::CharaVertex>& vertexBuffer) = 0;
};
