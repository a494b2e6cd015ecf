/*
 * Connects the system windows with the running game: questions and dialogs go to the player, the
 * load target to the flow.
 */
#include "battle/sides/PlayerSystemLinks.h"

#include "battle/sides/Player.h"
#include "battle/sides/WindowTable.h"
#include "flow/GameEvent.h"

std::int32_t PlayerSystemLinks::PlayMode() const {
  return player_.Flow().PlayMode();
}

void PlayerSystemLinks::CloseWindowsBeforeLoad() {
  // The territory, war, status and hiring windows join these when they
  // exist.
  WindowTable& table = TheWindowTable();
  // Both windows are closed only if open, so this can be called whatever is on screen.
  if (table.help.IsOpen()) table.help.Close(true);
  if (table.powerPanel.IsOpen()) table.powerPanel.Close(true);
}

// Only passes the file and marker to the flow; no file is read here.
void PlayerSystemLinks::SetLoadTarget(const std::string& file, std::int32_t marker) {
  flow_.SetLoadTarget(file, marker);
}

void PlayerSystemLinks::OpenDialog(const std::string& text, const std::string& replyKey,
                                   std::int32_t kind, std::int32_t value) {
  player_.OpenDialog(text, {}, replyKey, kind, value);
}

void PlayerSystemLinks::ShowError(const std::string& text) {
  player_.ShowError(text);
}

void PlayerSystemLinks::CloseAllPictures() {
  player_.CloseAllPictures();
}
