#pragma once

// The driver's world steps, through the engine's own routines: a new game
// of the root's scenario after loading, a save file loaded instead, and the
// world saved after the last frame. Each returns an error text (UTF-8), or
// the empty text when it worked.

#include <string>

std::string StartDriverNewGame(const std::string& power);
std::string LoadDriverWorld(const std::string& path);
std::string SaveDriverWorld(const std::string& path);

// One line that tells the world: scenario, counts of powers, spots, units
// and roamers, the player's power and hero, the turn.
std::string DescribeDriverWorld();

// One line that tells the player's power: its money and unit count, each
// territory with its troops (leader and troop size, in troop order), and the
// skills (items included) of its master. Empty without a player's power.
std::string DescribeDriverPlayer();
