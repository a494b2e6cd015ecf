// The player's input before play: the title menu, the scenario discs and
// the choice of power on the opening map.

#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "battle/sides/player/select/SelectionInput.h"
#include "battle/sides/player/select/SelectionScreens.h"
#include "battle/sides/player/select/StrategyInput.h"
#include "campaign/windows/CharaWnd.h"
#include "core/Sjis.h"
#include "platform/sys/TextCodec.h"
#include "ui/sheet/FadeSheet.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"

namespace {

using playertest::PlayerTest;

// Screens whose entries and discs are rectangles, recording what is done.
class Screens : public SelectionScreens {
 public:
  // Entry n covers x 600 to 699 and 30 rows from y = 50 + 50 * n, with a gap of 20 rows before the
  // next. So y = 110 lies in entry 1 (100 to 129), 170 in entry 2 (150 to 179) and 260 in entry 4
  // (250 to 279). The tests pick their points from these bands.
  bool HitTitleEntry(std::int32_t index, std::int32_t x, std::int32_t y) const override {
    return x >= 600 && x < 700 && y >= 50 + 50 * index && y < 80 + 50 * index;
  }
  void PointTitleEntry(std::int32_t index, bool on) override {
    log.push_back("point " + std::to_string(index) + (on ? " on" : " off"));
  }
  // Entry 1 alone has a hint, so the tests that expect a "help" line at the title point at y =
  // 110.
  std::string TitleEntryHelp(std::int32_t index) const override {
    return index == 1 ? "Normal game" : "";
  }
  void ClickTitleEntry(std::int32_t index) override {
    log.push_back("click " + std::to_string(index));
  }
  void SetGameMode(std::int32_t mode) override { log.push_back("mode " + std::to_string(mode)); }
  void OpenLoadWindow(std::int32_t, std::int32_t) override { log.push_back("load"); }
  bool IsLoadWindowOpen() const override { return loadOpen; }
  // The position is dropped; the log keeps just whether the window was asked for centred.
  void OpenToolWindow(std::int32_t, std::int32_t, bool centred) override {
    log.push_back(centred ? "tool centred" : "tool");
  }
  bool IsHelpOpen() const override { return helpOpen; }
  // Opening and closing the help also moves helpOpen, so the input under test sees the effect of
  // its own calls in the next frame, as it would on a real screen.
  void ShowHelp(const std::string& text) override {
    helpOpen = true;
    log.push_back("help " + text);
  }
  void CloseHelp() override {
    helpOpen = false;
    log.push_back("help closed");
  }
  void HideFlash() override { log.push_back("flash off"); }

  std::int32_t DiscCount() const override { return 2; }
  // Disc 0 spans x 0 to 99 and disc 1 x 300 to 399, both from y 100 to 199. A point such as (200,
  // 400) is off both.
  bool HitDisc(std::int32_t index, std::int32_t x, std::int32_t y) const override {
    return y >= 100 && y < 200 && x >= 300 * index && x < 300 * index + 100;
  }
  void SetDiscHover(std::int32_t index, bool on) override {
    log.push_back("disc " + std::to_string(index) + (on ? " on" : " off"));
  }
  void ChooseDisc(std::int32_t index) override { log.push_back("choose " + std::to_string(index)); }
  bool IsPrologueSettled() const override { return prologue; }
  void WheelPrologue(std::int32_t delta) override {
    log.push_back("wheel " + std::to_string(delta));
  }
  void ScrollPrologue(std::int32_t pixels) override {
    log.push_back("scroll " + std::to_string(pixels));
  }
  bool UpKey() const override { return up; }

  // Left of x = 100 the whole column is the one territory in spot, whatever y is. A test leaves
  // the territory by moving to x = 500 or by setting spot to nullptr.
  SpotData* SpotAt(std::int32_t x, std::int32_t) const override { return x < 100 ? spot : nullptr; }
  void HoverSpot(SpotData& s, bool on) override {
    log.push_back("hover " + s.id + (on ? " on" : " off"));
  }
  void PulseSpot(SpotData& s) override { log.push_back("pulse " + s.id); }
  void MarkPowerSpots(PowerData& p) override { log.push_back("mark " + p.id); }
  void ShowSpotInfo(SpotData& s) override { log.push_back("info " + s.id); }
  void OpenSpotDetail(SpotData& s, std::int32_t, std::int32_t) override {
    log.push_back("detail " + s.id);
  }
  void ShowPowerPanel(PowerData& p) override { log.push_back("panel " + p.id); }
  // A null power asks for the persons without a power and is logged as "roaming".
  void OpenPersonList(PowerData* p) override {
    log.push_back("persons " + (p ? p->id : std::string("roaming")));
  }
  void ClosePersonList() override { log.push_back("persons closed"); }
  void OpenPowersList() override { log.push_back("powers"); }
  void ClosePowersList() override { log.push_back("powers closed"); }

  // Starts open, so a scene that first puts up its standing hint when no help is shown goes
  // straight on to the pointer. A test of that first hint sets it to false.
  bool helpOpen = true;
  bool loadOpen = false;
  bool prologue = false;
  bool up = false;
  // Borrowed from the test's data_; it has to be set anew or cleared once the records are rebuilt.
  SpotData* spot = nullptr;
  std::vector<std::string> log;
};

// Drives one SelectionInput frame by frame: a test places the pointer with Point, calls a handler
// once per frame, and then reads the calls in screens_.log, the sounds in effects_ and the fades
// among the tasks.
class SelectionInputTest : public PlayerTest {
 protected:
  // Each call sets both buttons, so a Point without flags also releases a press left from the
  // frame before. The space key and the double click are not touched; tests set those on Mouse()
  // themselves.
  void Point(std::int32_t x, std::int32_t y, bool left = false, bool right = false) {
    P().mouseMapX = x;
    P().mouseMapY = y;
    P().mouseScreenX = P().mouseScreenY = 300;
    P().mouse = &Mouse();
    Mouse().leftPressed = left ? 1 : 0;
    Mouse().rightPressed = right ? 1 : 0;
  }
  // Searches the active and the pending tasks, so a fade is found whether or not the task manager
  // has taken it up yet.
  std::vector<FadeSheet*> Fades() {
    std::vector<FadeSheet*> fades;
    for (const auto* list : {&manager_.task.ActiveList(), &manager_.task.PendingList()}) {
      for (Actionable* task : *list) {
        if (auto* fade = dynamic_cast<FadeSheet*>(task)) fades.push_back(fade);
      }
    }
    return fades;
  }
  // Built on first use, so that a test can read its context and build its records first. Resetting
  // input_ makes the next call start with a new object that has no memory of earlier frames.
  SelectionInput& Input() {
    if (!input_) input_ = std::make_unique<SelectionInput>(P(), *data_, &screens_);
    return *input_;
  }

  // Declared before input_, because members are destroyed in reverse order: the input holds a
  // pointer to these screens and must go first.
  Screens screens_;
  std::unique_ptr<SelectionInput> input_;
};

// The second frame at the same point must add nothing: one highlight, one hint and one sound for
// two calls. While an entry is lit, lastMark holds its index, and it goes back to Unset when the
// pointer leaves the entries.
TEST_F(SelectionInputTest, PointingAtATitleEntryHighlightsItOnce) {
  ReadContext("");
  Point(650, 110);
  Input().HandleTitleMenu();
  Input().HandleTitleMenu();
  EXPECT_EQ(screens_.log, (std::vector<std::string>{"point 1 on", "help Normal game"}));
  EXPECT_EQ(effects_, (std::vector<std::string>{"cursor8"}));
  EXPECT_EQ(P().lastMark, 1);
  Point(650, 170);
  Input().HandleTitleMenu();
  EXPECT_EQ(P().lastMark, 2);
  Point(100, 100);
  Input().HandleTitleMenu();
  EXPECT_EQ(P().lastMark, Unset);
  EXPECT_EQ(screens_.log.back(), "flash off");
}

// The first frame lights entry 2 and the second carries the press. The log is cleared between
// them, so it holds the effects of the click alone. The press is used up, as leftPressed is 0
// afterwards.
TEST_F(SelectionInputTest, AClickChoosesTheHoveredDifficultyAndFadesToTheSelection) {
  ReadContext("");
  Point(650, 160);
  Input().HandleTitleMenu();
  screens_.log.clear();
  Point(650, 160, true);
  Input().HandleTitleMenu();
  EXPECT_EQ(screens_.log, (std::vector<std::string>{"mode 2", "click 2", "flash off"}));
  const auto fades = Fades();
  ASSERT_EQ(fades.size(), 1u);
  EXPECT_EQ(fades[0]->sceneValue, 4);
  EXPECT_EQ(fades[0]->duration, 14);
  EXPECT_EQ(effects_.back(), "decide1");
  EXPECT_EQ(Mouse().leftPressed, 0);
}

// No frame without a press comes first, so entry 0 was not yet lit when the button went down. The
// click is passed on to the entry, but no mode is set and no fade starts.
TEST_F(SelectionInputTest, APressInTheFrameTheCursorArrivesDoesNothingNew) {
  ReadContext("");
  Point(650, 60, true);
  Input().HandleTitleMenu();
  EXPECT_EQ(screens_.log, (std::vector<std::string>{"click 0", "flash off"}));
  EXPECT_TRUE(Fades().empty());
}

TEST_F(SelectionInputTest, ContinueOpensTheLoadWindowAndToolTheToolWindow) {
  ReadContext("");
  // y = 260 is entry 4 and y = 310 is entry 5. Each is pointed at for one frame before the press,
  // since a press in the frame of arrival would not choose it. The log also holds the hover lines,
  // so the expected line is searched for rather than compared by place.
  for (const auto& [y, expected] : {std::pair{260, "load"}, std::pair{310, "tool centred"}}) {
    Point(650, y);
    Input().HandleTitleMenu();
    Point(650, y, true);
    Input().HandleTitleMenu();
    EXPECT_NE(std::find(screens_.log.begin(), screens_.log.end(), expected), screens_.log.end());
  }
}

// The load window takes the title's moves wherever the pointer is (it flies
// in from CONTINUE, smaller than at rest): the entry lit before it opened
// goes out with its hint, and none lights up, shows a hint or takes a click
// until it has closed.
TEST_F(SelectionInputTest, WhileTheLoadWindowIsOpenNoTitleEntryIsPointedAt) {
  ReadContext("");
  Point(650, 260);
  Input().HandleTitleMenu();
  EXPECT_EQ(P().lastMark, 4);
  // The window is opened by the flag and not by a click, so entry 4 is still lit when the first
  // frame with the window runs and has to be put out by that frame.
  screens_.loadOpen = true;
  screens_.log.clear();
  effects_.clear();
  Point(650, 110);
  Input().HandleTitleMenu();
  EXPECT_EQ(screens_.log, (std::vector<std::string>{"point 4 off", "help closed", "flash off"}));
  EXPECT_EQ(P().lastMark, Unset);
  screens_.log.clear();
  // One frame with the pointer resting on entry 1 and one with a press there; neither may leave a
  // line, a sound or a fade.
  Input().HandleTitleMenu();
  Point(650, 110, true);
  Input().HandleTitleMenu();
  EXPECT_TRUE(screens_.log.empty());
  EXPECT_TRUE(effects_.empty());
  EXPECT_TRUE(Fades().empty());
  EXPECT_EQ(P().lastMark, Unset);
  // Closed again, the entry under the pointer lights up with its hint.
  screens_.loadOpen = false;
  // Pointing again without the flag also takes back the press made above, so this frame tests the
  // hover alone.
  Point(650, 110);
  Input().HandleTitleMenu();
  EXPECT_EQ(screens_.log, (std::vector<std::string>{"point 1 on", "help Normal game"}));
}

// With no help open, the first frame is spent on the hint: the exact log shows no disc line
// although the pointer is on disc 0. ShowHelp has set helpOpen by the second frame, which then
// lights the disc.
TEST_F(SelectionInputTest, TheDiscScreenKeepsItsHelpShownFirst) {
  ReadContext("discus = on");
  screens_.helpOpen = false;
  Point(50, 150);
  Input().HandleScenarioSelect();
  EXPECT_EQ(screens_.log,
            (std::vector<std::string>{
                "help " + Sjis("マウスホイール、↑↓キーでシナリオテキストをスクロールできます。")}));
  Input().HandleScenarioSelect();
  EXPECT_EQ(screens_.log.back(), "disc 0 on");
}

// Moving from one disc to the next turns the old one off before the new one on. The right click is
// made off both discs, so disc 1 goes out first and then the fade to scene value 0 starts.
TEST_F(SelectionInputTest, DiscsAreHoveredChosenAndLeftForTheTitle) {
  ReadContext("discus = on");
  Point(50, 150);
  Input().HandleScenarioSelect();
  Point(350, 150);
  Input().HandleScenarioSelect();
  Point(350, 150, true);
  Input().HandleScenarioSelect();
  EXPECT_EQ(screens_.log,
            (std::vector<std::string>{"disc 0 on", "disc 0 off", "disc 1 on", "choose 1"}));
  screens_.log.clear();
  Point(200, 400, false, true);
  Input().HandleScenarioSelect();
  EXPECT_EQ(screens_.log, (std::vector<std::string>{"disc 1 off"}));
  const auto fades = Fades();
  ASSERT_EQ(fades.size(), 1u);
  EXPECT_EQ(fades[0]->sceneValue, 0);
  EXPECT_EQ(fades[0]->duration, 10);
}

TEST_F(SelectionInputTest, HoldingUpScrollsThePrologueEveryFrame) {
  ReadContext("discus = on");
  Point(50, 150);
  Input().HandleScenarioSelect();
  // Set after a first hover frame whose lines are cleared, so the log below holds scrolling alone.
  screens_.prologue = true;
  screens_.up = true;
  screens_.log.clear();
  for (int frame = 0; frame < 3; ++frame) Input().HandleScenarioSelect();
  // The parentheses build three equal lines, one scroll of -2 for each of the three frames.
  EXPECT_EQ(screens_.log, (std::vector<std::string>(3, "scroll -2")));
  // The key is still held here, so the wheel line must come last even in a frame that has both.
  P().wheelDelta = 120;
  Input().HandleScenarioSelect();
  EXPECT_EQ(screens_.log.back(), "wheel 120");
}

class PowerSelectTest : public SelectionInputTest {
 protected:
  // The context has to be read before the tables are built from it. The scenario name "s" is the
  // one the question about watching prints.
  void Build(const std::string& powers) {
    ReadContext("", powers);
    data_->SetScenarioName("s");
    data_->InitRecordTables();
  }
  // Creates the record if the id has none yet, which is why some tests call it and drop the
  // result.
  PowerData* Power(const std::string& id) { return data_->GetOrCreatePower(id); }
};

TEST_F(PowerSelectTest, WatchingIsOfferedUnlessASinglePowerOrOnlyEventPowersRemain) {
  // Event powers do not count: one ordinary power with an event power beside it is refused like
  // one ordinary power alone. A scenario without any power still allows watching.
  const struct {
    const char* powers;
    bool allowed;
  } cases[] = {
      {"power a {\n}\npower b {\n}\n", true},
      {"power a {\n}\n", false},
      {"power a {\n}\npower e {\n  event = on\n}\n", false},
      {"power e {\n  event = on\n}\n", false},
      {"", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.powers);
    input_.reset();
    Build(c.powers);
    for (const char* id : {"a", "b", "e"}) {
      // Creates just the powers that the case's text declares; creating "b" in the second case,
      // for example, would make it a case of two powers.
      if (std::string(c.powers).find(std::string("power ") + id) != std::string::npos) Power(id);
    }
    Point(500, 300);
    Input().HandlePowerSelect();
    EXPECT_EQ(P().watchAllowed, c.allowed);
  }
}

// The click frame is also the first frame over the territory, so the panel and the person list
// come in the log before the hover and the summary. For the event power the person list is closed
// instead and a hint of its own is shown.
TEST_F(PowerSelectTest, AClickOnATerritoryShowsItsPowerAndItsPersons) {
  Build("power gald {\n}\npower raid {\n  event = on\n}\nspot keep {\n}\nspot camp {\n}\n");
  PowerData* gald = Power("gald");
  PowerData* raid = Power("raid");
  ASSERT_TRUE(gald && raid);
  SpotData* keep = data_->GetOrCreateSpot("keep");
  SpotData* camp = data_->GetOrCreateSpot("camp");
  // Territories are kept by spot id, and this entry is what ties the spot under the pointer to its
  // power.
  gald->territories.insert("keep");
  raid->territories.insert("camp");
  // A first frame leaves 0 here, as WhenNoPowerCanBeChosenThePersonListOpensAtOnce shows. Setting
  // it beforehand skips that frame's opening steps, whose lines would otherwise mix with those of
  // the click.
  P().lastMark = 0;
  screens_.spot = keep;
  Point(50, 50, true);
  Input().HandlePowerSelect();
  EXPECT_EQ(screens_.log,
            (std::vector<std::string>{"panel gald", "persons gald", "pulse keep", "help closed",
                                      "hover keep on", "mark gald", "info keep", "detail keep"}));
  screens_.log.clear();
  // The pointer stays at (50, 50); swapping the spot is what moves it to the other territory.
  screens_.spot = camp;
  Point(50, 50, true);
  Input().HandlePowerSelect();
  EXPECT_EQ(screens_.log[0],
            "help " + Sjis("旗のある領地を左クリックするとプレイ勢力を選択します。\n"
                           "領地以外を左クリックすると「放浪人材選択ウィンドウ」が出ます。\n"
                           "右クリックするとシナリオ選択画面に戻ります。"));
  EXPECT_EQ(screens_.log[2], "persons closed");
  EXPECT_EQ(screens_.log.back(), "detail camp");
  EXPECT_NE(std::find(screens_.log.begin(), screens_.log.end(),
                      "help " + Sjis("ストーリーイベントです。左クリックで選択できます。")),
            screens_.log.end());
}

// The double click is set on the mouse after Point. The question names difficulty 1 as Normal, and
// its reply key "nopower" is what tells this request from others.
TEST_F(PowerSelectTest, ADoubleClickOffTheTerritoriesAsksToWatch) {
  Build("power a {\n}\npower b {\n}\n");
  Power("a");
  Power("b");
  data_->difficulty = 1;
  P().lastMark = 0;
  Point(500, 300);
  Mouse().leftDoubleClick = 1;
  Input().HandlePowerSelect();
  ASSERT_EQ(dialog.requests.size(), 1u);
  EXPECT_EQ(dialog.requests[0].replyKey, "nopower");
  EXPECT_EQ(dialog.requests[0].kind, 2);
  EXPECT_EQ(dialog.requests[0].sound, "decide11");
  EXPECT_EQ(dialog.requests[0].text,
            Sjis("ゲームモード：  Normal\nシナリオ：  s\n観戦モード\n\nこれでよろしいですか？"));
}

// The fade carries scene value 4, the same one a difficulty chosen at the title leads to.
TEST_F(PowerSelectTest, ARightClickGoesBackToTheScenarioSelection) {
  Build("power a {\n}\n");
  P().lastMark = 0;
  Point(500, 300, false, true);
  Input().HandlePowerSelect();
  const auto fades = Fades();
  ASSERT_EQ(fades.size(), 1u);
  EXPECT_EQ(fades[0]->sceneValue, 4);
  EXPECT_EQ(effects_.back(), "decide1");
}

// lastMark is left alone here, so the scene's first frame runs in full. No button is pressed, yet
// the person list opens, with a null power.
TEST_F(PowerSelectTest, WhenNoPowerCanBeChosenThePersonListOpensAtOnce) {
  Build("power a {\n  enable_select = off\n}\n");
  Power("a");
  Point(500, 300);
  Input().HandlePowerSelect();
  EXPECT_EQ(P().lastMark, 0);
  EXPECT_NE(std::find(screens_.log.begin(), screens_.log.end(), "persons roaming"),
            screens_.log.end());
}

TEST_F(PowerSelectTest, OverThePowerPanelItsHintStandsWhateverLiesBeneath) {
  // A territory was summarised, then the pointer rests on the open panel,
  // which showed its one-line hint as the pointer came in (and shows it
  // only once): over a territory beneath and over bare map alike, the
  // scene's three-line hint must not come back while the pointer is there.
  Build("power a {\n}\nspot keep {\n}\n");
  data_->GetOrCreatePower("a")->territories.insert("keep");
  const std::string panelHint = "help " + Sjis("勢力を選択してプレイします。");
  const std::string sceneHint =
      "help " + Sjis(
                    "旗のある領地を左クリックするとプレイ勢力を選択します。\n"
                    "領地以外を左クリックすると「放浪人材選択ウィンドウ」が出ます。\n"
                    "右クリックするとシナリオ選択画面に戻ります。");
  for (const bool territoryBeneath : {true, false}) {
    SCOPED_TRACE(territoryBeneath ? "a territory beneath" : "no territory beneath");
    // Each pass starts with a new input object, so the territory counts as newly pointed at and is
    // summarised again; the assertion below depends on it.
    input_.reset();
    P().lastMark = 0;
    P().mouseOverWindow = false;
    screens_.spot = data_->GetOrCreateSpot("keep");
    Point(50, 50);
    Input().HandlePowerSelect();
    ASSERT_EQ(screens_.log.back(), "detail keep");
    screens_.log.clear();
    // Puts up the panel's hint the way the panel does, which also logs it. It is the first line
    // after the clearing, so a later hint from the scene would replace it in lastHint.
    screens_.ShowHelp(Sjis("勢力を選択してプレイします。"));
    P().mouseOverWindow = true;
    for (int frame = 0; frame < 3; ++frame) {
      Point(territoryBeneath ? 50 : 500, 50);
      Input().HandlePowerSelect();
    }
    std::string lastHint;
    for (const std::string& line : screens_.log) {
      // Tests for the prefix at position 0. "help closed" has the same prefix, so closing the hint
      // would also be caught, not just replacing it.
      if (line.rfind("help ", 0) == 0) lastHint = line;
    }
    EXPECT_EQ(lastHint, panelHint);
    EXPECT_TRUE(screens_.helpOpen);
    // Off the panel, over bare map, the scene's hint comes back.
    P().mouseOverWindow = false;
    Point(500, 50);
    Input().HandlePowerSelect();
    EXPECT_EQ(screens_.log.back(), sceneHint);
  }
}

// The player's screen input as the application wires it: the player's
// resets reach the selection input.
class ForwardedInput : public ScreenInput {
 public:
  // Holds a reference, so the input must outlive this object and input_ must not be reset while it
  // is linked. The player reaches the selection input through these three calls alone.
  explicit ForwardedInput(SelectionInput& input) : input_(input) {}
  void HandlePowerSelect() override { input_.HandlePowerSelect(); }
  void ForgetSpots() override { input_.ForgetSpots(); }
  void ReleaseSpots() override { input_.ReleaseSpots(); }

 private:
  SelectionInput& input_;
};

TEST_F(PowerSelectTest, APointedTerritoryIsNotTouchedAfterTheSceneIsReset) {
  // Point at a territory, go back to the discs (the player's reset as the
  // scene changes; the world is rebuilt), then a frame off the territories:
  // the old territory must not be let go a second time.
  Build("power a {\n}\nspot keep {\n}\n");
  data_->GetOrCreatePower("a")->territories.insert("keep");
  ForwardedInput forwarded(Input());
  // From here P() calls the local object, so the link has to be put back before the test ends.
  P().Link({&flow, &dialog, &talk, &forwarded, &replies, &keys});
  P().lastMark = 0;
  screens_.spot = data_->GetOrCreateSpot("keep");
  Point(50, 50);
  Input().HandlePowerSelect();
  ASSERT_EQ(Input().hoveredSpot, screens_.spot);
  // The reset must drop the pointer without a call on the territory, because the record may
  // already be gone when the world is rebuilt.
  P().Reset();
  EXPECT_EQ(Input().hoveredSpot, nullptr);
  screens_.spot = nullptr;
  screens_.log.clear();
  Point(500, 300);
  Input().HandlePowerSelect();
  for (const std::string& line : screens_.log) EXPECT_NE(line, "hover keep off");
  // This screens is the fixture's own screen input, not the screens_ that records the calls.
  P().Link({&flow, &dialog, &talk, &screens, &replies, &keys});
}

// Unlike Reset, which forgets the territory silently, an input reset leaves the records in place,
// so the territory gets its "off" call before the pointer is cleared.
TEST_F(PowerSelectTest, AnInputResetLetsThePointedTerritoryGo) {
  Build("power a {\n}\nspot keep {\n}\n");
  ForwardedInput forwarded(Input());
  P().Link({&flow, &dialog, &talk, &forwarded, &replies, &keys});
  P().lastMark = 0;
  screens_.spot = data_->GetOrCreateSpot("keep");
  Point(50, 50);
  Input().HandlePowerSelect();
  screens_.log.clear();
  P().ResetInputState();
  EXPECT_EQ(screens_.log, (std::vector<std::string>{"hover keep off"}));
  EXPECT_EQ(Input().hoveredSpot, nullptr);
  // Pointing at it again summarises it again.
  Input().HandlePowerSelect();
  EXPECT_EQ(screens_.log.back(), "detail keep");
  P().Link({&flow, &dialog, &talk, &screens, &replies, &keys});
}

}  // namespace

namespace {

// Takes over Build, Power and the recording screens and drives a StrategyInput instead. strategy_
// belongs to the derived class, so it is destroyed before the screens_ it points to.
class StrategyInputTest : public PowerSelectTest {
 protected:
  StrategyInput& Strategy() {
    if (!strategy_) strategy_ = std::make_unique<StrategyInput>(P(), *data_, &screens_);
    return *strategy_;
  }
  std::unique_ptr<StrategyInput> strategy_;
};

// No player power is set, and that makes the player a watcher. Space is used up and raises a
// request; the map stays silent in that frame even though the pointer is on a territory.
TEST_F(StrategyInputTest, AWatcherPausesWithSpaceAndTheMapAnswersOnlyWhilePaused) {
  Build("spot keep {\n}\n");
  screens_.spot = data_->GetOrCreateSpot("keep");
  Point(50, 50);
  Mouse().spacePressed = 1;
  Strategy().HandleStrategyInput();
  EXPECT_TRUE(P().pauseRequested);
  EXPECT_EQ(Mouse().spacePressed, 0);
  EXPECT_TRUE(screens_.log.empty());
  // The request alone does not pause the tasks here, so the test sets the pause itself before the
  // second frame.
  manager_.task.paused = true;
  Strategy().HandleStrategyInput();
  EXPECT_EQ(screens_.log, (std::vector<std::string>{"hover keep on", "info keep", "detail keep"}));
  EXPECT_EQ(effects_, (std::vector<std::string>{"cursor8"}));
  manager_.task.paused = false;
}

// With a player power the map answers without a pause. Two frames at the same point give three
// lines in all, so the release on leaving is the fourth, at index 3.
TEST_F(StrategyInputTest, PointingAtATerritoryOnceLiftsItAndLeavingLetsItGo) {
  Build("power a {\n}\nspot keep {\n}\n");
  data_->playerPower = Power("a");
  screens_.spot = data_->GetOrCreateSpot("keep");
  Point(50, 50);
  Strategy().HandleStrategyInput();
  Strategy().HandleStrategyInput();
  EXPECT_EQ(screens_.log, (std::vector<std::string>{"hover keep on", "info keep", "detail keep"}));
  Point(500, 50);
  Strategy().HandleStrategyInput();
  EXPECT_EQ(screens_.log[3], "hover keep off");
  EXPECT_EQ(Strategy().hoveredSpot, nullptr);
  data_->playerPower = nullptr;
}

TEST_F(StrategyInputTest, AFifthRosterIsRefusedAndAShownTerritoryClosesItsRoster) {
  Build("power a {\n}\nspot keep {\n}\n");
  data_->playerPower = Power("a");
  screens_.spot = data_->GetOrCreateSpot("keep");
  // The roster windows are shared by the whole program and not made for the test, so their spots
  // are cleared again at the end.
  CharaWnd* rosters = TheCharaWnds();
  std::vector<SpotData*> shown;
  // Fills every roster with some other territory, so that the click on "keep" finds neither a free
  // roster nor one of its own.
  for (std::int32_t i = 0; i < kRosterCount; ++i) {
    shown.push_back(data_->GetOrCreateSpot("other" + std::to_string(i)));
    rosters[i].spot = shown.back();
  }
  Point(50, 50, true);
  Strategy().HandleStrategyInput();
  ASSERT_FALSE(dialog.requests.empty());
  // The dialog text is in code page 932 and the literal in UTF-8, so it is converted before
  // comparing.
  EXPECT_EQ(platform::Cp932ToUtf8(dialog.requests.back().text),
            "領地ウィンドウは四個以上開けません");
  EXPECT_EQ(dialog.requests.back().sound, "error1");
  EXPECT_EQ(Mouse().leftPressed, 0);
  // A click on a territory that a roster shows closes that roster.
  rosters[2].spot = screens_.spot;
  Point(50, 50, true);
  Strategy().HandleStrategyInput();
  EXPECT_EQ(rosters[2].spot, nullptr);
  EXPECT_EQ(effects_.back(), "close");
  for (std::int32_t i = 0; i < kRosterCount; ++i) rosters[i].spot = nullptr;
  data_->playerPower = nullptr;
}

// The press is left standing at 1, unlike a refused roster, where it is used up: the handler
// returns before it touches the mouse.
TEST_F(StrategyInputTest, ADelegatedTurnTakesNoInput) {
  Build("power a {\n}\nspot keep {\n}\n");
  data_->playerPower = Power("a");
  screens_.spot = data_->GetOrCreateSpot("keep");
  flow.delegated = true;
  Point(50, 50, true);
  Strategy().HandleStrategyInput();
  EXPECT_TRUE(screens_.log.empty());
  EXPECT_EQ(Mouse().leftPressed, 1);
  data_->playerPower = nullptr;
}

// Without a player power the map answers only under a pause, hence the pause set here and taken
// back at the end. ForgetSpots drops the pointer alone, so the next frame off the territories has
// nothing to let go.
TEST_F(StrategyInputTest, TheScenesResetForgetsThePointedTerritory) {
  Build("spot keep {\n}\n");
  manager_.task.paused = true;
  screens_.spot = data_->GetOrCreateSpot("keep");
  Point(50, 50);
  Strategy().HandleStrategyInput();
  ASSERT_NE(Strategy().hoveredSpot, nullptr);
  Strategy().ForgetSpots();
  screens_.log.clear();
  screens_.spot = nullptr;
  Strategy().HandleStrategyInput();
  for (const std::string& line : screens_.log) EXPECT_NE(line, "hover keep off");
  manager_.task.paused = false;
}

}  // namespace
