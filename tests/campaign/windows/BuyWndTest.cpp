// The item shop: the tab captions, selling, equipping from the stock or by
// buying, the per-kind limit, the equip permission, the end or front of the
// skill list, and taking an item off.

#include "HiringTestSupport.h"
#include "WorldTestSupport.h"
#include "campaign/windows/BuyWnd.h"
#include "ui/font/UiFonts.h"
#include "world/power/PowerData.h"

namespace {

using hiringtest::Click;
using hiringtest::RecordingLinks;
using worldtest::Cp;

// Runs the item shop window against a small world of weapons, armour and one hero, and checks what
// clicks do to money, stock and skills. Build loads this script, gives the player's power 1000 and
// attaches the shop; a test then puts goods into the "@item" and "@stockitem" variables and opens
// the shop for a unit. Clicks go through the window's own mouse handling, and error texts and
// dialogs come back through the recording links. Goods, unit or money changed behind the shop's
// back show only after the list is built again.
constexpr const char* kWorld = R"(
scenario s {
  item = 武器, 防具
}
class soldier {
  name = 兵士
  race = human
}
unit hero {
  name = 勇者
  class = soldier
  talent = on
}
skill sword {
  name = 剣
  item_type = 0
  item_sort = 2
  price = 200
}
skill axe {
  name = 斧
  item_type = 0
  item_sort = 1
  price = 300
}
skill cheap {
  name = 安物
  item_type = 1
  price = 15
}
skill relic {
  name = 聖遺物
  item_type = 1
  price = 50
  item_nosell = on
}
skill elven {
  name = エルフの弓
  item_type = 0
  price = 10
  friend = archer, hero
}
class archer {
  name = 弓兵
}
skill slash {
  name = 斬撃
}
)";

class BuyWndTest : public worldtest::WorldTest {
 protected:
  // The fonts are created after the world and deleted before it, so the order in TearDown is the
  // reverse of this one.
  void SetUp() override {
    WorldTest::SetUp();
    CreateUiFonts();
  }
  void TearDown() override {
    DeleteUiFonts();
    WorldTest::TearDown();
  }
  void Build(const std::string& scenarioExtra) {
    std::string script = kWorld;
    // The 13 characters are "scenario s {" and its line break, so the extra settings become the
    // first lines inside the scenario's block. They must end in a line break of their own.
    script.replace(script.find("scenario s {\n") + 13, 0, scenarioExtra);
    Load(script);
    power_ = data_.GetOrCreatePower("p");
    power_->money = 1000;
    // The shop trades with the player's power, so its money is the sum the tests watch.
    data_.playerPower = power_;
    unit_ = data_.CreateUnit("hero", power_, false);
    // One skill that is no item stands in the list, so a test can tell whether a new item went in
    // front of it or behind it.
    unit_->skills = {"slash"};
    shop_.Setup();
    shop_.Attach(nullptr, nullptr, &data_, &links_);
  }
  void Offer(std::int32_t kind, const std::string& item) {
    // The value is added to the variable, not put in place of the old one: offering the same item
    // twice makes two pieces.
    data_.SetVarString("@item" + std::to_string(kind), item, false);
  }
  std::int32_t CellOf(const std::string& item) {
    for (std::int32_t i = 0; i < shop_.cellCount; ++i) {
      if (shop_.cellNames.At(i) == item) return i;
    }
    // The failure does not end the test. Cell 0 is returned so that the caller has a valid index,
    // and what follows may then fail as well.
    ADD_FAILURE() << "no cell " << item;
    return 0;
  }
  void ClickItem(const std::string& item, bool left = true) {
    Click(shop_, shop_.cells[static_cast<std::size_t>(CellOf(item))].nameArea, left);
  }
  // A press alone switches the tab; no release is sent. The tab's rectangle is relative to the
  // window, so the window's corner is added.
  void ClickTab(std::int32_t tab) {
    const IntRect& r = shop_.TabRect(tab);
    const std::int32_t x = shop_.rect.left + (r.left + r.right) / 2;
    const std::int32_t y = shop_.rect.top + (r.top + r.bottom) / 2;
    EXPECT_EQ(shop_.OnPress(true, x, y), MouseResult::Swallowed);
  }
  // Counts pieces, not kinds, since a piece is stored as an entry of its own.
  std::size_t Stock(const std::string& item) {
    return data_.FindVarValues("@stockitem", item).size();
  }

  RecordingLinks links_;
  BuyWnd shop_;
  PowerData* power_ = nullptr;
  UnitData* unit_ = nullptr;
};

TEST_F(BuyWndTest, TabCaptionsComeFromTheScenarioAndTabsSwitch) {
  Build("");
  EXPECT_EQ(hiringtest::Utf8(BuyWnd::TabCaption(0)), "武器");
  EXPECT_EQ(hiringtest::Utf8(BuyWnd::TabCaption(1)), "防具");
  EXPECT_EQ(BuyWnd::TabCaption(2), "");
  EXPECT_EQ(hiringtest::Utf8(BuyWnd::TabCaption(BuyWnd::kSellTab)), "売却");
  Offer(0, "sword");
  Offer(0, "axe");
  Offer(1, "cheap");
  data_.SetVarString("@stockitem", "relic", false);
  shop_.Open(unit_, std::nullopt);
  // The weapons on offer, by "item_sort"; what the unit carries first.
  ASSERT_EQ(shop_.cellCount, 2);
  // "axe" was offered second but has item_sort 1 against the 2 of "sword".
  EXPECT_EQ(shop_.cellNames.At(0), "axe");
  EXPECT_EQ(shop_.cellNames.At(1), "sword");
  unit_->AddItem("sword", false);
  // AddItem changes the unit without telling the shop, so the list has to be rebuilt before
  // "sword" moves to the front.
  shop_.BuildList(true);
  EXPECT_EQ(shop_.cellNames.At(0), "sword");
  EXPECT_TRUE(shop_.cells[0].equipped);
  // The armour tab holds the stock's armour.
  ClickTab(1);
  ASSERT_EQ(shop_.cellCount, 2);
  EXPECT_EQ(shop_.cellNames.At(0), "cheap");
  // Cell 1 is "relic", which the shop does not offer; it is here because one piece lies in the
  // stock.
  EXPECT_EQ(shop_.cells[1].held, 1);
}

TEST_F(BuyWndTest, SellingPaysHalfRoundedUp) {
  Build("");
  data_.SetVarString("@stockitem", "cheap", false);
  data_.SetVarString("@stockitem", "cheap", false);
  data_.SetVarString("@stockitem", "relic", false);
  shop_.Open(unit_, std::nullopt);
  ClickTab(BuyWnd::kSellTab);
  // Three pieces make two cells, because pieces of the same item share one and are counted in
  // held.
  ASSERT_EQ(shop_.cellCount, 2);
  // Half of 15 is 7.5, rounded up to 8, which the sale below adds to the 1000.
  EXPECT_EQ(shop_.cells[static_cast<std::size_t>(CellOf("cheap"))].price, 8);
  EXPECT_EQ(shop_.cells[static_cast<std::size_t>(CellOf("cheap"))].held, 2);
  ClickItem("cheap");
  EXPECT_EQ(power_->money, 1008);
  EXPECT_EQ(Stock("cheap"), 1u);
  // item_nosell is on for this item, so the click brings a message and the piece stays in the
  // stock.
  ClickItem("relic");
  EXPECT_EQ(links_.said.back(), "error このアイテムは売却できません");
  EXPECT_EQ(Stock("relic"), 1u);
  // The right button does not sell.
  ClickItem("cheap", false);
  EXPECT_EQ(Stock("cheap"), 1u);
}

TEST_F(BuyWndTest, OneItemOfAKindWithoutALimitAndAHundredWithOn) {
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on);
    // The framework sets the fixture up once per test, so the loop tears it down and sets it up
    // again to give each round a fresh world.
    TearDown();
    SetUp();
    Build(on ? "  item0 = on\n" : "");
    Offer(0, "sword");
    Offer(0, "axe");
    shop_.Open(unit_, std::nullopt);
    ClickItem("sword");
    ClickItem("axe");
    if (on) {
      EXPECT_EQ(unit_->skills, (std::vector<std::string>{"slash", "sword", "axe"}));
      // Both are bought: 1000 - 200 - 300 = 500. Without the setting only the sword is paid for,
      // which leaves 800.
      EXPECT_EQ(power_->money, 500);
    } else {
      EXPECT_EQ(links_.said.back(), "error 武器系アイテムは装備済みです\n（最大1個まで装備可能）");
      EXPECT_EQ(unit_->skills, (std::vector<std::string>{"slash", "sword"}));
      EXPECT_EQ(power_->money, 800);
    }
  }
}

TEST_F(BuyWndTest, LeftAppendsRightPutsInFrontStockIsFreeBuyingPays) {
  Build("  item0 = on\n  item1 = 2\n");
  Offer(0, "sword");
  Offer(0, "axe");
  data_.SetVarString("@stockitem", "cheap", false);
  shop_.Open(unit_, std::nullopt);
  ClickItem("sword", true);
  ClickItem("axe", false);
  // The left click put "sword" behind "slash", the right click put "axe" in front of it.
  EXPECT_EQ(unit_->skills, (std::vector<std::string>{"axe", "slash", "sword"}));
  EXPECT_EQ(unit_->backItems, std::vector<std::string>{"sword"});
  EXPECT_EQ(unit_->frontItems, std::vector<std::string>{"axe"});
  // itemSkills keeps the order in which the items were taken, whichever end of the skill list they
  // went to.
  EXPECT_EQ(unit_->itemSkills, (std::vector<std::string>{"sword", "axe"}));
  EXPECT_EQ(power_->money, 500);
  // From the stock: nothing paid, one piece fewer.
  ClickTab(1);
  ClickItem("cheap");
  EXPECT_EQ(power_->money, 500);
  EXPECT_EQ(Stock("cheap"), 0u);
  EXPECT_EQ(unit_->skills.back(), "cheap");
  // Too little money.
  ClickTab(0);
  power_->money = 5;
  unit_->skills = {"slash"};
  // Money and skills were changed directly, so the list is rebuilt to match the unit before the
  // click.
  shop_.BuildList(true);
  ClickItem("axe");
  EXPECT_EQ(links_.said.back(), "error お金が足りません");
  EXPECT_EQ(unit_->skills, std::vector<std::string>{"slash"});
}

TEST_F(BuyWndTest, AnItemWithFriendsIsForThemOnly) {
  Build("  item0 = on\n");
  Offer(0, "elven");
  shop_.Open(unit_, std::nullopt);
  // The unit definition is named: it may.
  EXPECT_TRUE(shop_.cells[static_cast<std::size_t>(CellOf("elven"))].enabled);
  // This unit is made from the class, so it is neither the unit "hero" nor of the class "archer",
  // the two names in the item's friend list.
  UnitData* other = data_.CreateUnit("soldier", power_, false);
  shop_.Open(other, std::nullopt);
  const std::int32_t cell = CellOf("elven");
  EXPECT_FALSE(shop_.cells[static_cast<std::size_t>(cell)].enabled);
  // Classes are listed with a suffix and single units in angle brackets. An item without a friend
  // list gives the text for all units.
  EXPECT_EQ(hiringtest::Utf8(shop_.GetEquipRestrictionText("elven")),
            "このユニットは装備できません\n「装備できるユニット」\n弓兵系  <勇者> ");
  EXPECT_EQ(hiringtest::Utf8(shop_.GetEquipRestrictionText("sword")), "全ユニット可能");
  // A disabled cell takes no press.
  ClickItem("elven");
  EXPECT_TRUE(other->itemSkills.empty());
}

TEST_F(BuyWndTest, ClickingACarriedItemAsksAndTakingOffStocksIt) {
  Build("  item_limit = on\n");
  // Two pieces are offered so that one is left to count after the purchase.
  Offer(0, "sword");
  Offer(0, "sword");
  shop_.Open(unit_, std::nullopt);
  ClickItem("sword");
  // The shop's offer shrinks by one with the item limit on.
  EXPECT_EQ(data_.FindVarValues("@item0", "sword").size(), 1u);
  EXPECT_TRUE(shop_.cells[static_cast<std::size_t>(CellOf("sword"))].equipped);
  // The second click on the same item does not take it off. It remembers the item in selectedItem
  // and asks through a dialog.
  ClickItem("sword");
  EXPECT_EQ(links_.said.back(), "dialog takeoff_item 2 50  剣を外しますか？");
  EXPECT_EQ(shop_.selectedItem, "sword");
  // Called directly, in place of an answer to the dialog. It works on selectedItem, so a click on
  // the carried item has to come first.
  shop_.TakeOffItem();
  EXPECT_EQ(unit_->skills, std::vector<std::string>{"slash"});
  // The item leaves all three lists, not just the skills, and comes back as a piece in the stock.
  EXPECT_TRUE(unit_->itemSkills.empty() && unit_->backItems.empty());
  EXPECT_EQ(Stock("sword"), 1u);
  // Without a selection nothing is taken off again.
  shop_.TakeOffItem();
  EXPECT_EQ(Stock("sword"), 1u);
}

TEST_F(BuyWndTest, FourHundredCellsAtMost) {
  Build("");
  // The script defines none of these names, yet they take up cells; 450 of them go past the
  // capacity.
  for (int i = 0; i < 450; ++i) Offer(0, "x" + std::to_string(i));
  shop_.Open(unit_, std::nullopt);
  EXPECT_EQ(shop_.cellCount, BuyWnd::kCellCapacity);
  // The cells stand in two columns, so 400 of them make 200 rows.
  EXPECT_EQ(shop_.ContentHeight(), 200 * BuyWnd::kCellHeight);
  // The surface must hold the full content height, or the lowest rows would have no pixels to be
  // drawn on.
  EXPECT_GE(shop_.ContentSurface().bitmap.height, 200 * BuyWnd::kCellHeight);
}

}  // namespace
