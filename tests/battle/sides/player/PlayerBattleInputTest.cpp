// The player's battle input on the fixture battle: what a click is and
// what a selection is, where troops go in two lines, the lock-on marker's
// and the formation flash's timing, the selection by remaining life, the
// number keys reaching the stored groups and the groups' hints, the side's
// commander leading the automatic troops, the retreat the troop panel's
// question orders, and the defender's click that opens a gate.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "BattleFixture.h"
#include "battle/field/dungeon/DungeonObjects.h"
#include "battle/field/input/NewGameMouse.h"
#include "battle/sides/commander/CommanderLinks.h"
#include "battle/sides/player/Player.h"
#include "battle/sides/player/PlayerFormation.h"
#include "battle/sides/player/PlayerMarkers.h"
#include "battle/sides/player/WindowTable.h"
#include "battle/ui/windows/CorpsWnd.h"
#include "battle/ui/windows/GroupWnd.h"
#include "battle/ui/windows/TroopWnd.h"
#include "battle/units/StaticUnit.h"
#include "core/Sjis.h"
#include "core/loop/Options.h"
#include "platform/input/Input.h"
#include "ui/system/HelpWnd.h"
#include "world/unit/UnitData.h"

namespace battletest {
namespace {

// The battle facts the group buttons need: units found by record name.
class UnitFinder : public PlayerFlow {
 public:
  // Holds the player by reference and looks units up through it on every call, so units placed
  // after construction are found too.
  explicit UnitFinder(Player& player) : player_(player) {}
  bool IsBattleRunning() const override { return true; }
  std::int32_t PlayMode() const override { return 2; }
  IntRect FieldRect() const override { return {0, 0, 4000, 4000}; }
  // Answers from the flag whatever power is passed, so a test decides between an own defence and a
  // foreign one just by setting ownDefence.
  bool IsOwnDefence(const PowerData* /*sidePower*/) const override { return ownDefence; }
  // Walks the player's units in order and returns the first whose record id matches. Units without
  // a record are skipped, and a name with no unit on the field gives null.
  Unit* FindBattleUnit(const std::string& name) const override {
    for (Unit* unit : player_.units) {
      if (unit->data != nullptr && unit->data->id == name) return unit;
    }
    return nullptr;
  }
  BattleFacts Battle() const override { return facts; }

  // Read again on every Battle() call, so a test can change the facts between two steps without
  // linking the player anew.
  BattleFacts facts;

  bool ownDefence = false;

 private:
  Player& player_;
};

// Counts the walls the commander links are asked to break.
class WallBreaker : public CommanderLinks {
 public:
  // Nothing is broken here. The count alone shows whether, and how often, a retreat gave up the
  // walls.
  void BreakStaticUnits() override { ++breaks; }
  std::int32_t breaks = 0;
};

// Sets up a red player with a linked mouse and flow, against the fixture's blue side. Tests write
// mouse and cursor state straight into the objects and call the handlers themselves, so each call
// stands for one frame of input.
class PlayerBattleInputTest : public BattleTest {
 protected:
  // The order follows the pointers: the mouse exists before the window and the player point to it,
  // and the player exists before the finder that refers to it. Only then can the finder be linked
  // as the player's flow.
  void SetUp() override {
    BattleTest::SetUp();
    LoadMap(40, 40);
    data_.playerPower = redPower_ = data_.FindPower("red");
    bluePower_ = data_.FindPower("blue");
    mouse_ = std::make_unique<NewGameMouse>(800, 600);
    manager_.window.mouse = mouse_.get();
    player_ = std::make_unique<Player>(manager_);
    player_->mouse = mouse_.get();
    player_->power = redPower_;
    finder_ = std::make_unique<UnitFinder>(*player_);
    PlayerLinks links;
    links.flow = finder_.get();
    player_->Link(links);
  }
  // The group window is shared between tests, so it is detached before the player it points to is
  // destroyed. The units are released while the player still exists, and the window's mouse
  // pointer is cleared before the mouse itself goes away with the fixture.
  void TearDown() override {
    TheGroupWnd().Attach(nullptr, nullptr);
    player_->shotTargetFlag.Hide();
    player_->ReleaseUnits();
    player_.reset();
    manager_.window.mouse = nullptr;
    BattleTest::TearDown();
  }

  // A drag on the map from one point to another, released there.
  void Drag(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    // Three calls make one drag: the press frame with pressed and held both set, a move frame with
    // held alone, and a release frame with both clear. The handler tells the phases apart by these
    // two flags, so pressed has to drop before the second call.
    player_->mouseMapX = x0;
    player_->mouseMapY = y0;
    mouse_->leftPressed = mouse_->leftHeld = 1;
    player_->HandleBattleLeftButton();
    mouse_->leftPressed = 0;
    player_->mouseMapX = x1;
    player_->mouseMapY = y1;
    player_->HandleBattleLeftButton();
    mouse_->leftHeld = 0;
    player_->HandleBattleLeftButton();
  }

  // The player and the window hold plain pointers to the mouse, and the player is linked to the
  // finder. TearDown therefore resets the player by hand, while the other two are still alive.
  std::unique_ptr<NewGameMouse> mouse_;
  std::unique_ptr<Player> player_;
  std::unique_ptr<UnitFinder> finder_;
};

// The places are centred on zero, and the first offset is the largest. Four troops of extent 100
// start at 150 and step down to 50, -50 and -150, which agrees with (count - 1) * extent / 2.
TEST(PlayerFormationTest, TroopsOfALineStandAnExtentApart) {
  struct Case {
    std::int32_t count, extent;
    std::vector<std::int32_t> offsets;
  };
  for (const Case& c : {Case{3, 100, {100, 0, -100}}, Case{4, 100, {150, 50, -50, -150}},
                        Case{1, 80, {0}}, Case{2, 60, {30, -30}}}) {
    std::vector<std::int32_t> offsets;
    const std::int32_t first = FirstLineOffset(c.count, c.extent);
    // Each further troop stands one extent lower, so an even count leaves the centre itself free:
    // two troops of 60 stand at 30 and -30.
    for (std::int32_t k = 0; k < c.count; ++k) offsets.push_back(first - k * c.extent);
    EXPECT_EQ(offsets, c.offsets) << c.count << " troops of extent " << c.extent;
  }
}

// With an extent of 100 the three places are 640 + 100, 640 and 640 - 100, all at y 400. The
// troops start only 60 apart at y 700, so the expected spacing cannot come from where they stood.
TEST_F(PlayerBattleInputTest, ThreeTroopsInTwoLinesGoToTheirPlacesAlongTheLine) {
  std::vector<Troop*> troops;
  for (std::int32_t i = 0; i < 3; ++i) {
    Unit* unit = Place(*player_, redPower_, "fighter", 300 + 60 * i, 700);
    troops.push_back(unit->troop);
  }
  for (Troop* troop : troops) {
    player_->AddTroopToSelection(troop);
    // Overrides the extent the troop got from its unit, so that the expected places do not depend
    // on the fighter's definition.
    troop->extent = 100;
  }
  player_->formationMode = 1;
  // Facing up the map (the direction convention's pi): the line runs
  // across x.
  player_->PlaceFormation(640, 400, kPi);
  // Multisets compare the places without fixing which troop takes which one, and still count the
  // three equal y values.
  std::multiset<std::int32_t> xs, ys;
  for (Troop* troop : troops) {
    // The route's last point is read next, and back() on an empty route would be undefined, so the
    // test stops here if no order was given.
    ASSERT_FALSE(troop->members.front()->route.empty());
    xs.insert(troop->members.front()->route.back().x);
    ys.insert(troop->members.front()->route.back().y);
  }
  EXPECT_EQ(xs, (std::multiset<std::int32_t>{540, 640, 740}));
  EXPECT_EQ(ys, (std::multiset<std::int32_t>{400, 400, 400}));
}

// Both sides of the dragged rectangle must be below eight pixels. One side of eight is enough to
// make it a selection, as the cases 8 x 0 and 7 x 8 show.
TEST_F(PlayerBattleInputTest, ADragUnderEightPixelsBothWaysIsAClick) {
  Unit* unit = Place(*player_, redPower_, "fighter", 200, 200);
  struct Case {
    std::int32_t width, height;
    bool click;
  };
  for (const Case& c : {Case{7, 7, true}, Case{8, 0, false}, Case{0, 8, false}, Case{7, 8, false},
                        Case{0, 0, true}}) {
    // Every case starts with exactly this troop selected, because the selection cases before it
    // have emptied the selection.
    player_->ClearTroopSelection();
    player_->AddTroopToSelection(unit->troop);
    // On empty ground far from the unit: a click sets the troop's point
    // and shows the lock-on marker; a selection of nothing empties the
    // troop selection.
    Drag(600, 600, 600 + c.width, 600 + c.height);
    EXPECT_EQ(player_->IsTroopSelected(unit->troop), c.click) << c.width << " x " << c.height;
    EXPECT_EQ(player_->shotTargetFlag.IsShown(), c.click) << c.width << " x " << c.height;
    if (c.click) {
      // The point comes from where the button was released, not where it was pressed: a 7 pixel
      // wide click that began at 600 gives 607.
      EXPECT_EQ(unit->firePointX, 600 + c.width);
    }
    // Click or selection, the release forgets the start of the drag, so the next press begins a
    // new one.
    EXPECT_EQ(player_->dragStartX, Unset);
    // Hidden by hand, otherwise a marker left from a click would make the next selection case look
    // like a click.
    player_->shotTargetFlag.Hide();
  }
}

// The enemy at 230, 230 lies well inside the rectangle from 150, 150 to 320, 260, so its absence
// from the selection comes from its side and not from its place.
TEST_F(PlayerBattleInputTest, ARectangleOverTheUnitsSelectsTheirTroopsAndAClickOnAUnitTheUnit) {
  Unit* a = Place(*player_, redPower_, "fighter", 200, 200);
  Unit* b = Place(*player_, redPower_, "fighter", 260, 200);
  Unit* enemy = Place(*blue_, bluePower_, "fighter", 230, 230);
  Drag(150, 150, 320, 260);
  EXPECT_TRUE(player_->IsTroopSelected(a->troop));
  EXPECT_TRUE(player_->IsTroopSelected(b->troop));
  EXPECT_FALSE(player_->IsTroopSelected(enemy->troop));
  EXPECT_EQ(player_->GetSelectedTroops().size(), 2u);

  // A press on a unit takes it alone, as a unit selection that wins over
  // the troops.
  player_->mouseMapX = a->rect.left + a->Width() / 2;
  // The middle of the unit's rectangle is used because the hit depends on that rectangle, not on
  // the coordinates given to Place.
  player_->mouseMapY = a->rect.top + a->Height() / 2;
  mouse_->leftPressed = mouse_->leftHeld = 1;
  EXPECT_TRUE(player_->HandleBattleLeftButton());
  EXPECT_EQ(mouse_->leftHeld, 0) << "the press is consumed";
  // Once a single unit is selected, GetSelectedTroops returns the player's selection troop in
  // place of the real ones. Callers can treat both kinds alike and tell them apart by isSelection.
  const std::vector<Troop*> groups = player_->GetSelectedTroops();
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_TRUE(groups.front()->isSelection);
  EXPECT_EQ(groups.front()->members, std::vector<Unit*>{a});
  // The two kinds of selection exclude each other: taking the unit has emptied the troop list that
  // the rectangle filled.
  EXPECT_TRUE(player_->selectedTroops.empty());
}

TEST_F(PlayerBattleInputTest, TheLockOnMarkerTurnsGreyAt400FramesAndHidesAt500) {
  ShotTargetFlag& flag = player_->shotTargetFlag;
  flag.Show(300, 300);
  // Runs 399 frames, one short of the change, so the next single Act is the one that turns the
  // marker grey.
  for (std::int32_t frame = 1; frame < 400; ++frame) flag.Act();
  EXPECT_EQ(flag.colour, 0xFFFFFFu);
  flag.Act();
  EXPECT_EQ(flag.frameCounter, 400);
  EXPECT_EQ(flag.colour, 0x808080u);
  // Another 99 frames bring the counter to 499, the last frame on which the marker is still shown.
  for (std::int32_t frame = 401; frame < 500; ++frame) flag.Act();
  EXPECT_TRUE(flag.IsShown());
  flag.Act();
  EXPECT_FALSE(flag.IsShown());
  // Shown again: a new life, white.
  flag.Show(310, 300);
  EXPECT_EQ(flag.colour, 0xFFFFFFu);
  EXPECT_EQ(flag.frameCounter, 0);
}

TEST_F(PlayerBattleInputTest, TheFormationFlashPulsesTwiceAndIsGoneAfter110Frames) {
  FormationFlash* flash = SpawnFormationFlash(&manager_.window, 200, 200);
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->alpha, 0);
  // One element more than there are frames, so that the index is the frame number. Element 0 is
  // not used.
  std::vector<std::int32_t> alphas(111);
  for (std::int32_t frame = 1; frame <= 110; ++frame) {
    flash->Act();
    alphas[static_cast<std::size_t>(frame)] = flash->alpha;
  }
  // The samples fit a slope of 3.2 a frame: up from 48 to 128 at frame 25, down to 48 at 50, up to
  // 128 at 75, then down for 35 frames to 128 - 112 = 16. Frame 1 is 51.2, cut to 51.
  EXPECT_EQ(alphas[1], 51);
  EXPECT_EQ(alphas[25], 128);
  EXPECT_EQ(alphas[50], 48);
  EXPECT_EQ(alphas[75], 128);
  EXPECT_EQ(alphas[110], 16);
  // Kept as a reference to the live list, so the second count sees what the next Act adds.
  const auto& deleted = manager_.task.DeferDeleteList();
  EXPECT_EQ(std::count(deleted.begin(), deleted.end(), flash), 0);
  // The 111th Act hands the flash to the deferred delete list, exactly once. It is not deleted on
  // the spot, so the pointer can still be compared.
  flash->Act();
  EXPECT_EQ(std::count(deleted.begin(), deleted.end(), flash), 1);
}

// The flag chooses the side of the limit: true takes the units below it, here 30 of 100 against
// 0.5, and false takes the rest. A unit with a maximum of zero counts among the rest, whatever its
// current life.
TEST_F(PlayerBattleInputTest, SelectionByLifeNeverDividesByAMaximumOfZero) {
  Unit* whole = Place(*player_, redPower_, "fighter", 200, 200);
  Unit* hurt = Place(*player_, redPower_, "fighter", 260, 200);
  Unit* noMaximum = Place(*player_, redPower_, "fighter", 320, 200);
  whole->hp = whole->maxHp = 100;
  hurt->maxHp = 100;
  hurt->hp = 30;
  noMaximum->maxHp = 0;
  noMaximum->hp = 5;
  player_->SelectUnitsByLife(0.5, true);
  EXPECT_EQ(player_->selectionTroop.members, std::vector<Unit*>{hurt});
  // The second call replaces the first selection instead of adding to it, and the units come in
  // the order they were placed.
  player_->SelectUnitsByLife(0.5, false);
  EXPECT_EQ(player_->selectionTroop.members, (std::vector<Unit*>{whole, noMaximum}));
}

// A group stores record ids, not unit pointers. The key takes the ids of its button's group, and
// the flow's FindBattleUnit turns them into units on the field.
TEST_F(PlayerBattleInputTest, NumberKeysOneToFourSelectTheGroupsOfButtonsTwoToFive) {
  GroupWnd& groups = TheGroupWnd();
  groups.Attach(player_.get(), &manager_.window);
  std::vector<Unit*> leaders;
  for (std::int32_t i = 0; i < 4; ++i) {
    leaders.push_back(Place(*player_, redPower_, "fighter", 200 + 60 * i, 200));
    // The keys are offset by the buttons that come before the first real group: key 1 reads the
    // group at kFirstGroup, key 2 the one after it.
    groups.groups[static_cast<std::size_t>(GroupWnd::kFirstGroup + i)] = {leaders.back()->data->id};
  }
  // The vanguard and rear-guard buttons never hold a group.
  groups.groups[0] = {leaders[0]->data->id};
  for (std::int32_t n = 0; n < 4; ++n) {
    mouse_->pressed[NewGameMouse::k1 + n] = 1;
    EXPECT_TRUE(player_->HandleBattleKeys());
    EXPECT_EQ(mouse_->pressed[NewGameMouse::k1 + n], 0) << "the key is consumed";
    // Exactly one troop is expected after each key, so a key replaces the selection of the key
    // before it.
    EXPECT_EQ(player_->selectedTroops,
              std::vector<Troop*>{leaders[static_cast<std::size_t>(n)]->troop})
        << "key " << n + 1;
  }
  // The window and its groups outlive this test, so the ids are removed before another test can
  // meet them.
  groups.groups[0].clear();
  for (std::int32_t i = 0; i < 4; ++i) groups.groups[static_cast<std::size_t>(2 + i)].clear();
}

// A group kept from an earlier battle may name units that are not on this
// field, or whose records are gone: the hint still shows what they are.
TEST_F(PlayerBattleInputTest, AGroupButtonsHintNamesTheUnitsAlsoOffTheField) {
  GroupWnd& groups = TheGroupWnd();
  groups.Setup();
  groups.Attach(player_.get(), &manager_.window);
  // Shown where Attach put it (the panel's own Open places it by the
  // battle screen's mini-map).
  groups.FrameWnd::Open(nullptr);
  CorpsWnd& corps = TheCorpsWnd();
  Unit* onField = Place(*player_, redPower_, "archer", 200, 200);
  // Makes only a record, without a unit on the field. The hint has to find the name by way of the
  // record here.
  UnitData* away = Record("fighter", redPower_);
  const IntRect& button = groups.buttonRects[GroupWnd::kFirstGroup];
  // Button rectangles are relative to the content, and the content is relative to the window, so
  // both offsets are added. Four pixels more put the point inside the button, off its edge.
  const std::int32_t x = groups.rect.left + groups.contentRect.left + button.left + 4;
  const std::int32_t y = groups.rect.top + groups.contentRect.top + button.top + 4;
  struct Case {
    std::vector<std::string> ids;
    bool troopMode;
    const char* shown;
  };
  // "redking" is a unit definition's record that is not on the field;
  // "archer+99" and "redking+4" have no record, only their definitions.
  for (const Case& c :
       {Case{{onField->data->id}, true, "弓兵部隊"}, Case{{"redking"}, true, "赤王部隊"},
        Case{{away->id}, true, "剣士部隊"}, Case{{"archer+99"}, true, "弓兵部隊"},
        Case{{"redking+4"}, true, "赤王部隊"},
        Case{{"redking", "archer+99"}, true, "赤王部隊\n弓兵部隊"},
        Case{{"redking", "archer+99"}, false, "赤王\n弓兵"}}) {
    groups.groups[GroupWnd::kFirstGroup] = c.ids;
    // The corps window's mode decides the wording: in troop mode each name gets the troop suffix,
    // otherwise the bare unit name is shown. Several units are put on lines of their own.
    corps.troopMode = c.troopMode;
    // Every case hovers the same button, so the remembered part is cleared to make each one a
    // fresh hover.
    groups.hoveredPart = Unset;
    EXPECT_TRUE(groups.OnHover(x, y));
    EXPECT_EQ(TheHelpWnd().shownText, Sjis(c.shown)) << c.ids.front() << " " << c.troopMode;
  }
  // Puts the shared corps window back into troop mode and empties the group, so that later tests
  // do not inherit the last case.
  corps.troopMode = true;
  groups.groups[GroupWnd::kFirstGroup].clear();
  groups.Close(false);
  if (TheHelpWnd().IsOpen()) TheHelpWnd().Close(false);
}

TEST_F(PlayerBattleInputTest, ASideWithoutAPowerIgnoresTheSelectionKeys) {
  Unit* unit = Place(*player_, redPower_, "fighter", 200, 200);
  player_->power = nullptr;
  mouse_->pressed[NewGameMouse::kC] = 1;
  // The refused key is not consumed. The same press is still set when the power comes back, which
  // is why the second call selects the troop without the key being set again.
  EXPECT_FALSE(player_->HandleBattleKeys());
  EXPECT_FALSE(player_->IsTroopSelected(unit->troop));
  player_->power = redPower_;
  EXPECT_TRUE(player_->HandleBattleKeys());
  EXPECT_TRUE(player_->IsTroopSelected(unit->troop));
}

TEST_F(PlayerBattleInputTest, TheWheelAndUpAndDownZoomByTheZoomTick) {
  // A side without a power zooms as well.
  player_->power = nullptr;
  struct Case {
    const char* input;
    std::int32_t tick, wheel;
    NewGameMouse::KeyIndex key;
    std::int32_t from, to;
  };
  // One past the last key stands for no key. It must not be used as an index, hence the checks
  // before each access below.
  constexpr NewGameMouse::KeyIndex kNoKey = NewGameMouse::kKeyCount;
  // A negative wheel delta raises the target like Down, and a positive one lowers it like Up. The
  // targets land on multiples of the tick: with a tick of 70, Up from 100 goes to 0, not to 30.
  const Case cases[] = {
      {"a turn toward the user", 50, -platform::WheelNotch, kNoKey, 0, 50},
      {"two notches at once", 50, -2 * platform::WheelNotch, kNoKey, 50, 100},
      {"a turn away", 50, platform::WheelNotch, kNoKey, 100, 50},
      {"Down", 50, 0, NewGameMouse::kDown, 50, 100},
      {"Up", 50, 0, NewGameMouse::kUp, 50, 0},
      {"Down with a tick of 70", 70, 0, NewGameMouse::kDown, 0, 70},
      {"Up with a tick of 70", 70, 0, NewGameMouse::kUp, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    ZoomTick = c.tick;
    player_->zoomTarget = c.from;
    // Zero in the key cases, so that only one kind of input acts at a time.
    player_->wheelDelta = c.wheel;
    if (c.key != kNoKey) mouse_->pressed[c.key] = mouse_->held[c.key] = 1;
    EXPECT_TRUE(player_->HandleBattleKeys());
    EXPECT_EQ(player_->zoomTarget, c.to);
    if (c.key != kNoKey) {
      EXPECT_EQ(mouse_->pressed[c.key], 0) << "the key is consumed";
    }
  }
  player_->wheelDelta = 0;
}

TEST_F(PlayerBattleInputTest, CtrlOrShiftWithTheRightButtonDragsTheMap) {
  // A view of 800 x 600 that starts well inside the map, so that the drag is not stopped at a
  // border.
  manager_.window.screen = {1000, 1000, 1800, 1600};
  mouse_->held[NewGameMouse::kCtrlOrShift] = 1;
  mouse_->rightHeld = 1;
  player_->mouseScreenX = 300;
  player_->mouseScreenY = 200;
  EXPECT_TRUE(player_->DragScroll());
  EXPECT_EQ(manager_.window.screen.left, 1000) << "the first frame only takes the anchor";
  // The map follows the cursor: 40 pixels left and 30 up shows what lay
  // right of and below the view.
  player_->mouseScreenX = 260;
  player_->mouseScreenY = 170;
  EXPECT_TRUE(player_->DragScroll());
  // The view moves against the cursor: 300 - 260 = 40 is added to the left edge and 200 - 170 = 30
  // to the top.
  EXPECT_EQ(manager_.window.screen.left, 1040);
  EXPECT_EQ(manager_.window.screen.top, 1030);
  EXPECT_FALSE(player_->edgeScrollArmed);
  // Without the key it is a plain right button: no drag, the anchor gone.
  mouse_->held[NewGameMouse::kCtrlOrShift] = 0;
  EXPECT_FALSE(player_->DragScroll());
  EXPECT_EQ(player_->panStartScreenX, Unset);
}

TEST_F(PlayerBattleInputTest, ARightPressWithNothingSelectedOnlyConsumesTheButton) {
  Place(*player_, redPower_, "fighter", 200, 200);
  mouse_->rightPressed = mouse_->rightHeld = 1;
  EXPECT_TRUE(player_->HandleBattleRightButton());
  EXPECT_EQ(mouse_->rightHeld, 0);
  EXPECT_FALSE(player_->orderDragging);
  EXPECT_FALSE(player_->pathArrow.shown);
}

// The first three buttons are not troops. The 24 troops take buttons 3 to 26, so button 26 shows
// troops[23], and the last two of the 26 placed get no button.
TEST_F(PlayerBattleInputTest, TheCorpsBarShowsAtMost24TroopsAndABeatenOneDoesNothing) {
  CorpsWnd& corps = TheCorpsWnd();
  corps.Setup();
  corps.Attach(player_.get(), &manager_.window);
  for (std::int32_t i = 0; i < 26; ++i)
    Place(*player_, redPower_, "fighter", 100 + 40 * (i % 10), 100 + 40 * (i / 10));
  corps.Build(false);
  EXPECT_TRUE(corps.troopMode);
  EXPECT_EQ(corps.buttonCount, CorpsWnd::kMaxButtons);
  EXPECT_EQ(corps.buttonTroops[26], player_->troops[23]);
  EXPECT_EQ(corps.innerRect.right - corps.innerRect.left, CorpsWnd::WidthFor(27));
  corps.Open();
  ASSERT_TRUE(corps.IsOpen());
  // Turns a button number into a point eight pixels inside that button, adding the window's and
  // the content's offsets, and presses there with the left or the right button.
  const auto press = [&](std::int32_t button, bool left) {
    const IntRect& r = corps.buttonRects[static_cast<std::size_t>(button)];
    return corps.OnPress(left, corps.rect.left + corps.contentRect.left + r.left + 8,
                         corps.rect.top + corps.contentRect.top + r.top + 8);
  };
  Troop* beaten = corps.buttonTroops[3];
  beaten->ended = true;
  // The press is swallowed, not passed on, so it cannot reach the map behind the bar, yet it
  // neither marks a button nor changes the selection.
  EXPECT_EQ(press(3, true), MouseResult::Swallowed);
  EXPECT_EQ(corps.pressedButton, Unset);
  EXPECT_TRUE(player_->selectedTroops.empty());
  // A right press toggles a troop once while the button stays pressed.
  EXPECT_EQ(press(4, false), MouseResult::Capture);
  // The second call stands for the same press going on. If it toggled again, the troop would be
  // deselected and the check below would find an empty list.
  EXPECT_EQ(press(4, false), MouseResult::Handled);
  EXPECT_EQ(player_->selectedTroops, std::vector<Troop*>{corps.buttonTroops[4]});
  corps.Close(false);
  corps.Attach(nullptr, nullptr);
}

// The height is 6 plus 26 for each started row of 11, with an upper limit of 500. Twelve skills
// need two rows, 6 + 52 = 58; 300 would need 28 rows, or 734, and are cut to 500.
TEST(TroopWndTest, TheContentHoldsElevenIconsARowOf26Pixels) {
  struct Case {
    std::int32_t skills, height;
  };
  for (const Case& c : {Case{0, 6}, Case{1, 32}, Case{11, 32}, Case{12, 58}, Case{22, 58},
                        Case{23, 84}, Case{180, 448}, Case{300, 500}}) {
    EXPECT_EQ(TroopWnd::ContentHeightFor(c.skills), c.height) << c.skills << " skills";
  }
}

// Only the first and the third label depend on the flag. The second and the fourth are the same in
// both sets.
TEST(TroopWndTest, TheCommandLabelsOfAutomaticUnits) {
  const std::array<std::string, 4> manual{Sjis("自動"), Sjis("後退"), Sjis("手動"), Sjis("固定")};
  const std::array<std::string, 4> automatic{Sjis("前進"), Sjis("後退"), Sjis("待機"),
                                             Sjis("固定")};
  EXPECT_EQ(TroopWnd::CommandLabels(false), manual);
  EXPECT_EQ(TroopWnd::CommandLabels(true), automatic);
}

// The third member is under manual control but dead, so the two living automatic ones decide the
// labels. Once a living member is manual too, the panel goes back to the manual labels.
TEST_F(PlayerBattleInputTest, ThePanelShowsTheAutomaticLabelsOnlyWhenEveryLivingMemberActsAlone) {
  TroopWnd& panel = TheTroopWnd();
  panel.Setup();
  panel.Attach(player_.get(), &manager_.window);
  Troop* troop = MakeTroop(*player_, redPower_, {"fighter", "fighter", "fighter"});
  troop->members[0]->PlaceAt(200, 200, 4, 0);
  troop->members[1]->PlaceAt(240, 200, 4, 0);
  troop->members[2]->PlaceAt(280, 200, 4, 0);
  player_->AddTroopToSelection(troop);
  for (Unit* unit : troop->members) unit->isAuto = true;
  troop->members[2]->isAuto = false;
  troop->members[2]->dead = true;
  panel.Redraw(false);
  EXPECT_TRUE(panel.automaticLabels) << "a dead member does not count";
  EXPECT_TRUE(panel.retreatShown);
  troop->members[1]->isAuto = false;
  panel.Redraw(false);
  EXPECT_FALSE(panel.automaticLabels);
  panel.Attach(nullptr, nullptr);
}

TEST_F(PlayerBattleInputTest, ThePanelLaysOutAtMost200Items) {
  // Builds a class with 190 skills, s0 to s189. Each skill is defined inside the loop, and the
  // class that lists them only after it.
  std::string scholar = "class scholar : fighter {\n  skill = ";
  for (std::int32_t i = 0; i < 190; ++i) {
    Define("skill s" + std::to_string(i) + " {\n  func = missile\n}\n");
    scholar += (i > 0 ? ", s" : "s") + std::to_string(i);
  }
  Define(scholar + "\n}\n");
  TroopWnd& panel = TheTroopWnd();
  panel.Setup();
  panel.Attach(player_.get(), &manager_.window);
  Unit* unit = Place(*player_, redPower_, "scholar", 200, 200);
  // Makes sure that the skills really arrived. With fewer of them, the limit checked below might
  // not be reached.
  ASSERT_EQ(unit->GetUsableSkills().size(), 190u);
  player_->SelectUnit(unit);
  panel.Redraw(false);
  EXPECT_EQ(panel.itemCount, TroopWnd::kMaxItems);
  EXPECT_FALSE(panel.retreatShown) << "a unit selection has no retreat button";
  // The height follows from the skills alone, not from the other items: 190 skills fill 18 rows,
  // which gives 6 + 18 * 26 = 474.
  EXPECT_EQ(panel.ContentHeight(), TroopWnd::ContentHeightFor(190));
  panel.Attach(nullptr, nullptr);
}

// The same 300 frames are run first paused and then not, so the pause is the only difference
// between no goal and a goal. The second red troop is not automatic and shows that the commander
// leaves such troops alone.
TEST_F(PlayerBattleInputTest, TheSidesCommanderLeadsTheAutomaticTroopsButNotWhilePaused) {
  player_->attacking = true;
  player_->opponent = blue_.get();
  blue_->opponent = player_.get();
  Unit* automatic = Place(*player_, redPower_, "fighter", 200, 200);
  automatic->isAuto = true;
  Unit* held = Place(*player_, redPower_, "fighter", 200, 400);
  Place(*blue_, bluePower_, "fighter", 1200, 300);
  // The qualified name calls Enemy's own StartBattle directly, even where Player overrides it.
  player_->Enemy::StartBattle();
  // Input comes before the frame each time, since the commander's decisions are checked through
  // the player's input handling as well as the running battle.
  const auto frames = [&](std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) {
      player_->HandleBattleInput();
      RunFrames(1);
    }
  };
  manager_.task.paused = true;
  frames(300);
  EXPECT_EQ(automatic->troop->goalUnit, nullptr) << "paused: no decision";
  manager_.task.paused = false;
  frames(300);
  EXPECT_NE(automatic->troop->goalUnit, nullptr) << "the commander sent the automatic troop";
  EXPECT_EQ(held->troop->goalUnit, nullptr) << "a troop the player holds is the player's";
}

// The combat code's retreat, as far as the order goes: the unit is on its
// way off the field.
class RetreatCombat : public RecordingCombat {
 public:
  // Only sets the flag and reports success, so the tests see who received the order without a unit
  // having to walk off the field.
  bool StartRetreat(Unit& unit, bool /*forced*/) override {
    unit.retreating = true;
    return true;
  }
};

// True only if every member retreats, so one member left behind fails the check. A troop without
// members would also count as retreating.
bool Retreating(const Troop* troop) {
  return std::all_of(troop->members.begin(), troop->members.end(),
                     [](const Unit* unit) { return unit->retreating; });
}

TEST_F(PlayerBattleInputTest, TheRetreatOrderReachesEverySelectedTroopAndNoOther) {
  RetreatCombat combat;
  // The combat object lives on this test's stack, so the fixture's own must be set again before
  // the test returns.
  SetUnitCombat(&combat);
  player_->attacking = true;
  Troop* first = MakeTroop(*player_, redPower_, {"fighter", "fighter"});
  first->members[0]->PlaceAt(200, 200, 4, 0);
  first->members[1]->PlaceAt(240, 200, 4, 0);
  Troop* second = Place(*player_, redPower_, "fighter", 400, 200)->troop;
  Troop* left = Place(*player_, redPower_, "fighter", 600, 200)->troop;
  player_->AddTroopToSelection(first);
  player_->AddTroopToSelection(second);
  // The returned list holds messages about troops that could not go. Empty means that no failure
  // was reported.
  EXPECT_TRUE(player_->RetreatSelectedTroops().empty());
  EXPECT_TRUE(Retreating(first));
  EXPECT_TRUE(Retreating(second));
  EXPECT_FALSE(left->members.front()->retreating);
  SetUnitCombat(&combat_);
}

TEST_F(PlayerBattleInputTest, ARetreatForAFreeUnitSelectionDoesNothing) {
  RetreatCombat combat;
  SetUnitCombat(&combat);
  player_->attacking = true;
  Unit* unit = Place(*player_, redPower_, "fighter", 200, 200);
  // This makes a unit selection and not a troop selection. The order applies to real troops, so
  // the unit stays and no message is returned.
  player_->SelectUnit(unit);
  EXPECT_TRUE(player_->RetreatSelectedTroops().empty());
  EXPECT_FALSE(unit->retreating);
  SetUnitCombat(&combat_);
}

TEST_F(PlayerBattleInputTest, ADefenderWithoutRefugeIsReportedAndTheNextTroopStillGoes) {
  RetreatCombat combat;
  SetUnitCombat(&combat);
  // Between armies a defending troop needs a friendly territory to retreat
  // to (the fixture's links know none); an allied troop needs none.
  Troop* stuck = Place(*player_, redPower_, "fighter", 200, 200)->troop;
  Troop* ally = Place(*player_, redPower_, "fighter", 400, 200)->troop;
  ally->members.front()->isAllyPower = true;
  player_->AddTroopToSelection(stuck);
  player_->AddTroopToSelection(ally);
  // The troop that fails is selected first, so the ally's retreat shows that the loop goes on
  // after a failure.
  const std::vector<std::string> messages = player_->RetreatSelectedTroops();
  ASSERT_EQ(messages.size(), 1u);
  // Searches for the fixed part of the message only, because the text in front of it depends on
  // the troop.
  EXPECT_NE(messages.front().find(Sjis("の部隊は退却に失敗しました")), std::string::npos);
  EXPECT_FALSE(stuck->members.front()->retreating);
  EXPECT_TRUE(Retreating(ally));
  SetUnitCombat(&combat_);
}

TEST_F(PlayerBattleInputTest, AnOwnDefenceGivesUpItsWallsAndIsBeatenWhenNobodyStands) {
  WallBreaker walls;
  SetCommanderLinks(&walls);
  struct Case {
    bool attacking, ownDefence, anyoneStanding;
    std::int32_t breaks, mode;
  };
  // Walls are given up only by a side that defends its own land, whether or not anyone stands.
  // Mode 4 needs one thing more, that no unit is left standing; the other cases keep the 100 set
  // beforehand.
  for (const Case& c : {Case{false, true, false, 1, 4}, Case{false, true, true, 1, 100},
                        Case{false, false, false, 0, 100}, Case{true, true, false, 0, 100}}) {
    walls.breaks = 0;
    player_->mode = 100;
    player_->attacking = c.attacking;
    finder_->ownDefence = c.ownDefence;
    // Removes the unit of the case before, so that the one placed next alone decides whether
    // anyone is standing.
    player_->ReleaseUnits();
    Unit* unit = Place(*player_, redPower_, "fighter", 200, 200);
    unit->dead = !c.anyoneStanding;
    player_->RetreatSelectedTroops();
    EXPECT_EQ(walls.breaks, c.breaks) << c.attacking << c.ownDefence << c.anyoneStanding;
    EXPECT_EQ(player_->mode, c.mode) << c.attacking << c.ownDefence << c.anyoneStanding;
  }
  // The links object is local to this test, so it is unlinked before it goes out of scope.
  SetCommanderLinks(nullptr);
}

// A defender with nothing selected opens a gate by clicking it; the gate
// stays under the pointer as its broken picture, and only the click that
// breaks it plays "break".
TEST_F(PlayerBattleInputTest, ClicksOnItsOwnGateByTheDefenderPlayBreakOnce) {
  Define("object gate {\n type = gate\n image = gate\n image2 = gate_broken\n image2_h = 20\n}\n");
  for (const char* name : {"gate", "gate_broken"}) AddChip(name, 64, 48);
  MapObjectRecord record;
  record.definition = ReadObjectChipDef(data_, "gate");
  // The same size as the pictures added above, so the clicked point can be worked out from the
  // gate's position.
  record.definition.width = 64;
  record.definition.height = 48;
  record.hp = 400;
  record.power = redPower_;
  record.side = player_.get();
  auto* gate = new StaticUnit(&manager_.window, 320, 320, record);
  manager_.window.AddChara(gate);
  model_->AddObject(gate);
  player_->attacking = false;
  finder_->ownDefence = true;
  // Drops what was played during the setup, so the list compared at the end holds only the sounds
  // of the three clicks.
  manager_.sounds.clear();
  // The broken picture keeps the bottom line: (320, 326) lies on the gate
  // before and after.
  for (int click = 0; click < 3; ++click) Drag(320, 326, 320, 326);
  EXPECT_TRUE(gate->IsBroken());
  // The whole list is compared, so the two clicks on the gate that is already broken must add no
  // sound at all.
  EXPECT_EQ(manager_.sounds, std::vector<std::string>{"break"});
}

// The scale runs backwards over 128 pixels: the rate is (168 - knob) / 128, so 40 gives 1.0, 136
// gives 32 / 128 = 0.25, and 168 gives 0.
TEST(GroupWndTest, TheHpRateRunsFromTheKnobsLeftEndToItsRightEnd) {
  struct Case {
    std::int32_t knob;
    double rate;
  };
  for (const Case& c : {Case{40, 1.0}, Case{104, 0.5}, Case{136, 0.25}, Case{168, 0.0}}) {
    EXPECT_DOUBLE_EQ(GroupWnd::HpRateAt(c.knob), c.rate) << "knob at " << c.knob;
  }
}

TEST_F(PlayerBattleInputTest, PausedOnADungeonFloorABoxTellsWhatItHolds) {
  DItem box(&manager_.window, 300, 300, 32, 32, "chest", false, "box", "500", 1);
  // Filed with the drawables, as the floor's objects are.
  model_->GameModel::AddObject(&box);
  HelpWnd& help = TheWindowTable().help;
  struct Case {
    bool dungeon;
    bool itemTexts;
    std::int32_t x;
    bool shown;
  };
  // The box is at 300 and nothing is at 600. The last two cases point at the box but lack one of
  // the two conditions, so the text has to stay away because of the facts and not the cursor.
  for (const Case& c : {Case{true, true, 300, true}, Case{true, true, 600, false},
                        Case{true, false, 300, false}, Case{false, true, 300, false}}) {
    finder_->facts.dungeon = c.dungeon;
    finder_->facts.itemTexts = c.itemTexts;
    // A known text put in beforehand tells the two quiet outcomes apart: a closed window means the
    // call found nothing to show, while the old text means it did not touch the window.
    help.ShowText("old");
    player_->mouseMapX = c.x;
    player_->mouseMapY = 300;
    player_->ShowDungeonItemText();
    if (c.shown) {
      EXPECT_EQ(help.shownText, Sjis("宝箱の中身（お金）$500"));
    } else if (c.dungeon && c.itemTexts) {
      EXPECT_FALSE(help.IsOpen()) << "nothing under the cursor: the help window closes";
    } else {
      EXPECT_EQ(help.shownText, "old") << "no item texts: the help window is left alone";
    }
  }
  if (help.IsOpen()) help.Close(false);
  // The box is a local object, so the model must let go of it before the test returns.
  model_->GameModel::RemoveObject(&box);
}

}  // namespace
}  // namespace battletest
