/*
 * Sets up the global roster and war windows for a test and records what they tell the player.
 * SetUp points the shared map context at the fixture's own table, records and turn; Power and
 * Troop then fill the records, and Open or War attaches a window to them. As those windows and the
 * context outlive a test, TearDown detaches them before the base class goes on.
 */
#include "RosterFixture.h"

#include "campaign/map/MapContext.h"
#include "core/view/GameView.h"
#include "platform/sys/TextCodec.h"
#include "ui/font/UiFonts.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace rostertest {

namespace {

// The windows pass CP932 text, while the tests compare UTF-8 literals.
std::string Utf8(const std::string& text) {
  return platform::Cp932ToUtf8(text);
}

}  // namespace

void Links::ShowError(const std::string& text) {
  said.push_back("error " + Utf8(text));
}

void Links::OpenDialog(const std::string& text, const std::string& key, std::int32_t kind,
                       std::int32_t value, const std::string& sound) {
  // The sound is added only when there is one. An empty key leaves two spaces in a row, as in
  // "dialog  1 50 ...".
  said.push_back("dialog " + key + " " + std::to_string(kind) + " " + std::to_string(value) + " " +
                 Utf8(text) + (sound.empty() ? "" : " " + sound));
}

FrameWnd* Links::FindWindowAt(std::int32_t x, std::int32_t y) {
  for (FrameWnd* window : windows) {
    const IntRect r = window->rect;
    // Right and bottom edges are outside, so windows side by side never both match; the first open
    // match is the front one.
    if (window->IsOpen() && x >= r.left && x < r.right && y >= r.top && y < r.bottom) return window;
  }
  return nullptr;
}

void Links::ShowUnitStatus(UnitData& unit) {
  status = &unit;
  said.push_back("status " + unit.id);
  if (sheet != nullptr) sheet->Open(nullptr);
}

void RosterTest::SetUp() {
  MapTest::SetUp();
  CreateUiFonts();
  MapContext& context = TheMapContext();
  context.table = &table_;
  context.data = &data_;
  context.turn = &turnQueries_;
}

void RosterTest::TearDown() {
  // The global windows forget this test's records.
  CharaWnd* rosters = TheCharaWnds();
  for (std::int32_t i = 0; i < kRosterCount; ++i) {
    rosters[i].Close(false);
    rosters[i].Attach(nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  WarWnd& war = TheWarWnd();
  war.Close(false);
  war.Attach(nullptr, nullptr, nullptr, nullptr, nullptr);
  // These could still refer to this test's records, which Attach isn't relied on to clear.
  war.sortieSpots.clear();
  war.target = nullptr;
  ResetMapContext();
  DeleteUiFonts();
  MapTest::TearDown();
}

void RosterTest::Build(const std::string& script) {
  Load(script);
}

PowerData* RosterTest::Power(const std::string& id, const std::vector<std::string>& spots) {
  PowerData* power = data_.GetOrCreatePower(id);
  for (const std::string& spot : spots) {
    power->territories.insert(spot);
    data_.GetOrCreateSpot(spot);
  }
  if (id == "mine") {
    data_.SetPlayerPower(power);
    mine_ = power;
  }
  return power;
}

UnitData* RosterTest::Troop(const std::string& spot, const std::vector<std::string>& units,
                            std::int32_t order) {
  SpotData* record = data_.GetOrCreateSpot(spot);
  // Units take the territory's power as their owner, so call Power for the spot before stationing
  // troops there.
  PowerData* owner = record->GetPower();
  UnitData* leader = nullptr;
  for (const std::string& name : units) {
    UnitData* unit = data_.CreateUnit(name, owner, false);
    record->members.insert(unit->id);
    // The first name leads, and the leader's list leaves out the leader itself: three names give
    // two members. An empty list returns null.
    if (leader == nullptr) {
      leader = unit;
      leader->troopLeader = true;
      leader->troopOrder = order;
    } else {
      unit->troopLeader = false;
      leader->members.push_back(unit->id);
    }
  }
  return leader;
}

CharaWnd& RosterTest::Open(std::int32_t index, const std::string& spot) {
  CharaWnd& roster = TheCharaWnds()[index];
  roster.Setup(data_);
  roster.Attach(owner_, openWindows_, &data_, &turnQueries_, &links_);
  roster.OpenForSpot(*data_.GetOrCreateSpot(spot));
  roster.rect = roster.restingRect;
  roster.fadeInCounter = Unset;
  // The roster opened last goes to the front, so FindWindowAt finds it before earlier ones that it
  // overlaps.
  links_.windows.insert(links_.windows.begin(), &roster);
  return roster;
}

WarWnd& RosterTest::War() {
  WarWnd& war = TheWarWnd();
  war.Setup();
  war.Attach(owner_, openWindows_, &data_, &turnQueries_, &links_);
  return war;
}

// Call this before Open or War, which hand the owner and the window list to Attach; otherwise both
// are still null there.
void RosterTest::OnScreen() {
  screen_ = std::make_unique<GameWindow>();
  screen_->view = new GameView();
  screenList_ = std::make_unique<WindowList>();
  owner_ = screen_.get();
  openWindows_ = screenList_.get();
}

IntPoint RosterTest::CellPoint(CharaWnd& roster, std::int32_t cell) {
  const IntRect r = roster.CellRect(cell);
  // Scrolling moves cells up: one centred at 300 in the content with an offset of 100 lies 200
  // below the content's top.
  return {
      roster.rect.left + roster.contentRect.left + (r.left + r.right) / 2,
      roster.rect.top + roster.contentRect.top + (r.top + r.bottom) / 2 - roster.ScrollOffset()};
}

}  // namespace rostertest
