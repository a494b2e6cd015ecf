#pragma once

// The driver's "--battle-map NAME" option: after loading, the map NAME of
// the root's scenario is shown as a battle field without units, so that
// screenshots can show it. "--battle-view flat|quarter" overrides the
// scenario's view setting for it. "--battle-troops ATTACKER,DEFENDER"
// starts a new game of the root's scenario and deploys the troops of the
// two powers on the map as a war between them would, the defenders at the
// castles or the home point, and lets them charge at each other. Test
// tooling.

#include <string>

struct BattleMapOptions {
  std::string name;  // empty: no battle map
  std::string view;  // "", "flat" or "quarter"
  // "--battle-troops ATTACKER,DEFENDER": the two powers whose troops fight
  // on the map; empty for none.
  std::string attacker;
  std::string defender;
};

// Takes the option when it is one of these three: true, with ok telling
// whether its value was good. False for any other option.
bool ParseBattleMapOption(const std::string& arg, const std::string& value,
                          BattleMapOptions& options, bool& ok);

// Loads and shows the map (nothing without a name). Called when the main
// loop is about to start.
void ShowBattleMap(const BattleMapOptions& options);
