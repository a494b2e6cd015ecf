#pragma once

// The header of a save written now: the difficulty, the scenario, the
// leader (the player's power, else the hero, else empty when watching), the
// current turn and the local time. The save window and the automatic save
// write it before the world.

#include <string>

class GameData;

std::string BuildSaveHeader(const GameData& data);
