#pragma once

// What the help, detail, save, load and tool windows need of the layers
// above the window framework: the play mode, the player's dialogs and
// notices, the strategy windows that a load closes first, the loading
// scene's pending file, the lists of powers and persons the tool window
// opens, the picture windows as the player places them, and the windows
// below which a unit's help opens. The player's side installs them; the
// base answers "nothing there": no play mode (3), nothing opens or closes.

#include <cstdint>
#include <optional>
#include <string>

#include "core/IntRect.h"

class SystemWindowLinks {
 public:
  virtual ~SystemWindowLinks() = default;

  // 0 title, 1 strategy map, 2 battle, 3 none, 4 scenario selection, 5
  // power choice, 6 loading.
  virtual std::int32_t PlayMode() const { return 3; }

  // ---- Loading a save ----
  // The strategy windows a load closes before it checks the file: the
  // territory windows, the war, status and hiring windows, the help window
  // and the status panel with its child window, each with its fly-out.
  virtual void CloseWindowsBeforeLoad() {}
  // The loading scene builds or loads this next: the unset marker starts
  // the named scenario, any other value loads the named save file.
  virtual void SetLoadTarget(const std::string& /*file*/, std::int32_t /*marker*/) {}

  // ---- The player's dialogs ----
  // A dialog request under the reply key (kind 1 a notice, 2 a question).
  virtual void OpenDialog(const std::string& /*text*/, const std::string& /*replyKey*/,
                          std::int32_t /*kind*/, std::int32_t /*value*/) {}
  // An error notice with "error1".
  virtual void ShowError(const std::string& /*text*/) {}

  // ---- Windows of the strategy map ----
  // The powers list and the persons list in their full forms.
  virtual void OpenPowersList() {}
  virtual void OpenPersonsList() {}
  // Every picture window the player placed without a window of its own.
  virtual void CloseAllPictures() {}
  // The screen rectangle of the first open among the hover status window,
  // the status window and the first hiring window; none when none is open.
  virtual std::optional<IntRect> UnitHelpAnchor() const { return std::nullopt; }
};

// The installed links, or the base when none is.
SystemWindowLinks& SystemLinks();
// Null uninstalls (tests, shutdown).
void SetSystemWindowLinks(SystemWindowLinks* links);
