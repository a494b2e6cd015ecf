// The battle screen joined to the player's side: the life list's clicks
// change the player's selection, the mini-map's right-click order is the
// player's move order, Z turns the pause panel's speed, and the group panel
// rests above the mini-map.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BattleFixture.h"
#include "battle/field/input/NewGameMouse.h"
#include "battle/sides/player/Player.h"
#include "battle/sides/player/WindowTable.h"
#include "battle/ui/screen/AllLifeWnd.h"
#include "battle/ui/screen/BattleScreen.h"
#include "battle/ui/screen/MiniMapWnd.h"
#include "battle/ui/screen/PauseWnd.h"
#include "battle/ui/screen/PlayerScreenLinks.h"
#include "battle/ui/screen/SpeechBoards.h"
#include "battle/ui/screen/TimeWnd.h"
#include "battle/ui/windows/GroupWnd.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "core/Sjis.h"
#include "core/image/PictureCache.h"
#include "core/loop/Options.h"

namespace battletest {
namespace {

class RunningBattle : public PlayerFlow {
 public:
  bool IsBattleRunning() const override { return true; }
  std::int32_t PlayMode() const override { return 2; }
  IntRect FieldRect() const override { return {0, 0, 4000, 4000}; }
};

// Joins one player and one battle screen through links_. SetUp builds player, screen and links in
// that order because each takes references to the earlier ones; the player learns of the links
// only when a test calls LinkPlayer.
class PlayerScreenLinksTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    LoadMap(40, 40);
    // One power for the scenario's player side, the Player object and the units placed with
    // redPower_, so those units count as the player's own.
    data_.playerPower = redPower_ = data_.FindPower("red");
    mouse_ = std::make_unique<NewGameMouse>(800, 600);
    // The window keeps a plain pointer to a mouse that this fixture owns, so TearDown must set it
    // back to null.
    manager_.window.mouse = mouse_.get();
    player_ = std::make_unique<Player>(manager_);
    player_->mouse = mouse_.get();
    player_->power = redPower_;
    screen_ = std::make_unique<BattleScreen>(manager_, flow_, data_, *player_);
    links_ = std::make_unique<PlayerScreenLinks>(*screen_, *player_, manager_, data_);
  }
  void TearDown() override {
    // The panel is shared, and a test may have attached it to this test's player, who is about to
    // be destroyed.
    ThePauseWnd().attached = false;
    player_->shotTargetFlag.Hide();
    player_->ReleaseUnits();
    // Reverse of construction: the links refer to the screen and the player, and the screen refers
    // to the player.
    links_.reset();
    screen_.reset();
    player_.reset();
    manager_.window.mouse = nullptr;
    BattleTest::TearDown();
  }
  // Links the player, with or without the battle screen.
  void LinkPlayer(bool withScreen) {
    PlayerLinks links;
    links.flow = &battle_;
    // A null screen unlinks it again; calling LinkPlayer a second time replaces the earlier links.
    links.battleScreen = withScreen ? links_.get() : nullptr;
    player_->Link(links);
  }
  std::vector<Unit*> SelectedUnits() {
    // Empty unless exactly one group is selected and it is flagged as a selection. Several groups,
    // or a single unflagged one, read the same as nothing selected.
    const std::vector<Troop*> groups = player_->GetSelectedTroops();
    if (groups.size() != 1 || !groups.front()->isSelection) return {};
    return groups.front()->members;
  }
  void PressZ() {
    // Sets the key state and runs the handler directly, without stepping a frame; the flag is set
    // anew for every press.
    mouse_->pressed[NewGameMouse::kZ] = 1;
    player_->HandleBattleKeys();
  }

  RunningBattle battle_;
  std::unique_ptr<NewGameMouse> mouse_;
  std::unique_ptr<Player> player_;
  std::unique_ptr<BattleScreen> screen_;
  std::unique_ptr<PlayerScreenLinks> links_;
};

TEST_F(PlayerScreenLinksTest, TheLifeListsClicksChangeThePlayersSelection) {
  LinkPlayer(true);
  Unit* a = Place(*player_, redPower_, "fighter", 200, 200);
  Unit* b = Place(*player_, redPower_, "fighter", 300, 200);
  LifeListLinks* life = TheAllLifeWnd().links;
  ASSERT_EQ(life, static_cast<LifeListLinks*>(links_.get()));

  life->SelectOnly(*a, false);
  // The comparison is by order as well as content: units appear in the order they were added, so b
  // joins after a.
  EXPECT_EQ(SelectedUnits(), std::vector<Unit*>{a});
  EXPECT_TRUE(a->selected);
  // The leader's chip with the right button adds the troop's members.
  life->SelectTroop(*b->troop, true);
  EXPECT_EQ(SelectedUnits(), (std::vector<Unit*>{a, b}));
  // A right click on a selected chip takes the unit out.
  life->ToggleUnit(*a);
  EXPECT_EQ(SelectedUnits(), std::vector<Unit*>{b});
  EXPECT_FALSE(a->selected);
  // A left click on the leader's chip: that troop alone.
  life->SelectTroop(*a->troop, false);
  EXPECT_EQ(SelectedUnits(), std::vector<Unit*>{a});
}

TEST_F(PlayerScreenLinksTest, TheMiniMapsOrderIsThePlayersMoveOrder) {
  LinkPlayer(true);
  Unit* a = Place(*player_, redPower_, "fighter", 200, 200);
  MiniMapLinks* map = TheMiniMapWnd().links;
  ASSERT_NE(map, nullptr);
  EXPECT_FALSE(map->OrderMoveTo(600, 600)) << "nothing selected: refused";
  // The same point as in the refused order, inside the field RunningBattle reports, so the
  // selection is the only difference.
  player_->AddTroopToSelection(a->troop);
  EXPECT_TRUE(map->OrderMoveTo(600, 600));
}

TEST_F(PlayerScreenLinksTest, ZTurnsThePausePanelsSpeedWhenTheScreenIsLinked) {
  LinkPlayer(true);
  ThePauseWnd().Attach(&manager_.window, player_.get(), &manager_.task);
  PressZ();
  EXPECT_EQ(ThePauseWnd().FrameRate(), 100);
  EXPECT_EQ(manager_.task.FrameRate(), 100);
  PressZ();
  EXPECT_EQ(ThePauseWnd().FrameRate(), 25);
  EXPECT_EQ(manager_.task.FrameRate(), 25);
  // Unlinked, the panel is not reached; the player sets the rate itself.
  LinkPlayer(false);
  PressZ();
  EXPECT_EQ(ThePauseWnd().FrameRate(), 25);
  // The task list went from 25 to 100 while the panel stayed at 25, which shows the press did not
  // pass through the panel.
  EXPECT_EQ(manager_.task.FrameRate(), 100);
}

TEST_F(PlayerScreenLinksTest, VoiceLinesQueueOnlyWithFullBodyPicturesAndThePlayerAway) {
  Unit* speaker = Place(*player_, redPower_, "fighter", 200, 200);
  flow_.playMode = 2;
  TheSpeechBoards().InitGraphics(data_);
  TheSpeechBoards().Prepare(nullptr, &manager_.task, data_);
  struct Case {
    bool fullbody;
    bool withVoice;
    bool playerDefends;
    bool playerAttacks;
    bool queued;
  };
  // The first case queues a line; each of the other four flips exactly one flag of it, so every
  // condition is shown to block the queue by itself.
  for (const Case& c :
       {Case{true, true, false, false, true}, Case{false, true, false, false, false},
        Case{true, false, false, false, false}, Case{true, true, true, false, false},
        Case{true, true, false, true, false}}) {
    FullbodyDetail = c.fullbody;
    flow_.playerDefends = c.playerDefends;
    flow_.playerAttacks = c.playerAttacks;
    // Emptied before every case, or the line queued by the first would still be counted in the
    // next.
    screen_->voice.Clear();
    screen_->Speak(*speaker, "go", c.withVoice);
    EXPECT_EQ(screen_->voice.queue.size(), c.queued ? 1u : 0u)
        << c.fullbody << c.withVoice << c.playerDefends << c.playerAttacks;
    // The board shows the line either way.
    EXPECT_TRUE(TheSpeechBoards().boards[0].IsShown());
  }
  // A global option: left on, it would carry over into later tests.
  FullbodyDetail = false;
  screen_->voice.Clear();
  TheSpeechBoards().Clear();
}

TEST_F(PlayerScreenLinksTest, BoardsUnderThePointerAreCutShort) {
  Unit* speaker = Place(*player_, redPower_, "fighter", 200, 200);
  TheSpeechBoards().InitGraphics(data_);
  TheSpeechBoards().Prepare(nullptr, &manager_.task, data_);
  // Show returns the index of the board it used. The reference is kept through the second Show
  // below, which relies on the same speaker getting the same board again.
  BattleMsgBoard& board = TheSpeechBoards().boards[TheSpeechBoards().Show(*speaker, "go")];
  for (int i = 0; i < 20; ++i) board.Act();
  const IntPoint face{board.rect.left + 10, board.rect.top + 10};
  // Young boards stay unless the game is paused; the point must lie on the
  // face square.
  links_->CutSpeechShort(face.x, face.y, false);
  EXPECT_EQ(board.phase, 20);
  // 200 pixels right of the board's edge is off the face, so even a pause does not cut it short.
  links_->CutSpeechShort(board.rect.left + 200, face.y, true);
  EXPECT_EQ(board.phase, 20);
  links_->CutSpeechShort(face.x, face.y, true);
  EXPECT_EQ(board.phase, 66) << "T + 16: the board starts to shrink";
  TheSpeechBoards().Show(*speaker, "again");
  // Unpaused, a board at 20 stayed and one after 33 acts is cut; the exact age between them is not
  // pinned here.
  for (int i = 0; i < 33; ++i) board.Act();
  // The point is read again from the board's current rectangle, since the second Show may have
  // placed it elsewhere.
  links_->CutSpeechShort(board.rect.left + 10, board.rect.top + 10, false);
  EXPECT_EQ(board.phase, 66);
  TheSpeechBoards().Clear();
}

TEST_F(PlayerScreenLinksTest, TheLoneHerosMeritHasARowOfTheClock) {
  TimeWnd& clock = TheTimeWnd();
  clock.Setup();
  flow_.armies.Add(nullptr);
  Unit* unit = Place(*red_, redPower_, "fighter", 200, 200);
  UnitData& hero = *unit->data;
  // Different numbers in the record (70) and on the unit in battle (12) make the row tell which
  // one was read.
  hero.merits = 70;
  unit->merit = 12;
  const std::string name = hero.GetName();
  // Not a free agent: the record's merit total; a free agent: this
  // battle's merit while it stands on the field.
  clock.StartBattle(flow_, nullptr, nullptr, &hero);
  EXPECT_EQ(clock.heroRow, name + Sjis("の戦功") + " 70");
  EXPECT_EQ(clock.ContentHeight(), 40 + 16);
  hero.roamingSpot = "somewhere";
  hero.arbeit = 1;
  hero.hero = true;
  hero.money = 5;
  // Stops here if the fields above no longer make a free agent; otherwise the next row would be
  // checked against the wrong branch.
  ASSERT_TRUE(hero.IsFreeAgent());
  clock.StartBattle(flow_, nullptr, nullptr, &hero);
  EXPECT_EQ(clock.heroRow, name + Sjis("の手柄") + " 12");
  // Without a hero no row and no room for one.
  clock.StartBattle(flow_, nullptr, nullptr, nullptr);
  EXPECT_EQ(clock.heroRow, "");
  EXPECT_EQ(clock.ContentHeight(), 40);
  if (clock.IsOpen()) clock.Close(false);
  clock.ReleaseImage();
}

TEST_F(PlayerScreenLinksTest, TheGroupPanelRestsAboveTheMiniMapAlsoBeforeTheMapOpens) {
  LinkPlayer(true);
  GroupWnd& groups = TheGroupWnd();
  groups.Setup();
  groups.Attach(player_.get(), &manager_.window);
  for (const bool mapOpen : {false, true}) {
    screen_->BuildMiniMap(255, false, false);
    const IntRect map = TheMiniMapWnd().rect;
    // An unbuilt, empty rectangle could let the comparisons below pass without proving anything.
    ASSERT_GT(map.bottom, map.top);
    if (mapOpen) screen_->OpenMiniMap();
    groups.Open();
    EXPECT_EQ(groups.rect.bottom, map.top) << "map open: " << mapOpen;
    EXPECT_EQ(groups.rect.right, ScreenWidth) << "map open: " << mapOpen;
    // Both panels are closed again so that the second pass also starts with nothing open.
    groups.Close(false);
    screen_->CloseMiniMap();
  }
  // The group panel is shared and would otherwise keep pointers to a player and window that end
  // with this test.
  groups.Attach(nullptr, nullptr);
}

}  // namespace
}  // namespace battletest
