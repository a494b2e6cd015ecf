// The hiring windows: the caption and the placement, the candidate list
// with its order, prices and colours, and hiring with its checks in order.

#include <memory>

#include "ChipFixture.h"
#include "HiringTestSupport.h"
#include "MapFixture.h"
#include "campaign/map/MapContext.h"
#include "campaign/windows/HiringPrices.h"
#include "campaign/windows/MercenaryWnd.h"
#include "core/loop/Options.h"
#include "ui/font/UiFonts.h"
#include "world/ContextSettings.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"

namespace {

using hiringtest::Click;
using hiringtest::RecordingLinks;
using maptest::MapTest;
using worldtest::Cp;

// Checks the price arithmetic by itself and then the two hiring windows on a loaded world. The
// fixture gives one power money, territories and a lord, and a test adds roaming candidates, opens
// a window for an employer, a territory or both, and clicks rows. Opening builds the rows with
// their prices and willingness, and a click runs the checks and then moves the unit and the money.
// The tests read the outcome from the world data and from the recorded links. Where a test changes
// funds, turn or room afterwards, it mostly rebuilds the list before the next click.
TEST(HiringPricesTest, Arithmetic) {
  // (base, coe, loyalty) -> surcharge: loyalty 100 adds nothing, 0 doubles;
  // halves round up, toward zero below it.
  const struct {
    // The surcharge is base × coe % × (100 - loyalty) %, plus one half, cut toward zero. 15 at
    // loyalty 50 is 7.5 + 0.5 = 8, and -40 at loyalty 0 is -40 + 0.5 = -39.5, cut to -39.
    std::int32_t base, coe, loyalty, surcharge;
  } cases[] = {{200, 100, 100, 0}, {200, 100, 0, 200}, {200, 100, 50, 100},
               {15, 100, 50, 8},   {15, 50, 50, 4},    {-40, 100, 0, -39}};
  for (const auto& c : cases) {
    EXPECT_EQ(LoyaltySurcharge(c.base, c.coe, c.loyalty), c.surcharge)
        << c.base << " " << c.loyalty;
  }
  // The second argument is a percentage: 200 × 33 % = 66. A product past the 32-bit range stops at
  // the largest value and does not wrap.
  EXPECT_EQ(ScalePrice(200, 33), 66);
  EXPECT_EQ(ScalePrice(300, 1000), 3000);
  EXPECT_EQ(ScalePrice(2147483647, 1000), 2147483647);
  // Half of 15 is 7.5, and the sale price rounds it up to 8.
  EXPECT_EQ(SellPrice(15, 50), 8);
  EXPECT_EQ(SellPrice(15, 100), 15);
}

// The first of equal names stays where it was, and empty names go as well.
TEST(HiringPricesTest, DuplicatesDroppedAndWillingFirst) {
  std::vector<std::string> names{"a", "b", "", "a", "c", "b", "d"};
  DropDuplicateNames(names);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "d"}));
  // b comes before c in the result although the test names c first: the moved names keep their own
  // order, as do the ones left behind.
  MoveFirstStably(names, [](const std::string& n) { return n == "c" || n == "b"; });
  EXPECT_EQ(names, (std::vector<std::string>{"b", "c", "a", "d"}));
}

// The candidates differ in one point each. The roamer's align is 25 away from the lord's, the
// hater has the lord as enemy, the stranger is an elf, and merc is a free agent through arbeit.
// Soldier stands in the hiring lists of both the power and home, and twice in the power's, so that
// duplicates have to be dropped.
constexpr const char* kWorld = R"(
scenario s {
}
race human {
  name = 人間
}
race elf {
  name = エルフ
}
class soldier {
  name = 兵士
  race = human
  price = 100
}
class mage {
  name = 魔術師
  race = elf
  price = 150
}
unit lord {
  name = 領主
  class = soldier
  race = human
  talent = on
  align = 50
}
unit roamer {
  name = 放浪者
  image = roamer_chip
  class = soldier
  race = human
  talent = on
  price = 200
  align = 25
}
unit hater {
  name = 仇
  class = soldier
  race = human
  talent = on
  enemy = lord
  price = 100
}
unit stranger {
  name = 異邦人
  class = mage
  race = elf
  talent = on
  price = 120
}
unit merc {
  name = 傭兵隊長
  class = soldier
  race = human
  talent = on
  arbeit = on
  money = 100000
  price = 200
}
power p {
  name = 王国
  master = lord
  merce = soldier, mage, soldier
}
spot home {
  name = 本拠
  merce = soldier
  x = 700
  y = 500
}
spot corner {
  name = 片隅
  x = 100
  y = 100
}
spot office {
  name = 役所
  politics = on
  merce = soldier
}
)";

// Keeps both windows, attached to each other, over one world. The lord is at once the power's
// master, the employer in most tests and the leader of the one troop in home.
class MercenaryWndTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    CreateUiFonts();
    Load(kWorld);
    power_ = data_.GetOrCreatePower("p");
    power_->territories = {"home", "corner", "office"};
    // The master is recorded on the power by id and on the unit by a flag, so both are set.
    power_->master = "lord";
    power_->money = 1000;
    data_.playerPower = power_;
    data_.max_unit = 100;
    home_ = data_.GetOrCreateSpot("home");
    home_->capacity = 8;
    lord_ = data_.CreateUnit("lord", power_, false);
    lord_->master = true;
    home_->AddTroop(*lord_);
    lord_->troopLeader = true;
    Icon("home");
    Icon("corner");
    ShowAll();
    // The map context is global and points at members of this fixture, which is why TearDown
    // resets it.
    TheMapContext().table = &table_;
    TheMapContext().data = &data_;
    for (MercenaryWnd* window : {&unitWindow_, &spotWindow_}) window->Setup();
    // True makes the window for an employer and false the one for territories. The last argument
    // is the other window, which has to give way when this one opens.
    unitWindow_.Attach(nullptr, nullptr, &data_, &links_, true, &spotWindow_);
    spotWindow_.Attach(nullptr, nullptr, &data_, &links_, false, &unitWindow_);
  }
  void TearDown() override {
    ResetMapContext();
    DeleteUiFonts();
    MapTest::TearDown();
  }
  // Makes a unit without a power and lets it roam in the territory. The order of these calls is
  // the order in which candidates are found.
  UnitData* Roam(const std::string& definition, const std::string& spot) {
    UnitData* unit = data_.CreateUnit(definition, nullptr, false);
    data_.MakeRoamer(*unit, *data_.GetOrCreateSpot(spot));
    return unit;
  }
  std::vector<std::string> RowNames(const MercenaryWnd& window) {
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < window.rowCount; ++i) names.push_back(window.names.At(i));
    return names;
  }
  // Looks a row up by name because the order of the rows changes with who is willing. A missing
  // name fails the test but returns 0, since a function with a result cannot use the assertions
  // that return at once.
  std::int32_t RowOf(const MercenaryWnd& window, const std::string& name) {
    for (std::int32_t i = 0; i < window.rowCount; ++i) {
      if (window.names.At(i) == name) return i;
    }
    ADD_FAILURE() << "no row " << name;
    return 0;
  }
  // Clicks the middle of the row's icon. The conversion takes the content as not scrolled, so it
  // serves only rows near the top.
  void ClickRow(MercenaryWnd& window, const std::string& name, bool left = true) {
    Click(window, window.rows[static_cast<std::size_t>(RowOf(window, name))].icon, left);
  }

  RecordingLinks links_;
  MercenaryWnd unitWindow_;
  MercenaryWnd spotWindow_;
  PowerData* power_ = nullptr;
  SpotData* home_ = nullptr;
  UnitData* lord_ = nullptr;
};

// The caption depends on the window, the employer and the territory. A listing without an employer
// is blue, one with an employer yellow.
TEST_F(MercenaryWndTest, CaptionTable) {
  SpotData* office = data_.GetOrCreateSpot("office");
  data_.CreateUnit("roamer", nullptr, false);  // a politics employer
  // The named unit is found under its definition's name, which here is also its id.
  UnitData* clerk = data_.FindUnit("roamer");
  office->members.insert(clerk->id);
  const struct {
    MercenaryWnd* window;
    UnitData* unit;
    SpotData* spot;
    const char* caption;
    bool blue;
  } cases[] = {
      {&unitWindow_, clerk, nullptr, "放浪者", false},
      {&unitWindow_, lord_, nullptr, "領主の雇用", false},
      {&spotWindow_, lord_, nullptr, "領主の雇用 （全領内）", false},
      {&spotWindow_, nullptr, nullptr, "全領内の放浪人材", true},
      {&spotWindow_, lord_, home_, "領主の雇用（本拠）", false},
      {&spotWindow_, nullptr, home_, "本拠の放浪人材", true},
  };
  for (const auto& c : cases) {
    // The same two windows serve several cases, so each is closed before it opens with new
    // arguments.
    c.window->Close(false);
    c.window->Open(c.unit, c.spot, std::nullopt);
    EXPECT_EQ(hiringtest::Utf8(c.window->Caption()), c.caption);
    EXPECT_EQ(c.window->CaptionColour(), c.blue ? ColorBlue : ColorYellow) << c.caption;
  }
}

TEST_F(MercenaryWndTest, TerritoryWindowOpensLeftOfAndAboveAnIconInTheLowerRight) {
  ScreenWidth = 800;
  ScreenHeight = 600;
  spotWindow_.Open(nullptr, home_, std::nullopt);
  const std::int32_t width = spotWindow_.windowRect.right;
  const std::int32_t height = spotWindow_.windowRect.bottom;
  // The icon's centre is (700, 500): right of the middle and 200 or more
  // down; the window's bottom half would pass the screen's bottom edge.
  EXPECT_EQ(spotWindow_.restingRect.left, 700 - width);
  // Centred on y 500, the window would end below 600, so it is moved up until its bottom meets the
  // edge. The assertion makes sure that the window is tall enough for this case to arise.
  ASSERT_GT(500 - height / 2 + height, 600);
  EXPECT_EQ(spotWindow_.restingRect.top, 600 - height);
  spotWindow_.Close(false);
  spotWindow_.Open(nullptr, data_.GetOrCreateSpot("corner"), std::nullopt);
  // An icon at the upper left gives the window its top left corner at the icon's centre instead.
  EXPECT_EQ(spotWindow_.restingRect.left, 100);
  EXPECT_EQ(spotWindow_.restingRect.top, 100);
  // The unit-mode window closes the territory window when it opens.
  unitWindow_.Open(lord_, nullptr, std::nullopt);
  EXPECT_FALSE(spotWindow_.IsOpen(true));
  EXPECT_TRUE(unitWindow_.IsOpen(true));
}

// Reads two pixels of the chip, one clear and one coloured, then draws the list again without the
// chip. The clear pixel must not change, and the coloured one must.
TEST_F(MercenaryWndTest, ACandidatesChipLetsTheRowShowThroughItsClearPixels) {
  UnitData* roamer = Roam("roamer", "home");
  // The chip's clear corner and its middle, in the 48 x 48 icon box.
  const auto drawn = [&](MercenaryWnd& window) {
    const IntRect icon = window.rows[static_cast<std::size_t>(RowOf(window, roamer->id))].icon;
    const std::int32_t left = icon.left + (48 - chiptest::kChipSize) / 2;
    const std::int32_t top = icon.top + (48 - chiptest::kChipSize) / 2;
    const platform::BitmapPtr& content = window.ContentSurface().SelectedBitmap();
    return std::pair{chiptest::Rgb(content, left, top),
                     chiptest::Rgb(content, left + 16, top + 16)};
  };
  // A listing without an employer (nothing behind the icon) and the
  // master's own window (a button behind a hireable row's icon).
  struct Case {
    MercenaryWnd* window;
    UnitData* employer;
    SpotData* spot;
  };
  for (const Case c : {Case{&spotWindow_, nullptr, home_}, Case{&unitWindow_, lord_, nullptr}}) {
    // The chip is put up again in each round, because the round before took it away.
    chiptest::ScopedChip chip("roamer_chip");
    c.window->Open(c.employer, c.spot, std::nullopt);
    const auto [corner, middle] = drawn(*c.window);
    EXPECT_EQ(middle, chiptest::kChipRgb);
    // Drawn again without the chip: the corner pixel is what lay under it.
    chip.Remove();
    c.window->BuildList(false);
    EXPECT_EQ(drawn(*c.window).first, corner) << (c.employer != nullptr);
    EXPECT_NE(drawn(*c.window).second, chiptest::kChipRgb);
    c.window->Close(false);
  }
}

// The office names soldier in its merce list, yet without an employer and without anyone roaming
// there is nothing to show. The window shuts itself during Open and leaves one notice.
TEST_F(MercenaryWndTest, EmptyPoliticsListClosesWithANotice) {
  spotWindow_.Open(nullptr, data_.GetOrCreateSpot("office"), std::nullopt);
  EXPECT_FALSE(spotWindow_.IsOpen());
  ASSERT_EQ(links_.said.size(), 1u);
  EXPECT_EQ(links_.said[0], "dialog  1 50  この内政ユニットは開けません");
}

// The roamers arrive as stranger, roamer, hater. The stranger is moved behind the two willing
// ones, and the class definitions follow with "+tmp" ids.
TEST_F(MercenaryWndTest, WillingExistingFirstThenDefinitionsOnceEachWithTheirPrices) {
  UnitData* stranger = Roam("stranger", "home");
  UnitData* roamer = Roam("roamer", "home");
  UnitData* hater = Roam("hater", "home");
  unitWindow_.Open(lord_, nullptr, std::nullopt);
  // The stranger would not serve: the willing roamers come before it,
  // keeping their order; the power's and the territory's lists give each
  // class once.
  EXPECT_EQ(RowNames(unitWindow_), (std::vector<std::string>{roamer->id, hater->id, stranger->id,
                                                             "soldier+tmp", "mage+tmp"}));
  const auto& rows = unitWindow_.rows;
  // Loyalty 50 adds half the base price, loyalty 0 (an enemy) all of it.
  EXPECT_EQ(rows[0].price, 300);
  EXPECT_EQ(rows[1].price, 200);
  // The unwilling stranger and the two classes show their base price with no surcharge.
  EXPECT_EQ(rows[2].price, 120);
  EXPECT_EQ(rows[3].price, 100);
  EXPECT_EQ(rows[4].price, 150);
  EXPECT_TRUE(rows[0].hireable);
  // Unwilling rows stay in the list, but cannot be hired.
  EXPECT_EQ(rows[2].rowClass, MercenaryWnd::RowClass::Unwilling);
  EXPECT_FALSE(rows[2].hireable);
  EXPECT_EQ(rows[4].rowClass, MercenaryWnd::RowClass::Unwilling);
  // Existing tells a unit already in the world from one that would be made from a class when
  // hired.
  EXPECT_TRUE(rows[3].hireable && !rows[3].existing);
  EXPECT_EQ(hiringtest::Utf8(unitWindow_.StatusLine(0)), "300   本拠");

  // Not enough money: blue, and a press does nothing.
  power_->money = 250;
  unitWindow_.BuildList(true);
  EXPECT_EQ(unitWindow_.rows[0].rowClass, MercenaryWnd::RowClass::NoFunds);
  ClickRow(unitWindow_, roamer->id);
  EXPECT_FALSE(roamer->roamingSpot.empty());
  EXPECT_EQ(power_->money, 250);
}

// The contract fee is 33 % of the base price: 200 gives 66. No loyalty surcharge goes in, which
// would make it 99.
TEST_F(MercenaryWndTest, NamedFreeAgentsCostAThirdAndHiredOnesShowTheirContract) {
  UnitData* merc = Roam("merc", "home");
  // The whole realm for the lord: free agents are listed too.
  spotWindow_.Open(lord_, nullptr, std::nullopt);
  ASSERT_EQ(RowNames(spotWindow_), std::vector<std::string>{merc->id});
  EXPECT_EQ(spotWindow_.rows[0].price, 66);
  EXPECT_EQ(hiringtest::Utf8(spotWindow_.StatusLine(0)), "契約金：66");
  ClickRow(spotWindow_, merc->id);
  EXPECT_EQ(power_->money, 1000 - 66);
  // The contract is noted on the free agent as the id of the power.
  EXPECT_EQ(merc->employer, "p");
  EXPECT_FALSE(merc->roamingSpot.empty());  // a free agent is not moved
  EXPECT_EQ(links_.said.back(), "dialog  1 50 decide2 傭兵隊長と傭兵契約を結びました");
  // The row is read without another BuildList by the test, so hiring itself has refreshed the
  // list.
  EXPECT_EQ(spotWindow_.rows[0].rowClass, MercenaryWnd::RowClass::Unwilling);
  EXPECT_EQ(hiringtest::Utf8(spotWindow_.StatusLine(0)), "傭兵契約済み：残り3ターン");
}

// Here the free agent is the employer, and the price he pays is scaled by 1000 %.
TEST_F(MercenaryWndTest, AFreeAgentEmployerPaysTenTimesForANamedCandidate) {
  UnitData* merc = Roam("merc", "home");
  UnitData* roamer = Roam("roamer", "home");
  unitWindow_.Open(merc, nullptr, std::nullopt);
  // 200 and half again for loyalty 50, times 1000 %.
  EXPECT_EQ(unitWindow_.rows[static_cast<std::size_t>(RowOf(unitWindow_, roamer->id))].price, 3000);
}

TEST_F(MercenaryWndTest, ARoamerWhoLeftWithinTheLeavePeriodRefuses) {
  UnitData* roamer = Roam("roamer", "home");
  // The roamer left on turn 0. Five turns later he still refuses, and six turns later he accepts.
  roamer->leftTurn = 0;
  turn_.turn = 5;
  unitWindow_.Open(lord_, nullptr, std::nullopt);
  ClickRow(unitWindow_, roamer->id);
  ASSERT_FALSE(links_.said.empty());
  // A refusal comes as a dialog at the click, and neither the roamer nor the money is touched.
  EXPECT_EQ(links_.said.back(), "dialog  1 20 decide4 放浪者は仕官を拒否しました");
  EXPECT_FALSE(roamer->roamingSpot.empty());
  EXPECT_EQ(power_->money, 1000);

  turn_.turn = 6;
  unitWindow_.BuildList(true);
  ClickRow(unitWindow_, roamer->id);
  EXPECT_TRUE(roamer->roamingSpot.empty());
  // The employer's own troop takes the named candidate, who keeps the price.
  EXPECT_EQ(lord_->members, std::vector<std::string>{roamer->id});
  EXPECT_EQ(home_->members.count(roamer->id), 1u);
  EXPECT_EQ(roamer->money, 300);
  EXPECT_EQ(power_->money, 700);
  EXPECT_EQ(links_.said.back(), "dialog  1 50 decide2 放浪者を登用しました");
}

// A candidate whose purse is near the top of the range keeps the price
// without wrapping round to a debt.
TEST_F(MercenaryWndTest, AHiredCandidatesPurseSaturates) {
  UnitData* roamer = Roam("roamer", "home");
  // The purse is 100 short of the limit and would get 300. It stops at the limit, while the power
  // still pays the full 300.
  roamer->money = std::numeric_limits<std::int32_t>::max() - 100;
  unitWindow_.Open(lord_, nullptr, std::nullopt);
  ClickRow(unitWindow_, roamer->id);
  EXPECT_TRUE(roamer->roamingSpot.empty());
  EXPECT_EQ(roamer->money, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(power_->money, 700);
}

// Puts one obstacle after another in the way and checks which error speaks. A refused hire must
// leave the money and the number of units as they were.
TEST_F(MercenaryWndTest, ChecksComeInOrder) {
  // The realm is full before anything else is looked at.
  data_.max_unit = 1;
  UnitData* roamer = Roam("roamer", "home");
  unitWindow_.Open(lord_, nullptr, std::nullopt);
  ClickRow(unitWindow_, roamer->id);
  EXPECT_EQ(links_.said.back(), "error 勢力の最大ユニット数を越えました");
  EXPECT_FALSE(roamer->roamingSpot.empty());

  // The employer's troop is full and the territory has no troop room: a
  // generic unit made for the row is not kept.
  data_.max_unit = 100;
  // One place is taken by the lord's own troop. Seven made-up ids fill his troop to eight: they
  // name no units, and only their number counts.
  home_->capacity = 1;
  for (int i = 0; i < 7; ++i) lord_->members.push_back("x" + std::to_string(i));
  const std::size_t units = data_.units.size();
  unitWindow_.BuildList(true);
  ClickRow(unitWindow_, "soldier+tmp");
  EXPECT_EQ(links_.said.back(), "error もう加入可能な枠がありません");
  EXPECT_EQ(data_.units.size(), units);
  EXPECT_EQ(power_->money, 1000);

  // Room for a troop, but the power takes no generic soldier as a leader;
  // a named roamer may lead one.
  home_->capacity = 8;
  ClickRow(unitWindow_, "soldier+tmp");
  EXPECT_EQ(links_.said.back(), "error このユニットは、この勢力ではリーダーになれません");
  EXPECT_EQ(data_.units.size(), units);
  ClickRow(unitWindow_, roamer->id);
  EXPECT_TRUE(roamer->troopLeader);
  // The roamer now leads a second troop in home beside the lord's, since the lord's troop has no
  // place left.
  EXPECT_EQ(home_->CountTroops(), 2);
  EXPECT_EQ(power_->money, 700);
}

// One right click at a price of 100 turns 300 into three hires. The left button takes a single
// unit, which leaves 200.
TEST_F(MercenaryWndTest, TheRightButtonHiresUntilTheMoneyRunsOut) {
  power_->money = 300;
  unitWindow_.Open(lord_, nullptr, std::nullopt);
  ClickRow(unitWindow_, "soldier+tmp", false);
  EXPECT_EQ(lord_->members.size(), 3u);
  EXPECT_EQ(power_->money, 0);
  EXPECT_EQ(lord_->actedTurn, 0);  // generic hires count as the employer's act

  power_->money = 300;
  unitWindow_.BuildList(true);
  ClickRow(unitWindow_, "soldier+tmp", true);
  EXPECT_EQ(lord_->members.size(), 4u);
  EXPECT_EQ(power_->money, 200);
}

// Hovering and clicking must agree on what belongs to a row: a point that shows the unit also
// hires it, and a point beside the row does neither.
TEST_F(MercenaryWndTest, TheNameAndPriceBesideTheIconTakeTheMouse) {
  power_->money = 1000;
  unitWindow_.Open(lord_, nullptr, std::nullopt);
  // A copy of the rectangle, not a reference, so the later points stay the same when a hire
  // rebuilds the rows.
  const IntRect icon =
      unitWindow_.rows[static_cast<std::size_t>(RowOf(unitWindow_, "soldier+tmp"))].icon;
  const struct Case {
    const char* where;
    IntPoint content;
    bool hires;
  } cases[] = {
      {"icon", {icon.left + 24, icon.top + 24}, true},
      {"name", {180, icon.top + 12}, true},
      {"price", {290, icon.top + 36}, true},
      {"between the rows", {180, icon.bottom + 4}, false},
      {"right of the row", {310, icon.top + 12}, false},
  };
  for (const Case& c : cases) {
    const std::size_t before = lord_->members.size();
    links_.hoverUnit = nullptr;
    // Leaving first clears the hovered row, so the next hover on the same row counts as new and
    // reports the unit again.
    unitWindow_.OnLeave();
    const IntPoint at = hiringtest::ContentToScreen(unitWindow_, c.content);
    unitWindow_.OnHover(at.x, at.y);
    EXPECT_EQ(links_.hoverUnit != nullptr, c.hires) << c.where;
    unitWindow_.OnPress(true, at.x, at.y);
    unitWindow_.OnClick(at.x, at.y);
    EXPECT_EQ(lord_->members.size(), before + (c.hires ? 1 : 0)) << c.where;
  }
}

// A politics territory holds at most 128 members. The clerk and 126 seats make 127, so one hire
// fits and the second is refused.
TEST_F(MercenaryWndTest, AFullPoliticsTerritoryTakesNobodyAndLosesNothing) {
  SpotData* office = data_.GetOrCreateSpot("office");
  UnitData* clerk = data_.CreateUnit("roamer", nullptr, false);
  office->members.insert(clerk->id);
  for (int i = 0; i < 126; ++i) office->members.insert("seat" + std::to_string(i));
  links_.politics = office;
  // With this pointer set, the links note the funds at the moment the menu is redrawn.
  links_.funds = &power_->money;
  unitWindow_.Open(clerk, nullptr, std::nullopt);
  // For a politics employer only the office's own list counts: the power's mage does not appear.
  ASSERT_EQ(RowNames(unitWindow_), std::vector<std::string>{"soldier+tmp"});
  ClickRow(unitWindow_, "soldier+tmp");
  EXPECT_EQ(office->members.size(), 128u);
  EXPECT_EQ(links_.said.back(), "politics event");
  EXPECT_EQ(power_->money, 900);
  // The command menu shows the funds left.
  EXPECT_EQ(links_.fundsAtRedraw, std::vector<std::int32_t>{900});

  const std::size_t units = data_.units.size();
  // The refused hire must drop the unit made for it, leave the seats alone and cost nothing.
  ClickRow(unitWindow_, "soldier+tmp");
  EXPECT_EQ(links_.said.back(), "error もう加入可能な枠がありません");
  EXPECT_EQ(office->members.size(), 128u);
  EXPECT_EQ(data_.units.size(), units);
  EXPECT_EQ(power_->money, 900);
}

// Keeps the pointer handed to the status window and reads it again after a rebuild. It has to stay
// valid and still show the soldier, while the window itself forgets which row was hovered.
TEST_F(MercenaryWndTest, TheHoverStatusNeverPointsIntoTheRebuiltRows) {
  unitWindow_.Open(lord_, nullptr, std::nullopt);
  const IntRect soldier =
      unitWindow_.rows[static_cast<std::size_t>(RowOf(unitWindow_, "soldier+tmp"))].icon;
  const IntPoint at = hiringtest::ContentToScreen(unitWindow_, {soldier.left + 5, soldier.top + 5});
  unitWindow_.OnHover(at.x, at.y);
  ASSERT_NE(links_.hoverUnit, nullptr);
  UnitData* shown = links_.hoverUnit;
  EXPECT_EQ(shown->id, "soldier+tmp");
  // The rebuild draws "mage+tmp" last; what the status window shows stays.
  unitWindow_.BuildList(true);
  EXPECT_EQ(shown->id, "soldier+tmp");
  EXPECT_EQ(unitWindow_.hoveredRow, Unset);
}

// 120 classes stand in one territory's list and 100 rows are made. Unlike the powers list, the
// content height follows the rows shown: 100 × 56 + 4 = 5604.
TEST_F(MercenaryWndTest, AHundredRowsAtMostOnAContentThatGrows) {
  std::string script = "scenario s2 {\n}\n";
  std::string list;
  for (int i = 0; i < 120; ++i) {
    script += "class c" + std::to_string(i) + " {\n  race = human\n  price = 1\n}\n";
    // The comma goes before each name but the first, which gives "c0, c1, c2" and so on.
    list += (i ? ", c" : "c") + std::to_string(i);
  }
  Load(script + "spot big {\n  merce = " + list + "\n}\n");
  // The second script defines neither the lord nor the power, so this relies on what the first
  // load left in place.
  UnitData* boss = data_.CreateUnit("lord", power_, false);
  SpotData* big = data_.GetOrCreateSpot("big");
  power_->territories.insert("big");
  // The employer stands in the new territory, so it is that territory's long list his window
  // offers.
  big->AddTroop(*boss);
  unitWindow_.Open(boss, nullptr, std::nullopt);
  EXPECT_EQ(unitWindow_.rowCount, MercenaryWnd::kRowCapacity);
  EXPECT_EQ(unitWindow_.ContentHeight(), 100 * 56 + 4);
  EXPECT_GE(unitWindow_.ContentSurface().bitmap.height, 100 * 56 + 4);
  EXPECT_TRUE(unitWindow_.scrollable);
}

}  // namespace
