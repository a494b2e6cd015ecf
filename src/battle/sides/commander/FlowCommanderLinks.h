#pragma once

// The computer commanders' view of the battle the game flow runs: its
// running flag, castle flags, armies, dungeon floor, territory locals, the
// player's camp, the event battle's "disperse", the walls it breaks, the
// retreat search over the roads, and the battle clock once one is given.

#include "battle/sides/commander/CommanderLinks.h"

class BattleClock;
class GameData;
class GameEvent;

class FlowCommanderLinks : public CommanderLinks {
 public:
  FlowCommanderLinks(GameEvent& flow, GameData& data) : flow_(flow), data_(data) {}

  // The clock the battle runs on (null: elapsed time 0).
  void SetClock(const BattleClock* clock) { clock_ = clock; }

  bool IsBattleRunning() const override;
  bool IsDungeonExpedition() const override;
  bool HasArmies() const override;
  bool WasCastleBattle() const override;
  bool IsCastleBattle() const override;
  void CancelCastleBattle() override;
  std::int32_t ElapsedTime() const override;
  void BreakStaticUnits() override;
  bool IsPlayerAffiliated(PowerData* power, bool attacking) const override;
  bool IsDispersed() const override;
  std::vector<std::string> LocalNames() const override;
  bool HasRetreatFrom(SpotData* from, PowerData* power) const override;

 private:
  GameEvent& flow_;
  GameData& data_;
  const BattleClock* clock_ = nullptr;
};
