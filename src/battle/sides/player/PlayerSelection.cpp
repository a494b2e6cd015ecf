// The player's selection in battle: whole troops of the side, or a free
// selection of single units held by the selection troop (which wins while
// it has members); the hit tests that find a unit under the cursor; the
// views redrawn after every change.

#include <algorithm>

#include "battle/field/dungeon/DungeonObjects.h"
#include "battle/sides/player/BattleScreenLinks.h"
#include "battle/sides/player/Player.h"
#include "battle/sides/player/WindowTable.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitMarks.h"
#include "core/loop/GameWindow.h"
#include "core/view/GameModel.h"
#include "world/unit/UnitData.h"

namespace {

// A missing unit or missing data counts as not front line, and as order 0 in TroopOrder, so the
// sorts need no checks of their own.
bool FrontLine(const Unit* unit) {
  return unit != nullptr && unit->data != nullptr && unit->data->frontLine;
}

std::int32_t TroopOrder(const Unit* unit) {
  return unit != nullptr && unit->data != nullptr ? unit->data->troopOrder : 0;
}

// Edges that only touch do not overlap, which is why the mouse position is passed as a rectangle
// one unit wide and high instead of an empty one.
bool Overlaps(const IntRect& a, const IntRect& b) {
  return a.left < b.right && a.right > b.left && a.top < b.bottom && a.bottom > b.top;
}

// Every drawable of the class T whose rectangle meets the map rectangle,
// in the model's order.
template <typename T>
std::vector<T*> FindAt(GameModel& model, const IntRect& area) {
  std::vector<T*> found;
  for (const std::vector<Chara*>& layer : model.QueryRect(area, nullptr)) {
    for (Chara* chara : layer) {
      auto* object = dynamic_cast<T*>(chara);
      // The query's results are checked again against the object's own rectangle, and an object
      // that turns up more than once is kept only the first time.
      if (object != nullptr && Overlaps(chara->rect, area) &&
          std::find(found.begin(), found.end(), object) == found.end()) {
        found.push_back(object);
      }
    }
  }
  return found;
}

}  // namespace

std::vector<Unit*> FindUnitsAt(GameModel& model, const IntRect& area) {
  return FindAt<Unit>(model, area);
}

// The gate for picking single units, used by SelectUnit and SelectUnitsByLife. Whole troops are
// judged by their leader instead.
bool Player::IsSelectableUnit(const Unit& unit) const {
  return !unit.isSimple && unit.isPlayerUnit && !unit.dead && unit.troop != nullptr &&
         !unit.retreating && !unit.isUncontrollable;
}

// Callers get either the one selection troop or a copy of the troop list, so the selection may
// change while they walk the result.
std::vector<Troop*> Player::GetSelectedTroops() {
  if (!selectionTroop.members.empty()) return {&selectionTroop};
  return selectedTroops;
}

bool Player::HasSelection() {
  return !selectionTroop.members.empty() || !selectedTroops.empty();
}

void Player::RefreshSelectionViews() {
  TheWindowTable().Battle().ShowSelection();
  if (battleScreen_->IsLifeListOpen()) battleScreen_->RefreshLifeList();
}

void Player::SortSelectedTroops() {
  // The corps bar's order: the side's troop list.
  std::stable_sort(selectedTroops.begin(), selectedTroops.end(), [this](Troop* a, Troop* b) {
    // A troop that is not in the side's list finds the end position and so sorts behind the
    // others.
    const auto ia = std::find(troops.begin(), troops.end(), a);
    const auto ib = std::find(troops.begin(), troops.end(), b);
    return ia < ib;
  });
}

void Player::SortSelectionMembers() {
  std::stable_sort(selectionTroop.members.begin(), selectionTroop.members.end(),
                   [](const Unit* a, const Unit* b) {
                     // The front line comes first whatever the order numbers: a front unit of
                     // order 5 stands before a back unit of order 1. Equal units keep the order in
                     // which they were added.
                     if (FrontLine(a) != FrontLine(b)) return FrontLine(a);
                     return TroopOrder(a) < TroopOrder(b);
                   });
}

void Player::ClearSelectionDestinations() {
  if (!selectionTroop.members.empty()) {
    selectionTroop.ClearDestinations();
  } else {
    for (Troop* troop : selectedTroops) troop->ClearDestinations();
  }
}

// Leaves out ended troops, troops under an uncontrollable leader and those already selected; a
// troop without a leader is accepted. The views are not refreshed here, so that a caller adding
// many can do it once at the end.
void Player::AddTroopToSelection(Troop* troop) {
  if (troop == nullptr || troop->ended) return;
  if (Unit* leader = troop->GetLeader(); leader != nullptr && leader->isUncontrollable) return;
  if (IsTroopSelected(troop)) return;
  selectedTroops.push_back(troop);
  troop->SetSelected(true);
  SortSelectedTroops();
}

void Player::DeselectTroop(Troop* troop) {
  if (troop == nullptr || troop->ended) return;
  selectedTroops.erase(std::remove(selectedTroops.begin(), selectedTroops.end(), troop),
                       selectedTroops.end());
  troop->SetSelected(false);
  troop->ClearDestinations();
  shotTargetFlag.Hide();
}

// Takes a troop off the list even when it has ended, which DeselectTroop does not, and leaves the
// troop itself unchanged. The selection troop is ignored, as it is not kept in that list.
void Player::ForgetTroop(Troop* troop) {
  if (troop == nullptr || troop->isSelection) return;
  selectedTroops.erase(std::remove(selectedTroops.begin(), selectedTroops.end(), troop),
                       selectedTroops.end());
  // With nothing left to command, an order drag in progress is dropped and its arrow hidden.
  if (!HasSelection()) {
    orderDragging = false;
    pathArrow.Hide();
  }
  RefreshSelectionViews();
}

void Player::ClearTroopSelection() {
  for (Troop* troop : selectedTroops) {
    // The flag is cleared before the members' marks are updated, and dead units are passed over.
    // The list itself is emptied only after the loop, which is still walking it.
    troop->selected = false;
    for (Unit* unit : troop->members) {
      if (!unit->dead) unit->UpdateMarkColor(Unset);
    }
    troop->ClearDestinations();
  }
  selectedTroops.clear();
  shotTargetFlag.Hide();
}

bool Player::IsTroopSelected(const Troop* troop) const {
  return std::find(selectedTroops.begin(), selectedTroops.end(), troop) != selectedTroops.end();
}

void Player::SelectUnit(Unit* unit) {
  if (unit == nullptr || !IsSelectableUnit(*unit)) return;
  // From the first member on, GetSelectedTroops returns this troop instead of the selected troops,
  // though their list is not cleared here.
  selectionTroop.AddUnit(unit);
  selectionTroop.selected = true;
  unit->UpdateMarkColor(Unset);
}

void Player::DeselectUnit(Unit* unit) {
  if (unit == nullptr) return;
  selectionTroop.RemoveMember(unit);
  if (!unit->dead) unit->UpdateMarkColor(Unset);
  // Both halves of the fire point are reset together, and the lock-on marker goes with them.
  unit->firePointX = unit->firePointY = Unset;
  shotTargetFlag.Hide();
}

void Player::ClearUnitSelection() {
  selectionTroop.selected = false;
  // Destinations are cleared while the members still belong to the troop; releasing them comes
  // after.
  selectionTroop.ClearDestinations();
  selectionTroop.ReleaseMembers();
  shotTargetFlag.Hide();
}

// Replaces the selection, judging each troop by its leader. Bit 1 keeps the front line, bit 2 the
// rest and bit 4 leaves out heroes: 5 selects front troops not led by a hero, and 3 acts like 1
// because that bit is tested first.
void Player::SelectAllTroops(std::int32_t filter) {
  ClearTroopSelection();
  ClearUnitSelection();
  for (Troop* troop : troops) {
    if (troop->ended) continue;
    const Unit* leader = troop->GetLeader();
    if (leader == nullptr || leader->isSimple || !leader->isPlayerUnit || leader->isUncontrollable)
      continue;
    if ((filter & 1) != 0) {
      if (!FrontLine(leader)) continue;
    } else if ((filter & 2) != 0) {
      if (FrontLine(leader)) continue;
    }
    if ((filter & 4) != 0 && leader->data != nullptr && leader->data->hero) continue;
    AddTroopToSelection(troop);
  }
  SortSelectedTroops();
  RefreshSelectionViews();
}

// The ratio runs from 0 to 1 and the limit itself is included both ways: at 0.5, a unit with 30 of
// 60 is selected whether atOrBelow is true or false.
void Player::SelectUnitsByLife(double ratio, bool atOrBelow) {
  ClearTroopSelection();
  ClearUnitSelection();
  for (Unit* unit : units) {
    if (!IsSelectableUnit(*unit)) continue;
    // A unit without a maximum counts as whole while it lives.
    const double life =
        unit->maxHp > 0 ? static_cast<double>(unit->hp) / unit->maxHp : (unit->hp > 0 ? 1.0 : 0.0);
    if (atOrBelow ? life <= ratio : life >= ratio) SelectUnit(unit);
  }
  SortSelectionMembers();
  RefreshSelectionViews();
}

// Where several items overlap, the first in the model's order is returned; none gives null.
DItem* FindDItemAt(GameModel& model, const IntRect& area) {
  const std::vector<DItem*> found = FindAt<DItem>(model, area);
  return found.empty() ? nullptr : found.front();
}

void Player::ShowDungeonItemText() {
  const BattleFacts facts = flow_->Battle();
  // Outside a dungeon, or with item texts off, the help window is left as it is, since other help
  // may be open in it.
  if (!facts.dungeon || !facts.itemTexts) return;
  GameModel* model = gameWindow->model;
  const DItem* item =
      model != nullptr ? FindDItemAt(*model, {mouseMapX, mouseMapY, mouseMapX + 1, mouseMapY + 1})
                       : nullptr;
  const std::string text = item != nullptr ? item->GetDescription() : std::string();
  HelpWnd& help = TheWindowTable().help;
  // No item and an item without a description are treated alike: the window is closed, but only if
  // it is open.
  if (!text.empty()) {
    help.ShowText(text);
  } else if (help.IsOpen()) {
    help.Close(true);
  }
}

Unit* Player::GetUnitAtMouse() {
  GameModel* model = gameWindow->model;
  if (model == nullptr) return nullptr;
  const IntRect point{mouseMapX, mouseMapY, mouseMapX + 1, mouseMapY + 1};
  // Life bars are tried before the units, so a bar drawn over another unit still picks its own;
  // bars without a unit are passed over.
  for (LifeBar* bar : FindAt<LifeBar>(*model, point)) {
    if (bar->unit != nullptr) return bar->unit;
  }
  std::vector<Unit*> hits = FindUnitsAt(*model, point);
  if (hits.empty()) return nullptr;
  // The comparison is turned round, so the minimum is the unit with the highest layer, then the
  // greatest depth, then the highest serial. The serial settles ties, so the choice does not
  // depend on the order of the hits.
  return *std::min_element(hits.begin(), hits.end(), [](Unit* a, Unit* b) {
    if (a->GetLayer() != b->GetLayer()) return a->GetLayer() > b->GetLayer();
    if (a->GetDepth() != b->GetDepth()) return a->GetDepth() > b->GetDepth();
    return a->serial > b->serial;
  });
}

void Player::DropAutoFromSelection() {
  bool removed = false;
  // Walks a copy, because the loop erases from the real list; the member loop below does the same
  // for the selection troop.
  for (Troop* troop : std::vector<Troop*>(selectedTroops)) {
    if (!troop->IsLeaderAuto()) continue;
    if (!troop->ended) {
      selectedTroops.erase(std::remove(selectedTroops.begin(), selectedTroops.end(), troop),
                           selectedTroops.end());
    }
    troop->SetSelected(false);
    troop->ClearDestinations();
    shotTargetFlag.Hide();
    removed = true;
  }
  for (Unit* unit : std::vector<Unit*>(selectionTroop.members)) {
    if (!unit->isAuto) continue;
    selectionTroop.RemoveMember(unit);
    if (!unit->dead) unit->UpdateMarkColor(Unset);
    unit->firePointX = unit->firePointY = Unset;
    shotTargetFlag.Hide();
    removed = true;
  }
  // The views are refreshed once after both loops, and not at all if nothing was dropped.
  if (removed) RefreshSelectionViews();
}
