// The confirmed questions of the diplomacy, hero, politics and dungeon
// windows, carried out by the windows and the game flow.

#include "app/GameFlowParts.h"
#include "app/GameManager.h"
#include "battle/sides/player/WindowTable.h"
#include "world/unit/UnitData.h"

// The command menu is redrawn only after the offer has been carried out, so that it is drawn from
// the state the offer leaves.
void GameFlowParts::Propose(std::int32_t kind) {
  WindowTable& table = TheWindowTable();
  table.diplomacy.CarryOutOffer(kind);
  table.commandMenu.Redraw(true);
}

// Without a hero in the menu the answer is 0, which the caller cannot tell from a hero whose
// arbeit is 0.
std::int32_t GameFlowParts::HeroArbeit() const {
  const UnitData* hero = TheWindowTable().heroMenu.Hero();
  return hero != nullptr ? hero->arbeit : 0;
}

// Without a hero in the menu the mode is dropped.
void GameFlowParts::SetHeroArbeit(std::int32_t mode) {
  if (UnitData* hero = TheWindowTable().heroMenu.Hero()) hero->arbeit = mode;
}

void GameFlowParts::Roam() {
  TheWindowTable().heroMenu.RoamHero();
}

void GameFlowParts::RaiseFlag() {
  TheWindowTable().heroMenu.RaiseHeroFlag();
}

void GameFlowParts::EnterDungeon() {
  const DungeonWnd& list = TheWindowTable().dungeonList;
  // With no floor chosen the event is not started and the list's dungeonName is not used.
  if (list.chosenFloor == Unset) return;
  manager_.gameEvent.EnterDungeonFloor(list.dungeonName, list.chosenFloor);
}

void GameFlowParts::EraseSelectedPolitics() {
  TheWindowTable().politicsGrid.EraseMarkedUnit();
}
