// Spot records: building from definitions with their troops, capacity,
// owner, castle battles, rosters, lights and the save form.

#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "WorldTestSupport.h"
#include "core/WorkMeter.h"
#include "script/save/LoadException.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using worldtest::WorldTest;

// Exercises spot records against one small script: building a spot and placing its troops, the
// questions asked of it afterwards, its lights, and its binary save form. The fixture loads the
// script for every test, and a spot and its troops come into being when a test first asks for it
// by name. Units made from a class get numbered ids such as soldier+0, so the order in which a
// test builds things decides which ids it can look up.
constexpr const char* kScript = R"(
scenario s {
  ws_light = 5
}
class soldier {
}
class guard {
  member = soldier*2
}
unit hero {
  class = soldier
  talent = on
}
unit ally {
  class = soldier
  talent = on
}
unit captain {
  class = soldier
  talent = on
  member = soldier, ally
}
spot zero {
  capacity = 0
}
spot big {
  capacity = 30
}
spot minus {
  capacity = -1
}
spot castle {
  gain = 120
  castle = 30
  capacity = 10
  map = fort
  dungeon = cave
  value = 77
  castle_battle = on
  member = guard, captain, guard
  light = 20
  light_range = 3
  ambient_range = 4
  color = 10, 20, 30
}
spot town {
  member = hero, soldier
}
spot hall {
  politics = on
}
)";

class SpotDataTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Set before a spot is built, because building works out the capacity from it: the zero spot,
    // whose own capacity is 0, ends up with this 8.
    data_.spot_capacity = 8;
    Load(kScript);
  }
};

TEST_F(SpotDataTest, CapacityRules) {
  EXPECT_EQ(data_.GetOrCreateSpot("zero")->capacity, 8);
  // The script's 30 is cut to 24, while the -1 below is kept as it stands, so code that reads a
  // capacity has to cope with a negative one.
  EXPECT_EQ(data_.GetOrCreateSpot("big")->capacity, 24);
  EXPECT_EQ(data_.GetOrCreateSpot("minus")->capacity, -1);
  EXPECT_EQ(data_.GetOrCreateSpot("castle")->capacity, 10);
}

TEST_F(SpotDataTest, BuildReadsNumbersAndPlacesTroops) {
  SpotData* castle = data_.GetOrCreateSpot("castle");
  EXPECT_EQ(castle->gain, 120);
  EXPECT_EQ(castle->castle, 30);
  EXPECT_EQ(castle->map, "fort");
  EXPECT_EQ(castle->dungeon, "cave");
  EXPECT_EQ(castle->value, 77);
  EXPECT_EQ(castle->gameData, &data_);

  UnitData* first = data_.FindUnit("guard+0");
  UnitData* captain = data_.FindUnit("captain");
  ASSERT_TRUE(first && captain);
  UnitData* second = data_.FindUnit("guard+1");
  ASSERT_NE(second, nullptr);
  // The two guards stand at places 0 and 2 of the member list and their orders differ by the same
  // 2. The captain stands between them in the list but gets the lowest order.
  EXPECT_EQ(first->troopOrder, 24);
  EXPECT_EQ(captain->troopOrder, 11);
  EXPECT_EQ(second->troopOrder, 26);
  EXPECT_TRUE(first->troopLeader && captain->troopLeader && second->troopLeader);
  EXPECT_EQ(first->members, (std::vector<std::string>{"soldier+0", "soldier+1"}));
  // The record lists followers as well as leaders: three leaders, then two followers for each of
  // them. CountTroops below counts the leaders alone and gives 3.
  EXPECT_EQ(castle->members.size(), 3u + 2u + 2u + 2u);
  UnitData* ally = data_.FindUnit("ally");
  ASSERT_NE(ally, nullptr);
  // A named character who follows a leader is marked as a retainer; a follower made from a class
  // is not.
  EXPECT_TRUE(ally->retainer);
  EXPECT_FALSE(data_.FindUnit("soldier+0")->retainer);
  EXPECT_EQ(castle->CountTroops(), 3);
}

TEST_F(SpotDataTest, NamedCharactersAreNotPlacedTwice) {
  // The hero exists before the town is built, so building leaves him out of the town and does not
  // make him a leader. The soldier after him in the list is still placed.
  UnitData* hero = data_.CreateUnit("hero", nullptr, false);
  SpotData* town = data_.GetOrCreateSpot("town");
  EXPECT_FALSE(town->members.count("hero"));
  EXPECT_FALSE(hero->troopLeader);
  EXPECT_TRUE(town->members.count("soldier+0"));
  SpotData other;
  // Building the same definition into a second record makes a fresh soldier under the next free
  // number, since a class, unlike a named character, can be placed again.
  other.Build(data_, "town");
  EXPECT_TRUE(other.members.count("soldier+1"));
}

TEST_F(SpotDataTest, CastleBattleOverride) {
  SpotData* castle = data_.GetOrCreateSpot("castle");
  SpotData* town = data_.GetOrCreateSpot("town");
  EXPECT_TRUE(castle->IsCastleBattle());
  // The field overrules the definition: 2 turns castle battles off for a spot whose script has
  // them on, and 1 below turns them on for a spot whose script says nothing.
  castle->castleBattle = 2;
  EXPECT_FALSE(castle->IsCastleBattle());
  EXPECT_FALSE(town->IsCastleBattle());
  town->castleBattle = 1;
  EXPECT_TRUE(town->IsCastleBattle());
}

TEST_F(SpotDataTest, OwnerIsThePowerThatNamesIt) {
  SpotData* town = data_.GetOrCreateSpot("town");
  // A spot that no power names belongs to the neutral power, not to a null one.
  EXPECT_EQ(town->GetPower(), data_.neutralPower.get());
  EXPECT_TRUE(town->IsNeutral());
  Load("power p {\n member = town\n}\n");
  PowerData* p = data_.GetOrCreatePower("p");
  // The town was built before this power existed and still answers with it, so the owner is not
  // fixed when the spot is built.
  EXPECT_EQ(town->GetPower(), p);
  EXPECT_FALSE(town->IsNeutral());
}

TEST_F(SpotDataTest, TroopLeadersInTroopOrderSkippingActed) {
  SpotData* castle = data_.GetOrCreateSpot("castle");
  std::vector<UnitData*> leaders;
  castle->GetTroopLeaders(leaders, false, false);
  ASSERT_EQ(leaders.size(), 3u);
  // The order is by troopOrder, not by the script's list of guard, captain, guard: 11 comes before
  // 24 and 26.
  EXPECT_EQ(leaders[0]->id, "captain");
  EXPECT_EQ(leaders[1]->id, "guard+0");
  EXPECT_EQ(leaders[2]->id, "guard+1");

  turn_.turn = 3;
  UnitData* captain = data_.FindUnit("captain");
  captain->actedTurn = 3;
  // The first flag drops leaders whose actedTurn is the current turn, here 3. The vector still
  // held three leaders from the call above, so the 2 also shows that it is emptied before it is
  // filled.
  castle->GetTroopLeaders(leaders, true, true);
  EXPECT_EQ(leaders.size(), 2u);
  data_.SetHero(captain);
  // The second flag lets the hero through although he has acted; without it, in the last call, he
  // is dropped like the others.
  castle->GetTroopLeaders(leaders, true, true);
  EXPECT_EQ(leaders.size(), 3u);
  castle->GetTroopLeaders(leaders, true, false);
  EXPECT_EQ(leaders.size(), 2u);
}

TEST_F(SpotDataTest, RosterOfTroopsAndOfAPoliticsSpot) {
  SpotData* castle = data_.GetOrCreateSpot("castle");
  std::vector<UnitData*> roster;
  castle->GetUnits(roster);
  ASSERT_EQ(roster.size(), 9u);
  EXPECT_EQ(roster[0]->id, "captain");
  // Each leader is followed by his own members. The captain's soldier has number 2 because the
  // guard listed before him in the script had already taken 0 and 1.
  EXPECT_EQ(roster[1]->id, "soldier+2");
  EXPECT_EQ(roster[2]->id, "ally");
  EXPECT_EQ(roster[3]->id, "guard+0");

  SpotData* hall = data_.GetOrCreateSpot("hall");
  // For this spot the roster comes straight from the member names, with no leader needed. An id
  // without a unit is skipped, which leaves two of the three.
  hall->members = {"soldier+1", "nobody", "ally"};
  hall->GetUnits(roster);
  ASSERT_EQ(roster.size(), 2u);
  EXPECT_EQ(roster[0]->id, "ally");
}

TEST_F(SpotDataTest, AddAndRemoveTroops) {
  SpotData* hall = data_.GetOrCreateSpot("hall");
  UnitData* captain = data_.CreateUnit("captain", nullptr, true);
  hall->AddTroop(*captain);
  // Adding a troop enters the leader and all his followers. The soldier has number 0 here because
  // no other soldier was built in this test.
  EXPECT_EQ(hall->members, (std::set<std::string>{"ally", "captain", "soldier+0"}));
  EXPECT_FALSE(hall->IsEmptyAndInactive());
  hall->RemoveTroop(*captain, false);
  EXPECT_TRUE(hall->members.empty());
  EXPECT_NE(data_.FindUnit("captain"), nullptr);
  EXPECT_TRUE(hall->IsEmptyAndInactive());
  // A spot shown on the map counts as active even without members.
  map_.shown.insert("hall");
  EXPECT_FALSE(hall->IsEmptyAndInactive());

  hall->AddTroop(*captain);
  // With true the units themselves are removed, followers included, so the captain is looked up by
  // id from here on and his old pointer is not used again.
  hall->RemoveTroop(*captain, true);
  EXPECT_EQ(data_.FindUnit("captain"), nullptr);
  EXPECT_EQ(data_.FindUnit("ally"), nullptr);
  EXPECT_EQ(data_.FindUnit("soldier+0"), nullptr);
}

TEST_F(SpotDataTest, HoldsTheLoneHero) {
  SpotData* hall = data_.GetOrCreateSpot("hall");
  UnitData* hero = data_.CreateUnit("hero", nullptr, false);
  hall->members.insert("hero");
  EXPECT_FALSE(hall->HoldsHero());
  data_.SetHero(hero);
  EXPECT_TRUE(hall->HoldsHero());
  // Once the player has a power, even the neutral one, the hero no longer counts as a lone hero,
  // though he is still a member.
  data_.SetPlayerPower(data_.neutralPower.get());
  EXPECT_FALSE(hall->HoldsHero());
}

TEST_F(SpotDataTest, Lights) {
  SpotData* castle = data_.GetOrCreateSpot("castle");
  castle->InitLights();
  EXPECT_EQ(castle->light, 20);
  EXPECT_EQ(castle->lightRange, 3);
  EXPECT_EQ(castle->ambientRange, 4);
  // The script gives three colour parts; the fourth stays 0.
  EXPECT_EQ(castle->colour, (std::array<std::int32_t, 4>{10, 20, 30, 0}));
  SpotData* hall = data_.GetOrCreateSpot("hall");
  hall->InitLights();
  // The hall sets no light, so it takes the scenario's ws_light of 5. Its range has no such
  // fallback and stays 0.
  EXPECT_EQ(hall->light, 5);
  EXPECT_EQ(hall->lightRange, 0);
}

// A string as the save form holds it: its bytes, then one zero byte.
std::string Text(std::string_view s) {
  return std::string(s) + std::string(1, '\0');
}

// A number as the save form holds it: four bytes, lowest first, so 258 becomes 02 01 00 00.
// Shifting the unsigned copy keeps negative values well defined: -2 becomes FE FF FF FF.
std::string Int(std::int32_t value) {
  auto bits = static_cast<std::uint32_t>(value);
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(bits >> (8 * i) & 0xFF));
  return bytes;
}

TEST_F(SpotDataTest, SaveFormByteForByte) {
  SpotData spot;
  spot.id = "s1";
  spot.members = {"b", "a"};
  std::ostringstream out;
  SpotData::Save(out, spot);
  // Three strings and two numbers stand at fixed places, then come the members in name order and
  // the tagged values. Of the two empty strings at the end, the first is the value of dunname and
  // the second closes the record.
  const std::string expected = Text("s1") + Text("") + Text("") + Int(0) + Int(0) + Text("a") +
                               Text("b") + Text("capacity") + Int(0) + Text("castlebattle") +
                               Int(0) + Text("fightvalue") + Int(0) + Text("dunname") + Text("") +
                               Text("");
  EXPECT_EQ(out.str(), expected);

  std::istringstream in(out.str());
  SpotData back;
  SpotData::Load(in, back);
  EXPECT_EQ(back.id, "s1");
  EXPECT_EQ(back.members, spot.members);
  // Loading must stop exactly behind the closing string, or whatever follows in the stream would
  // be read from the wrong place.
  EXPECT_EQ(in.peek(), std::char_traits<char>::eof());
}

TEST_F(SpotDataTest, SaveRoundTripOfEveryField) {
  SpotData* castle = data_.GetOrCreateSpot("castle");
  castle->image = "burning";
  castle->castleBattle = 2;
  std::ostringstream out;
  SpotData::Save(out, *castle);
  std::istringstream in(out.str());
  SpotData back;
  SpotData::Load(in, back);
  EXPECT_EQ(back.id, castle->id);
  EXPECT_EQ(back.map, "fort");
  EXPECT_EQ(back.image, "burning");
  EXPECT_EQ(back.gain, 120);
  EXPECT_EQ(back.castle, 30);
  EXPECT_EQ(back.members, castle->members);
  EXPECT_EQ(back.capacity, 10);
  EXPECT_EQ(back.castleBattle, 2);
  EXPECT_EQ(back.value, 77);
  EXPECT_EQ(back.dungeon, "cave");
}

TEST_F(SpotDataTest, LoadTakesTagsInAnyOrderAndLeavesMissingOnesAtZero) {
  // The id u1 stands between two tagged values: a string that is no known tag is taken as a
  // member, wherever it comes.
  std::istringstream in(Text("s") + Text("m") + Text("") + Int(5) + Int(6) + Text("fightvalue") +
                        Int(9) + Text("u1") + Text("dunname") + Text("d") + Text(""));
  SpotData spot;
  // Loading has to replace old members, not add to them.
  spot.members = {"stale"};
  SpotData::Load(in, spot);
  EXPECT_EQ(spot.members, std::set<std::string>{"u1"});
  EXPECT_EQ(spot.value, 9);
  EXPECT_EQ(spot.dungeon, "d");
  EXPECT_EQ(spot.capacity, 0);
}

TEST_F(SpotDataTest, LoadRefusesCutData) {
  const std::string whole =
      Text("s") + Text("") + Text("") + Int(1) + Int(2) + Text("capacity") + Int(3) + Text("");
  // The whole is 26 bytes. The cuts leave nothing at all, end before the third string, fall inside
  // the second number (bytes 8 to 11), fall inside the capacity's number (bytes 21 to 24), and
  // drop just the closing empty string.
  for (std::size_t cut :
       {std::size_t{0}, std::size_t{3}, std::size_t{10}, whole.size() - 3, whole.size() - 1}) {
    std::istringstream in(whole.substr(0, cut));
    SpotData spot;
    EXPECT_THROW(SpotData::Load(in, spot), LoadException) << cut;
  }
}

TEST_F(SpotDataTest, MemberIdsTheLayoutCannotCarryAreLeftOut) {
  SpotData spot;
  spot.id = "s";
  // A code page 932 id is carried; a tag, an empty id and a control byte
  // are not.
  spot.members = {"capacity", "", "u\x82\xa0", "a\tb", "ok"};
  // Written out, the id "capacity" would be read back as the tag and take the next four bytes as
  // its number, and an empty id would end the record early.
  std::ostringstream out;
  SpotData::Save(out, spot);
  std::istringstream in(out.str());
  SpotData back;
  SpotData::Load(in, back);
  EXPECT_EQ(back.members, (std::set<std::string>{"u\x82\xa0", "ok"}));
  EXPECT_EQ(back.capacity, 0);
  EXPECT_EQ(in.peek(), std::char_traits<char>::eof());
}

}  // namespace

TEST_F(SpotDataTest, RoomForATroopIsCountedOnlyAsFarAsTheCapacity) {
  // Troops of a guard and its two soldiers, more than the spot holds (a
  // script may put any number there): the answer is the count's, and what
  // it looks at stops at the capacity's worth of troops.
  SpotData* spot = data_.GetOrCreateSpot("zero");
  ASSERT_EQ(spot->capacity, 8);
  auto addTroop = [&] {
    UnitData* leader = data_.CreateUnit("guard", nullptr, true);
    // The count goes by leaders, so the flag has to be set before the troop can count.
    leader->troopLeader = true;
    spot->AddTroop(*leader);
  };
  // The loop runs past the capacity of 8 on purpose. With 7 troops and none taken there is room (7
  // < 8), with one taken there is none, and a taken of -2 still finds room at 9 troops.
  for (std::int32_t troops = 0; troops <= 12; ++troops) {
    for (const std::int32_t taken : {-2, 0, 1, 3, 8}) {
      EXPECT_EQ(spot->HasRoomForTroop(taken), spot->CountTroops() + taken < spot->capacity)
          << troops << " troops, " << taken << " taken";
    }
    addTroop();
  }
  auto work = [&] {
    // The budget is far larger than the work, so the aborting callback is not expected to run.
    // What was used is the budget less what is left, read before the meter is closed.
    WorkMeter::Open(
        std::int64_t{1} << 40, [](void*) { std::abort(); }, nullptr);
    const bool room = spot->HasRoomForTroop(0);
    const std::int64_t done = (std::int64_t{1} << 40) - WorkMeter::Left();
    WorkMeter::Close();
    EXPECT_FALSE(room);
    return done;
  };
  const std::int64_t few = work();
  // Without this, a meter that counted nothing would let the last comparison pass as 0 <= 0.
  ASSERT_GT(few, 0);
  while (spot->CountTroops() < 2000) addTroop();
  // 150 times the troops; each unit looked up in a table as much larger is
  // a few steps deeper (counting every troop would look at 150 times more).
  EXPECT_LE(work(), few * 2);
}

// The room left is the capacity less the troops, saturated: a script may
// set a capacity down to the 32-bit limit, and the computer's placements
// compare what is left.
TEST_F(SpotDataTest, FreeRoomSaturatesAtTheLimits) {
  SpotData* spot = data_.GetOrCreateSpot("zero");
  for (std::int32_t t = 0; t < 3; ++t) {
    UnitData* leader = data_.CreateUnit("guard", nullptr, true);
    leader->troopLeader = true;
    spot->AddTroop(*leader);
  }
  ASSERT_EQ(spot->CountTroops(), 3);
  struct Case {
    std::int32_t capacity;
    std::int32_t room;
  };
  // With three troops placed, -5 gives -8, but the limit plus 2, less 3, would fall one below the
  // 32-bit range and stays at the limit instead.
  for (const Case c : {Case{8, 5}, Case{3, 0}, Case{-5, -8}, Case{INT32_MIN, INT32_MIN},
                       Case{INT32_MIN + 2, INT32_MIN}, Case{INT32_MAX, INT32_MAX - 3}}) {
    spot->capacity = c.capacity;
    EXPECT_EQ(spot->FreeRoom(), c.room) << c.capacity;
  }
}
