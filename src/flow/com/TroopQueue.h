#pragma once

// The troops a computer power's placement has taken out and places again,
// in their order, found by the territory each stood in: the first troop
// that stood in a territory, or in any territory a test accepts (one of the
// same part of the power's land), is taken without walking the troops
// before it. A power may hold thousands of troops: the placement takes each
// once, where a walk of the queue for each would cost their square.

#include <cstddef>
#include <functional>
#include <map>
#include <vector>

class SpotData;
class UnitData;

class TroopQueue {
 public:
  // The troops in order; each stood in its planning territory.
  explicit TroopQueue(const std::vector<UnitData*>& order);

  bool Empty() const { return left_ == 0; }
  // The first troop left that stood in the territory; null when none.
  UnitData* TakeFrom(const SpotData& spot);
  // The first troop left whose territory the test accepts; null when none.
  // The territories are asked in the order of their first troop left, each
  // once, until one is accepted: the order a walk of the queue asks them.
  UnitData* TakeFirstFrom(const std::function<bool(SpotData&)>& accepts);
  // The troops left, in order.
  std::vector<UnitData*> Left() const;

 private:
  // The places in the order of the troops that stood in one territory, and
  // the first of them that may not be taken yet.
  struct Stood {
    std::vector<std::size_t> at;
    std::size_t next = 0;
  };
  // The first place of the territory's troops still left; order_.size()
  // when none.
  std::size_t FirstLeft(Stood& stood) const;
  UnitData* Take(std::size_t at);

  std::vector<UnitData*> order_;
  std::vector<bool> taken_;
  std::map<SpotData*, Stood, std::less<>> bySpot_;
  std::size_t left_ = 0;
};
