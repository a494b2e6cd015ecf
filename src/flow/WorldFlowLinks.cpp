/*
 * Forwards what a new game or a save file asks for to the game-flow object and the turn
 * controller. Both are held by reference and must outlive this object. The one thing set later is
 * the map-object factory, which decides how the map-object section is read.
 */
#include "flow/WorldFlowLinks.h"

#include "flow/FlowParts.h"
#include "flow/GameEvent.h"
#include "flow/MapObjectTable.h"
#include "flow/UnitRegistry.h"
#include "flow/turn/GameCtrl.h"

void WorldFlowLinks::ResetEventStack() {
  flow_.ResetEventStack();
}

void WorldFlowLinks::RequestMapRebuild() {
  flow_.mapObjectsMissing = true;
}

// The leading :: reaches the free function; without it the name would find this member.
void WorldFlowLinks::QueueWorldMessage(const std::array<std::string, 4>& texts,
                                       std::int32_t number) {
  ::QueueWorldMessage(flow_, texts[0], texts[1], texts[2], texts[3], number);
}

void WorldFlowLinks::AfterLoad() {
  flow_.Parts().AfterLoad();
}

void WorldFlowLinks::SaveMapObjects(std::ostream& out) {
  ::SaveMapObjects(flow_.mapObjects, out);
}

void WorldFlowLinks::LoadMapObjects(std::istream& in, bool skip, const KnownSpotCheck& known) {
  // Reading back needs a factory to make the objects, so without one the base class handles the
  // section.
  if (factory_ == nullptr) {
    GameFlowLinks::LoadMapObjects(in, skip, known);
    return;
  }
  ::LoadMapObjects(flow_, in, skip, *factory_, known);
}

void WorldFlowLinks::ResetTurn() {
  // The world is built at turn 0.
  turns_.turn = 0;
}

void WorldFlowLinks::StartTurns() {
  turns_.StartNewGame();
}

void WorldFlowLinks::SaveTurnSection(std::ostream& out, const GameData&) {
  turns_.Save(out);
}

void WorldFlowLinks::LoadTurnSection(std::istream& in, bool skip) {
  turns_.Load(in, skip);
}

void WorldFlowLinks::ResumeAfterLoad() {
  turns_.ResumeAfterLoad();
}
