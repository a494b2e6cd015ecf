/*
 * Keeps the task list, the view and the model in agreement while sprites are added, moved and
 * removed. A move first works out the target rectangle without changing the sprite, then tells the
 * model, writes the rectangle and lastly brings a carrier's children along. The owner, model, view
 * and mouse may each be null, and the steps that need a missing one are skipped.
 */
#include "core/loop/GameWindow.h"

#include "core/loop/GameMngBase.h"
#include "core/view/Chara.h"
#include "core/view/ChildLink.h"
#include "core/view/ChildOwner.h"
#include "core/view/F_Chara.h"
#include "core/view/GameModel.h"
#include "core/view/GameMouse.h"
#include "core/view/GameView.h"

namespace {

// Where one of the Chara rectangle operations would put the object, without
// moving it yet.
template <typename Operation>
IntRect Target(Chara* chara, Operation operation) {
  // The operation runs on the real object, so its rect must be put back: the callers hand the
  // object to the model before they write the new one.
  const IntRect before = chara->rect;
  operation(*chara);
  const IntRect after = chara->rect;
  chara->rect = before;
  return after;
}

}  // namespace

GameWindow::~GameWindow() {
  DestroyParts();
}

void GameWindow::DestroyParts() {
  delete model;
  model = nullptr;
  delete view;
  view = nullptr;
  delete mouse;
  mouse = nullptr;
}

// The task list first holds the object as pending, so it acts from the next task pass on, not in
// the one that is running.
std::int32_t GameWindow::AddChara(Chara* chara) {
  if (chara->NeedsAct() && owner != nullptr) owner->task.AddTask(chara);
  if (chara->HasOwnTexture() && view != nullptr) view->AddChara(chara);
  // The model's stamp overwrites the view's: the serial the object keeps is
  // the model's.
  return model != nullptr ? model->AddObject(chara) : chara->serial;
}

void GameWindow::RemoveChara(Chara* chara, bool deleteIt) {
  chara->OnRemove();
  // Passing false keeps the object off the list that the scene's end deletes, so without deleteIt
  // it stays alive.
  if (chara->NeedsAct() && owner != nullptr) owner->task.RemoveTask(chara, false);
  if (chara->HasOwnTexture() && view != nullptr) view->RemoveChara(chara);
  if (deleteIt) {
    // A pooled object is only marked free and never queued for deletion.
    if (chara->IsPooled()) {
      if (auto* pooled = dynamic_cast<F_Chara*>(chara)) pooled->inUse = 0;
    } else if (owner != nullptr) {
      owner->task.DeferDelete(chara);
    }
  }
  // The object is still alive here: deferred deletions happen when the
  // scene ends.
  if (model != nullptr) model->RemoveObject(chara);
}

void GameWindow::Place(Chara* chara, const IntRect& to, ChildMove children) {
  if (model != nullptr) {
    const auto [x, y] = GameModel::CenterOf(to);
    model->MoveObject(chara, x, y);
  }
  chara->rect = to;
  // The children's places are computed from the carrier's rect, so this has to follow the write
  // above.
  if (chara->IsChildOwner()) MoveChildren(chara, children);
}

// Puts each linked child at the carrier's top left plus the link's offset. Only direct links are
// followed.
void GameWindow::MoveChildren(Chara* carrier, ChildMove how) {
  auto* holder = dynamic_cast<ChildOwner*>(carrier);
  if (holder == nullptr) return;
  for (ChildLink* link : holder->links) {
    if (link == nullptr || link->child == nullptr) continue;
    Chara* child = link->child;
    const IntRect to = Target(child, [&](Chara& c) {
      // The sum is made in unsigned arithmetic because signed overflow is undefined; negative
      // offsets still work: left 100 with dx -20 gives 80.
      c.MoveTo(static_cast<std::int32_t>(static_cast<std::uint32_t>(carrier->rect.left) +
                                         static_cast<std::uint32_t>(link->dx)),
               static_cast<std::int32_t>(static_cast<std::uint32_t>(carrier->rect.top) +
                                         static_cast<std::uint32_t>(link->dy)));
    });
    if (how == ChildMove::Step) {
      if (model != nullptr) {
        const auto [x, y] = GameModel::CenterOf(to);
        model->MoveObject(child, x, y);
      }
      child->rect = to;
    } else {
      // Refile takes the child out under its old rect and adds it under the new one, where Step
      // only tells the model of the move.
      if (model != nullptr) model->RemoveObject(child);
      child->rect = to;
      if (model != nullptr) model->AddObject(child);
    }
  }
}

void GameWindow::SetCharaPos(Chara* chara, std::int32_t x, std::int32_t y) {
  Place(chara, Target(chara, [&](Chara& c) { c.MoveTo(x, y); }), ChildMove::Refile);
}

void GameWindow::SetCharaCenter(Chara* chara, std::int32_t x, std::int32_t y, bool keepFiling) {
  const IntRect to = Target(chara, [&](Chara& c) { c.SetCenter(x, y); });
  if (keepFiling || model == nullptr) {
    Place(chara, to, ChildMove::Refile);
    return;
  }
  // The object leaves the model before its rect changes and returns after.
  model->RemoveObject(chara);
  chara->rect = to;
  model->AddObject(chara);
  if (chara->IsChildOwner()) MoveChildren(chara, ChildMove::Refile);
}

void GameWindow::SetCharaFoot(Chara* chara, std::int32_t x, std::int32_t y) {
  Place(chara, Target(chara, [&](Chara& c) { c.SetBottomCenter(x, y); }), ChildMove::Refile);
}

void GameWindow::MoveCharaBy(Chara* chara, std::int32_t dx, std::int32_t dy) {
  Place(chara, Target(chara, [&](Chara& c) { c.Offset(dx, dy); }), ChildMove::Step);
}

IntRect GameWindow::GetVisibleRect() const {
  if (view == nullptr) return screen;
  // Extents widen every side: a screen of (0, 0, 800, 600) with extents 10, 20, 30, 40 gives (-10,
  // -20, 830, 640).
  const IntRect extent = view->GetViewRect();
  return {screen.left - extent.left, screen.top - extent.top, screen.right + extent.right,
          screen.bottom + extent.bottom};
}

void GameWindow::RemoveFrontView(FrontView* frontView) {
  if (view != nullptr) view->RemoveFrontView(frontView);
}

void GameWindow::ResetForMode(std::int32_t backgroundKind, void* backgroundData) {
  if (model != nullptr) model->Reset(this);
  if (view != nullptr) view->StartScene(this, backgroundKind, backgroundData);
  if (mouse != nullptr) mouse->Reset();
  auto extent = [](std::int32_t from, std::int32_t to) {
    // Taken in 64 bits, since the difference of two 32-bit values may not fit; swapped edges such
    // as 800 and 0 still give 800.
    const std::int64_t size = std::int64_t{to} - from;
    return static_cast<std::int32_t>(size < 0 ? -size : size);
  };
  screen = {0, 0, extent(screen.left, screen.right), extent(screen.top, screen.bottom)};
}
