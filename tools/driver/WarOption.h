#pragma once

// The driver's "--war SPOT [--attacker POWER] [--unwatched]": after loading,
// a new game of the root's scenario watched by nobody goes to the strategy
// map, and as soon as nothing holds the map the attacker (by default the
// strongest power owning a territory next to SPOT) attacks SPOT with the
// troops of its neighbouring territories. The battle is fought on the
// battle map (the driver answers the question whether to watch it), or
// unwatched (in the simulation window on the strategy map, whose forces it
// tells). When the war is over and the strategy map is back, the driver
// tells the winner and the losses and ends. With "--war-player" the new
// game is led by the attacker, so the player takes part in the war; with
// "--blind" the new game has the fog of war on (as a scenario whose
// "blind" is "on"). With "--war-from FRAME" the war waits for that frame,
// and what the input chose in the tool window decides the offer. Test tooling.

#include <cstdint>
#include <string>
#include <vector>

class Unit;

struct WarOptions {
  std::string spot;  // empty: no war
  std::string attacker;
  bool unwatched = false;
  bool player = false;  // the attacker is the player's power
  bool blind = false;   // the fog of war is on
  // The war is declared no earlier than this frame, so that input can set
  // the tool window's watch choices first.
  std::int32_t from = 0;
};

// Starts the watched game on its way to the strategy map; an error text,
// or empty.
std::string StartDriverWar(const WarOptions& options);
// Each frame: declares the war, answers its question, notices its end. An
// error text when the war cannot be declared; sets done once the war is
// over and its result has been shown for a while.
std::string StepDriverWar(const WarOptions& options, std::int32_t frame, bool& done);
// The war's result: winner and losses, or why there was none.
std::string DescribeDriverWar();
// The war was declared (it waits until nothing holds the strategy map).
bool DriverWarDeclared();
// A side's losses on the field: "F fallen, E fled of N".
std::string DescribeFieldLosses(const std::vector<Unit*>& units);
