#pragma once

// The pools of the combat's objects: missiles of both battles, healing
// effects, summon flashes and volleys. Each has a first-use reserve and a
// cap beyond which nothing more is handed out, so that chains of skills
// that start themselves cannot take all the memory.

#include <cstddef>
#include <cstdint>

#include "core/view/SpritePool.h"

class RushMissile;

// The pool of a pooled class (Missile, SimpleMissile, Heal, SummonFlash).
template <class T>
SpritePool<T>& CombatPool();

// The shots, strikes or summons that one use of a skill of this rush makes:
// max(rush, 1), but never more than the missile pool holds, however large
// the definition's number (a rush near 2147483647 would count for ever;
// shots beyond the pool could never fly at once anyway). Every loop over a
// skill's rush takes its count from here and stops at the first shot the
// pool refuses.
std::int32_t ShotsOfUse(std::int32_t rush);

// The volleys: a free one, or a new one below the cap; null at the cap.
RushMissile* AcquireRushMissile();
std::size_t RushMissilePoolSize();

// Every object free: the end of a scene or of a battle (the objects must
// be out of the world and the task list).
void FreeCombatPools();
// Every object destroyed (tests, program exit).
void ClearCombatPools();
// The most objects each pool holds (and volleys at once); 0 puts the
// program's caps back. For tests of runaway chains.
void SetCombatPoolCap(std::size_t cap);
