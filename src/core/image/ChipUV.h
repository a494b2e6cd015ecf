#pragma once

// The texture coordinates of a named atlas chip. For a chip rect in a
// power-of-two texture of W × H pixels: left u = (left + 0.5) / W, top v =
// (top + 0.5) / H, right u = (right - 0.5) / W, bottom v = (bottom - 0.5) / H,
// so that sampling stays inside the chip's own pixels.

struct ChipUV {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
  float uExtent = 0;  // right - left
  float vExtent = 0;  // bottom - top
  bool operator==(const ChipUV&) const = default;
};

// True when the chip has no area in u or in v: such a chip draws nothing.
inline bool IsChipEmpty(const ChipUV& uv) {
  return uv.uExtent == 0 || uv.vExtent == 0;
}
