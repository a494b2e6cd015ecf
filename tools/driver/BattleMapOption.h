#pragma once

// The driver's "--battle-map NAME" option: after loading, the map NAME of
// the root's scenario is shown as a battle field without units, so that
// screenshots can show it. "--battle-view flat|quarter" overrides the
// scenario's view setting for it. Test tooling.

#include <string>

struct BattleMapOptions {
  std::string name;  // empty: no battle map
  std::string view;  // "", "flat" or "quarter"
};

// Takes the option when it is one of these two: true, with ok telling
// whether its value was good. False for any other option.
bool ParseBattleMapOption(const std::string& arg, const std::string& value,
                          BattleMapOptions& options, bool& ok);

// Loads and shows the map (nothing without a name). Called when the main
// loop is about to start.
void ShowBattleMap(const BattleMapOptions& options);
