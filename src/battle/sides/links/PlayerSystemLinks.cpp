/*
 * Connects the help, detail, save, load and tool windows to the running game. Mode, dialogs,
 * errors and pictures go to the Player, the file to load goes to the game flow, and the lists and
 * map windows are reached through the window table.
 */
#include "battle/sides/links/PlayerSystemLinks.h"

#include "battle/sides/player/Player.h"
#include "battle/sides/player/WindowTable.h"
#include "flow/GameEvent.h"

std::int32_t PlayerSystemLinks::PlayMode() const {
  return player_.Flow().PlayMode();
}

void PlayerSystemLinks::CloseWindowsBeforeLoad() {
  TheWindowTable().CloseMapWindows();
}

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

void PlayerSystemLinks::OpenPowersList() {
  TheWindowTable().powersList.Open(false);
}

void PlayerSystemLinks::OpenPersonsList() {
  TheWindowTable().personsList.Open(false);
}

// The first open window wins, in the listed order: with both status and unitHiring open, the
// rectangle is that of status. The casts give the braced list a single element type, which the
// loop needs. With none of the three open the result is empty.
std::optional<IntRect> PlayerSystemLinks::UnitHelpAnchor() const {
  WindowTable& table = TheWindowTable();
  // Where they rest: a window still flying in is anchored at its place.
  for (FadeWnd* window :
       {static_cast<FadeWnd*>(&table.tempStatus), static_cast<FadeWnd*>(&table.status),
        static_cast<FadeWnd*>(&table.unitHiring)}) {
    if (window->IsOpen()) return window->GetHomeRect();
  }
  return std::nullopt;
}
