#include "flow/com/TroopQueue.h"

#include <algorithm>
#include <utility>

#include "world/unit/UnitData.h"

TroopQueue::TroopQueue(const std::vector<UnitData*>& order)
    : order_(order), taken_(order.size(), false), left_(order.size()) {
  for (std::size_t i = 0; i < order_.size(); ++i) bySpot_[order_[i]->planningSpot].at.push_back(i);
}

std::size_t TroopQueue::FirstLeft(Stood& stood) const {
  while (stood.next < stood.at.size() && taken_[stood.at[stood.next]]) ++stood.next;
  return stood.next < stood.at.size() ? stood.at[stood.next] : order_.size();
}

UnitData* TroopQueue::Take(std::size_t at) {
  if (at >= order_.size()) return nullptr;
  taken_[at] = true;
  --left_;
  return order_[at];
}

UnitData* TroopQueue::TakeFrom(const SpotData& spot) {
  auto it = bySpot_.find(&spot);
  return it == bySpot_.end() ? nullptr : Take(FirstLeft(it->second));
}

UnitData* TroopQueue::TakeFirstFrom(const std::function<bool(SpotData&)>& accepts) {
  // The territories are asked in the order of their first troop left, as a
  // walk of the queue would ask them, until one is accepted: the test may
  // learn from what it was asked before.
  std::vector<std::pair<std::size_t, SpotData*>> firsts;
  for (auto& [spot, stood] : bySpot_) {
    const std::size_t at = FirstLeft(stood);
    if (at < order_.size()) firsts.emplace_back(at, spot);
  }
  std::sort(firsts.begin(), firsts.end());
  for (const auto& [at, spot] : firsts) {
    if (accepts(*spot)) return Take(at);
  }
  return nullptr;
}

std::vector<UnitData*> TroopQueue::Left() const {
  std::vector<UnitData*> left;
  left.reserve(left_);
  for (std::size_t i = 0; i < order_.size(); ++i) {
    if (!taken_[i]) left.push_back(order_[i]);
  }
  return left;
}
