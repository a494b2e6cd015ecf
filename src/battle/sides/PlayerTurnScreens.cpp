/*
 * Passes the turn's start to the player and the turn counter to the window table's window.
 */
#include "battle/sides/PlayerTurnScreens.h"

#include "battle/sides/Player.h"
#include "battle/sides/WindowTable.h"

void PlayerTurnScreens::BeginPlayerTurn() {
  player_.BeginTurn();
}

void PlayerTurnScreens::ShowTurnCounter() {
  TheWindowTable().turnCounter.Show(data_);
}
