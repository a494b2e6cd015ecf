// The unit status window: the sheet's figures (rank tags, experience,
// upkeep), the button rectangles, which buttons appear, what pressing them
// asks, and the two confirmations' answers (dismissal, direct vassal).

#include <gtest/gtest.h>

#include <limits>

#include <memory>

#include "ChipFixture.h"
#include "MapFixture.h"
#include "campaign/windows/InfoWindowLinks.h"
#include "campaign/windows/StatusParameters.h"
#include "campaign/windows/StatusWnd.h"
#include "platform/sys/TextCodec.h"
#include "ui/font/UiFonts.h"
#include "ui/frame/WindowList.h"
#include "world/ContextSettings.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using maptest::MapTest;

// The window's texts are CP932, while the literals in these tests are UTF-8; converting first lets
// the two be compared.
std::string Utf8(const std::string& text) {
  return platform::Cp932ToUtf8(text);
}

// Stands in for the rest of the campaign screen. Requests made by the window are stored as lines
// in said, in the order of the calls, and its two queries are answered from fields the test sets.
class Links : public InfoWindowLinks {
 public:
  // The key names the question, so a test can tell a dismissal from a direct vassal request. No
  // answer is given here; tests call the window's answering method themselves.
  void AskDecision(const std::string& text, const std::string& key, const std::string&) override {
    said.push_back("ask " + key + " " + Utf8(text));
  }
  void ShowNotice(const std::string& text, std::int32_t value, const std::string&) override {
    said.push_back("notice " + std::to_string(value) + " " + Utf8(text));
  }
  void ShowError(const std::string& text) override { said.push_back("error " + Utf8(text)); }
  void OpenHiring(UnitData& unit, std::int32_t, std::int32_t) override {
    said.push_back("hire " + unit.id);
  }
  void RefreshRoster(const SpotData& spot) override { said.push_back("refresh " + spot.id); }
  // The realm's unit count as the command menu would draw it now.
  void RedrawCommandMenu() override {
    // The count is taken at the moment of the call, so the recorded number reveals whether units
    // had already been removed. Without a realm it is −1.
    said.push_back("menu " + std::to_string(realm != nullptr ? realm->CountSpotMembers() : -1));
  }
  std::int32_t TurnPhase() override { return phase; }
  bool IsHiringOpen() override { return hiringOpen; }
  std::vector<std::string> said;
  // The turn phase reported to the window. The dismiss button of hero mode appears at 0 and is
  // gone at 2.
  std::int32_t phase = 0;
  // Borrowed from the test world; Build points it at the player's power.
  const PowerData* realm = nullptr;
  bool hiringOpen = false;
};

// Fixture with one player power holding one spot and a status window attached to both the data and
// the recording links. The usual order in a test is Build, then Leader and Member, then Show, then
// presses or direct calls.
class StatusWndTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    CreateUiFonts();
  }
  void TearDown() override {
    // The window goes first, because it is attached to the world data and was drawn with the
    // fonts, both of which are released after it.
    window_.reset();
    DeleteUiFonts();
    MapTest::TearDown();
  }
  // Loads the definitions and builds a new window on them. "lord" has no talent and so is a
  // generic unit, while "knight" and "page" are talents. The classes carry a positive and a
  // negative cost to cover both forms of the upkeep text.
  void Build(const std::string& extra) {
    Load(R"(
scenario s {
}
class soldier {
  cost = 5
  price = 12
}
class banker {
  cost = -30
}
unit lord {
  name = 領主
  class = soldier
}
unit knight {
  name = 騎士
  class = soldier
  talent = on
}
unit page {
  name = 従者
  class = soldier
  talent = on
  price = 12
}
spot home {
  name = 本拠
}
)" + extra);
    mine_ = data_.GetOrCreatePower("mine");
    mine_->territories = {"home"};
    home_ = data_.GetOrCreateSpot("home");
    data_.SetPlayerPower(mine_);
    links_.realm = mine_;
    window_ = std::make_unique<StatusWnd>();
    window_->Setup();
    // Attached after the load, so settings passed in through extra, such as item_window, already
    // hold when the button rectangles are read.
    window_->Attach(nullptr, nullptr, &data_, &links_, nullptr);
  }
  // Creates a leader of the player's power and places its troop in "home". Members are added
  // afterwards through Member.
  UnitData* Leader(const char* definition) {
    UnitData* unit = data_.CreateUnit(definition, mine_, false);
    unit->troopLeader = true;
    home_->AddTroop(*unit);
    return unit;
  }
  // AddTroop has already run for the leader, so a later member must be entered by hand both in the
  // leader's list and in the spot's. With only the first entry the unit would be missing from
  // home_->members, which the dismissal tests check.
  UnitData* Member(UnitData& leader, const char* definition) {
    UnitData* unit = data_.CreateUnit(definition, mine_, false);
    leader.members.push_back(unit->id);
    home_->members.insert(unit->id);
    return unit;
  }
  // The sheet drawn and the window open where it stands.
  void Show(UnitData& unit) {
    // The unit is set before drawing, as DrawUnitPage works from it and settles which buttons
    // show. A window that is already open is only redrawn, so a test may show several units in
    // turn.
    window_->unit = &unit;
    window_->DrawUnitPage(false);
    if (!window_->IsOpen()) window_->Open(nullptr);
  }
  // Turns a rectangle within the content into the screen point at its middle, because OnPress and
  // OnClick take screen coordinates. For the dismiss button {10, 386, 90, 410} the middle is (50,
  // 398), to which the offsets of the window and its content are added. The window has to be open
  // at its final place first.
  IntPoint Centre(const IntRect& r) {
    return {window_->rect.left + window_->contentRect.left + (r.left + r.right) / 2,
            window_->rect.top + window_->contentRect.top + (r.top + r.bottom) / 2};
  }

  Links links_;
  std::unique_ptr<StatusWnd> window_;
  PowerData* mine_ = nullptr;
  SpotData* home_ = nullptr;
};

// One talent unit runs through all rows, and each row changes only the fields it needs. The tag
// depends on rank until master, retainer or roaming takes over; rank 7 gives an empty tag.
TEST_F(StatusWndTest, RankTagsAndTheirOverrides) {
  Build("");
  UnitData* knight = Leader("knight");
  struct Case {
    const char* name;
    void (*set)(UnitData&);
    const char* tag;
  };
  const Case cases[] = {
      {"rank 0", [](UnitData&) {}, "[一般]"},
      {"rank 2", [](UnitData& u) { u.rank = 2; }, "[重臣]"},
      {"master", [](UnitData& u) { u.master = true; }, "[ﾏｽﾀｰ]"},
      {"rank 7", [](UnitData& u) { u.rank = 7; }, ""},
      {"retainer", [](UnitData& u) { u.retainer = true; }, "[陪臣]"},
      {"roamer", [](UnitData& u) { u.roamingSpot = "home"; }, "[浪人]"},
      {"free agent",
       [](UnitData& u) {
         // Roaming alone gives the tag of the row before; here arbeit and money are set as well,
         // and the tag changes.
         u.roamingSpot = "home";
         u.arbeit = 1;
         u.money = 1;
       },
       "[傭兵]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every field that a row may set is put back first, otherwise the master flag, for example,
    // would leak into the rows after it.
    knight->rank = 0;
    knight->master = knight->retainer = false;
    knight->roamingSpot.clear();
    knight->arbeit = knight->money = 0;
    c.set(*knight);
    EXPECT_EQ(Utf8(ComputeStatusFigures(data_, *knight).rankTag.text), c.tag);
  }
  // Generic units have no tag at all.
  EXPECT_TRUE(ComputeStatusFigures(data_, *Leader("lord")).rankTag.text.empty());
}

TEST_F(StatusWndTest, ExperienceMoneyLoyaltyAndUpkeep) {
  Build("");
  UnitData* knight = Leader("knight");
  knight->exp = 3000000000u;  // unsigned
  // Both figures lie above 2147483647, the largest signed 32-bit value, so a signed conversion on
  // the way to the text would print them as negative.
  knight->nextExp = 3000000100u;
  knight->money = -5;
  knight->loyalty = 40;
  StatusFigures f = ComputeStatusFigures(data_, *knight);
  EXPECT_EQ(f.experience.text, "EXP 3000000000/3000000100");
  EXPECT_EQ(Utf8(f.money.text), "所持金 -5");
  EXPECT_EQ(f.money.colour, ColorMagenta);
  EXPECT_EQ(Utf8(f.loyalty.text), "忠誠 40");
  EXPECT_EQ(f.loyalty.colour, ColorMagenta);  // below loyal_border 50
  EXPECT_EQ(Utf8(f.upkeep.text), "維持費 5");
  // The banker's cost of −30 turns the line into an income: the label changes and the amount is
  // shown without its sign.
  knight->unitClass = "banker";
  EXPECT_EQ(Utf8(ComputeStatusFigures(data_, *knight).upkeep.text), "財政力 30");
  // A master shows its trust and never an upkeep.
  knight->master = true;
  f = ComputeStatusFigures(data_, *knight);
  EXPECT_TRUE(f.upkeep.text.empty());
  EXPECT_EQ(Utf8(f.loyalty.text), "信用度 100");
  EXPECT_TRUE(f.merit.text.empty());
}

// Without the item window two buttons of 80 px are used, and the item button has left equal to
// right, so it covers no point. With it three buttons share the 170 px from 10 to 180, with edges
// at 67 and 124 and widths of 57, 57 and 56.
TEST_F(StatusWndTest, ButtonRectanglesFollowTheItemWindow) {
  Build("");
  EXPECT_EQ(window_->buttonRects[StatusWnd::kDismissButton], (IntRect{10, 386, 90, 410}));
  EXPECT_EQ(window_->buttonRects[StatusWnd::kEmployButton], (IntRect{100, 386, 180, 410}));
  EXPECT_EQ(window_->buttonRects[StatusWnd::kItemButton], (IntRect{0, 386, 0, 410}));
  // The setting is read from the loaded script, so the second half needs a fresh world and a new
  // window.
  TearDown();
  SetUp();
  Build("context {\n item_window = on\n}\n");
  EXPECT_EQ(window_->buttonRects[StatusWnd::kDismissButton], (IntRect{10, 386, 67, 410}));
  EXPECT_EQ(window_->buttonRects[StatusWnd::kEmployButton], (IntRect{67, 386, 124, 410}));
  EXPECT_EQ(window_->buttonRects[StatusWnd::kItemButton], (IntRect{124, 386, 180, 410}));
}

TEST_F(StatusWndTest, WhichButtonsAppear) {
  Build("context {\n item_window = on\n}\n");
  UnitData* lord = Leader("lord");
  UnitData* page = Member(*lord, "page");
  Show(*lord);
  EXPECT_TRUE(window_->showsEmploy);
  EXPECT_TRUE(window_->showsDismiss);
  EXPECT_TRUE(window_->showsItem);
  EXPECT_FALSE(window_->showsDirectVassal);
  // A retainer offers the direct vassal instead, and is bound.
  page->retainer = true;
  Show(*page);
  EXPECT_TRUE(window_->showsDirectVassal);
  EXPECT_FALSE(window_->showsEmploy);
  EXPECT_FALSE(window_->showsDismiss);
  EXPECT_FALSE(window_->showsItem);
  // Another power's unit: none; the hover window: none.
  mine_->territories.clear();
  Show(*lord);
  EXPECT_FALSE(window_->showsEmploy || window_->showsDismiss || window_->showsItem);
  mine_->territories = {"home"};
  // The hover window draws the same lord that had three buttons in the first sheet, with the
  // territory given back, so only the kind of window makes the difference.
  TempStatusWnd hover;
  hover.Setup();
  hover.Attach(nullptr, nullptr, &data_, &links_, window_.get());
  hover.unit = lord;
  hover.DrawUnitPage(false);
  EXPECT_FALSE(hover.showsEmploy || hover.showsDismiss || hover.showsItem);
}

TEST_F(StatusWndTest, APreviewOverTheStatusSheetHidesItWhole) {
  Build("");
  UnitData* lord = Leader("lord");
  UnitData* knight = Member(*lord, "knight");
  Show(*lord);
  // Placing the sheet at the origin makes the rows below easy to read: (4, 0) and (300, 200) fall
  // on it, (500, 0) lies beside it.
  window_->rect = {0, 0, window_->windowRect.right, window_->windowRect.bottom};
  // A candidate previewed beside the lord's hiring window.
  links_.hiringOpen = true;
  TempStatusWnd hover;
  hover.Setup();
  hover.Attach(nullptr, nullptr, &data_, &links_, window_.get());
  const std::int32_t standard = hover.faceAlpha;
  // If the usual opacity were already 255, the check for an opaque preview would pass without
  // proving anything.
  ASSERT_LT(standard, 255);
  const struct Case {
    IntPoint asked;
    bool overSheet;
  } cases[] = {{{4, 0}, true}, {{300, 200}, true}, {{500, 0}, false}};
  // The row beside the sheet comes last on purpose of the check: after two opaque openings it also
  // shows that the usual opacity and the asked position return.
  for (const Case& c : cases) {
    hover.OpenAt(Unset, c.asked.x, c.asked.y, *knight);
    const IntPoint at{hover.GetHomeRect().left, hover.GetHomeRect().top};
    // Over the sheet: in its place and opaque, so that nothing of the lord
    // shows through the knight.
    EXPECT_EQ(at, (c.overSheet ? IntPoint{0, 0} : c.asked)) << c.asked.x;
    EXPECT_EQ(hover.faceAlpha, c.overSheet ? 255 : standard) << c.asked.x;
    hover.Close(false);
  }
}

TEST_F(StatusWndTest, APreviewStaysInFrontOfTheListThatShowsIt) {
  Build("");
  UnitData* lord = Leader("lord");
  WindowList player;
  FrameWnd list;  // a roster or the persons list, pressed after the preview opened
  list.Setup(2, 0, 300, 300, 300, 300, 0, 255, true, true);
  list.Attach(nullptr, &player);
  TempStatusWnd hover;
  hover.Setup();
  hover.Attach(nullptr, &player, &data_, &links_, nullptr);
  list.Open(nullptr);
  hover.OpenAt(Unset, 0, 0, *lord);
  // By z alone the list would now come before the preview, so the expectation rests on Sort giving
  // the preview its place regardless.
  list.z = hover.z + 10;  // raised by the press
  player.Sort();
  EXPECT_EQ(player.Windows().front(), &hover);
  hover.Close(false);
  list.Close(false);
}

// The margin is (40 − 32) / 2 = 4, so (4, 4) is the chip's own corner pixel and (20, 20) lies in
// its middle. A clear corner must look the same with and without the chip, while the middle must
// change.
TEST_F(StatusWndTest, TheChipLetsTheSheetShowThroughItsClearPixels) {
  Build("unit scout {\n  name = 斥候\n  class = soldier\n  image = scout_chip\n}\n");
  chiptest::ScopedChip chip("scout_chip");
  UnitData* scout = Leader("scout");
  Show(*scout);
  // The 32 x 32 chip centred in the 40 x 40 area at the content's corner.
  const platform::BitmapPtr& content = window_->ContentSurface().SelectedBitmap();
  const std::uint32_t corner = chiptest::Rgb(content, 4, 4);
  EXPECT_EQ(chiptest::Rgb(content, 20, 20), chiptest::kChipRgb);
  // The picture is taken away before the redraw, which then leaves the bare sheet for comparison.
  chip.Remove();
  window_->DrawUnitPage(false);
  EXPECT_EQ(chiptest::Rgb(window_->ContentSurface().SelectedBitmap(), 4, 4), corner);
  EXPECT_NE(chiptest::Rgb(window_->ContentSurface().SelectedBitmap(), 20, 20), chiptest::kChipRgb);
}

// Hero mode is set up by clearing the player's power and naming a hero instead. The lord stands in
// the hero's own troop, and the same unit is shown in two phases.
TEST_F(StatusWndTest, HeroModeButtonsOnlyInTheOpeningPhase) {
  Build("");
  UnitData* hero = Leader("knight");
  hero->rank = 1;
  UnitData* lord = Member(*hero, "lord");
  data_.SetPlayerPower(nullptr);
  data_.SetHero(hero);
  Show(*lord);
  EXPECT_TRUE(window_->showsDismiss);
  EXPECT_FALSE(window_->showsEmploy);  // not ranked, not free, not a retainer
  // The window asks for the phase while drawing, so the new value takes effect with the next Show.
  links_.phase = 2;
  Show(*lord);
  EXPECT_FALSE(window_->showsDismiss);
}

TEST_F(StatusWndTest, PressesAndTheirQuestions) {
  Build("");
  UnitData* lord = Leader("lord");
  Member(*lord, "lord");
  Show(*lord);
  // Taken after Show, since the position depends on where the window opened.
  const IntPoint dismiss = Centre(window_->buttonRects[StatusWnd::kDismissButton]);
  // The right button neither captures nor acts.
  EXPECT_EQ(window_->OnPress(false, dismiss.x, dismiss.y), MouseResult::Handled);
  EXPECT_EQ(window_->pressedButton, Unset);
  // Released outside: only the look comes back.
  EXPECT_EQ(window_->OnPress(true, dismiss.x, dismiss.y), MouseResult::Capture);
  // The button is 24 px high, so 40 px above its middle is well outside. The press is dropped and
  // no question is asked.
  window_->OnClick(dismiss.x, dismiss.y - 40);
  EXPECT_TRUE(links_.said.empty());
  EXPECT_EQ(window_->OnPress(true, dismiss.x, dismiss.y), MouseResult::Capture);
  window_->OnClick(dismiss.x, dismiss.y);
  ASSERT_EQ(links_.said.size(), 1u);
  // The lord leads another unit, hence the first line of the question, which warns that the
  // members go too.
  EXPECT_EQ(links_.said[0], "ask dispose 部隊のメンバーも全て解雇されます。\n領主を解雇しますか？");
  const IntPoint employ = Centre(window_->buttonRects[StatusWnd::kEmployButton]);
  window_->OnPress(true, employ.x, employ.y);
  window_->OnClick(employ.x, employ.y);
  EXPECT_EQ(links_.said[1], "hire " + lord->id);
}

// The button only asks; the payment happens in MakeDirectVassal, which the test calls in place of
// a confirmed answer. That method acts on the unit last shown.
TEST_F(StatusWndTest, DirectVassalPriceAndPayment) {
  Build("");
  UnitData* lord = Leader("lord");
  UnitData* page = Member(*lord, "page");
  page->retainer = true;
  // price 12 at vassal_price_coe 1000: 12 × 1000 / 100 + 0.5 → 120.
  EXPECT_EQ(window_->VassalPrice(*page), 120);
  Show(*page);
  // The direct vassal button takes the place of the employ button and uses its rectangle.
  const IntPoint button = Centre(window_->buttonRects[StatusWnd::kEmployButton]);
  window_->OnPress(true, button.x, button.y);
  window_->OnClick(button.x, button.y);
  EXPECT_EQ(links_.said.back(), "ask extract_vassal 従者を直臣にしますか？\n（資金120が必要）");
  // 100 is short of the price of 120: an error appears and the page stays a retainer.
  mine_->money = 100;
  window_->MakeDirectVassal();
  EXPECT_EQ(links_.said.back(), "error 資金が足りません");
  EXPECT_TRUE(page->retainer);
  // The price moves from the power to the superior: 150 − 120 leaves 30, and the lord's purse
  // rises from 0 to 120.
  mine_->money = 150;
  window_->MakeDirectVassal();
  EXPECT_FALSE(page->retainer);
  EXPECT_EQ(mine_->money, 30);
  EXPECT_EQ(lord->money, 120);
  EXPECT_EQ(links_.said.back(),
            "notice 500 従者を直臣にしました。\n上司の領主に召上げ金120を支払いました。");
  // The superior's purse stops at the top of the range instead of wrapping.
  page->retainer = true;
  mine_->money = 150;
  // Only 50 are left up to the largest 32-bit value, so adding 120 would overflow; the purse ends
  // at exactly that value.
  lord->money = std::numeric_limits<std::int32_t>::max() - 50;
  window_->MakeDirectVassal();
  EXPECT_FALSE(page->retainer);
  EXPECT_EQ(lord->money, std::numeric_limits<std::int32_t>::max());
  // Under a master: free, with the short notice.
  UnitData* second = Member(*lord, "page");
  second->retainer = true;
  lord->master = true;
  Show(*second);
  window_->MakeDirectVassal();
  EXPECT_FALSE(second->retainer);
  // The 30 are what the previous payment left of 150, so this change of status cost nothing.
  EXPECT_EQ(mine_->money, 30);
  EXPECT_EQ(links_.said.back(), "notice 50 従者を直臣にしました");
}

TEST_F(StatusWndTest, DismissalLetsTalentsRoamAndDeletesSoldiers) {
  Build("");
  UnitData* lord = Leader("lord");
  UnitData* knight = Member(*lord, "knight");
  UnitData* soldier = Member(*lord, "lord");
  UnitData* page = Member(*lord, "page");
  page->retainer = true;
  // The ids are copied beforehand, because dismissal deletes generic units and their pointers must
  // not be used afterwards. The knight is a talent and survives, so its pointer is still good
  // below.
  const std::string knightId = knight->id, soldierId = soldier->id, lordId = lord->id;
  turn_.turn = 7;
  Show(*lord);
  window_->DismissUnit();
  EXPECT_EQ(data_.FindUnit(soldierId), nullptr);
  EXPECT_EQ(data_.FindUnit(lordId), nullptr);  // a generic leader is deleted
  EXPECT_EQ(knight->roamingSpot, "home");
  // The turn set above is stored as the turn in which the knight left.
  EXPECT_EQ(knight->leftTurn, 7);
  EXPECT_EQ(home_->members.count(knightId), 0u);
  EXPECT_EQ(home_->members.count(lordId), 0u);
  ASSERT_GE(links_.said.size(), 3u);
  EXPECT_EQ(links_.said[0], "notice 50 騎士は放浪しました");
  EXPECT_EQ(links_.said[links_.said.size() - 2], "refresh home");
  // The lord no longer exists, so the window must let go of its pointer.
  EXPECT_EQ(window_->unit, nullptr);
}

TEST_F(StatusWndTest, DismissalRedrawsTheMenuWithTheUnitsLeft) {
  Build("");
  UnitData* lord = Leader("lord");
  Member(*lord, "lord");
  Member(*lord, "lord");
  UnitData* other = Leader("lord");
  Member(*other, "lord");
  // Leaders count as well: three units in the first troop and two in the second.
  ASSERT_EQ(mine_->CountSpotMembers(), 5);
  Show(*lord);
  window_->DismissUnit();
  // The troop of three is gone; the menu is drawn after that.
  EXPECT_EQ(links_.said.back(), "menu 2");
}

TEST_F(StatusWndTest, DismissalKeepsRetainerTalentsAndSparesMasters) {
  Build("");
  UnitData* knight = Leader("knight");
  UnitData* page = Member(*knight, "page");
  page->retainer = true;
  Show(*knight);
  window_->DismissUnit();
  // The talent leader roams with its retainer still listed.
  EXPECT_EQ(knight->roamingSpot, "home");
  EXPECT_EQ(knight->members, (std::vector<std::string>{page->id}));
  UnitData* master = Leader("lord");
  master->master = true;
  // DismissUnit is called directly, so the refusal for a master must come from the method itself
  // and not from a hidden button.
  Show(*master);
  window_->DismissUnit();
  EXPECT_NE(data_.FindUnit(master->id), nullptr);
  EXPECT_EQ(home_->members.count(master->id), 1u);
}

}  // namespace
