#pragma once

// What measuring and rendering text costs, told to whoever keeps count of
// work. The script work meter installs itself here (core/WorkMeter.cpp), so
// that a statement whose window lays out or draws a long text is charged
// for it where it is done; with nothing installed (or the meter closed) the
// count is free.
//
// The rates follow what the font library takes (bench/TextWorkBench.cpp):
// shaping a line costs by its bytes, more per byte once its buffers no
// longer fit the allocator's free lists; rendering one costs by the
// pixels of the mask it makes.

#include <cstddef>
#include <cstdint>

namespace platform {

// Whether the work is counted now (a statement runs on this thread), and
// the units it costs.
struct TextWorkCounter {
  bool (*counting)() = nullptr;
  void (*charge)(std::int64_t units) = nullptr;
};

// Installs the counter (an empty one: none).
void SetTextWorkCounter(TextWorkCounter counter);
// A counter is installed and counts now: the renderer then measures a line
// first, so that its mask is charged before it is made.
bool TextWorkCounted();

// A line of this many bytes shaped (measured, or laid out to be rendered).
void ChargeTextShaped(std::size_t bytes);
// A mask of this many pixels rendered.
void ChargeTextPixels(std::int64_t width, std::int64_t height);

}  // namespace platform
