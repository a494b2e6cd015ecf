/*
 * Answers a dungeon floor's objects by asking two hooks afresh on each call, one for a side's
 * controller and one for the battle model. A missing side or model gives a quiet default instead
 * of a failure. Install makes this instance the one the floor sees, and the destructor takes it
 * out again.
 */
#include "battle/sides/fight/BattleFloorUnits.h"

#include <vector>

#include "battle/field/FieldActors.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/sides/Person.h"
#include "battle/units/Unit.h"
#include "flow/GameEvent.h"

namespace {

constexpr std::int32_t kParty = 1;
constexpr std::int32_t kEverySide = 1 | 2 | 4;

}  // namespace

BattleFloorUnits::BattleFloorUnits(GameEvent& flow, std::function<Person*(std::int32_t)> sideOf,
                                   std::function<NewGameModel*()> model)
    : flow_(flow),
      sideOf_("BattleFloorUnits::sideOf", std::move(sideOf)),
      model_("BattleFloorUnits::model", std::move(model)) {}

BattleFloorUnits::~BattleFloorUnits() {
  // Another instance may have been installed since; the comparison leaves that one in place.
  if (&TheDungeonFloorUnits() == this) SetDungeonFloorUnits(nullptr);
}

void BattleFloorUnits::Install() {
  SetDungeonFloorUnits(this);
}

bool BattleFloorUnits::MonstersBeaten() const {
  const Person* monsters = sideOf_ ? sideOf_(flow_.defendingSide) : nullptr;
  // A missing side counts as defeated, but corpses still hold the answer back: with corpseCount at
  // 2 the result is false until it falls to 0.
  return (monsters == nullptr || monsters->IsDefeated()) && flow_.corpseCount <= 0;
}

std::optional<PartyUnitAt> BattleFloorUnits::PartyUnitIn(const IntRect& rect) const {
  NewGameModel* model = model_ ? model_() : nullptr;
  if (model == nullptr) return std::nullopt;
  std::vector<FieldUnit*> met;
  model->FindUnitInRect(rect, kParty, &met);
  // The first unit with a troop wins, in the order the model lists them; a rect from left 10 to
  // right 18 gives x 14.
  for (FieldUnit* found : met) {
    const auto* unit = dynamic_cast<const Unit*>(found);
    if (unit == nullptr || unit->troop == nullptr) continue;
    const IntRect& r = unit->rect;
    return PartyUnitAt{unit->data, {(r.left + r.right) / 2, (r.top + r.bottom) / 2}};
  }
  return std::nullopt;
}

void BattleFloorUnits::WithdrawRetreatingIn(const IntRect& rect) {
  NewGameModel* model = model_ ? model_() : nullptr;
  if (model == nullptr) return;
  auto* unit = dynamic_cast<Unit*>(model->FindUnitInRect(rect, kEverySide, nullptr));
  if (unit != nullptr && unit->retreating) unit->Withdraw();
}
