#pragma once

// What the talk windows need of the layers above them: a unit record's face
// and label, and the cut-in pictures of the battle screen. The world records and the battle
// windows fill the hooks; an empty hook finds nothing and shows nothing.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/Installed.h"
#include "platform/gdi/Bitmap.h"

class GameData;
class PowerData;

struct UnitLabel {
  std::string name;  // the display name
  std::string help;  // the unit's own "help" value
};

struct TalkHooks {
  // A unit record's "face" value; nothing when the name is no unit.
  Hook<std::optional<std::string>(std::string_view)> unitFace{"TalkHooks::unitFace"};
  // A unit record's display name and help; nothing when the name is no unit.
  Hook<std::optional<UnitLabel>(std::string_view)> unitLabel{"TalkHooks::unitLabel"};
  // Cut-ins: a unit's picture of a kind, a named picture of a kind.
  Hook<void(const std::string&, std::int32_t)> showRecordPicture{"TalkHooks::showRecordPicture"};
  Hook<void(const std::string&, std::int32_t)> showNamedPicture{"TalkHooks::showNamedPicture"};

  // ---- Diplomacy notices ----
  // The player's pending input is cancelled (selection drags, presses).
  Hook<void()> resetPlayerInput{"TalkHooks::resetPlayerInput"};
  // The name of the power's master; empty when it has none.
  Hook<std::string(const PowerData*)> masterName{"TalkHooks::masterName"};
  // Spot marks on the strategy map: all cleared; a power's spots marked.
  Hook<void()> clearSpotMarks{"TalkHooks::clearSpotMarks"};
  Hook<void(const PowerData*, std::int32_t)> markPowerSpots{"TalkHooks::markPowerSpots"};
  // The power's master as a picture cut-in of the kind (beside the status
  // panel's child window for kinds 3 and 4, when it shows one).
  Hook<void(const PowerData*, std::int32_t)> showMasterCutin{"TalkHooks::showMasterCutin"};
  // The strategy menu's status line; the map centred on the power's home.
  Hook<void(const std::string&)> showStatus{"TalkHooks::showStatus"};
  Hook<void(const PowerData*)> centreOnPower{"TalkHooks::centreOnPower"};
  // The power whose turn it is; null outside a power's turn.
  Hook<const PowerData*()> currentPower{"TalkHooks::currentPower"};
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
