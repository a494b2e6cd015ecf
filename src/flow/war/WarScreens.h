#pragma once

// What a war needs of the strategy map and its windows beyond the event
// runtime's services: the territories' ring marks and battle effects, the
// marches on the roads, the retreat search, the computer-turn status line,
// and the tool window's battle-watch choices. The campaign screens and the
// player's controller implement it; until they do, the base answers
// "nothing there": no icon, no march sets out, no territory to retreat
// to, and the tool window's defaults.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Directions.h"

class PowerData;
class SpotData;
class UnitData;

class WarScreens {
 public:
  virtual ~WarScreens() = default;

  // ---- Territory icons ----
  // The centre of the territory's icon; none when it has no shown icon.
  virtual std::optional<IntPoint> IconCentre(const SpotData& /*spot*/) const {
    return std::nullopt;
  }
  // The ring mark of a shown icon (kind 0..9), or it is taken off.
  virtual void ShowMark(const SpotData& /*spot*/, std::int32_t /*kind*/) {}
  virtual void HideMark(const SpotData& /*spot*/) {}
  // The battle effect of a shown icon, attacked (attacker) or held.
  virtual void StartBattleEffect(const SpotData& /*spot*/, bool /*attacker*/) {}
  // Redraws a shown icon's flag from its owner.
  virtual void RefreshFlag(const SpotData& /*spot*/) {}

  // ---- Marches and retreats ----
  // The units march from one territory's icon to the other's, through the
  // powers' territories only (any territory when the list is empty). True
  // when the march set out: its arrival is told on a later frame through
  // GameEvent::DispatchReinforcements. False when it cannot set out (no
  // icon, no route); then nothing is told.
  virtual bool StartMarch(SpotData& /*from*/, const std::vector<UnitData*>& /*units*/,
                          SpotData& /*to*/, const std::vector<PowerData*>& /*powers*/) {
    return false;
  }
  // The nearest territory of the power with room for another troop,
  // searched over the roads from the territory; relaxed may evict a plain
  // troop. None when there is none.
  virtual SpotData* FindNearestFriendlySpot(SpotData& /*from*/, PowerData& /*power*/,
                                            bool /*relaxed*/) {
    return nullptr;
  }

  // ---- Windows ----
  // The player's pending input (drags, pressed states) is cancelled.
  virtual void ResetInputState() {}
  // One line in the computer-turn status panel.
  virtual void SetStatusText(const std::string& /*text*/) {}
  // The status panel's window lying over the territory closes.
  virtual void CloseStatusChildAt(const SpotData& /*spot*/) {}
  virtual void RedrawCommandMenu() {}
};
