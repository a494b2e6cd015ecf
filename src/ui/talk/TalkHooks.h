#pragma once

// What the talk windows need of the layers above them: a unit record's face
// and label, and the cut-in pictures of the battle screen. The world records and the battle
// windows fill the hooks; an empty hook finds nothing and shows nothing.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gdi/Bitmap.h"

class GameData;
class PowerData;

struct UnitLabel {
  std::string name;  // the display name
  std::string help;  // the unit's own "help" value
};

struct TalkHooks {
  // A unit record's "face" value; nothing when the name is no unit.
  std::function<std::optional<std::string>(std::string_view)> unitFace;
  // A unit record's display name and help; nothing when the name is no unit.
  std::function<std::optional<UnitLabel>(std::string_view)> unitLabel;
  // Cut-ins: a unit's picture of a kind, a named picture of a kind.
  std::function<void(const std::string&, std::int32_t)> showRecordPicture;
  std::function<void(const std::string&, std::int32_t)> showNamedPicture;

  // ---- Diplomacy notices ----
  // The player's pending input is cancelled (selection drags, presses).
  std::function<void()> resetPlayerInput;
  // The name of the power's master; empty when it has none.
  std::function<std::string(const PowerData*)> masterName;
  // Spot marks on the strategy map: all cleared; a power's spots marked.
  std::function<void()> clearSpotMarks;
  std::function<void(const PowerData*, std::int32_t)> markPowerSpots;
  // The power's master as a picture cut-in of the kind (beside the status
  // panel's child window for kinds 3 and 4, when it shows one).
  std::function<void(const PowerData*, std::int32_t)> showMasterCutin;
  // The strategy menu's status line; the map centred on the power's home.
  std::function<void(const std::string&)> showStatus;
  std::function<void(const PowerData*)> centreOnPower;
  // The power whose turn it is; null outside a power's turn.
  std::function<const PowerData*()> currentPower;
};

TalkHooks& TheTalkHooks();
void ResetTalkHooks();

// A face argument as a bare word: "@x" gives the event-local x's first
// value, any other word itself.
std::string EvaluateFaceWord(const std::string& word);

// The face bitmap of a name: a unit's "face" value, else the "face" property
// of the unit or class definition of that name, else the name itself as a
// face file, else "Face". Null when none of them exists.
platform::BitmapPtr FindTalkFace(const std::string& name, GameData* data);
