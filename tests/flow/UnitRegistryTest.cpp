// The battle-unit registry, the queued world messages and the speech-board
// choice of the game flow.

#include <gtest/gtest.h>

#include <set>

#include "flow/GameEvent.h"
#include "flow/UnitRegistry.h"
#include "world/unit/UnitData.h"

namespace {

// Battle units are opaque here: distinct addresses stand for them.
Unit* U(int i) {
  // Static storage gives an index the same address in every call, so U(2) always equals U(2).
  // Indexes must stay within 0 to 31, and nothing may read through the pointer, since only a char
  // lies behind it.
  static char storage[32];
  return reinterpret_cast<Unit*>(&storage[i]);
}

UnitData Record(const std::string& id, const std::string& definition, bool talent) {
  UnitData record;
  record.id = id;
  record.definition = definition;
  record.talent = talent;
  return record;
}

TEST(UnitRegistryTest, TalentsReplaceAndGenericUnitsKeepTheFirst) {
  GameEvent flow;
  RegisterUnit(flow, U(1), Record("hero", "hero", true));
  RegisterUnit(flow, U(2), Record("hero", "hero", true));
  EXPECT_EQ(FindUnit(flow, "hero"), U(2));
  RegisterUnit(flow, U(3), Record("grunt", "soldier", false));
  RegisterUnit(flow, U(4), Record("grunt", "soldier", false));
  EXPECT_EQ(FindUnit(flow, "grunt"), U(3));
  EXPECT_EQ(FindUnit(flow, "nobody"), nullptr);
  // Replacing a talent changes only the lookup by id: both records stay listed under their
  // definition.
  EXPECT_EQ(flow.unitsByDefinition.count("hero"), 2u);
}

TEST(UnitRegistryTest, DefinitionLookupsPreferTheLiving) {
  GameEvent flow;
  for (int i = 1; i <= 3; ++i)
    RegisterUnit(flow, U(i), Record("s" + std::to_string(i), "soldier", false));
  std::set<const Unit*> dead{U(1)};
  const UnitDeadTest isDead = [&](const Unit* unit) { return dead.count(unit) != 0; };
  EXPECT_EQ(FindUnitByDefinition(flow, "soldier", isDead), U(2));
  dead = {U(1), U(2), U(3)};
  // With all three dead the first one registered is returned; null is left for a definition nobody
  // has.
  EXPECT_EQ(FindUnitByDefinition(flow, "soldier", isDead), U(1));
  EXPECT_EQ(FindUnitByDefinition(flow, "mage", isDead), nullptr);

  dead = {U(2)};
  const std::vector<Unit*>& living = FindUnitsByDefinition(flow, "soldier", true, isDead);
  EXPECT_EQ(living, (std::vector<Unit*>{U(1), U(3)}));
  // This call changes what the reference above sees, so a caller that needs the earlier result
  // must copy it first.
  FindUnitsByDefinition(flow, "soldier", false, isDead);
  EXPECT_EQ(living, (std::vector<Unit*>{U(1), U(2), U(3)}));  // the same list, refilled
}

TEST(UnitRegistryTest, WorldMessagesQueueInOrder) {
  GameEvent flow;
  QueueWorldMessage(flow, "won", "fanfare", "face1", "", 120);
  QueueWorldMessage(flow, "paid", "", "", "@answer", -5);
  ASSERT_EQ(flow.worldMessages.size(), 2u);
  // The number is passed last but stored second, as text: 120 becomes "120".
  EXPECT_EQ(flow.worldMessages[0],
            (std::array<std::string, 5>{"won", "120", "fanfare", "face1", ""}));
  EXPECT_EQ(flow.worldMessages[1][1], "-5");
  EXPECT_EQ(flow.worldMessages[1][4], "@answer");
}

TEST(UnitRegistryTest, SpeechBoardChoice) {
  std::array<SpeechBoardState, kSpeechBoards> boards{};
  EXPECT_EQ(ChooseSpeechBoard(boards, U(1)), 0u);
  for (std::size_t i = 0; i < kSpeechBoards; ++i) {
    // Every board is now taken, with depths from 100 upward, so the two set to 50 below tie for
    // the lowest.
    boards[i] = {U(static_cast<int>(i)), 100 + static_cast<std::int32_t>(i)};
  }
  boards[7].depth = 50;
  boards[9].depth = 50;
  // A unit already speaking keeps its board; a 25th speaker takes the
  // oldest message, the lower index on a tie.
  EXPECT_EQ(ChooseSpeechBoard(boards, U(12)), 12u);
  EXPECT_EQ(ChooseSpeechBoard(boards, U(30)), 7u);
  boards[20].unit = nullptr;
  // A board without a unit wins although its depth is still 120, against 50 on board 7.
  EXPECT_EQ(ChooseSpeechBoard(boards, U(30)), 20u);
}

}  // namespace
