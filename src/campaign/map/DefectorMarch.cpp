#include "campaign/map/DefectorMarch.h"

#include <utility>

#include "campaign/map/HeroFlagObj.h"
#include "flow/WarDeclaration.h"

bool DefectorMarch::Start(HeroFlagObj& flag, UnitData& unit, SpotData& target,
                          std::vector<SortieArmy> army) {
  // The flag leaves whomever it stood for and stands at the unit's
  // territory before it walks.
  flag.Detach();
  flag.Attach(&unit, 0, true);
  if (!flag.MoveTo(&target, false) || !flag.IsMoving()) {
    flag.Detach();
    return false;
  }
  target_ = &target;
  army_ = std::move(army);
  return true;
}

void DefectorMarch::Arrive() {
  SpotData* target = std::exchange(target_, nullptr);
  const std::vector<SortieArmy> army = std::exchange(army_, {});
  if (target != nullptr) TheWarDeclaration().SetupBattle(*target, army);
}
