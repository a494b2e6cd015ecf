#pragma once

// The pools of the combat's objects: missiles of both battles, healing
// effects, summon flashes and volleys.

// Every object free: the end of a scene or of a battle (the objects must
// be out of the world and the task list).
void FreeCombatPools();
// Every object destroyed (tests, program exit).
void ClearCombatPools();
