#pragma once

// --dungeon-party (test tooling): until the battle units exist, a dungeon
// floor has no party on it. With this option a stand-in of the hero's party
// (the hero's chip, no battle unit) stands at the floor's entrance, walks in
// straight lines through every closed treasure box and then to the exit
// once it opens, and counts as the party on the floor for the dungeon's
// objects and its end test. The view follows it.

// Before the main loop: the stand-in answers the floor's units and the
// party's defeat.
void InstallDungeonParty();
// After every frame: a step of the walk on a running floor.
void StepDungeonParty();
