// The command menu and the power status panel: item rectangles, hidden
// commands, the status line rules and the commands' refusals.

#include <memory>

#include "MapFixture.h"
#include "campaign/windows/MenuTexts.h"
#include "campaign/windows/MenuWnd.h"
#include "campaign/windows/StrategyCommands.h"
#include "event/services/TurnQueries.h"
#include "platform/sys/TextCodec.h"
#include "ui/font/UiFonts.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using maptest::MapTest;

// Drives the command menu, and the status panel made from the same window class, over a world of
// two powers with one territory each. The tests set whose turn it is and which power is shown,
// then read the item rectangles and the status line, or press and release on a command and read
// what was asked of the game. Those requests are kept in call order as plain texts, still in code
// page 932, so Japanese ones are converted before they are compared. Changes to the world or the
// turn reach the window only with its next update or click.
class Hooks : public StrategyCommands {
 public:
  void AskDecision(const std::string& text, const std::string& key) override {
    said.push_back("ask " + key + " " + text);
  }
  void ShowError(const std::string& text) override { said.push_back("error " + text); }
  void ShowNotice(const std::string& text) override { said.push_back("notice " + text); }
  void OpenDungeonList(SpotData& spot, const std::string& dungeon) override {
    said.push_back("dungeon " + spot.id + " " + dungeon);
  }
  void OpenHiring(std::int32_t, std::int32_t) override { said.push_back("hiring"); }
  void OpenDiplomacy(std::int32_t, std::int32_t) override { said.push_back("diplomacy"); }
  void OpenTools(std::int32_t, std::int32_t) override { said.push_back("tools"); }
  void OpenPolitics(std::int32_t, std::int32_t) override { said.push_back("politics"); }
  std::vector<std::string> said;
};

// The menu asks this object whose turn it is. A null power means that no power has the turn.
class Turn : public TurnQueries {
 public:
  PowerData* CurrentPower() const override { return current; }
  bool IsGameClear() const override { return cleared; }
  PowerData* current = nullptr;
  bool cleared = false;
};

// Build must run before a test touches menu_ or the two powers. The hooks and the turn are
// declared ahead of the menu because it keeps working with them for as long as it lives.
class MenuWndTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    CreateUiFonts();
  }
  // The menu is destroyed while the fonts and the world still exist.
  void TearDown() override {
    menu_.reset();
    DeleteUiFonts();
    MapTest::TearDown();
  }
  // The extra text lands inside the scenario block, unlike a text added after the script, so it
  // can set scenario values such as offset.
  void Build(const std::string& scenarioExtra) {
    Load(R"(
scenario s {
)" + scenarioExtra +
         R"(
}
class soldier {
}
unit hero {
  name = 勇者
  class = soldier
  talent = on
}
spot home {
  name = 本拠
  dungeon = cave
}
spot field {
  name = 野原
}
)");
    mine_ = data_.GetOrCreatePower("mine");
    other_ = data_.GetOrCreatePower("other");
    mine_->territories = {"home"};
    other_->territories = {"field"};
    data_.playerPower = mine_;
    // True makes the command menu. The tests of the status panel pass false and call the other
    // set-up method.
    menu_ = std::make_unique<MenuWnd>(true);
    menu_->SetupAsCommandMenu();
    menu_->Attach(nullptr, nullptr, &data_, &hooks_, &turn_);
  }
  // The player's hero (not the hero a watcher keeps stored in "@hero").
  UnitData* MakeHero(bool acted) {
    UnitData* hero = data_.CreateUnit("hero", nullptr, false);
    data_.GetOrCreateSpot("home")->AddTroop(*hero);
    data_.hero = hero;
    // Having acted means that actedTurn equals the current turn. -1 matches no turn, so the hero
    // is free to act.
    hero->actedTurn = acted ? data_.CurrentTurn() : -1;
    return hero;
  }
  // Press and release on a command's centre (content = screen here).
  void Click(std::size_t command) {
    const IntRect r = MenuWnd::DefaultItems()[command];
    const IntPoint at = ContentToScreen((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // A failed assertion leaves only this helper, without the release. The caller goes on and
    // fails on its own check of the log.
    ASSERT_EQ(menu_->OnPress(true, at.x, at.y), MouseResult::Capture);
    menu_->OnClick(at.x, at.y);
  }
  IntPoint ContentToScreen(std::int32_t x, std::int32_t y) {
    return {menu_->rect.left + menu_->contentRect.left + x,
            menu_->rect.top + menu_->contentRect.top + y};
  }
  std::string Utf8(const std::string& text) { return platform::Cp932ToUtf8(text); }

  Hooks hooks_;
  Turn turn_;
  std::unique_ptr<MenuWnd> menu_;
  PowerData* mine_ = nullptr;
  PowerData* other_ = nullptr;
};

// The two commands named in offset get empty rectangles, and the others keep their places instead
// of moving up.
TEST_F(MenuWndTest, ItemRectanglesAndOffsetBlanking) {
  Build("  offset = 静観, 探索\n");
  MakeHero(false);
  // Items 5 and 6 are blank without a hero too. The hero is made first and the menu attached
  // again, so the blanks below must come from offset.
  menu_->Attach(nullptr, nullptr, &data_, &hooks_, &turn_);
  const auto& items = MenuWnd::DefaultItems();
  EXPECT_EQ(items[0], (IntRect{4, 180, 64, 208}));
  EXPECT_EQ(items[7], (IntRect{4, 212, 64, 240}));
  EXPECT_EQ(items[13], (IntRect{170, 150, 240, 170}));
  EXPECT_EQ(menu_->commands[4], items[4]);
  EXPECT_EQ(menu_->commands[5], IntRect{});
  EXPECT_EQ(menu_->commands[6], IntRect{});
  EXPECT_EQ(menu_->ItemAt(150, 225), -1);  // the gap of 静観
  EXPECT_EQ(menu_->ItemAt(90, 225), -1);   // the gap of 探索
  EXPECT_EQ(menu_->ItemAt(30, 225), 7);
  // Hits go by rectangle: x 30, y 225 lies in item 7, which spans 4 to 64 and 212 to 240.
  EXPECT_EQ(menu_->ItemAt(200, 100), 8);
  EXPECT_EQ(menu_->ItemAt(0, 0), -1);
}

// Both commands are blank until the player has a hero, and come back at their default places once
// the power is set again.
TEST_F(MenuWndTest, WatchAndExploreNeedAHero) {
  Build("");
  EXPECT_EQ(menu_->commands[5], IntRect{});
  EXPECT_EQ(menu_->commands[6], IntRect{});
  MakeHero(false);
  turn_.current = mine_;
  menu_->SetPower(mine_, false);
  EXPECT_EQ(menu_->commands[5], MenuWnd::DefaultItems()[5]);
  EXPECT_EQ(menu_->commands[6], MenuWnd::DefaultItems()[6]);
}

// Only the id in the variable "@hero" is set here, while data_.hero stays null. The menu must go
// by the latter and keep both commands hidden.
TEST_F(MenuWndTest, AWatchersStoredHeroIsNotThePlayersHero) {
  Build("");
  UnitData* stored = data_.CreateUnit("hero", nullptr, false);
  data_.SetVarString("@hero", stored->id, true);
  turn_.current = mine_;
  menu_->SetPower(mine_, false);
  EXPECT_EQ(menu_->commands[5], IntRect{});
  EXPECT_EQ(menu_->commands[6], IntRect{});
}

// Runs through the eight commands with a hero who has not acted yet. Each click must lead to
// exactly one request.
TEST_F(MenuWndTest, EveryCommandOfAPlayerWithAHero) {
  Build("");
  MakeHero(false);
  turn_.current = mine_;
  menu_->SetPower(mine_, false);
  const struct {
    std::size_t command;
    const char* said;
  } cases[] = {
      {0, "ask turnend プレイヤーのターンを終了します"},
      {1, "ask commission "},
      {2, "hiring"},
      {3, "diplomacy"},
      {4, "tools"},
      {5, "ask all_auto 静観して"},
      {6, "dungeon home cave"},
      {7, "politics"},
  };
  for (const auto& c : cases) {
    hooks_.said.clear();
    Click(c.command);
    ASSERT_EQ(hooks_.said.size(), 1u) << c.command;
    // rfind from position 0 tests for a prefix only, since the questions go on with text that this
    // table leaves out.
    EXPECT_EQ(Utf8(hooks_.said[0]).rfind(c.said, 0), 0u) << Utf8(hooks_.said[0]);
  }
  // 静観 names the player's hero.
  hooks_.said.clear();
  Click(5);
  EXPECT_NE(Utf8(hooks_.said[0]).find("勇者"), std::string::npos);
}

// With neither a player power nor a power on turn, the line names the hero whose power is shown.
TEST_F(MenuWndTest, ALoneHerosPowerLine) {
  Build("");
  MakeHero(false);
  data_.playerPower = nullptr;
  turn_.current = nullptr;
  menu_->SetPower(mine_, false);
  EXPECT_EQ(Utf8(menu_->statusLine), "勇者の所属勢力");
}

// Walks one menu through the states in turn, so each step starts from what the step before left
// set.
TEST_F(MenuWndTest, StatusLineRules) {
  Build("");
  // A computer power's turn: planning.
  turn_.current = other_;
  menu_->SetPower(other_, false);
  EXPECT_EQ(Utf8(menu_->statusLine), "戦略中・・・・");
  // Cleared or in power selection: nothing.
  turn_.cleared = true;
  // The other power still has the turn here, so the cleared game takes precedence over the
  // planning line.
  menu_->Redraw(false);
  EXPECT_EQ(menu_->statusLine, "");
  turn_.cleared = false;
  // The player's turn with the player's power: the buttons, no line.
  turn_.current = mine_;
  menu_->SetPower(mine_, false);
  EXPECT_EQ(menu_->statusLine, "");
  // The player's turn, another power shown: the relation line.
  menu_->SetPower(other_, false);
  EXPECT_FALSE(menu_->statusLine.empty());
  EXPECT_NE(Utf8(menu_->statusLine), "戦略中・・・・");
  // A league with -1 turns is worded as one without limit. Redraw alone is enough to work out the
  // line again.
  data_.SetLeague(mine_, other_, -1);
  menu_->Redraw(false);
  EXPECT_NE(Utf8(menu_->statusLine).find("：同盟中（無期限）"), std::string::npos);
}

// The war flow reports a taken territory after it has moved it and paid
// the victors: the panel shows the figures of after the war beside the
// report, not those it was last drawn with.
TEST_F(MenuWndTest, AReportComesWithTheFiguresOfNow) {
  Build("");
  turn_.current = other_;
  MenuWnd panel(false);
  panel.SetupAsPowerPanel();
  panel.Attach(nullptr, nullptr, &data_, &hooks_, &turn_);
  data_.GetOrCreateSpot("home");
  data_.GetOrCreateSpot("field");
  other_->money = 500;
  panel.SetPower(other_, false);
  ASSERT_EQ(panel.shownFigures[0], 500);
  ASSERT_EQ(panel.shownFigures[2], 1);
  other_->money = 320;
  // The territory is moved by hand between the two sets, since nothing in them keeps a territory
  // from standing in both.
  other_->territories.insert("home");
  mine_->territories.erase("home");
  panel.SetStatusText(platform::Utf8ToCp932("本拠を占領しました"));
  EXPECT_EQ(Utf8(panel.statusLine), "本拠を占領しました");
  EXPECT_EQ(panel.shownFigures[0], 320);
  EXPECT_EQ(panel.shownFigures[2], 2);
}

// Goes on with one log across several clicks, so the index in each check depends on how many
// requests came before.
TEST_F(MenuWndTest, ExploreRefusalsAndReleaseOutside) {
  Build("");
  MakeHero(false);
  turn_.current = mine_;
  menu_->SetPower(mine_, false);
  Click(6);
  ASSERT_EQ(hooks_.said.size(), 1u);
  EXPECT_EQ(hooks_.said[0], "dungeon home cave");
  // Switched off by the territory's id, as "setDungeon" writes it; the
  // dungeon's name is no key.
  data_.SetVar("@dun_disable_cave", 1, true);
  Click(6);
  ASSERT_EQ(hooks_.said.size(), 2u);
  EXPECT_EQ(hooks_.said[1], "dungeon home cave");
  // The second dungeon entry is removed, so the next request is again entry 1.
  hooks_.said.pop_back();
  data_.SetVar("@dun_disable_home", 1, true);
  Click(6);
  EXPECT_EQ(Utf8(hooks_.said[1]), "notice 本拠に探索舞台はありません");
  // The territory's dungeon is still switched off at this point, yet the error is about the hero
  // having acted: that check comes first.
  data_.hero->actedTurn = data_.CurrentTurn();
  Click(6);
  EXPECT_EQ(Utf8(hooks_.said[2]), "error すでに行動済みです");

  // Released outside the pressed command: nothing happens.
  const IntRect r = MenuWnd::DefaultItems()[0];
  const IntPoint in = ContentToScreen(r.left + 5, r.top + 5);
  const IntPoint out = ContentToScreen(r.left + 5, r.top - 30);
  // Item 0 starts at y 180, so the release 30 pixels above its top misses it. The press must still
  // be forgotten, or a later release could fire the old command.
  EXPECT_EQ(menu_->OnPress(true, in.x, in.y), MouseResult::Capture);
  menu_->OnClick(out.x, out.y);
  EXPECT_EQ(hooks_.said.size(), 3u);
  EXPECT_EQ(menu_->pressedCommand, Unset);
  // Ending the turn still works although the hero has acted.
  Click(0);
  EXPECT_EQ(Utf8(hooks_.said[3]), "ask turnend プレイヤーのターンを終了します");
}

// The point lies inside item 0, and it is the player's turn, but the power shown is another's. The
// press is passed on and not captured.
TEST_F(MenuWndTest, OtherPowersTakeNoPress) {
  Build("");
  turn_.current = mine_;
  menu_->SetPower(other_, false);
  const IntPoint at = ContentToScreen(30, 190);
  EXPECT_EQ(menu_->OnPress(true, at.x, at.y), MouseResult::NotHandled);
}

// The battle set-up closes the status panel's portrait only when it covers
// the attacked territory's icon on screen, and only the panel's.
TEST_F(MenuWndTest, ThePanelsPortraitOverTheAttackedIconCloses) {
  Build("");
  turn_.current = other_;
  MenuWnd panel(false);
  panel.SetupAsPowerPanel();
  panel.Attach(nullptr, nullptr, &data_, &hooks_, &turn_);
  FrameWnd picture;
  picture.Setup(FrameWnd::kContentOnly, Unset, 100, 100, 100, 100, 0, 255, false, false);
  const IntPoint origin{1000, 2000};
  struct Case {
    const char* what;
    bool panelOpen;
    bool commandMenu;
    IntPoint iconCentre;  // a map point
    bool closes;
  };
  // The left and top edges belong to the portrait and the right edge does not, so x 100 closes it
  // and x 200 leaves it. The map point 150, 150 would hit only if the origin were not taken off.
  const Case cases[] = {
      {"icon under the portrait", true, false, {1000 + 150, 2000 + 150}, true},
      {"icon at the portrait's top left", true, false, {1000 + 100, 2000 + 100}, true},
      {"icon just right of it", true, false, {1000 + 200, 2000 + 150}, false},
      {"icon elsewhere on the map", true, false, {150, 150}, false},
      {"panel closed", false, false, {1000 + 150, 2000 + 150}, false},
      {"the command menu", true, true, {1000 + 150, 2000 + 150}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuWnd& window = c.commandMenu ? *menu_ : panel;
    // The panel is shared by the cases, so its state is set both ways and does not rest on the
    // case before.
    if (c.panelOpen) {
      window.SetPower(other_, false);
    } else if (window.IsOpen()) {
      window.Close(false);
    }
    picture.Open(nullptr);
    // The rectangle is written after Open, so the numbers hold wherever Open placed the picture.
    picture.rect = {100, 100, 200, 200};
    window.portrait = &picture;
    window.CloseChildAtSpot(c.iconCentre, origin);
    // Closing means both things: the picture is shut and the menu lets go of its pointer.
    EXPECT_EQ(window.portrait == nullptr, c.closes);
    EXPECT_EQ(picture.IsOpen(true), !c.closes);
    if (picture.IsOpen()) picture.Close(false);
    // The picture is a local that dies before panel and menu_ do, so neither may be left pointing
    // at it.
    window.portrait = nullptr;
  }
}

}  // namespace
