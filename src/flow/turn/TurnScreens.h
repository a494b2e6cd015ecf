#pragma once

// What the turn controller needs of the player's controller and of the
// strategy-map windows: the human turn, notices and dialogs, the view, the
// automatic save, the computer-turn status panel, the turn counter, the
// hero panel and flag, the spot marks and the dialog window's cut-in
// table. Those subsystems implement it; until they do, the base answers
// "nothing there": no panel flies, and every request does nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "flow/WarDeclaration.h"

class PowerData;
class SpotData;
class UnitData;

// A dialog request as the turn controller queues it: kind 1 a notice with
// one confirm button. An empty sound leaves the dialog window's default;
// the face is a unit definition's name; the answer variable names the
// cut-in entry whose pictures the notice shows.
struct TurnDialog {
  std::string text;
  std::string replyKey;
  std::int32_t kind = 1;
  std::int32_t value = 0;
  std::string sound;
  std::string face;
  std::string answerVariable;
};

class TurnScreens {
 public:
  virtual ~TurnScreens() = default;

  // ---- The player's controller ----
  // The human turn begins (a power's or a lone hero's); the player ends it
  // through the controller's phase change.
  virtual void BeginPlayerTurn() {}
  virtual void ResetInputState() {}
  virtual void CloseStrategyWindows() {}
  virtual void OpenDialog(const TurnDialog& /*dialog*/) {}
  // Scrolls the view so that its origin is the point.
  virtual void ScrollTo(std::int32_t /*x*/, std::int32_t /*y*/) {}
  // Writes "auto.sav".
  virtual void AutoSave() {}

  // ---- Strategy-map windows ----
  // The computer-turn status panel is still flying in.
  virtual bool IsComPanelFlying() const { return false; }
  virtual void CloseComPanel() {}
  // Shows the power in the computer-turn status panel (redrawn).
  virtual void ShowComPower(PowerData* /*power*/) {}
  // Draws the open computer-turn status panel again with the figures of
  // now (nothing when it is closed).
  virtual void RefreshComPanel() {}
  // Redraws and shows the turn counter.
  virtual void ShowTurnCounter() {}
  // Shows the unit in the hero panel.
  virtual void ShowHeroPanel(UnitData* /*unit*/) {}
  // Puts the hero flag on the unit (null: the game's leader).
  virtual void AttachHeroFlag(UnitData* /*unit*/) {}
  // The centre of a spot's icon on the map; false when it has none.
  virtual bool SpotCentre(const std::string& /*spotId*/, std::int32_t& /*x*/,
                          std::int32_t& /*y*/) const {
    return false;
  }
  // Hides every spot mark; marks the power's spots; both, leaving in place
  // the marks that stay.
  virtual void ClearSpotMarks() {}
  virtual void MarkPowerSpots(PowerData* /*power*/) {}
  virtual void MarkOnlyPowerSpots(PowerData* power) {
    ClearSpotMarks();
    MarkPowerSpots(power);
  }
  // Adds the entry (name, code) under the tag to the dialog window's
  // cut-in table.
  virtual void QueueCutIn(const std::string& /*tag*/, const std::string& /*name*/,
                          std::int32_t /*code*/) {}

  // ---- The computer powers' news and moves ----
  // A diplomacy notice between powers (values 41, 61, 62, 63), the acting
  // power's master at the left and the partner's at the right.
  virtual void PushPowerNews(const std::string& /*text*/, PowerData* /*acting*/,
                             PowerData* /*partner*/, PowerData* /*third*/, std::int32_t /*value*/) {
  }
  // Rings the power's shown territories with the mark kind.
  virtual void RingPowerSpots(PowerData* /*power*/, std::int32_t /*kind*/) {}
  // A unit that broke away marches under the leader flag to the target and
  // starts the war there on arrival; false when no flag walks (the war
  // then starts at once).
  virtual bool MarchDefector(UnitData& /*unit*/, SpotData& /*target*/,
                             const std::vector<SortieArmy>& /*army*/) {
    return false;
  }

  // ---- The player's side of a support request ----
  // The war mode: 0 none, 1 an ally with a joint front asks, 2 a
  // joint-front partner asks, 3 an ally asks, 4 the player's own territory
  // is invaded.
  virtual std::int32_t SupportMode() const { return 0; }
  virtual void SetSupportMode(std::int32_t /*mode*/) {}
  // The war window gathers the territories that may send troops to the
  // battle spot (for a joint front, given the war's reinforcement and army
  // origins).
  virtual void CollectSupportSpots(SpotData& /*battleSpot*/,
                                   const std::vector<SpotData*>* /*reinforcementOrigins*/,
                                   const std::vector<SpotData*>* /*armyOrigins*/) {}
  // The troops chosen in the war window, by territory, and the territories
  // it offered.
  virtual std::vector<SortieArmy> ChosenSupport() const { return {}; }
  virtual std::vector<SpotData*> SupportSpots() const { return {}; }
  virtual void CloseWarWindow() {}
};
