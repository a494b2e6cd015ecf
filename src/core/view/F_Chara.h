#pragma once

// A pooled sprite (effects, floating numbers, missiles): its pool hands it
// out while inUse is clear, and removing it from the world with deletion
// only clears inUse (which tells the pool).

#include "core/view/Chara.h"
#include "core/view/InUseMark.h"

class F_Chara : public Chara {
 public:
  // The fields as Chara::Setup; the first set-up also computes the corners
  // and marks the object set up and in use (1). Later set-ups only mark it
  // in use again and return 0.
  std::int32_t Setup(GameWindow* owner, std::int32_t x, std::int32_t y, std::int32_t width,
                     std::int32_t height) override;
  bool IsPooled() override { return true; }

  InUseMark inUse;
  std::uint8_t setUp = 0;
};
