#pragma once

// A picture the picture commands show: a front view that owns the texture
// of its picture and counts its bytes while it lives (fading in, shown, or
// fading out in the hands of its fade task), so that the pictures on the
// screen together are held to kMostPictureBytes (core/ScriptLimitError.h).

#include <cstdint>
#include <memory>

#include "core/view/FrontView.h"

class DibSurface;

class ShownPicture : public FrontView {
 public:
  // Takes the texture (null or without a device texture: no bytes), shown
  // at shownWidth × shownHeight on the screen, covering cover pixels of it
  // (Cover).
  ShownPicture(TextureObject* texture, std::int32_t shownWidth, std::int32_t shownHeight,
               std::int64_t cover);
  ~ShownPicture() override;

  // The bytes of a texture made for a width × height picture.
  static std::int64_t TextureBytes(std::int32_t width, std::int32_t height);
  // The bytes a width × height picture shown at shownWidth × shownHeight
  // counts: its texture's, or those of a texture of its size on the screen
  // when that is larger. A picture scaled up costs the screen what a
  // picture of that size costs: drawn, it covers (and a renderer without a
  // graphics card scales into) that many pixels.
  static std::int64_t Bytes(std::int32_t width, std::int32_t height, std::int32_t shownWidth,
                            std::int32_t shownHeight);
  std::int64_t Bytes() const { return bytes_; }
  // The bytes of every shown picture alive.
  static std::int64_t LiveBytes() { return live_; }
  // The pixels of the screen a picture placed there covers, three times as
  // many when it is drawn at another size than its own (the renderer
  // scales it every frame, at about three times the cost of a copy).
  static std::int64_t Cover(const IntRect& place, bool scaled);
  std::int64_t Cover() const { return cover_; }
  // The cover of every shown picture alive.
  static std::int64_t LiveCover() { return liveCover_; }

  // The decoded file the texture holds as it is (none for a changed copy,
  // a softened face): a picture of the same file may take the texture over.
  std::weak_ptr<const DibSurface> source;

 private:
  std::int64_t bytes_ = 0;
  std::int64_t cover_ = 0;
  static inline std::int64_t live_ = 0;
  static inline std::int64_t liveCover_ = 0;
};
