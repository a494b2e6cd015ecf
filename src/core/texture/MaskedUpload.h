#pragma once

// The window uploads: a window's frame drawn into a surface, where the
// marker colour 0x000001 shows the skin (the mask, another surface's
// bitmap) through. Pixel offsets x, y are counted inside the rect; the mask
// is read at the same offsets.

#include <cstdint>

#include "core/IntRect.h"
#include "core/image/DibSurface.h"

struct TextureObject;

inline constexpr std::uint32_t kMarkerRgb = 0x000001;
// What a pixel beyond the mask's area gets as alpha.
inline constexpr std::uint32_t kBeyondMaskAlpha = 0x60;

// Frame pixels become opaque inside the mask's area (else alpha 0x60);
// marker pixels take the mask's pixel with alpha, or transparent black where
// the mask has nothing (no bits, outside it, or the marker itself).
void UploadMaskedDibToTexture(const IntRect& rect, const DibSurface& surface,
                              const BitmapDescription& mask, TextureObject* texture,
                              std::int32_t alpha);

// As above with soft edges: the skin fades out around the inner rect
// (shrunk by a third of its inset) over the inset plus that third, and with
// shade set it darkens from a quarter of the width on, to half brightness
// at five eighths and beyond. The skin is shaded in what is uploaded, never
// in the mask itself, which other windows share.
void UploadMaskedDibToTextureShaded(const BitmapDescription& mask, const IntRect& innerRect,
                                    const DibSurface& surface, TextureObject* texture,
                                    const IntRect& rect, std::int32_t alpha, bool shade);

// A left-to-right reveal: within each reveal rect (rect-relative), pixels
// left of the rect's left plus its offset are opaque, and from there on
// fade into the skin, 0.85 of 255 a pixel.
void UploadDibToTextureFaded(const IntRect* revealRects, std::int32_t alpha,
                             const DibSurface& surface, const BitmapDescription& mask,
                             std::int32_t rectCount, const std::int32_t* revealOffsets,
                             TextureObject* texture, const IntRect& rect);
