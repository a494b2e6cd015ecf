#pragma once

// A fault that ends the script whose message says all and names its own
// place (events nested too deep, a run that goes on too long, a menu that
// nobody could answer): the command frame passes it on as it is instead of
// putting its own text on it.

#include "event/GameException.h"

class ScriptStop : public GameException {
 public:
  using GameException::GameException;
};
