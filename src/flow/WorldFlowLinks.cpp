#include "flow/WorldFlowLinks.h"

#include "flow/GameEvent.h"

void WorldFlowLinks::ResetEventStack() {
  flow_.ResetEventStack();
}
