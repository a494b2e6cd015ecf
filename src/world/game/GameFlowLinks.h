#pragma once

// What a new game, the start of play and the save files need of the game
// flow, the turn controller and the screens above the world records. The
// game flow installs its links at start-up (SetGameFlowLinks). Each
// operation has a stand-in here that the later subsystems override:
// - the turn controller's section of a save file is written as a stopped
//   controller (no halt, no clear, the game data's turn, phase 0, no turn
//   order) and read and dropped; a phase outside 0 to 2 + the length of
//   the turn order fails the load;
// - the strategy-map objects' section is written empty (its four markers)
//   and read as an empty map; a section with entries cannot be read
//   without the map objects and fails the load;
// - the event stack, the world messages, the map rebuild, the turn
//   controller's start and resume, the player's music flag, the edge
//   texture and the light layer are left alone.

#include <array>
#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <string>

class GameData;

// Whether a territory name is one of the records a load brings: the
// checking pass of the map-object section looks its names up with it.
using KnownSpotCheck = std::function<bool(const std::string&)>;

class GameFlowLinks {
 public:
  virtual ~GameFlowLinks() = default;

  // ---- Turn controller ----
  // A new game: the current turn becomes 0.
  virtual void ResetTurn() {}
  // Play starts: the turn order and the first turn.
  virtual void StartTurns() {}
  virtual void SaveTurnSection(std::ostream& out, const GameData& data);
  // With skip the section is read and nothing is kept.
  virtual void LoadTurnSection(std::istream& in, bool skip);
  virtual void ResumeAfterLoad() {}

  // ---- Game flow ----
  // Entering the world map next makes the strategy-map objects afresh.
  virtual void RequestMapRebuild() {}
  virtual void ResetEventStack() {}
  virtual void QueueWorldMessage(const std::array<std::string, 4>& texts, std::int32_t number);
  virtual void SaveMapObjects(std::ostream& out);
  // With skip the section is only checked: given known, its territory
  // names must be records of the loaded file.
  virtual void LoadMapObjects(std::istream& in, bool skip, const KnownSpotCheck& known);

  // ---- Screens ----
  // After a load: the player's hero-music flag cleared, the scene view's
  // edge texture grid released, the strategy map's light layer rebuilt.
  virtual void AfterLoad() {}
};

// The installed links; the stand-ins when none is installed.
GameFlowLinks& FlowLinks();
void SetGameFlowLinks(GameFlowLinks* links);
