// The pool of pooled sprites: objects handed out while free, the lowest
// free slot first, made up to the cap (a cleared in-use mark lists the
// slot); and what a running script pays for them (the reserve made, the
// free slots taken), which does not grow with the objects in use.

#include "core/view/SpritePool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/view/F_Chara.h"
#include "support/MeteredWork.h"

namespace {

using testsupport::ChargedUnits;

constexpr IntRect kRect{0, 0, 4, 4};

TEST(SpritePoolTest, ObjectsAreHandedOutWhileFreeUpToTheCap) {
  SpritePool<F_Chara> pool(2, 3);
  F_Chara* a = pool.Acquire(nullptr, kRect);
  F_Chara* b = pool.Acquire(nullptr, kRect);
  F_Chara* c = pool.Acquire(nullptr, kRect);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(pool.Size(), 3u);
  EXPECT_EQ(pool.Acquire(nullptr, kRect), nullptr);
  b->inUse = 0;
  EXPECT_EQ(pool.Acquire(nullptr, kRect), b);
}

// The order a scan from the first object gives: the lowest free slot,
// whatever order the objects were freed in.
TEST(SpritePoolTest, TheLowestFreeObjectIsHandedOutFirst) {
  SpritePool<F_Chara> pool(4, 6);
  std::vector<F_Chara*> taken;
  for (int i = 0; i < 4; ++i) taken.push_back(pool.Acquire(nullptr, kRect));
  taken[3]->inUse = 0;
  taken[2]->inUse = 0;
  taken[0]->inUse = 0;
  taken[0]->inUse = 0;  // cleared twice, listed twice, handed out once
  EXPECT_EQ(pool.Acquire(nullptr, kRect), taken[0]);
  EXPECT_EQ(pool.Acquire(nullptr, kRect), taken[2]);
  EXPECT_EQ(pool.Acquire(nullptr, kRect), taken[3]);
  F_Chara* grown = pool.Acquire(nullptr, kRect);
  EXPECT_EQ(pool.Size(), 5u);
  EXPECT_NE(grown, nullptr);
  pool.FreeAll();
  EXPECT_EQ(pool.Acquire(nullptr, kRect), taken[0]);
  EXPECT_EQ(pool.Acquire(nullptr, kRect), taken[1]);
}

TEST(SpritePoolTest, AScriptPaysForTheReserveAndTheFreeSlotsTaken) {
  using Pool = SpritePool<F_Chara>;
  constexpr int kInUse = 10000;
  Pool pool(100);
  // The first use makes the reserve.
  const std::int64_t first = ChargedUnits([&] { pool.Acquire(nullptr, kRect); });
  EXPECT_GE(first, 100 * Pool::kObjectMade);
  std::vector<F_Chara*> taken;
  for (int i = 1; i < kInUse; ++i) taken.push_back(pool.Acquire(nullptr, kRect));
  // Every object in use: a new one is made, without looking at the others.
  const std::int64_t full = ChargedUnits([&] { pool.Acquire(nullptr, kRect); });
  EXPECT_GE(full, Pool::kObjectMade);
  EXPECT_LT(full, Pool::kObjectMade + 32);
  // The last object free again among ten thousand in use: found at once.
  taken.back()->inUse = 0;
  const std::int64_t last =
      ChargedUnits([&] { EXPECT_EQ(pool.Acquire(nullptr, kRect), taken.back()); });
  EXPECT_LT(last, 32);
}

}  // namespace
