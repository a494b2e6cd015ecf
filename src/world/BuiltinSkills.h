#pragma once

// Two skill definitions the battle code relies on: "MissileFlash" (the
// flash of a cancelled missile) and "BreakFire". Each is added only when the
// scripts define no skill of that name; a scenario's own definition is kept
// whole, nothing is merged into it.

class ScriptDatabase;

void AddBuiltinSkillDefinitions(ScriptDatabase& database);
