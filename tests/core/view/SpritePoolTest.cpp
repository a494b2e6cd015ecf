// The pool of pooled sprites: objects handed out while free, made up to the
// cap, and what a running script pays for them (the reserve made, the
// objects looked at for a free one).

#include "core/view/SpritePool.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "core/view/F_Chara.h"
#include "support/MeteredWork.h"

namespace {

using testsupport::ChargedUnits;

TEST(SpritePoolTest, ObjectsAreHandedOutWhileFreeUpToTheCap) {
  SpritePool<F_Chara> pool(2, 3);
  F_Chara* a = pool.Acquire(nullptr, {0, 0, 4, 4});
  F_Chara* b = pool.Acquire(nullptr, {0, 0, 4, 4});
  F_Chara* c = pool.Acquire(nullptr, {0, 0, 4, 4});
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(pool.Size(), 3u);
  EXPECT_EQ(pool.Acquire(nullptr, {0, 0, 4, 4}), nullptr);
  b->inUse = 0;
  EXPECT_EQ(pool.Acquire(nullptr, {0, 0, 4, 4}), b);
}

TEST(SpritePoolTest, AScriptPaysForTheReserveAndTheObjectsLookedAt) {
  using Pool = SpritePool<F_Chara>;
  Pool pool(100);
  // The first use makes the reserve.
  const std::int64_t first = ChargedUnits([&] { pool.Acquire(nullptr, {0, 0, 4, 4}); });
  EXPECT_GE(first, 100 * Pool::kObjectMade);
  for (int i = 1; i < 100; ++i) pool.Acquire(nullptr, {0, 0, 4, 4});
  // Every object in use: the next is found past all of them, and made.
  const std::int64_t full = ChargedUnits([&] { pool.Acquire(nullptr, {0, 0, 4, 4}); });
  EXPECT_GE(full, 100 + Pool::kObjectMade);
  EXPECT_LT(full, 200 + Pool::kObjectMade);
  // The first object free again: found at once.
  pool.FreeAll();
  const std::int64_t free = ChargedUnits([&] { pool.Acquire(nullptr, {0, 0, 4, 4}); });
  EXPECT_LT(free, 5);
}

}  // namespace
