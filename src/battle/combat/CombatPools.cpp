/*
 * Holds the one set of pools that combat effects are taken from, each a function-local static made
 * at its first call. Missiles, simple missiles, heals and summon flashes live in SpritePools,
 * while volleys sit in a plain vector and are told apart by their inUse flag. The caps can be
 * changed at run time, and the full-pool notes are then written again because they quote the cap.
 */
#include "battle/combat/CombatPools.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "battle/combat/Heal.h"
#include "battle/combat/Missile.h"
#include "battle/combat/RushMissile.h"
#include "battle/combat/SimpleMissile.h"
#include "battle/combat/Summon.h"
#include "core/Sjis.h"

namespace {

// The volleys are held by pointer, so a RushMissile handed out keeps its address when the vector
// grows.
struct RushPool {
  std::vector<std::unique_ptr<RushMissile>> volleys;
  std::size_t cap = RushMissile::kPoolCap;
};

RushPool& Volleys() {
  static RushPool pool;
  return pool;
}

// What debug mode says when the pool first refuses an effect: which, and
// its bound.
template <class T>
struct PoolNote;
template <>
struct PoolNote<Missile> {
  static constexpr const char* kWhat = "戦闘の飛び道具が多すぎます（";
};
template <>
struct PoolNote<SimpleMissile> {
  static constexpr const char* kWhat = "見ない戦闘の飛び道具が多すぎます（";
};
template <>
struct PoolNote<Heal> {
  static constexpr const char* kWhat = "戦闘の回復の効果が多すぎます（";
};

// The text takes the cap's number now, so this must run again after each SetCap or the note quotes
// the old bound.
template <class T>
SpritePool<T>& Noted(SpritePool<T>& pool) {
  pool.SetFullNote(Sjis(PoolNote<T>::kWhat) + std::to_string(pool.Cap()) + Sjis("個まで）"));
  return pool;
}

}  // namespace

template <>
SpritePool<Missile>& CombatPool<Missile>() {
  static SpritePool<Missile> pool(Missile::kPoolReserve, Missile::kPoolCap);
  // The static makes the note be set once, at the first call, and not at each use of the pool.
  [[maybe_unused]] static const bool noted = (Noted(pool), true);
  return pool;
}

template <>
SpritePool<SimpleMissile>& CombatPool<SimpleMissile>() {
  static SpritePool<SimpleMissile> pool(SimpleMissile::kPoolReserve, SimpleMissile::kPoolCap);
  [[maybe_unused]] static const bool noted = (Noted(pool), true);
  return pool;
}

template <>
SpritePool<Heal>& CombatPool<Heal>() {
  static SpritePool<Heal> pool(Heal::kPoolReserve, Heal::kPoolCap);
  [[maybe_unused]] static const bool noted = (Noted(pool), true);
  return pool;
}

// There is no PoolNote for SummonFlash, so this pool gets no note and its cap is set without
// SetNotedCap.
template <>
SpritePool<SummonFlash>& CombatPool<SummonFlash>() {
  static SpritePool<SummonFlash> pool(SummonFlash::kPoolReserve, SummonFlash::kPoolCap);
  return pool;
}

// With a cap of 500 a rush of 0 gives 1, 3 gives 3 and 2147483647 gives 500. The cap is cut to
// INT32_MAX before the cast, and the upper bound is at least 1, so the clamp's bounds stay in
// order even for a cap of 0.
std::int32_t ShotsOfUse(std::int32_t rush) {
  const std::size_t cap = std::min<std::size_t>(CombatPool<Missile>().Cap(), INT32_MAX);
  return std::clamp(rush, 1, std::max(static_cast<std::int32_t>(cap), 1));
}

// The volley is not marked here: until its inUse is set, the next call can return the same one.
// The cap is checked only before making a new volley, so after the cap is lowered the free ones
// above it are still reused.
RushMissile* AcquireRushMissile() {
  RushPool& pool = Volleys();
  for (const auto& rush : pool.volleys) {
    if (!rush->inUse) return rush.get();
  }
  if (pool.volleys.size() >= pool.cap) return nullptr;
  pool.volleys.push_back(std::make_unique<RushMissile>());
  return pool.volleys.back().get();
}

std::size_t RushMissilePoolSize() {
  return Volleys().volleys.size();
}

// Only the flags are cleared; the volleys stay allocated for the next battle, whereas
// ClearCombatPools destroys them and leaves any pointer to them dangling.
void ResetRushMissilePool() {
  for (const auto& rush : Volleys().volleys) rush->inUse = false;
}

void FreeCombatPools() {
  CombatPool<Missile>().FreeAll();
  CombatPool<SimpleMissile>().FreeAll();
  CombatPool<Heal>().FreeAll();
  CombatPool<SummonFlash>().FreeAll();
  ResetRushMissilePool();
}

void ClearCombatPools() {
  CombatPool<Missile>().Clear();
  CombatPool<SimpleMissile>().Clear();
  CombatPool<Heal>().Clear();
  CombatPool<SummonFlash>().Clear();
  Volleys().volleys.clear();
}

namespace {

template <class T>
void SetNotedCap(std::size_t cap) {
  SpritePool<T>& pool = CombatPool<T>();
  pool.SetCap(cap != 0 ? cap : T::kPoolCap);
  Noted(pool);
}

}  // namespace

void SetCombatPoolCap(std::size_t cap) {
  SetNotedCap<Missile>(cap);
  SetNotedCap<SimpleMissile>(cap);
  SetNotedCap<Heal>(cap);
  CombatPool<SummonFlash>().SetCap(cap != 0 ? cap : SummonFlash::kPoolCap);
  Volleys().cap = cap != 0 ? cap : RushMissile::kPoolCap;
}
