// Damage-kind labels and item category names stay inside their tables.

#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "core/Unset.h"
#include "world/skill/SkillLabels.h"

namespace {

using worldtest::Cp;

// Checks that damage kinds 0 to 6 give their labels in table order, and that a number outside a
// table still gets an answer: the label of kind 0 for damage kinds, an empty name for item
// categories.
TEST(SkillLabelsTest, DamageKindLabels) {
  const char* expected[] = {"無効×",          "Attack×",       "Magic×", "(Attack+Magic)×",
                            "(Attack+Dext)×", "(Magic+Dext)×", "固定×"};
  for (std::int32_t kind = 0; kind <= 6; ++kind) {
    EXPECT_EQ(DamageKindLabel(kind), Cp(expected[kind])) << kind;
  }
  EXPECT_EQ(DamageKindLabel(7), Cp("無効×"));
  EXPECT_EQ(DamageKindLabel(-1), Cp("無効×"));
}

TEST(SkillLabelsTest, ItemCategoriesOutsideTheTableHaveNoName) {
  ItemCategoryTable table = {"a", "b", "c", "d", "e", "f", "g"};
  EXPECT_EQ(ItemCategoryName(table, 0), "a");
  EXPECT_EQ(ItemCategoryName(table, 6), "g");
  EXPECT_EQ(ItemCategoryName(table, 7), "");
  EXPECT_EQ(ItemCategoryName(table, -1), "");
  // Unset falls outside 0 to 6 like 7 and -1, so it needs no check by the caller.
  EXPECT_EQ(ItemCategoryName(table, Unset), "");
}

}  // namespace
