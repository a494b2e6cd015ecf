// The persons list and the powers list: sort keys, nested sorts, who is
// listed, the watch-mode offer, the row limit and the watch button.

#include <gtest/gtest.h>

#include <memory>

#include "MapFixture.h"
#include "campaign/windows/InfoWindowLinks.h"
#include "campaign/windows/PersonsInfoWnd.h"
#include "campaign/windows/PowersInfoWnd.h"
#include "campaign/windows/SortKeys.h"
#include "core/loop/Options.h"
#include "platform/sys/TextCodec.h"
#include "ui/font/UiFonts.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using maptest::MapTest;
using worldtest::Cp;

// Checks the list of persons and the list of powers against a small world loaded from script text.
// A test builds that world, adds powers and units by hand, opens or builds a list, then reads the
// window's rows or sends it a press and a release at screen points. What the windows ask of the
// game goes through one recording link object: the tests compare its log and change its fields to
// choose a mode. World data and links must be in place before a list is built, because its rows
// are taken from them.
std::string Utf8(const std::string& text) {
  return platform::Cp932ToUtf8(text);
}

// Calls that would show or play something become lines in said, in call order, and questions are
// answered from the fields below. The texts are turned into UTF-8 so that they compare with the
// literals of this source.
class Links : public InfoWindowLinks {
 public:
  void AskDecision(const std::string& text, const std::string& key,
                   const std::string& sound) override {
    said.push_back("ask " + key + " " + sound + " " + Utf8(text));
  }
  // The third argument is not recorded, so no expectation on the log can cover it.
  void ShowNotice(const std::string& text, std::int32_t value, const std::string&) override {
    said.push_back("notice " + std::to_string(value) + " " + Utf8(text));
  }
  void PlaySe(const std::string& name) override { said.push_back("se " + name); }
  void ClosePersonSelect() override { said.push_back("close persons"); }
  void ShowError(const std::string& text) override { said.push_back("error " + Utf8(text)); }
  bool IsWatchAllowed() override { return watchAllowed; }
  PowerData* DiplomacyPartner() override { return partner; }
  void SetJointFrontTarget(PowerData* target) override { chosen = target; }
  // Two powers count as neighbours unless one has the id "far", so a test makes a distant power by
  // its id alone.
  bool PowersAdjacent(const PowerData& a, const PowerData& b) override {
    return a.id != "far" && b.id != "far";
  }
  IntRect DiplomacyRect() override { return diplomacy; }
  // Null means no partner. The joint front tests set it before Open, which then lists possible
  // targets instead of the plain powers.
  PowerData* partner = nullptr;
  PowerData* chosen = nullptr;
  IntRect diplomacy{};
  std::int32_t PlayMode() override { return playMode; }
  std::vector<std::string> said;
  bool watchAllowed = true;
  std::int32_t playMode = 1;
};

// A text key is 2147483647 minus the first four bytes read as one big-endian number, padded with
// zeros. "AB" is 0x41420000 = 1094844416, which leaves 1052639231. Larger bytes therefore give
// smaller keys, and the empty text gets the largest key of all.
TEST(SortKeysTest, TextAndNameKeys) {
  EXPECT_EQ(TextSortKey("AB"), 1052639231);
  EXPECT_EQ(TextSortKey("B"), 1040187391);
  EXPECT_GT(TextSortKey("AB"), TextSortKey("B"));
  EXPECT_EQ(TextSortKey(""), 2147483647);
  // A name key goes by the first character only: "A" is byte 65, and 2147483647 - 65 = 2147483582.
  EXPECT_EQ(NameSortKey("A"), 2147483582);
  EXPECT_EQ(NameSortKey(""), 2147483647);
  EXPECT_EQ(NameSortKey(Cp("ア")), 2147483339);
  // The character table starts 256 below the top, right after the single bytes: 2147483647 - 256 =
  // 2147483391 for its first entry. 北 is entry 200 counted from there.
  EXPECT_EQ(NameSortKey(Cp("Ａ")), 2147483391);
  EXPECT_EQ(NameSortKey(Cp("北")), 2147483391 - 200);
  // Single bytes first, then the table in its order, then the rest.
  EXPECT_GT(NameSortKey("z"), NameSortKey(Cp("Ａ")));
  EXPECT_GT(NameSortKey(Cp("ン")), NameSortKey(Cp("東")));
  EXPECT_GT(NameSortKey(Cp("北")), NameSortKey(Cp("亜")));
  // Characters outside the table start 4096 below the top and go down by lead byte + 256 × trail
  // byte. 亜 is 0x88 0x9F, so the trail byte weighs more than the lead byte.
  EXPECT_EQ(NameSortKey(Cp("亜")), 2147479551 - (0x88 + 256 * 0x9F));
}

// Holds both windows beside the loaded world. They stay null until a test calls Build, so that
// call has to come first.
class InfoListsTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    CreateUiFonts();
  }
  // The windows go first, while the fonts and the world data they are attached to still exist.
  void TearDown() override {
    persons_.reset();
    powers_.reset();
    DeleteUiFonts();
    MapTest::TearDown();
  }
  // The extra text is appended at the top level of the script, so it may add whole blocks such as
  // spots or a context. The world must be loaded before the windows are attached to it.
  void Build(const std::string& extra) {
    Load(R"(
scenario s {
  name = 試験
}
class soldier {
}
unit a {
  name = A
  class = soldier
  talent = on
}
unit b {
  name = B
  class = soldier
  talent = on
}
spot one {
  name = 一
}
spot two {
  name = 二
}
spot hall {
  politics = on
}
)" + extra);
    persons_ = std::make_unique<PersonsInfoWnd>();
    persons_->Setup();
    persons_->Attach(nullptr, nullptr, &data_, &links_, nullptr);
    powers_ = std::make_unique<PowersInfoWnd>();
    powers_->Setup();
    powers_->Attach(nullptr, nullptr, &data_, &links_);
  }
  // Makes a troop leader of the given level and stands it in the territory. The power is only
  // noted on the unit: the caller has to put the territory into the power's own set as well.
  UnitData* Person(const char* definition, PowerData* power, const char* spot, std::int32_t level) {
    UnitData* unit = data_.CreateUnit(definition, power, false);
    unit->troopLeader = true;
    unit->level = level;
    data_.GetOrCreateSpot(spot)->AddTroop(*unit);
    return unit;
  }
  std::vector<std::string> Order() {
    std::vector<std::string> ids;
    for (const UnitData* unit : persons_->persons) ids.push_back(unit->id);
    return ids;
  }

  Links links_;
  std::unique_ptr<PersonsInfoWnd> persons_;
  std::unique_ptr<PowersInfoWnd> powers_;
};

// Four persons of two powers with levels 1, 5, 3 and 7 are sorted by level and then by power.
// Inside a power the level order of the first sort must survive, which shows that the second sort
// keeps the earlier order among equal keys.
TEST_F(InfoListsTest, SortsNestByTheColumnBefore) {
  Build("");
  PowerData* p = data_.GetOrCreatePower("p");
  PowerData* q = data_.GetOrCreatePower("q");
  p->territories = {"one"};
  q->territories = {"two"};
  UnitData* p1 = Person("a", p, "one", 1);
  UnitData* p5 = Person("b", p, "one", 5);
  UnitData* q3 = Person("a", q, "two", 3);
  UnitData* q7 = Person("b", q, "two", 7);
  persons_->BuildList(true, 2, true, nullptr, false);  // "Lv", descending
  EXPECT_EQ(Order(), (std::vector<std::string>{q7->id, p5->id, q3->id, p1->id}));
  persons_->BuildList(false, 5, true, nullptr, false);  // "所属勢力": by power, then level
  // "p" sorts before "q" in descending key order (ascending bytes).
  EXPECT_EQ(Order(), (std::vector<std::string>{p5->id, p1->id, q7->id, q3->id}));
  // The player's power comes first.
  data_.SetPlayerPower(q);
  // Nothing changed but the player's power, so the same sort now puts both persons of q ahead,
  // still 7 before 3.
  persons_->BuildList(false, 5, true, nullptr, false);
  EXPECT_EQ(Order(), (std::vector<std::string>{q7->id, q3->id, p5->id, p1->id}));
  EXPECT_EQ(persons_->SortKey(*p1, 0), NameSortKey("A"));
  // Status: rank × 10,000,000 + merit, saturated rather than wrapped.
  p1->rank = 3;
  // 3 × 10,000,000 + 2,147,000,000 = 2,177,000,000 is above the 32-bit limit, so the key stops at
  // 2147483647. With merits of 5 the sum fits and is exact.
  p1->merits = 2147000000;
  EXPECT_EQ(persons_->SortKey(*p1, 1), 2147483647);
  p1->merits = 5;
  EXPECT_EQ(persons_->SortKey(*p1, 1), 30000005);
}

// The leader and the named retainer get a row. The generic soldier in the same troop gets none,
// nor does the second named person, who stands in a politics territory.
TEST_F(InfoListsTest, WhoIsListed) {
  Build("");
  PowerData* p = data_.GetOrCreatePower("p");
  p->territories = {"one", "hall"};
  data_.SetPlayerPower(p);
  UnitData* leader = Person("a", p, "one", 1);
  UnitData* retainer = data_.CreateUnit("b", p, false);
  retainer->retainer = true;
  // Membership is kept in two places, the leader's list and the territory's set, so the retainer
  // is entered in both.
  leader->members = {retainer->id};
  data_.GetOrCreateSpot("one")->members.insert(retainer->id);
  UnitData* generic = data_.CreateUnit("soldier", p, false);
  leader->members.push_back(generic->id);
  Person("b", p, "hall", 1);  // in a politics territory
  persons_->BuildList(true, 0, true, nullptr, false);
  EXPECT_EQ(Order(), (std::vector<std::string>{leader->id, retainer->id}));
  EXPECT_EQ(persons_->CacheOf(*retainer)->leader, leader);
  EXPECT_EQ(persons_->rowCount, 2);
  // Two rows need 2 × 20 + 16 = 56 pixels, less than the minimum, so the height is 400.
  EXPECT_EQ(persons_->ContentHeight(), std::max(2 * 20 + 16, 400));
  // The employer list leaves retainers out.
  persons_->employerMode = true;
  persons_->BuildList(true, 0, true, nullptr, false);
  EXPECT_EQ(Order(), (std::vector<std::string>{leader->id}));
}

// With watching_replay on, a press on the row of a master offers to play on as that person.
TEST_F(InfoListsTest, WatchModeOffersToReplayAPerson) {
  Build("context {\n watching_replay = on\n}\n");
  PowerData* p = data_.GetOrCreatePower("p");
  p->territories = {"one"};
  UnitData* a = Person("a", p, "one", 1);
  a->master = true;
  persons_->BuildList(true, 0, true, nullptr, false);
  persons_->Open(false);
  const IntRect row = persons_->rowRects[0];
  const std::int32_t x = persons_->rect.left + persons_->contentRect.left + row.left + 10;
  const std::int32_t y = persons_->rect.top + persons_->contentRect.top + row.top + 10;
  EXPECT_EQ(persons_->OnPress(true, x, y), MouseResult::Swallowed);
  // The hero and the player's power are already set when the question is put, not after an answer
  // to it.
  EXPECT_EQ(data_.hero, a);
  EXPECT_EQ(data_.playerPower, p);
  EXPECT_EQ(links_.said.back(), "ask npm_replay  Aで再プレイしますか？");
}

// One territory is given to each of 120 powers, more than the row arrays show at once. Only the
// rows are capped: the list of powers and the content height still count 120.
TEST_F(InfoListsTest, ManyPowersShowAtMost99Rows) {
  std::string script;
  for (int i = 0; i < 120; ++i) script += "spot s" + std::to_string(i) + " {\n}\n";
  Build(script);
  for (int i = 0; i < 120; ++i) {
    const std::string id = "s" + std::to_string(i);
    PowerData* power = data_.GetOrCreatePower("p" + std::to_string(i));
    power->territories = {id};
    map_.shown.insert(id);
  }
  powers_->Open(false);
  EXPECT_EQ(powers_->Listed().size(), 120u);
  EXPECT_EQ(powers_->rowCount, 99);
  // 24 × 120 + 16 = 2896 pixels, although only 99 rows are laid out.
  EXPECT_EQ(powers_->ContentHeight(), 24 * 120 + 16);
  // Taller than the 1500 px set up: the surface grows, the rows scroll.
  EXPECT_GE(powers_->ContentSurface().bitmap.height, 24 * 120 + 16);
  EXPECT_TRUE(powers_->scrollable);
  links_.playMode = 5;  // the compact form of the power choice
  powers_->Open(true);
  EXPECT_GE(powers_->ContentSurface().bitmap.height, 32 * 120 + 16);
  // Row 98 is the last one used and spans 3136 to 3168, at 32 pixels a row. The entry after it
  // must be null, not a leftover power.
  EXPECT_EQ(powers_->rowRects[98], (IntRect{0, 98 * 32, 200, 99 * 32}));
  EXPECT_NE(powers_->rowPowers[98], nullptr);
  EXPECT_EQ(powers_->rowPowers[99], nullptr);
  // Ascending by id key: descending bytes.
  EXPECT_EQ(powers_->Listed().front()->id, "p99");
}

// Presses the watch button of the compact power list twice, once where watching is allowed and
// once where it is refused.
TEST_F(InfoListsTest, TheWatchButtonAsks) {
  Build("");
  PowerData* p = data_.GetOrCreatePower("p");
  p->territories = {"one"};
  map_.shown.insert("one");
  data_.difficulty = 1;
  links_.playMode = 5;
  powers_->Open(true);
  // The compact width is that of the inner area. The left and right borders are added on top of
  // it.
  EXPECT_EQ(powers_->windowRect.right - powers_->windowRect.left,
            PowersInfoWnd::kCompactWidth + (powers_->windowRect.right - powers_->innerRect.right) +
                powers_->innerRect.left);
  // The button's rectangle is relative to the window and not to its scrolled content, so
  // contentRect is left out here, unlike for a row. The press only captures the mouse, and the
  // release does the work.
  const auto pressWatch = [&] {
    const IntRect w = powers_->WatchRect();
    const std::int32_t x = powers_->rect.left + (w.left + w.right) / 2;
    const std::int32_t y = powers_->rect.top + (w.top + w.bottom) / 2;
    EXPECT_EQ(powers_->OnPress(true, x, y), MouseResult::Capture);
    powers_->OnClick(x, y);
  };
  pressWatch();
  ASSERT_GE(links_.said.size(), 2u);
  // The question is the last entry but one, because closing the person selection is logged after
  // it. The size is asserted first so that this index cannot run below zero.
  EXPECT_EQ(links_.said[links_.said.size() - 2],
            "ask nopower decide11 ゲームモード：  Normal\nシナリオ：  "
            "試験\n観戦モード\n\nこれでよろしいですか？");
  EXPECT_EQ(links_.said.back(), "close persons");
  EXPECT_FALSE(powers_->IsOpen(true));
  links_.watchAllowed = false;
  powers_->Open(true);
  pressWatch();
  // The refusal too is followed by one more entry, hence the same index.
  EXPECT_EQ(links_.said[links_.said.size() - 2], "notice 50 このシナリオは観戦できません。");
}

// Each of five powers is there for one reason to be skipped, except the last. The one row left
// must be row 0, with no empty rows where the others would have been.
TEST_F(InfoListsTest, TheJointFrontChoiceSkipsWithoutGaps) {
  std::string script;
  for (const char* id : {"s0", "s1", "s2", "s3", "s4"})
    script += std::string("spot ") + id + " {\n}\n";
  Build(script);
  const char* ids[] = {"mine", "ally", "far", "partner", "target"};
  std::vector<PowerData*> powers;
  for (int i = 0; i < 5; ++i) {
    PowerData* power = data_.GetOrCreatePower(ids[i]);
    power->territories = {"s" + std::to_string(i)};
    map_.shown.insert("s" + std::to_string(i));
    powers.push_back(power);
  }
  data_.SetPlayerPower(powers[0]);
  // A league of length -1 has no end, so the ally stays an ally however the turns go.
  data_.SetLeague(powers[0], powers[1], -1);
  links_.partner = powers[3];
  powers_->Open(true);
  // Only the target: the player's power, the ally, the far one and the
  // partner are skipped, and the target takes the first row.
  ASSERT_EQ(powers_->rowCount, 1);
  EXPECT_EQ(powers_->rowPowers[0], powers[4]);
  EXPECT_EQ(powers_->rowRects[0], (IntRect{0, 0, 200, 32}));
  const std::int32_t x = powers_->rect.left + powers_->contentRect.left + 100;
  const std::int32_t y = powers_->rect.top + powers_->contentRect.top + 16;
  const auto press = [&] {
    EXPECT_EQ(powers_->OnPress(true, x, y), MouseResult::Capture);
    powers_->OnClick(x, y);
  };
  // s3 is the partner's only territory, and its gain is what gives the partner a cost. The
  // assertion on the cost makes sure that 10 in the purse really is too little.
  data_.GetOrCreateSpot("s3")->gain = 155;
  data_.gain_per = 100;
  ASSERT_GT(powers[3]->GetDiplomacyCost(), 10);
  powers[0]->money = 10;
  press();
  EXPECT_EQ(links_.said.back(), "error 資金が足りません");
  powers[0]->money = 100000;
  press();
  EXPECT_EQ(links_.chosen, powers[4]);
  // The 18 characters are "ask ", the 12 of the key and two spaces. The text after them is left
  // open.
  EXPECT_EQ(links_.said.back().substr(0, 18), "ask diplo_common  ");
}

// Opens the joint front list beside the diplomacy window at several places and two screen sizes.
// The list must keep its full width and lie on the screen.
TEST_F(InfoListsTest, TheJointFrontChoiceStandsWhollyOnTheScreen) {
  Build("");
  PowerData* mine = data_.GetOrCreatePower("mine");
  data_.SetPlayerPower(mine);
  links_.partner = data_.GetOrCreatePower("partner");
  // The screen size is global, so it is saved here and put back at the end. The loop uses only
  // expectations that carry on after a failure, since an early return would leave the size changed
  // for later tests.
  const std::int32_t savedWidth = ScreenWidth, savedHeight = ScreenHeight;
  // The cases differ in which side has room. At 800 pixels with the window from 300 to 700, there
  // are 300 free on the left but only 100 on the right, while from 100 to 500 it is the other way
  // round.
  const struct Case {
    std::int32_t screenWidth, screenHeight;
    IntRect diplomacy;
    bool besideIt;  // the screen has room beside the diplomacy window
  } cases[] = {
      // The diplomacy window opened where the command menu was pressed: at
      // 960 × 720 only 192 pixels remain on its right.
      {960, 720, {368, 200, 768, 600}, true},
      {800, 600, {300, 150, 700, 550}, true},
      {800, 600, {100, 100, 500, 500}, true},
      {960, 720, {560, 400, 960, 720}, true},
      // As wide as the screen: the list covers part of it, on the screen.
      {800, 600, {0, 0, 800, 600}, false},
  };
  for (const Case& c : cases) {
    ScreenWidth = c.screenWidth;
    ScreenHeight = c.screenHeight;
    links_.diplomacy = c.diplomacy;
    powers_->Open(true);
    const IntRect r = powers_->GetHomeRect();
    const std::string where =
        std::to_string(c.screenWidth) + " " + std::to_string(c.diplomacy.left);
    EXPECT_EQ(r.right - r.left, powers_->windowRect.right) << where;
    EXPECT_GE(r.left, 0) << where;
    EXPECT_GE(r.top, 0) << where;
    EXPECT_LE(r.right, c.screenWidth) << where;
    EXPECT_LE(r.bottom, c.screenHeight) << where;
    if (c.besideIt) {
      // The edges may touch, but the two rectangles must not overlap sideways.
      EXPECT_TRUE(r.right <= c.diplomacy.left || r.left >= c.diplomacy.right) << where;
    }
    powers_->Close(false);
  }
  ScreenWidth = savedWidth;
  ScreenHeight = savedHeight;
}

}  // namespace
