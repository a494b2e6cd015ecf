#pragma once

// Fills a pixel budget (core/image/PictureBudget.h) but for room bytes, for
// as long as the hold returned lives, so that a test meets the bound with
// small pictures.

#include <stdexcept>

#include "core/image/PictureBudget.h"

namespace testsupport {

inline PixelHold LeaveRoom(PixelBudget budget, std::uint64_t room) {
  std::optional<PixelHold> hold =
      TryHoldBytes(budget, BudgetBound(budget) - BytesHeld(budget) - room);
  if (!hold) throw std::runtime_error("the budget is held elsewhere");
  return std::move(*hold);
}

}  // namespace testsupport
