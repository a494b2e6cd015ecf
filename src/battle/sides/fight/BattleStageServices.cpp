/*
 * Fires skills on a script's behalf through one unit that stays out of the model, and passes
 * cut-ins, picture sequences and the mini-map on to hooks. A hook that is not set makes its call
 * do nothing. The shooter, its side and its record are built together at the first valid skill and
 * reused afterwards.
 */
#include "battle/sides/fight/BattleStageServices.h"

#include "battle/combat/SkillLaunch.h"
#include "battle/sides/commander/Enemy.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitWorld.h"
#include "core/loop/GameMngBase.h"
#include "script/GameData.h"
#include "world/unit/UnitData.h"

namespace {

// A unit that is never on the field: it only gives the shots of a skill
// fired for show a place, a side and an owner window.
class InvisibleShooter : public Unit {
 public:
  InvisibleShooter(GameWindow* window, UnitData* record, UnitSide* ownSide) {
    owner = window;
    rect = {0, 0, 8, 8};
    data = record;
    side = ownSide;
    // Taken from the record, which therefore needs its game data before the shooter is built.
    gameData = record->gameData;
    // Never in the model, never acting.
    dead = true;
  }
};

}  // namespace

BattleStageServices::BattleStageServices(GameMngBase& root) : root_(root) {}

// Defined here, where Enemy, UnitData and Unit are complete types, as the unique pointers need for
// deletion.
BattleStageServices::~BattleStageServices() = default;

void BattleStageServices::FireSkill(const std::string& name, std::int32_t x, std::int32_t y,
                                    double angle) {
  GameData* data = TheUnitWorld().data;
  if (data == nullptr) return;
  SkillData* skill = data->GetSkill(name);
  if (skill == nullptr || name.empty()) return;
  // The shooter keeps plain pointers to the side and the record, so both are made first. The
  // members' order in the class also destroys the shooter before them.
  if (shooter_ == nullptr) {
    side_ = std::make_unique<Enemy>(&root_, 2);
    record_ = std::make_unique<UnitData>();
    record_->gameData = data;
    shooter_ = std::make_unique<InvisibleShooter>(&root_.window, record_.get(), side_.get());
  }
  shooter_->owner = &root_.window;
  // Only the place changes between shots: x 100 gives a rect from 96 to 104, so the centre is the
  // requested point.
  shooter_->rect = {x - 4, y - 4, x + 4, y + 4};
  LaunchAt(skill, shooter_.get(), nullptr, false, true, angle);
}

void BattleStageServices::ShowCutin(const std::string& name, std::int32_t first,
                                    std::int32_t second, std::int32_t third) {
  if (showCutin) showCutin(name, first, second, third);
}

void BattleStageServices::ShowPictureSequence(const std::vector<std::string>& units,
                                              std::int32_t side) {
  if (showPictureSequence) showPictureSequence(units, side);
}

void BattleStageServices::OpenMiniMap() {
  if (showMiniMap) showMiniMap(true);
}

void BattleStageServices::CloseMiniMap() {
  if (showMiniMap) showMiniMap(false);
}
