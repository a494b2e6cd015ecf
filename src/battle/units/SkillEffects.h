#pragma once

// The one-shot effects of skill records (flashes such as "MissileFlash"
// and "BreakFire") shown on the battle field.

#include <cstdint>

#include "core/Unset.h"

class GameWindow;
class SkillData;
struct FlashEffect;

// The effect values of a skill record; one per record, kept until
// ClearSkillEffects.
const FlashEffect& FlashEffectOf(const SkillData& skill);
void ClearSkillEffects();

// Shows the effect of the named skill record centred on (x, y); an unset
// size takes the record's own.
void ShowSkillFlash(GameWindow* owner, const SkillData& skill, std::int32_t x, std::int32_t y,
                    std::int32_t size = Unset);
