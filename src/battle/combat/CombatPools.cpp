#include "battle/combat/CombatPools.h"

#include "battle/combat/Heal.h"
#include "battle/combat/Missile.h"
#include "battle/combat/RushMissile.h"
#include "battle/combat/SimpleMissile.h"
#include "battle/combat/Summon.h"

void FreeCombatPools() {
  FreeMissilePool();
  FreeSimpleMissilePool();
  FreeHealPool();
  FreeSummonFlashPool();
  ResetRushMissilePool();
}

void ClearCombatPools() {
  ClearMissilePool();
  ClearSimpleMissilePool();
  ClearHealPool();
  ClearSummonFlashPool();
  ResetRushMissilePool();
}
