// Pixel blocks that start all zero, whatever size; copies keep the pixels,
// moves hand them over.

#include "platform/memory/ZeroedPixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

using platform::ZeroedPixels;

TEST(ZeroedPixelsTest, StartsAllZeroAtEverySize) {
  // Small blocks come from the heap's free lists, large ones from fresh
  // mappings: both must read zero.
  for (std::size_t count : {std::size_t{1}, std::size_t{37}, std::size_t{1} << 22}) {
    SCOPED_TRACE(count);
    {
      // Leaves used memory behind for the small block to be carved from.
      ZeroedPixels dirty(count);
      std::fill(dirty.begin(), dirty.end(), 0xDEADBEEFu);
    }
    ZeroedPixels pixels(count);
    ASSERT_EQ(pixels.size(), count);
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p == 0; }));
  }
  EXPECT_TRUE(ZeroedPixels(0).empty());
}

TEST(ZeroedPixelsTest, CopiesKeepAndMovesHandOverThePixels) {
  ZeroedPixels a(16);
  a[3] = 0x12345678u;
  ZeroedPixels copy(a);
  a[3] = 1;
  EXPECT_EQ(copy[3], 0x12345678u);
  ZeroedPixels assigned;
  assigned = copy;
  EXPECT_EQ(assigned[3], 0x12345678u);
  const std::uint32_t* block = copy.data();
  ZeroedPixels moved(std::move(copy));
  EXPECT_EQ(moved.data(), block);
  EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move)
  assigned = std::move(moved);
  EXPECT_EQ(assigned.data(), block);
  EXPECT_EQ(assigned.size(), 16u);
}

}  // namespace
