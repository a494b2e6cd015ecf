#include "DungeonParty.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/GameManager.h"
#include "battle/field/dungeon/DungeonLinks.h"
#include "battle/field/dungeon/DungeonObjects.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/field/objects/Block.h"
#include "battle/field/stage/NewGameStage.h"
#include "core/image/AtlasChips.h"
#include "core/loop/Options.h"
#include "core/view/GameView.h"
#include "flow/dungeon/DungeonBattleQueries.h"
#include "world/unit/UnitData.h"

namespace {

constexpr std::int32_t kStep = 8;

class PartyStandIn : public DungeonFloorUnits, public DungeonBattleQueries {
 public:
  explicit PartyStandIn(GameManager& manager)
      : DungeonBattleQueries(manager.gameEvent.dungeon), manager_(manager) {}

  // ---- DungeonFloorUnits ----
  std::optional<PartyUnitAt> PartyUnitIn(const IntRect& rect) const override {
    if (token_ == nullptr) return std::nullopt;
    const IntPoint at = Centre();
    // The right and bottom edges are outside: in a rect from 0 to 32, 31 is in and 32 is not.
    if (at.x < rect.left || at.x >= rect.right || at.y < rect.top || at.y >= rect.bottom)
      return std::nullopt;
    return PartyUnitAt{Hero(), at};
  }

  // ---- BattleQueries: the party stands while the stand-in does ----
  bool IsSideDefeated(std::int32_t side) const override {
    // Every side but the first counts as defeated at all times.
    return side == 1 ? token_ == nullptr : true;
  }

  void Step() {
    GameEvent& flow = manager_.gameEvent;
    NewGameStage* stage = manager_.stage.get();
    // Away from a running floor the entrance is forgotten too, so that coming back enters anew
    // even if the same one is found again.
    if (stage == nullptr || !flow.dungeon.floorMapSet || flow.playMode != 2) {
      Drop();
      floorStart_ = nullptr;
      return;
    }
    // Between two floors the stage has no entrance: the stand-in waits.
    if (stage->dungeonStart != floorStart_ && stage->dungeonStart != nullptr) Enter(*stage);
    if (token_ == nullptr || !flow.battleRunning) return;
    const Chara* target = NextTarget(*stage);
    if (target == nullptr) return;
    // The route is planned once for each target and kept between steps.
    if (target != walkingTo_) Plan(*target);
    // There is a front: Plan puts the target's middle at the end, and the last waypoint is not
    // erased.
    const IntPoint goal = waypoints_.front();
    const IntPoint at = Centre();
    const double dx = goal.x - at.x, dy = goal.y - at.y;
    const double distance = std::hypot(dx, dy);
    IntPoint next = goal;
    if (distance > kStep) {
      next = {at.x + static_cast<std::int32_t>(std::lround(dx / distance * kStep)),
              at.y + static_cast<std::int32_t>(std::lround(dy / distance * kStep))};
    } else if (waypoints_.size() > 1) {
      waypoints_.erase(waypoints_.begin());
    }
    manager_.window.SetCharaCenter(token_.get(), next.x, next.y, false);
    // The depth comes from the rect's bottom, so it is set after the move.
    token_->depth = token_->rect.bottom;
    token_->RebuildVertices();
    Follow(*stage);
  }

 private:
  UnitData* Hero() const { return manager_.gameData.FindUnit(manager_.gameEvent.dungeon.party); }
  IntPoint Centre() const {
    return {(token_->rect.left + token_->rect.right) / 2,
            (token_->rect.top + token_->rect.bottom) / 2};
  }

  // Off the field (where a scene change has not taken it already) and gone.
  void Drop() {
    if (token_ == nullptr) return;
    // The window was given a bare pointer, so the token is taken out of it before being destroyed.
    manager_.window.RemoveChara(token_.get(), false);
    token_.reset();
  }

  // A new floor: the stand-in at its entrance point.
  void Enter(NewGameStage& stage) {
    // Noted before the hero is looked up, so a missing hero is not tried again at every step. The
    // old target belonged to the floor before.
    floorStart_ = stage.dungeonStart;
    walkingTo_ = nullptr;
    Drop();
    const UnitData* hero = Hero();
    if (hero == nullptr) return;
    const std::string chip = hero->GetImage(false);
    const ChipRect size = GetChipRect(chip);
    // A picture smaller than 32 either way still gets a token of 32.
    const std::int32_t width = std::max(size.right - size.left, 32);
    const std::int32_t height = std::max(size.bottom - size.top, 32);
    token_ = CreateCharaBlock(&manager_.window, stage.home1.stage.x, width, height, chip,
                              stage.home1.stage.y + 16);
    token_->depth = token_->rect.bottom;
    manager_.window.AddChara(token_.get());
    Follow(stage);
  }

  // The route of the battle model to the target's middle, around walls.
  void Plan(const Chara& target) {
    walkingTo_ = &target;
    const IntPoint at = Centre();
    const IntPoint end{(target.rect.left + target.rect.right) / 2,
                       (target.rect.top + target.rect.bottom) / 2};
    waypoints_.clear();
    if (auto* model = dynamic_cast<NewGameModel*>(manager_.window.model))
      waypoints_ = model->FindRoute(false, nullptr, at.x, at.y, end.x, end.y);
    waypoints_.push_back(end);
  }

  // The box being walked to while it is closed, else the nearest closed
  // box, else the exit once it is open.
  const Chara* NextTarget(const NewGameStage& stage) const {
    // A null pointer, or a box that is no DItem, fails the cast and counts as not closed.
    const auto closed = [](const Chara* box) {
      const auto* item = dynamic_cast<const DItem*>(box);
      return item != nullptr && !item->open;
    };
    const auto& boxes = stage.treasureBoxes;
    if (std::find(boxes.begin(), boxes.end(), walkingTo_) != boxes.end() && closed(walkingTo_))
      return walkingTo_;
    const IntPoint at = Centre();
    const Chara* nearest = nullptr;
    double best = 0;
    for (const Chara* box : boxes) {
      if (!closed(box)) continue;
      const double d = std::hypot((box->rect.left + box->rect.right) / 2 - at.x,
                                  (box->rect.top + box->rect.bottom) / 2 - at.y);
      // Of two boxes equally far, the earlier one in the list stays.
      if (nearest == nullptr || d < best) {
        nearest = box;
        best = d;
      }
    }
    if (nearest != nullptr) return nearest;
    const auto* exit = dynamic_cast<const DGoal*>(stage.dungeonGoal);
    return exit != nullptr && exit->open ? exit : nullptr;
  }

  // The view keeps the stand-in in the middle, within the stage. It is set
  // directly: a smooth scroll of the player's would hold the input (and the
  // talks' clicks) every frame.
  void Follow(const NewGameStage& stage) {
    GameWindow& window = manager_.window;
    if (window.view == nullptr) return;
    const IntPoint at = Centre();
    // On a stage from 0 to 2000 with a screen 800 wide, x 100 gives -300, held at 0, and x 1900
    // gives 1500, held at 1200. The max covers a stage narrower than the screen.
    const std::int32_t x = std::clamp(at.x - ScreenWidth / 2, stage.stageRect.left,
                                      std::max(stage.stageRect.right - ScreenWidth, 0));
    const std::int32_t y = std::clamp(at.y - ScreenHeight / 2, stage.stageRect.top,
                                      std::max(stage.stageRect.bottom - ScreenHeight, 0));
    window.view->SetScroll(x, y);
    window.screen = {x, y, x + ScreenWidth, y + ScreenHeight};
  }

  GameManager& manager_;
  std::unique_ptr<Block> token_;
  const Chara* walkingTo_ = nullptr;
  std::vector<IntPoint> waypoints_;
  // The entrance last entered; it is only compared, never read through.
  const Chara* floorStart_ = nullptr;
};

PartyStandIn* standIn = nullptr;

}  // namespace

void InstallDungeonParty() {
  // Made at the first call and kept to the program's end, so the registered pointers stay valid; a
  // second call registers the same object.
  static PartyStandIn party(TheGameManager());
  standIn = &party;
  SetDungeonFloorUnits(&party);
  TheGameManager().gameEvent.BattleAnswers().SetUnitQueries(&party);
}

void StepDungeonParty() {
  if (standIn != nullptr) standIn->Step();
}
