#pragma once

// Steps that a new game and a loaded game share.

class GameData;

// The difficulty, the scenario name and the seven scenario numbers from the
// variables a new game wrote (the ranges at least 1, the capacities as
// stored), then the zones and their off flag.
void RestoreScenarioNumbers(GameData& data);

// The window title: the context's "title_name" and the difficulty's suffix.
void ShowGameModeTitle(GameData& data);
