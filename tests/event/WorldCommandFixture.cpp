/*
 * Installs the fakes, loads the small world and gives tests short ways to read it back. SetUp must
 * come before BuildWorld, which fills the records in data and then the fakes' icons and shown set.
 * TearDown takes every fake out again, because the runner, the data and the global world links
 * would otherwise keep pointers to members of a finished test.
 */
#include "WorldCommandFixture.h"

#include <stdexcept>

#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace eventtest {

namespace {

// The king and rival are placed by the member lines of castle and fort. The knight and wizard
// belong to no territory, which lets a test tell a battle unit from a record's place.
const char* const kWorld = R"(
class fighter {
  name = 戦士
  fkey = swordsman
}
class mage {
  name = 魔術師
}
class soldier {
  name = 兵士
}
unit king {
  name = 王
  class = fighter
  talent = on
}
unit knight {
  name = 騎士
  class = fighter
  talent = on
}
unit wizard {
  name = 魔導師
  class = mage
  talent = on
}
unit rival {
  name = 皇帝
  class = fighter
  talent = on
}
spot castle {
  name = 城
  x = 100
  y = 100
  member = king
}
spot town {
  name = 町
  x = 300
  y = 100
}
spot fort {
  name = 砦
  x = 100
  y = 300
  member = rival
}
spot ruin {
  name = 遺跡
  x = 300
  y = 300
}
power kingdom {
  master = king
  member = castle, town
  money = 500
}
power empire {
  master = rival
  member = fort
  money = 300
}
)";

}  // namespace

void WorldCommandTest::SetUp() {
  EventTest::SetUp();
  // Kept so that TearDown can put back whatever was installed before this test.
  formerLinks_ = GetWorldLinks();
  SetWorldLinks(&links);
  data.SetTurnSource(&turnCounter);
  runner.SetMapObjectServices(&map);
  runner.SetStrategyWindows(&windows);
  runner.SetTurnQueries(&turn);
  runner.SetMapQueries(&roads);
  runner.SetBattleQueries(&battle);
  // Agrees with FakeLinks::PlayMode, which stays at 1 even when a test changes this field.
  runner.playMode = 1;
}

void WorldCommandTest::TearDown() {
  runner.SetMapObjectServices(nullptr);
  runner.SetStrategyWindows(nullptr);
  runner.SetTurnQueries(nullptr);
  runner.SetMapQueries(nullptr);
  runner.SetBattleQueries(nullptr);
  data.SetTurnSource(nullptr);
  SetWorldLinks(formerLinks_);
  EventTest::TearDown();
}

void WorldCommandTest::BuildWorld(std::string_view extraScript) {
  Load(std::string(kWorld) + std::string(extraScript));
  data.InitRecordTables();
  for (const char* spot : {"castle", "town", "fort", "ruin"}) data.GetOrCreateSpot(spot);
  for (const char* power : {"kingdom", "empire"}) data.GetOrCreatePower(power);
  // Each icon reaches 16 to every side of its territory's x and y: castle at 100 gives 84 to 116.
  // The centre is thus the defined position.
  const std::pair<const char*, IntRect> icons[] = {{"castle", {84, 84, 116, 116}},
                                                   {"town", {284, 84, 316, 116}},
                                                   {"fort", {84, 284, 116, 316}},
                                                   {"ruin", {284, 284, 316, 316}}};
  for (const auto& [spot, rect] : icons) map.icons[spot] = rect;
  // The ruin has a rectangle above but is left out here, which is what makes its icon hidden.
  links.shown = {"castle", "town", "fort"};
}

std::string WorldCommandTest::Local(const std::string& name) const {
  std::string joined;
  for (const std::string& text : runner.locals.GetList(name)) {
    // The space depends on the text so far, so leading empty texts leave no trace: an empty text
    // followed by x gives just x.
    joined += (joined.empty() ? "" : " ") + text;
  }
  return joined;
}

PowerData& WorldCommandTest::Power(const std::string& id) {
  PowerData* power = data.FindPower(id);
  // Thrown, so that the test fails here instead of reading through null.
  if (power == nullptr) throw std::runtime_error("no record " + id);
  return *power;
}

UnitData& WorldCommandTest::Unit(const std::string& id) {
  UnitData* unit = data.FindUnit(id);
  // Thrown, so that the test fails here instead of reading through null.
  if (unit == nullptr) throw std::runtime_error("no record " + id);
  return *unit;
}

// The reference is to the record itself, so a test can change it, as by inserting into members
// before a run.
SpotData& WorldCommandTest::Spot(const std::string& id) {
  SpotData* spot = data.FindSpot(id);
  // Thrown, so that the test fails here instead of reading through null.
  if (spot == nullptr) throw std::runtime_error("no record " + id);
  return *spot;
}

std::string WorldCommandTest::Members(const std::string& spot) {
  std::string joined;
  // Goes through Spot, so an unknown id throws, while a territory without members gives an empty
  // text.
  for (const std::string& id : Spot(spot).members) joined += (joined.empty() ? "" : " ") + id;
  return joined;
}

}  // namespace eventtest
