#pragma once

// A healing or other effect skill aimed at one unit, travelling from its
// user in an arc (or dropping onto the unit). The effect takes hold the
// moment it is launched; the sprite only brings the feedback (flash, life
// bar, numbers) when it arrives. A skill of speed 0 acts and shows at once
// and leaves no sprite.

#include <cstdint>

#include "battle/units/Damager.h"
#include "core/view/F_Chara.h"
#include "platform/memory/MemoryShares.h"

class SkillData;
class Unit;

class Heal : public F_Chara, public Damager {
 public:
  static constexpr std::size_t kPoolReserve = 1000;
  // Beyond this many effects on their way no new one is made: the pool's
  // share of the memory over what one effect holds.
  static constexpr std::size_t kPoolCap = memshare::kHealEffects / memshare::kBytesPerHealEffect;

  void Act() override;
  bool NeedsAct() override { return true; }
  bool ActsWhilePaused() override { return false; }
  bool ActsWhileLocked() override { return false; }
  bool IsKeptAtExit() override { return true; }
  CharaImage GetChip() override;
  std::int32_t GetLayer() override;

  SkillData* healSkill = nullptr;
  std::int32_t fromX = 0, fromY = 0;
  Unit* healTarget = nullptr;
  std::int32_t sideNumber = 0;
  std::int32_t healHeight = 0;
  std::int32_t progress = 0;
  std::int32_t animCount = 0;

 private:
  void Arrive();
};

// Starts the effect of the skill from the user on the target.
void LaunchHeal(Unit& target, Unit& user, SkillData& skill);

// The animation frame of an effect sprite of the skill.
CharaImage SkillFrame(const SkillData& skill, std::int32_t animCount);
// One frame of the animation counter of an effect sprite of the skill.
std::int32_t NextAnimCount(const SkillData& skill, std::int32_t animCount);
