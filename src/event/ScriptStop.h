#pragma once

// A fault of the runtime itself that ends the script (events nested too
// deep, a run that goes on too long), whose message says all and names its
// own place: the command frame passes it on as it is instead of blaming the
// command that ran into it.

#include "event/GameException.h"

class ScriptStop : public GameException {
 public:
  using GameException::GameException;
};
