/*
 * Ties the map's services to one game flow: Install registers them with the flow, the world links
 * and the shared map context, and the destructor takes them back. The registrations point into
 * this object, so it must stay at its address while installed, and the flow must outlive it.
 */
#include "campaign/map/MapServices.h"

#include "campaign/map/MapContext.h"
#include "core/loop/GameMngBase.h"
#include "event/services/ScreenServices.h"
#include "flow/GameEvent.h"
#include "flow/WorldFlowLinks.h"
#include "world/WorldLinks.h"

MapServices::MapServices(GameEvent& flow, GameData& data)
    : roads(flow.mapObjects, data),
      objects(flow.mapObjects, data),
      worldLinks(flow),
      maker(flow.mapObjects, &data),
      flow_(flow),
      data_(data) {}

MapServices::~MapServices() {
  // This test and the two after it leave alone a service that something else has put in its place
  // since.
  if (GetWorldLinks() == &worldLinks) SetWorldLinks(nullptr);
  if (&flow_.Map() == &roads) flow_.SetMapQueries(nullptr);
  if (&flow_.MapObjects() == &objects) flow_.SetMapObjectServices(nullptr);
  if (saveLinks_ != nullptr) saveLinks_->SetMapObjectFactory(nullptr);
  // The context is recognised by its table: one that has been pointed at another flow's objects is
  // not reset.
  if (TheMapContext().table == &flow_.mapObjects) ResetMapContext();
}

void MapServices::Install(GameMngBase* root, WorldFlowLinks* saveLinks) {
  flow_.SetMapQueries(&roads);
  // New icons and roads are drawn in the root's window.
  objects.SetWindow(root != nullptr ? &root->window : nullptr);
  flow_.SetMapObjectServices(&objects);
  SetWorldLinks(&worldLinks);
  // Kept so that the destructor can withdraw the factory.
  saveLinks_ = saveLinks;
  if (saveLinks_ != nullptr) saveLinks_->SetMapObjectFactory(&maker);

  MapContext& context = TheMapContext();
  context.root = root;
  context.table = &flow_.mapObjects;
  context.data = &data_;
  context.turn = &flow_.Turn();
  // Asked each time: the screen is replaced once the player's controller
  // serves it.
  GameEvent* flow = &flow_;
  // The hooks capture the flow and not this object.
  context.dialogPending = [flow] { return flow->Screen().IsDialogPending(); };
  context.viewScrolling = [flow] { return flow->Screen().IsScrolling(); };
  // Each arriving march lets the war go on.
  context.marchArrived = [flow] { flow->DispatchReinforcements(); };
}
