#pragma once

// The troop leaders of a group of units at once: what UnitData::FindLeader
// answers for each of them, found in one walk over the units and their
// member lists, for the loops that ask it of every unit of a power
// (FindLeader walks every unit each time it is asked).

#include <string_view>
#include <unordered_map>
#include <vector>

class GameData;
class UnitData;

class LeaderIndex {
 public:
  // The leaders of the units asked about; their records must outlive the
  // index and keep their ids.
  LeaderIndex(const GameData& data, const std::vector<UnitData*>& asked);

  // UnitData::FindLeader of the unit: itself when it leads a troop or
  // roams, else the first unit in id order that does and lists it among its
  // members; null for none. As the records stood when the index was made,
  // and as Lead told since; a unit not asked about is looked up afresh.
  UnitData* Of(const UnitData& unit) const;
  // The unit now leads a troop or roams: those asked about among its
  // members whose leader came after it in id order (or who had none) are
  // its own now.
  void Lead(UnitData& leader);

 private:
  std::unordered_map<std::string_view, UnitData*> leaders_;
};
