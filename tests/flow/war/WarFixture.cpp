/*
 * Builds a small world of two powers from script text and wires a war flow to fakes that stand in
 * for the map, the dialogs, the support and the fight. SetUp must come first, then Build, and only
 * then Attack, which looks up spots and units by id. The fakes write what the flow asks of them
 * into lists and answer from tables the test fills. Marches do not end by themselves: ArriveAll
 * turns the recorded ones into arrivals, and Told searches the texts that came out. TearDown
 * unhooks the fakes again before the data is reset.
 */
#include "WarFixture.h"

#include <stdexcept>

#include "core/Random.h"
#include "core/loop/Options.h"
#include "platform/sys/TextCodec.h"
#include "script/reader/ScriptFileReader.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace wartest {

namespace {

// Kept as UTF-8 here; Load converts it before parsing. Spots e and f stand in no power's member
// list, and the unnamed soldier in c is the generic unit that tests find as "soldier+0".
constexpr std::string_view kWorld = R"(
scenario s {
  world = w
  fight = f
}
event w {
  add(worlds, 1)
}
event f {
  add(fights, 1)
}
class soldier {
  name = 兵士
  value = 10
}
unit redlord {
  name = 赤王
  class = soldier
  talent = on
}
unit red1 {
  name = 赤一
  class = soldier
  talent = on
}
unit red2 {
  name = 赤二
  class = soldier
  talent = on
}
unit red3 {
  name = 赤三
  class = soldier
  talent = on
}
unit bluelord {
  name = 青王
  class = soldier
  talent = on
}
unit blue1 {
  name = 青一
  class = soldier
  talent = on
}
unit blue2 {
  name = 青二
  class = soldier
  talent = on
}
unit wolf {
  name = 狼
  class = soldier
}
spot a {
  name = 赤の都
  gain = 100
  member = redlord, red1
}
spot b {
  name = 赤の村
  member = red2, red3
}
spot c {
  name = 青の砦
  gain = 3
  capacity = 2
  castle_battle = on
  map = fortmap
  member = bluelord, blue1, soldier
}
spot g {
  name = 青の村
  member = blue2
}
spot e {
  name = 空き地
}
spot f {
  name = 森
  castle_battle = on
  member = wolf
}
power red {
  name = 赤国
  master = redlord
  member = a, b
  money = 1000
}
power blue {
  name = 青国
  master = bluelord
  member = c, g
  money = 500
}
)";

}  // namespace

std::string Cp(std::string_view utf8) {
  return platform::Utf8ToCp932(std::string(utf8));
}

// ---- Fakes ----

std::optional<IntPoint> FakeWarMap::IconCentre(const SpotData& spot) const {
  if (noIcon.count(spot.id) != 0) return std::nullopt;
  // The first letter of the id spreads the icons along x: spot "a" (97) lies at 197, 200 and spot
  // "b" at 198, 200.
  return IntPoint{100 + static_cast<std::int32_t>(spot.id[0]), 200};
}

void FakeWarMap::ShowMark(const SpotData& spot, std::int32_t kind) {
  log.push_back("mark " + spot.id + " " + std::to_string(kind));
}

void FakeWarMap::HideMark(const SpotData& spot) {
  log.push_back("unmark " + spot.id);
}

void FakeWarMap::StartBattleEffect(const SpotData& spot, bool attacker) {
  log.push_back("fire " + spot.id + (attacker ? " attack" : " defence"));
}

bool FakeWarMap::StartMarch(SpotData& from, const std::vector<UnitData*>& units, SpotData& to,
                            const std::vector<PowerData*>& powers) {
  // Refuses before anything is recorded, so marches holds only those that were really started.
  if (noIcon.count(from.id) != 0 || noIcon.count(to.id) != 0) return false;
  March march{from.id, {}, {}};
  for (const UnitData* unit : units) march.units.push_back(unit->id);
  // A null power is allowed and is written as "-", which keeps the list in step with the one
  // passed in.
  for (const PowerData* power : powers) march.powers.push_back(power ? power->id : "-");
  marches.push_back(march);
  return true;
}

SpotData* FakeWarMap::FindNearestFriendlySpot(SpotData&, PowerData& power, bool relaxed) {
  // The two tables are separate: a spot entered only in relaxedRetreats is not found by a strict
  // search, and a power without an entry gets null.
  const auto& table = relaxed ? relaxedRetreats : retreats;
  auto it = table.find(power.id);
  return it == table.end() ? nullptr : it->second;
}

void Dialogs::OpenDialog(const std::string& text, const std::string& key, std::int32_t kind,
                         std::int32_t value) {
  // texts keeps the bare message for Told, while log joins it with the other arguments for tests
  // that check the whole call.
  texts.push_back(text);
  log.push_back(text + "|" + key + "|" + std::to_string(kind) + "|" + std::to_string(value));
}

void Dialogs::OpenDialogEx(const std::string& text, const std::string& key, std::int32_t kind,
                           const std::string& face, std::int32_t value, const std::string& sound,
                           const std::string& variable) {
  texts.push_back(text);
  log.push_back(text + "|" + key + "|" + std::to_string(kind) + "|" + std::to_string(value) + "|" +
                face + "|" + sound + "|" + variable);
}

void Dialogs::StartFadeOut(std::int32_t scene, std::int32_t frames) {
  log.push_back("fade " + std::to_string(scene) + " " + std::to_string(frames));
}

bool RecordingSupport::GatherAllySupport(SpotData& spot, ArmyMap&, ReinforcementMap&,
                                         PowerData* defender, PowerData* attacker, bool) {
  asked.push_back(spot.id + " " + (defender ? defender->id : "-") + " " +
                  (attacker ? attacker->id : "-"));
  // No army is added and false is returned, so the war goes on with just the armies the test sent.
  return false;
}

bool RecordingSupport::GatherHomeDefence(SpotData& spot, ArmyMap&, ReinforcementMap&,
                                         PowerData* defender, PowerData*) {
  home.push_back(spot.id + " " + (defender ? defender->id : "-"));
  return false;
}

std::int32_t SteeredFight::Mode(std::int32_t side) const {
  auto it = modes.find(side);
  return it == modes.end() ? 0 : it->second;
}

std::int32_t SteeredFight::Merit(const std::string& unit) const {
  auto it = merits.find(unit);
  return it == merits.end() ? 0 : it->second;
}

void SteeredFight::StartSimulation(bool runAtOnce) {
  simulations.push_back(runAtOnce ? "run" : "prepare");
  // A prepared simulation is only noted; the battle is resolved here just for "run", with the
  // winner the test put in attackerWins.
  if (!runAtOnce) return;
  flow_.PrepareSimulatedBattle(flow_.defendingSide, flow_.attackingSide);
  // A copy, so that changes to flow_.armies during ResolveBattle cannot alter the argument it is
  // reading.
  const ArmyMap armies = flow_.armies;
  flow_.ResolveBattle(flow_.battleSpot, attackerWins, armies);
}

// ---- Fixture ----

void WarTest::SetUp() {
  // The tool window's battle-watch choices as a new run has them.
  TheToolWnd().watchOwnBattles = true;
  TheToolWnd().askOtherBattles = false;
  ResetOptions();
  // A fixed seed makes the random draws repeat from run to run.
  SeedRand(1);
  SetCurrentGameData(&data);
  SetWorldLinks(&links);
  root.task.SetOwner(&root);
  flow.Init(&root, nullptr, &data);
  // Set again so that the fixture's links are in force after Init as well.
  SetWorldLinks(&links);
  flow.SetScreenServices(&dialogs);
  flow.SetWarScreens(&map);
  flow.SetWarSupport(&support);
  flow.SetFight(&fight);
  flow.playMode = 1;
}

void WarTest::TearDown() {
  TheToolWnd().watchOwnBattles = true;
  TheToolWnd().askOtherBattles = false;
  flow.SetScreenServices(nullptr);
  flow.SetWarScreens(nullptr);
  flow.SetWarSupport(nullptr);
  flow.SetFight(nullptr);
  flow.ResetEventStack();
  root.task.ResetAll();
  SetWorldLinks(nullptr);
  // The data is reset while it is still the current game data; the global pointer is cleared only
  // afterwards.
  data.Reset();
  SetCurrentGameData(nullptr);
  ResetOptions();
}

void WarTest::Load(std::string_view utf8) {
  ScriptFileReader reader(data.Database());
  reader.BeginPass(false);
  // ParseText returns a value on error. A failed ASSERT leaves only Load, so Build still runs its
  // remaining steps.
  ASSERT_FALSE(reader.ParseText(Cp(utf8), "test.dat").has_value()) << utf8;
}

void WarTest::Build(std::string_view extra) {
  Load(std::string(kWorld) + std::string(extra));
  data.SetScenarioName("s");
  data.InitRecordTables();
  // These loops name the spots and powers of kWorld only; ones declared in extra are not covered.
  // The spots come first because the powers' member lists refer to them.
  for (const char* id : {"a", "b", "c", "g", "e", "f"}) data.GetOrCreateSpot(id);
  for (const char* id : {"red", "blue"}) data.AddPower(data.GetOrCreatePower(id));
}

void WarTest::ArriveAll() {
  for (int guard = 0; guard < 100 && !map.marches.empty(); ++guard) {
    const std::size_t count = map.marches.size();
    // Cleared before dispatching, since an arrival may start new marches; those wait for the next
    // round. Two marches give two dispatches, and the guard ends a chain that never runs dry after
    // 100 rounds.
    map.marches.clear();
    for (std::size_t i = 0; i < count; ++i) flow.DispatchReinforcements();
  }
}

void WarTest::Frames(std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) flow.Act();
}

PowerData& WarTest::Power(const char* id) const {
  PowerData* power = data.FindPower(id);
  // ASSERT cannot be used in a function that returns a value, so an unknown id throws and fails
  // the test.
  if (power == nullptr) throw std::runtime_error(std::string("no power ") + id);
  return *power;
}

UnitData& WarTest::Unit(const char* id) const {
  UnitData* unit = data.FindUnit(id);
  if (unit == nullptr) throw std::runtime_error(std::string("no unit ") + id);
  return *unit;
}

SpotData& WarTest::Spot(const char* id) const {
  SpotData* spot = data.FindSpot(id);
  if (spot == nullptr) throw std::runtime_error(std::string("no spot ") + id);
  return *spot;
}

void WarTest::Attack(const char* target,
                     const std::vector<std::pair<const char*, std::vector<const char*>>>& armies) {
  ArmyMap map;
  for (const auto& [origin, leaders] : armies) {
    // Added before its leaders, so an origin with an empty leader list still yields an army. The
    // local map hides the fixture's fake of the same name.
    map.Add(&Spot(origin));
    for (const char* leader : leaders) map.AddLeader(&Spot(origin), &Unit(leader));
  }
  flow.SetupBattle(Spot(target), map);
}

bool WarTest::Told(std::string_view utf8) const {
  const std::string text = Cp(utf8);
  for (const std::string& told : dialogs.texts) {
    // The whole text must match, line breaks included, and a message from any earlier point in the
    // test counts too.
    if (told == text) return true;
  }
  for (const auto& message : flow.worldMessages) {
    if (message[0] == text) return true;
  }
  return false;
}

}  // namespace wartest
