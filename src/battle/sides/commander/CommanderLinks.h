#pragma once

// What the computer commanders ask of the battle that runs: whether it runs
// at all, what kind of battle it is, the clock, and the few things they may
// change in it (the castle battle given up, the static units broken). The
// war flow installs its answers; the base answers for a plain field battle
// between armies that runs, at elapsed time 0, with nobody of the player.

#include <cstdint>
#include <string>
#include <vector>

class PowerData;
class SpotData;

class CommanderLinks {
 public:
  virtual ~CommanderLinks() = default;

  virtual bool IsBattleRunning() const { return true; }
  virtual bool IsDungeonExpedition() const { return false; }
  // A battle between armies (a war); false for an event battle.
  virtual bool HasArmies() const { return true; }
  // The castle flag the battle was set up with, and the current one (a
  // defender that gives up its castle clears it).
  virtual bool WasCastleBattle() const { return false; }
  virtual bool IsCastleBattle() const { return false; }
  virtual void CancelCastleBattle() {}
  virtual void BreakStaticUnits() {}
  // The battle clock's elapsed time (BattleClock::GetElapsedTime).
  virtual std::int32_t ElapsedTime() const { return 0; }
  // The power is the player's, or the player's lone hero fights on the side.
  virtual bool IsPlayerAffiliated(PowerData* /*power*/, bool /*attacking*/) const { return false; }
  // The event battle's definition asks its sides to spread out ("disperse").
  virtual bool IsDispersed() const { return false; }
  // The names of the battle territory's locals ("yorozu").
  virtual std::vector<std::string> LocalNames() const { return {}; }
  // A friendly territory of the power is reachable from the territory.
  virtual bool HasRetreatFrom(SpotData* /*from*/, PowerData* /*power*/) const { return true; }
};

// The installed links; the base's answers when none is installed.
CommanderLinks& TheCommanderLinks();
// Null puts the base's answers back.
void SetCommanderLinks(CommanderLinks* links);
