// The driver's count of a side's losses on the field: a unit that withdrew
// is dead as well, and counts as fled, not fallen.

#include <gtest/gtest.h>

#include <deque>

#include "WarOption.h"
#include "battle/units/Unit.h"

namespace {

class FieldUnit : public Unit {
 public:
  FieldUnit(bool isDead, bool isEscaped) {
    dead = isDead;
    escaped = isEscaped;
  }
};

TEST(FieldLossesTest, TheWithdrawnCountAsFledNotFallen) {
  struct Case {
    std::vector<std::pair<bool, bool>> units;  // dead, escaped
    const char* told;
  };
  const Case cases[] = {
      {{}, "0 fallen, 0 fled of 0"},
      // Four withdrawn (dead and escaped), none fallen.
      {{{true, true}, {true, true}, {true, true}, {true, true}}, "0 fallen, 4 fled of 4"},
      {{{true, false}, {true, true}, {false, false}}, "1 fallen, 1 fled of 3"},
  };
  for (const Case& c : cases) {
    std::deque<FieldUnit> field;
    std::vector<Unit*> units;
    for (const auto& [dead, escaped] : c.units) units.push_back(&field.emplace_back(dead, escaped));
    EXPECT_EQ(DescribeFieldLosses(units), c.told);
  }
}

}  // namespace
