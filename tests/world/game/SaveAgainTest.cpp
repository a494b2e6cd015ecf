// A save loaded and saved again holds the same world under another scramble
// key: savediff's comparison calls the two saves the same.

#include <string>

#include "SaveCompare.h"
#include "SaveFileFixture.h"
#include "support/Fixtures.h"

namespace {

using savetest::SaveFileTest;

TEST_F(SaveFileTest, ASaveLoadedAndSavedAgainComparesEqualWithSavediff) {
  data_.SaveGame("first.sav", Header());
  data_.LoadGame("first.sav");
  data_.SaveGame("again.sav", Header());
  const std::string first = testsupport::ReadBytes(folder_ / "first.sav");
  const std::string again = testsupport::ReadBytes(folder_ / "again.sav");
  // Each save draws its own key: the files differ from the first byte of
  // the key on.
  ASSERT_EQ(first.size(), again.size());
  EXPECT_NE(first.substr(0, ScrambleHeaderSize), again.substr(0, ScrambleHeaderSize));
  const SaveComparison result = CompareSaves(first, again);
  EXPECT_TRUE(result.same) << result.difference;
  // A world changed after the load is told apart.
  data_.FindPower("red")->money += 1;
  data_.SaveGame("changed.sav", Header());
  EXPECT_FALSE(CompareSaves(first, testsupport::ReadBytes(folder_ / "changed.sav")).same);
}

}  // namespace
