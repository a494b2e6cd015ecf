#pragma once

// Which frames the driver draws besides the ones it shoots: none by
// default, or, of the frames the game draws, every one (--draw-all), those
// whose number is a multiple of N (--draw-every N), or each one at even
// chances (--draw-skip SEED). The chances come from a generator of the
// driver's own, so that asking for them leaves the game's random numbers
// as they are. Test tooling: a seeded game must go the same way however
// many of its frames are drawn.

#include <cstdint>
#include <random>

struct DriverOptions;

class DrawnFrames {
 public:
  explicit DrawnFrames(const DriverOptions& options);

  // Whether the frame, which the game is about to draw, is drawn. Asked
  // once for each such frame, in order.
  bool Draws(std::int32_t frame);
  // Whether any of the three options was given.
  bool Asked() const { return all_ || every_ > 0 || skipping_; }

 private:
  bool all_ = false;
  std::int32_t every_ = 0;
  bool skipping_ = false;
  std::mt19937 skips_;
};
