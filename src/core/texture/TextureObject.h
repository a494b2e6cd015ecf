#pragma once

// A device texture made from a bitmap, with the part of it the image uses.
// Every one is listed in the global texture table (core/TextureTable.h) and
// released through it.

#include <cstdint>
#include <memory>

namespace platform {
class Texture;
}

struct TextureObject {
  // The device texture; empty when creation failed (drawers then treat the
  // record as having no image).
  std::shared_ptr<platform::Texture> texture;
  // The image's width and height divided by the texture's power-of-two
  // width and height.
  float uExtent = 0;
  float vExtent = 0;
  std::int32_t width = 0;  // power-of-two sizes
  std::int32_t height = 0;
  // On release the texture goes to the reuse list instead of being freed.
  bool reusable = false;
  // No texture because the texture budget had no room for the picture
  // (core/texture/TextureBudget.h): the picture is then its kind's missing
  // one.
  bool refused = false;
};
