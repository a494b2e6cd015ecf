#pragma once

// A sprite that never acts per frame (battle-map cells, static marks):
// registering it with the facade does not put it on the task list.

#include "core/view/Chara.h"

class S_Chara : public Chara {
 public:
  bool NeedsAct() override { return false; }
};
