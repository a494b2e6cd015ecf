// The registry of installed slots and hooks: what it lists as still at its
// default, through installation, removal, copies and the end of a slot's
// life.

#include "core/Installed.h"

#include <algorithm>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

// Value has a body because an unset slot still answers, with this 0; Real's 7 shows that the
// installed object is the one called.
struct Answer {
  virtual ~Answer() = default;
  virtual int Value() const { return 0; }
};

struct Real : Answer {
  int Value() const override { return 7; }
};

// Looks for one name instead of comparing the whole list, which may also hold slots that other
// code has registered.
bool Listed(const std::string& name) {
  const std::vector<std::string> names = SlotsAtDefault();
  return std::count(names.begin(), names.end(), name) > 0;
}

// A copied hook shares its original's name, so one name can occur twice; Listed cannot tell that
// from once.
int TimesListed(const std::string& name) {
  const std::vector<std::string> names = SlotsAtDefault();
  return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// The slot is given only a pointer, so real is declared outside the inner block and outlives it.
// Leaving the block ends the slot's life and must take its name off the list.
TEST(InstalledTest, ASlotIsListedWhileItAnswersWithItsDefault) {
  Real real;
  {
    Installed<Answer> slot("InstalledTest::slot");
    EXPECT_TRUE(Listed("InstalledTest::slot"));
    EXPECT_EQ(slot->Value(), 0);
    slot.Set(&real);
    EXPECT_FALSE(Listed("InstalledTest::slot"));
    EXPECT_EQ(slot->Value(), 7);
    slot.Set(nullptr);
    EXPECT_TRUE(Listed("InstalledTest::slot"));
    EXPECT_EQ(slot->Value(), 0);
  }
  EXPECT_FALSE(Listed("InstalledTest::slot"));
}

// The optional allows the hook to be destroyed in the middle of the test, by reset.
TEST(InstalledTest, AHookIsListedWhileItIsEmpty) {
  std::optional<Hook<int(int)>> hook;
  hook.emplace("InstalledTest::hook");
  EXPECT_TRUE(Listed("InstalledTest::hook"));
  EXPECT_FALSE(static_cast<bool>(*hook));
  *hook = [](int x) { return x * 2; };
  EXPECT_FALSE(Listed("InstalledTest::hook"));
  EXPECT_EQ((*hook)(21), 42);
  *hook = nullptr;
  EXPECT_TRUE(Listed("InstalledTest::hook"));
  // Calling an empty hook throws, as an empty std::function does; it does not return a default
  // value as a slot does.
  EXPECT_THROW((*hook)(1), std::bad_function_call);
  hook.reset();
  EXPECT_FALSE(Listed("InstalledTest::hook"));
}

TEST(InstalledTest, ACopiedHookJoinsUnderItsNameAndAssignmentMovesOnlyTheCallable) {
  Hook<int()> set("InstalledTest::set", [] { return 5; });
  Hook<int()> empty("InstalledTest::empty");
  {
    const Hook<int()> copy(set);
    EXPECT_EQ(copy(), 5);
    Hook<int()> emptyCopy(empty);
    EXPECT_EQ(TimesListed("InstalledTest::empty"), 2);
    // The copy keeps its own name: filling it from the set hook leaves
    // the original listed once.
    emptyCopy = set;
    EXPECT_EQ(TimesListed("InstalledTest::empty"), 1);
    EXPECT_EQ(emptyCopy(), 5);
  }
  EXPECT_EQ(TimesListed("InstalledTest::empty"), 1);
  EXPECT_FALSE(Listed("InstalledTest::set"));
  // Assigning an empty hook empties the target, which is then listed under its own name.
  set = empty;
  EXPECT_TRUE(Listed("InstalledTest::set"));
}

}  // namespace
