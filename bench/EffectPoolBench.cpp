// What the battle's effect objects hold at their pools' bounds: each pool
// filled to its cap from empty, every object handed out and kept in use as
// in a battle at its busiest. Reported: the heap the pool took
// ("heap_MiB", from mallinfo2), the bytes an object took with its pool's
// slot and its place on the free list ("bytes_each", what
// platform/memory/MemoryShares.h counts for it) and the objects made
// ("objects"). The time is that of filling the pool and giving it back.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstddef>

#include "battle/combat/CombatPools.h"
#include "battle/combat/Heal.h"
#include "battle/combat/Missile.h"
#include "battle/combat/SimpleMissile.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

double HeapBytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

template <class T>
void FillPool(benchmark::State& state) {
  SpritePool<T>& pool = CombatPool<T>();
  double held = 0;
  std::size_t made = 0;
  for (auto _ : state) {
    pool.Clear();
    malloc_trim(0);
    const double before = HeapBytes();
    while (pool.Acquire(nullptr, {0, 0, 16, 16}) != nullptr) {
    }
    held = HeapBytes() - before;
    made = pool.Size();
    pool.FreeAll();
  }
  pool.Clear();
  state.counters["heap_MiB"] = held / kMiB;
  state.counters["objects"] = static_cast<double>(made);
  state.counters["bytes_each"] = made != 0 ? held / static_cast<double>(made) : 0;
}

void BM_MissilePool(benchmark::State& state) {
  FillPool<Missile>(state);
}
void BM_SimpleMissilePool(benchmark::State& state) {
  FillPool<SimpleMissile>(state);
}
void BM_HealPool(benchmark::State& state) {
  FillPool<Heal>(state);
}

}  // namespace

BENCHMARK(BM_MissilePool)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SimpleMissilePool)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HealPool)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
