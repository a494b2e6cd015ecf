#pragma once

// What measuring and rendering text costs, told to whoever keeps count of
// work. The script work meter installs itself here (core/WorkMeter.cpp), so
// that a statement whose window lays out or draws a long text is charged
// for it where it is done; with nothing installed (or the meter closed) the
// count is free.
//
// The rates follow what the font library takes (bench/PictureBench.cpp):
// shaping a line costs by its bytes, more per byte once its buffers no
// longer fit the allocator's free lists; rendering one costs by the
// pixels of the mask it makes. Both are charged from the text and the
// height asked for, never from a font's metrics, so that the charge is the
// same on every machine whatever fonts it has.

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

// A line of this many bytes shaped (measured, or laid out to be rendered).
void ChargeTextShaped(std::size_t bytes);
// A line of this many bytes rendered at the cell height: its mask's pixels
// taken as half the height wide a byte (a two-byte character about as wide
// as the cell is high; a one-byte one at most some 0.7 of it).
void ChargeTextRendered(std::size_t bytes, std::int32_t height);

}  // namespace platform
