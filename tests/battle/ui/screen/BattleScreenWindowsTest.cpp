// The battle screen's windows on a small world: the life list's rows, whom
// it lists and its right-button sweep, the mini-map's dots, its clicks and
// its move marker, the speech boards' life and choice, the pause panel's
// speeds and the status sheet's values and place.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "UiTestSupport.h"
#include "battle/sides/Person.h"
#include "battle/ui/screen/AllLifeWnd.h"
#include "battle/ui/screen/BattleStatusWnd.h"
#include "battle/ui/screen/MiniMapWnd.h"
#include "battle/ui/screen/PauseWnd.h"
#include "battle/ui/screen/SpeechBoards.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "core/loop/GameTask.h"
#include "core/loop/Options.h"
#include "ui/font/UiFonts.h"
#include "world/ContextSettings.h"
#include "world/unit/UnitData.h"

namespace {

// A unit with nothing but the fields the windows read.
class PlainUnit : public Unit {
 public:
  PlainUnit() {
    hp = maxHp = 20;
    isPlayerUnit = true;
  }
};

// Side 1, the player's, with nothing of its own to start.
class PlayerSide : public Person {
 public:
  explicit PlayerSide(GameMngBase* root) : Person(root, 1) {}
  void StartBattle() override {}
};

// The player's troops, and what the life list did to the selection.
class RecordingSelection : public LifeListLinks {
 public:
  std::vector<Troop*> PlayerTroops() const override { return troops; }
  void SelectOnly(Unit& unit, bool) override { only.push_back(&unit); }
  void ToggleUnit(Unit& unit) override {
    toggled.push_back(&unit);
    unit.selected = !unit.selected;
  }
  void SelectTroop(Troop& troop, bool add) override {
    troopsChosen.push_back(&troop);
    added = add;
  }

  std::vector<Troop*> troops;
  std::vector<Unit*> only;
  std::vector<Unit*> toggled;
  std::vector<Troop*> troopsChosen;
  bool added = false;
};

// The battle as the mini-map asks about it, and what it was told to do.
class MiniMapBattle : public MiniMapLinks {
 public:
  bool BattleRuns() const override { return runs; }
  bool PlayerTakesPart() const override { return runs && takesPart; }
  bool PlayerHasPower() const override { return power; }
  void CentreViewOn(std::int32_t x, std::int32_t y) override { centred.push_back({x, y}); }
  bool OrderMoveTo(std::int32_t x, std::int32_t y) override {
    ordered.push_back({x, y});
    return true;
  }

  bool runs = true;
  bool takesPart = false;
  bool power = false;
  std::vector<IntPoint> centred;
  std::vector<IntPoint> ordered;
};

class BattleScreenWindowsTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    CreateUiFonts();
    ReadContext("");
  }
  void TearDown() override {
    for (BattleMsgBoard& board : TheSpeechBoards().boards) {
      board.Hide();
      board.ReleaseImage();
    }
    TheSpeechBoards().Clear();
    for (FrameWnd* window :
         {static_cast<FrameWnd*>(&TheAllLifeWnd()), static_cast<FrameWnd*>(&TheMiniMapWnd()),
          static_cast<FrameWnd*>(&ThePauseWnd())}) {
      if (window->IsOpen()) window->Close(false);
      window->ReleaseImage();
    }
    TheAllLifeWnd().links = nullptr;
    TheMiniMapWnd().links = nullptr;
    DeleteUiFonts();
    UiTest::TearDown();
  }

  // A troop of n units.
  Troop& MakeTroop(std::size_t n) {
    troops_.push_back(std::make_unique<Troop>());
    Troop& troop = *troops_.back();
    for (std::size_t i = 0; i < n; ++i) {
      units_.emplace_back();
      troop.members.push_back(&units_.back());
    }
    return troop;
  }

  std::deque<PlainUnit> units_;
  std::vector<std::unique_ptr<Troop>> troops_;
};

TEST_F(BattleScreenWindowsTest, LifeListShowsTwentyFourRowsOfEightChips) {
  RecordingSelection selection;
  for (int i = 0; i < 25; ++i) selection.troops.push_back(&MakeTroop(i == 0 ? 10 : 2));
  AllLifeWnd& life = TheAllLifeWnd();
  life.Setup();
  life.Attach(nullptr, &player_, &manager_.task);
  life.links = &selection;
  Unit& hurt = *selection.troops[0]->members[1];
  hurt.hp = 3;
  Unit& gone = *selection.troops[0]->members[2];
  gone.dead = gone.escaped = true;
  selection.troops[0]->members[3]->dead = true;
  life.Rebuild();
  EXPECT_EQ(life.rowCount, kLifeRows);
  EXPECT_EQ(life.ContentHeight(), kLifeRows * AllLifeWnd::kRowHeight);
  // The first troop's ninth and tenth units have no chip.
  EXPECT_EQ(life.cellUnits[7], selection.troops[0]->members[7]);
  EXPECT_EQ(life.cellUnits[8], selection.troops[1]->members[0]);
  EXPECT_EQ(life.cellChips[0], 20);
  EXPECT_EQ(life.cellChips[1], 2);
  EXPECT_EQ(life.cellChips[2], kLifeChipLeft);
  EXPECT_EQ(life.cellChips[3], kLifeChipDead);
  // The 25th troop has no row.
  EXPECT_EQ(life.rowTroops[kLifeRows - 1], selection.troops[kLifeRows - 1]);
}

TEST_F(BattleScreenWindowsTest, RightButtonSweepTogglesEachChipOnce) {
  RecordingSelection selection;
  selection.troops.push_back(&MakeTroop(4));
  AllLifeWnd& life = TheAllLifeWnd();
  life.Setup();
  life.Attach(nullptr, &player_, &manager_.task);
  life.links = &selection;
  life.Rebuild();
  life.Show();
  const IntPoint origin{life.rect.left + life.contentRect.left,
                        life.rect.top + life.contentRect.top};
  auto chipPoint = [&](int k) {
    return IntPoint{origin.x + AllLifeWnd::kChipLeft + AllLifeWnd::kChipStep * k + 4,
                    origin.y + 10};
  };
  // The held right button passes chips 0, 0, 1, 1, 1, 2 and back to 1.
  for (int k : {0, 0, 1, 1, 1, 2, 1}) {
    const IntPoint p = chipPoint(k);
    EXPECT_EQ(life.OnPress(false, p.x, p.y), MouseResult::Capture);
  }
  const std::vector<Unit*> expected{
      selection.troops[0]->members[0], selection.troops[0]->members[1],
      selection.troops[0]->members[2], selection.troops[0]->members[1]};
  EXPECT_EQ(selection.toggled, expected);
  // Released and pressed again: the same chip toggles again.
  life.OnClick(0, 0);
  const IntPoint again = chipPoint(1);
  life.OnPress(false, again.x, again.y);
  EXPECT_EQ(selection.toggled.size(), 5u);
  // A dead unit's chip does not react; the leader's chip takes the troop.
  selection.troops[0]->members[3]->dead = true;
  const IntPoint dead = chipPoint(3);
  EXPECT_EQ(life.OnPress(true, dead.x, dead.y), MouseResult::NotHandled);
  EXPECT_TRUE(selection.only.empty());
  EXPECT_EQ(life.OnPress(false, origin.x + 8, origin.y + 8), MouseResult::Handled);
  ASSERT_EQ(selection.troopsChosen.size(), 1u);
  EXPECT_TRUE(selection.added);
}

TEST_F(BattleScreenWindowsTest, MiniMapTakesAtMost1672Dots) {
  MiniMapWnd& map = TheMiniMapWnd();
  map.Setup();
  map.BuildForMap(nullptr, &player_, nullptr, false, true, 200, 100, {0, 0, 6400, 3200});
  EXPECT_EQ(map.grid.width, 150);
  EXPECT_EQ(map.grid.height, 75);
  std::deque<PlainUnit> many(kMiniMapMaxDots + 10);
  for (PlainUnit& unit : many) map.MoveDot(unit, 100, 100);
  EXPECT_EQ(map.dots.size(), static_cast<std::size_t>(kMiniMapMaxDots));
  // A full list moves no dot until one leaves.
  map.MoveDot(many.front(), 3200, 1600);
  EXPECT_EQ(map.dots.front().centre, map.StageToWindow(100, 100));
  map.RemoveDot(many[5]);
  map.MoveDot(many.front(), 3200, 1600);
  EXPECT_EQ(map.dots.front().centre, map.StageToWindow(3200, 1600));
  // The last dot took the freed place.
  EXPECT_EQ(map.dots[5].unit, &many[kMiniMapMaxDots - 1]);
  // A stage without width places every dot at the window's edge.
  map.BuildForMap(nullptr, &player_, nullptr, false, true, 10, 10, {50, 0, 50, 0});
  EXPECT_EQ(map.scaleX, 0.0);
  map.MoveDot(many.front(), 500, 500);
  EXPECT_EQ(map.dots.front().centre, IntPoint(0, 0));
}

TEST_F(BattleScreenWindowsTest, MiniMapClicksInBattlesPlayedWatchedAndOver) {
  MiniMapWnd& map = TheMiniMapWnd();
  map.Setup();
  map.BuildForMap(nullptr, &player_, &manager_.task, false, true, 200, 100, {0, 0, 6400, 3200});
  map.Show();
  // The window's centre is the stage's centre.
  const IntPoint centre{map.rect.left + map.contentRect.left + map.size.width / 2,
                        map.rect.top + map.contentRect.top + map.size.height / 2};
  const double slack = 1 / map.scaleX + 1;
  struct Case {
    const char* battle;
    bool runs, takesPart, power, left;
    std::int32_t result;
    bool centres, orders;
  };
  const Case cases[] = {
      {"over, left", false, false, false, true, MouseResult::Handled, false, false},
      {"over, right", false, true, true, false, MouseResult::Handled, false, false},
      {"watched, left", true, false, false, true, MouseResult::Capture, true, false},
      {"watched, right", true, false, false, false, MouseResult::Handled, false, false},
      {"played, left", true, true, true, true, MouseResult::Capture, true, false},
      {"played, right", true, true, true, false, MouseResult::Swallowed, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.battle);
    MiniMapBattle battle;
    battle.runs = c.runs;
    battle.takesPart = c.takesPart;
    battle.power = c.power;
    map.links = &battle;
    EXPECT_EQ(map.OnPress(c.left, centre.x, centre.y), c.result);
    map.OnClick(centre.x, centre.y);
    EXPECT_EQ(battle.centred.size(), c.centres ? 1u : 0u);
    EXPECT_EQ(battle.ordered.size(), c.orders ? 1u : 0u);
    for (const std::vector<IntPoint>* told : {&battle.centred, &battle.ordered}) {
      if (told->empty()) continue;
      EXPECT_NEAR(told->front().x, 3200, slack);
      EXPECT_NEAR(told->front().y, 1600, slack);
    }
    map.links = nullptr;
  }
}

TEST_F(BattleScreenWindowsTest, MoveMarkerHasRedGreenAndBlueCornersAndShrinksEveryFrame) {
  MiniMapWnd& map = TheMiniMapWnd();
  map.Setup();
  map.BuildForMap(nullptr, &player_, &manager_.task, false, true, 200, 100, {0, 0, 6400, 3200});
  map.MoveViewDot(Unset, Unset);  // no view frame on the map
  map.Show();
  MiniMapBattle battle;
  battle.takesPart = battle.power = true;
  map.links = &battle;
  const IntPoint tip{map.size.width / 2, map.size.height / 2};
  const IntPoint at{map.rect.left + map.contentRect.left + tip.x,
                    map.rect.top + map.contentRect.top + tip.y};
  // Some frames on, so that the order does not fall on a frame at which
  // the map is painted anyway.
  for (int frame = 0; frame < 5; ++frame) map.Act();
  ASSERT_EQ(map.OnPress(false, at.x, at.y), MouseResult::Swallowed);
  map.OnClick(at.x, at.y);
  const BitmapDescription& bits = map.ContentSurface().bitmap;
  ASSERT_NE(bits.bits, nullptr);
  auto pixel = [&](std::int32_t x, std::int32_t y) {
    return bits.bits[y * (bits.widthBytes / 4) + x];
  };
  // The painted pixels above the tip (the field has no terrain).
  auto marked = [&] {
    int count = 0;
    for (std::int32_t y = tip.y - 24; y <= tip.y + 2; ++y)
      for (std::int32_t x = tip.x - 14; x <= tip.x + 14; ++x) count += pixel(x, y) != 0;
    return count;
  };
  int before = 1 << 30;
  for (std::int32_t d = 9; d >= 1; --d) {
    SCOPED_TRACE(d);
    map.Act();
    EXPECT_EQ(pixel(tip.x, tip.y), 0xFFFF0000u);              // the tip red
    EXPECT_EQ(pixel(tip.x - d, tip.y - 2 * d), 0xFF00FF00u);  // upper left green
    EXPECT_EQ(pixel(tip.x + d, tip.y - 2 * d), 0xFF0000FFu);  // upper right blue
    EXPECT_EQ(pixel(tip.x - d - 1, tip.y - 2 * d), 0u);
    EXPECT_EQ(pixel(tip.x, tip.y - 2 * d - 1), 0u);
    // Between them, blended: the middle of the top edge half green, half
    // blue, no red.
    const std::uint32_t middle = pixel(tip.x, tip.y - 2 * d);
    EXPECT_EQ(middle >> 16 & 0xFF, 0u);
    EXPECT_NEAR(middle >> 8 & 0xFF, 128, 1);
    EXPECT_NEAR(middle & 0xFF, 128, 1);
    const int now = marked();
    EXPECT_LT(now, before);
    before = now;
  }
  // The tenth frame takes it away.
  map.Act();
  EXPECT_EQ(marked(), 0);
  map.links = nullptr;
}

TEST_F(BattleScreenWindowsTest, BoardLivesT32FramesAndTheOldestIsTakenOver) {
  SpeechBoards& boards = TheSpeechBoards();
  boards.InitGraphics(*data_);
  boards.Prepare(nullptr, &manager_.task, *data_);
  std::deque<PlainUnit> speakers(kSpeechBoards + 1);
  manager_.task.SetFrameCounterForTest(100);
  const std::size_t first = boards.Show(speakers[0], uitest::Cp("行くぞ！"));
  BattleMsgBoard& board = boards.boards[first];
  EXPECT_EQ(board.displayTime, 50);
  std::int32_t frames = 0;
  while (board.IsShown() && frames < 200) {
    board.Act();
    ++frames;
  }
  EXPECT_EQ(frames, 82);  // 16 growing, 50 full, 15 shrinking, then gone
  // Every board busy: the one shown first is taken over.
  for (std::size_t i = 0; i < kSpeechBoards; ++i) {
    manager_.task.SetFrameCounterForTest(200 + static_cast<std::int32_t>(i));
    boards.Show(speakers[i], "a");
  }
  const std::size_t oldest = 0;
  manager_.task.SetFrameCounterForTest(300);
  EXPECT_EQ(boards.Show(speakers[kSpeechBoards], "b"), oldest);
  // A speaker speaking again keeps its board.
  EXPECT_EQ(boards.Show(speakers[3], "c"), 3u);
}

TEST_F(BattleScreenWindowsTest, DeadSpeakersBoardFadesInsteadOfShrinking) {
  SpeechBoards& boards = TheSpeechBoards();
  boards.InitGraphics(*data_);
  boards.Prepare(nullptr, &manager_.task, *data_);
  PlainUnit speaker;
  BattleMsgBoard& board = boards.boards[boards.Show(speaker, "x")];
  speaker.dead = true;
  std::vector<std::int32_t> alphas;
  while (board.IsShown()) {
    board.Act();
    alphas.push_back(board.alpha);
    // Full size from phase 17 on, to the end.
    if (board.IsShown() && board.phase > 16) {
      EXPECT_EQ(board.shownSize.width, 380);
    }
  }
  ASSERT_EQ(alphas.size(), 82u);
  EXPECT_EQ(alphas[65], 255);  // the step of phase 65 → 66
  EXPECT_EQ(alphas[66], 255);
  EXPECT_EQ(alphas[67], 247);
  EXPECT_EQ(alphas.back(), 135);
}

TEST_F(BattleScreenWindowsTest, PauseSpeedsAndTheZKey) {
  PauseWnd& pause = ThePauseWnd();
  pause.Setup();
  // Not attached for a battle: the keys change nothing.
  pause.ToggleGameSpeed();
  EXPECT_EQ(pause.FrameRate(), 25);
  pause.Attach(nullptr, &player_, &manager_.task);
  pause.ToggleGameSpeed();
  EXPECT_EQ(pause.FrameRate(), 100);
  EXPECT_EQ(manager_.task.FrameRate(), 100);
  EXPECT_EQ(manager_.task.FrameTime(), 10);
  pause.ToggleGameSpeed();
  EXPECT_EQ(pause.FrameRate(), 25);
  EXPECT_EQ(manager_.task.FrameTime(), 40);
  // While a lock holds or no battle runs, nothing changes.
  pause.ToggleGameSpeed(false);
  EXPECT_EQ(pause.FrameRate(), 25);
  // The medium button by press; pressing it again or with the right
  // button changes nothing.
  pause.OpenAbove(kH);
  const IntPoint medium{pause.rect.left + pause.contentRect.left + 60,
                        pause.rect.top + pause.contentRect.top + 38};
  EXPECT_EQ(pause.OnPress(true, medium.x, medium.y), MouseResult::Handled);
  EXPECT_EQ(pause.FrameRate(), 50);
  EXPECT_EQ(manager_.task.FrameTime(), 20);
  const IntPoint fast{pause.rect.left + pause.contentRect.left + 20,
                      pause.rect.top + pause.contentRect.top + 38};
  pause.OnPress(false, fast.x, fast.y);
  EXPECT_EQ(pause.FrameRate(), 50);
  // Z from medium goes to normal.
  pause.ToggleGameSpeed();
  EXPECT_EQ(pause.FrameRate(), 25);
  EXPECT_EQ(pause.speed.Index(), BattleSpeed::kNormal);
}

TEST_F(BattleScreenWindowsTest, StatusSheetTagsAndColoursTheUnitsValues) {
  BattleStatusWnd& sheet = TheBattleStatusWnd();
  sheet.Setup();
  sheet.Attach(nullptr, &player_);
  UnitData record;
  record.gameData = data_.get();
  record.talent = true;
  record.rank = 1;
  record.attack = record.defense = record.magic = record.speed = 30;
  PlainUnit unit;
  unit.data = &record;
  unit.attack = 40;   // at its cap
  unit.defense = 35;  // raised
  unit.magic = 20;    // lowered
  unit.speed = 30;    // as the record
  unit.abilityCap = {40, 50, 50, 50, 50, 50, 50, 50, 50};
  unit.summonMax = -2;
  sheet.Open(unit, *data_);
  EXPECT_EQ(sheet.rankTag, uitest::Cp("[上士]"));
  EXPECT_EQ(sheet.valueTexts[3], "40/30");
  EXPECT_EQ(sheet.valueColours[3], ColorRed);
  EXPECT_EQ(sheet.valueColours[4], ColorYellow);
  EXPECT_EQ(sheet.valueColours[5], ColorGreen);
  EXPECT_EQ(sheet.valueColours[7], ColorWhite);
  EXPECT_EQ(sheet.valueTexts[12], "0/0");  // no summon: none left of never below 0
  // A mercenary's tag wins over its rank; the same unit again is not redrawn.
  record.roamingSpot = "somewhere";
  record.arbeit = 3;
  sheet.Open(unit, *data_);
  EXPECT_EQ(sheet.rankTag, uitest::Cp("[上士]"));
  sheet.Close(false);
  sheet.Open(unit, *data_);
  EXPECT_EQ(sheet.rankTag, uitest::Cp("[傭兵]"));
  sheet.Close(false);
  sheet.ReleaseImage();
}

TEST_F(BattleScreenWindowsTest, StatusSheetStandsAtTheTopRightAtItsFullSize) {
  LoadSkins();
  BattleStatusWnd& sheet = TheBattleStatusWnd();
  sheet.Setup();
  ASSERT_EQ(sheet.frameKind, FrameWnd::kTiled);
  // 380 × 420 and the tiled border of 16 all round.
  EXPECT_EQ(sheet.windowRect, IntRect(0, 0, 412, 452));
  UnitData record;
  record.gameData = data_.get();
  PlainUnit unit;
  unit.data = &record;
  for (const std::int32_t width : {960, 1024}) {
    SCOPED_TRACE(width);
    ScreenWidth = width;
    ScreenHeight = width * 3 / 4;
    sheet.Attach(nullptr, &player_);
    sheet.Open(unit, *data_);
    for (int frame = 0; frame < 30 && sheet.IsFading(); ++frame) sheet.Act();
    EXPECT_FALSE(sheet.IsFading());
    // Drawn one texture pixel to one screen pixel, its border whole.
    EXPECT_EQ(sheet.rect, IntRect(width - 412, 0, width, 452));
    EXPECT_EQ(sheet.restingRect, sheet.rect);
    sheet.Close(false);
  }
  sheet.ReleaseImage();
}

TEST_F(BattleScreenWindowsTest, LifeListListsOnlyTroopsThePlayerCommands) {
  RecordingSelection selection;
  Troop& own = MakeTroop(2);
  Troop& led = MakeTroop(3);  // of the player's side, led by its commander
  Troop& simple = MakeTroop(1);
  Troop& nextOwn = MakeTroop(1);
  led.members[0]->isPlayerUnit = false;
  simple.members[0]->isSimple = true;
  // All of them on the player's side: the side does not tell.
  PlayerSide playerSide(&manager_);
  for (PlainUnit& unit : units_) unit.side = &playerSide;
  // Only the leader tells.
  nextOwn.members.push_back(led.members[1]);
  selection.troops = {&own, &led, &simple, &nextOwn};
  AllLifeWnd& life = TheAllLifeWnd();
  life.Setup();
  life.Attach(nullptr, &player_, &manager_.task);
  life.links = &selection;
  life.Rebuild();
  ASSERT_EQ(life.rowCount, 2);
  EXPECT_EQ(life.rowTroops[0], &own);
  EXPECT_EQ(life.rowTroops[1], &nextOwn);
  EXPECT_EQ(life.cellUnits[kLifeChipsPerRow], nextOwn.members[0]);
}

}  // namespace
