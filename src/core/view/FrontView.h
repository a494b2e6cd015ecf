#pragma once

// A rectangle drawn in screen pixels above the world: every window, the
// button flash mark, sheet skins, the next-page mark, drag pictures. The
// renderer sorts front views by layer, then z, and draws each as a textured
// quad with its image, or lets it draw itself when it has none.

#include <cstdint>
#include <vector>

#include "core/IntRect.h"
#include "platform/gfx/CharaVertex.h"

namespace platform {
class GraphicsDevice;
}
struct TextureObject;

class FrontView {
 public:
  FrontView() = default;
  // Releases the image through the texture table and deletes its record
  // unless the table keeps it for reuse.
  virtual ~FrontView();
  FrontView(const FrontView&) = delete;
  FrontView& operator=(const FrontView&) = delete;

  // The picture drawn over the rectangle; null when the view draws itself.
  virtual TextureObject* GetImage() { return image; }
  // Draws the view itself: may write vertices of the shared buffer from
  // firstVertex on and issue its own draws. Nothing by default. The frame
  // also calls it to weigh the view (platform::StartWeighing), when its
  // draws reach nothing: it changes nothing else.
  virtual void DrawCustom(platform::GraphicsDevice& device,
                          std::vector<platform::CharaVertex>& vertexBuffer,
                          std::int32_t firstVertex);

  // Releases the image as the destructor does and leaves the pointer null.
  void ReleaseImage();

  TextureObject* image = nullptr;  // owned
  IntRect rect;
  std::int32_t layer = 0;           // higher is drawn later (in front)
  std::int32_t z = 0;               // order within a layer, given by the renderer
  std::int32_t alpha = 255;         // 0..255
  std::uint32_t colour = 0xFFFFFF;  // modulation colour 0x00BBGGRR
};

// Sorts a front-view list by layer, then z, both ascending (later entries are
// drawn in front); for after a view's z was changed in place.
void SortFrontViews(std::vector<FrontView*>& views);
