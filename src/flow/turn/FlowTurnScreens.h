#pragma once

// The turn controller's screens as the game flow serves them itself:
// notices and questions go to the dialog queue through the event runtime's
// screen (with their sound, face and cut-in tag), cut-ins to the dialog
// window's table, the strategy windows close and the spot marks go through
// the game-flow object, a spot's centre is its icon's, and the automatic
// save writes "auto.sav" (a failure is told in a notice); the computer
// powers' diplomacy news goes to the dialog window. The player's turn,
// the view and the strategy-map panels belong to the player's controller
// and the campaign screens, which extend it.

#include "flow/turn/TurnScreens.h"

class GameEvent;

class FlowTurnScreens : public TurnScreens {
 public:
  explicit FlowTurnScreens(GameEvent& flow) : flow_(flow) {}

  void CloseStrategyWindows() override;
  void OpenDialog(const TurnDialog& dialog) override;
  void AutoSave() override;
  bool SpotCentre(const std::string& spotId, std::int32_t& x, std::int32_t& y) const override;
  void ClearSpotMarks() override;
  void QueueCutIn(const std::string& tag, const std::string& name, std::int32_t code) override;
  void PushPowerNews(const std::string& text, PowerData* acting, PowerData* partner,
                     PowerData* third, std::int32_t value) override;

 private:
  GameEvent& flow_;
};
