/*
 * Passes the turn controller's requests straight on to the game flow, the event screen, the dialog
 * window or the world links, keeping no state beyond the flow reference. Two calls add logic: a
 * failed save becomes a notice, and a missing icon becomes a false result.
 */
#include "flow/turn/FlowTurnScreens.h"

#include <exception>

#include "core/Sjis.h"
#include "event/services/ScreenServices.h"
#include "flow/GameEvent.h"
#include "script/GameData.h"
#include "ui/talk/DialogWnd.h"
#include "world/WorldLinks.h"

void FlowTurnScreens::CloseStrategyWindows() {
  flow_.CloseStrategyWindows();
}

void FlowTurnScreens::OpenDialog(const TurnDialog& dialog) {
  flow_.Screen().OpenDialogEx(dialog.text, dialog.replyKey, dialog.kind, dialog.face,
                              dialog.value, dialog.sound, dialog.answerVariable);
}

void FlowTurnScreens::AutoSave() {
  try {
    flow_.data->AutoSave();
  } catch (const std::exception& error) {
    // The last good file stays; the watcher learns that this turn was not
    // saved.
    TurnDialog notice;
    // An exception with empty text gets the fixed message, so the notice is not blank.
    notice.text = *error.what() ? error.what() : Sjis("セーブデータを書き込めませんでした");
    notice.value = 100;
    OpenDialog(notice);
  }
}

bool FlowTurnScreens::SpotCentre(const std::string& spotId, std::int32_t& x,
                                 std::int32_t& y) const {
  WorldLinks* links = GetWorldLinks();
  if (links == nullptr) return false;
  const IntRect icon = links->SpotIconRect(spotId);
  // An icon without area has no centre; x and y then keep the caller's values.
  if (icon.right <= icon.left || icon.bottom <= icon.top) return false;
  // Integer halves: edges 40 and 73 give 56.
  x = (icon.left + icon.right) / 2;
  y = (icon.top + icon.bottom) / 2;
  return true;
}

void FlowTurnScreens::ClearSpotMarks() {
  if (WorldLinks* links = GetWorldLinks()) links->ClearSpotMarks();
}

void FlowTurnScreens::QueueCutIn(const std::string& tag, const std::string& name,
                                 std::int32_t code) {
  TheDialogWnd().QueueCutin(tag, name, code);
}

void FlowTurnScreens::PushPowerNews(const std::string& text, PowerData* acting,
                                   PowerData* partner, PowerData* third, std::int32_t value) {
  // The partner goes first here, ahead of the text and the acting power.
  TheDialogWnd().PushPowerNotice(partner, text, acting, third, value);
}
