#include "flow/WorldFlowLinks.h"

#include "flow/GameEvent.h"
#include "flow/MapObjectTable.h"

void WorldFlowLinks::ResetEventStack() {
  flow_.ResetEventStack();
}

void WorldFlowLinks::SaveMapObjects(std::ostream& out) {
  ::SaveMapObjects(flow_.mapObjects, out);
}

void WorldFlowLinks::LoadMapObjects(std::istream& in, bool skip) {
  if (factory_ == nullptr) {
    GameFlowLinks::LoadMapObjects(in, skip);
    return;
  }
  ::LoadMapObjects(flow_, in, skip, *factory_);
}
