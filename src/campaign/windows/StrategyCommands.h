#pragma once

// What the strategy command menu reaches beyond itself: the windows its
// commands open (several belong to later screens and answer nothing until
// they exist), the player's dialogs, notices and help window, the power's
// portrait and the mode of play. The player's controller provides it.

#include <cstdint>
#include <string>

class FrameWnd;
class SpotData;
class UnitData;

class StrategyCommands {
 public:
  virtual ~StrategyCommands() = default;

  // ---- Windows the commands open ----
  virtual bool IsWarWindowOpen() const { return false; }
  // The second hiring window and the persons list.
  virtual void OpenHiring(std::int32_t /*x*/, std::int32_t /*y*/) {}
  virtual void OpenDiplomacy(std::int32_t /*x*/, std::int32_t /*y*/) {}
  virtual void OpenTools(std::int32_t /*x*/, std::int32_t /*y*/) {}
  virtual void OpenPolitics(std::int32_t /*x*/, std::int32_t /*y*/) {}
  virtual void OpenDungeonList(SpotData& /*spot*/, const std::string& /*dungeon*/) {}

  // ---- The player's dialogs and help ----
  // A decision dialog (kind 2, value 50) with a reply key.
  virtual void AskDecision(const std::string& /*text*/, const std::string& /*replyKey*/) {}
  // An error notice (value 50, "error1").
  virtual void ShowError(const std::string& /*text*/) {}
  // A plain notice (kind 1, value 200, no reply key).
  virtual void ShowNotice(const std::string& /*text*/) {}
  virtual void ShowHelp(const std::string& /*text*/) {}
  virtual void CloseHelp() {}

  // ---- Portrait and mode ----
  // Opens the unit's picture for the scene at (x, y) with the menu's fade
  // and keep-on-screen settings; the picture window, or null.
  virtual FrameWnd* ShowPicture(UnitData& /*unit*/, const std::string& /*scene*/,
                                std::int32_t /*x*/, std::int32_t /*y*/) {
    return nullptr;
  }
  // The power-selection mode of the game flow.
  virtual bool IsPowerSelection() const { return false; }
};
