#pragma once

// The battle map's walls, gates and breakable objects become immobile units
// of the defending side (the side the map load names); the game flow lists
// them with the battle's field objects.

class GameEvent;
class NewGameStage;

void InstallStaticUnitHooks(NewGameStage& stage, GameEvent& flow);
