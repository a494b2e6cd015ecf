#pragma once

// A sprite that counts its deletions, to show that the end of a scene frees
// it exactly once.

#include "core/view/Chara.h"

class CountedSprite : public Chara {
 public:
  explicit CountedSprite(int& deaths) : deaths_(deaths) {}
  ~CountedSprite() override { ++deaths_; }

 private:
  int& deaths_;
};
