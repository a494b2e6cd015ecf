/*
 * Ties the shared battle windows to one battle and passes the units' events on to them. The
 * windows are attached and opened either ahead of time by the player's side or by StartBattle, and
 * windowsAttached_ tells StartBattle which of the two happened. StartBattle sets started_ and
 * ClearBattle clears it; Act and ChosenSpeed depend on it. Speech, skill cut-ins and the clock
 * also need playMode 2. The hooks sideOf and fogHides may be empty, which counts as no side and no
 * fog.
 */
#include "battle/ui/screen/BattleScreen.h"

#include "battle/field/stage/NewGameStage.h"
#include "battle/sides/Person.h"
#include "battle/sides/player/Player.h"
#include "battle/ui/screen/BattleStatusWnd.h"
#include "battle/ui/screen/Cutin.h"
#include "battle/ui/screen/CutinBuilder.h"
#include "battle/ui/screen/PauseWnd.h"
#include "battle/ui/screen/SpeechBoards.h"
#include "battle/ui/screen/TimeWnd.h"
#include "battle/ui/windows/GroupWnd.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitLinks.h"
#include "battle/units/UnitWorld.h"
#include "core/image/PictureCache.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/Options.h"
#include "flow/GameEvent.h"
#include "script/GameData.h"
#include "world/unit/UnitData.h"

BattleScreen::BattleScreen(GameMngBase& root, GameEvent& flow, GameData& data, Player& player)
    : root_(root), flow_(flow), data_(data), player_(player) {
  TheMiniMapWnd().links = this;
  voice.Attach(&root_.window, &root_.task, &data_);
}

BattleScreen::~BattleScreen() {
  // Cleared only while it still points here, so that a link set by another object in the meantime
  // survives.
  if (TheMiniMapWnd().links == this) TheMiniMapWnd().links = nullptr;
}

void BattleScreen::SetupWindows() {
  TheMiniMapWnd().Setup();
  TheBattleStatusWnd().Setup();
  TheAllLifeWnd().Setup();
  ThePauseWnd().Setup();
  TheTimeWnd().Setup();
}

void BattleScreen::BuildMiniMap(std::int32_t fogAlpha, bool fogStaysLifted, bool fogOn) {
  NewGameStage* stage = TheUnitWorld().stage;
  if (stage == nullptr) return;
  const MiniMapGrid& colours = stage->miniMap;
  // The window is built from the size of the same colour grid that DrawMap then paints, so the two
  // calls belong together in this order.
  TheMiniMapWnd().BuildForMap(&root_.window, &player_, &root_.task, false, stage->IsQuarter(),
                              colours.width, colours.height, flow_.fieldRect);
  TheMiniMapWnd().DrawMap(colours, fogOn, fogAlpha, fogStaysLifted);
}

void BattleScreen::OpenMiniMap() {
  TheMiniMapWnd().Show();
}

void BattleScreen::CloseMiniMap() {
  if (TheMiniMapWnd().IsOpen()) TheMiniMapWnd().Close(true);
}

void BattleScreen::AttachWindows() {
  // Keeps StartBattle from attaching a second time, which would switch the life list off again and
  // set its row count to 0 after it was opened.
  windowsAttached_ = true;
  GameWindow* window = &root_.window;
  TheBattleStatusWnd().Attach(window, &player_);
  ThePauseWnd().Attach(window, &player_, &root_.task);
  TheAllLifeWnd().Attach(window, &player_, &root_.task);
}

void BattleScreen::OpenWindows() {
  // Without a power the life list is not built, opened or given to the task, and it stays switched
  // off.
  if (player_.power == nullptr) return;
  TheAllLifeWnd().Rebuild();
  TheAllLifeWnd().Show();
  // Attach switched the list off; from here on Unhide may open it again.
  TheAllLifeWnd().enabled = true;
  root_.task.AddTask(&TheAllLifeWnd());
}

void BattleScreen::StartBattle() {
  started_ = true;
  // No tick count of a running clock equals -1, so the first Act redraws the clock even at tick 0.
  shownClock_ = -1;
  GameWindow* window = &root_.window;
  // A side without a power does not start its windows itself.
  if (!windowsAttached_) {
    AttachWindows();
    OpenWindows();
  }
  // Used up here: the next battle attaches its windows anew unless the player's side has done so
  // before it.
  windowsAttached_ = false;
  TheSpeechBoards().Prepare(window, &root_.task, data_);
  voice.Clear();
  Person* defending = sideOf ? sideOf(flow_.defendingSide) : nullptr;
  Person* attacking = sideOf ? sideOf(flow_.attackingSide) : nullptr;
  TheTimeWnd().Attach(window, &player_);
  // The player without a power but with a hero in this battle: the hero's
  // merit gets a row.
  UnitData* hero = nullptr;
  if (player_.power == nullptr && (flow_.playerDefends || flow_.playerAttacks))
    hero = data_.GetHero();
  TheTimeWnd().StartBattle(flow_, defending, attacking, hero);
  // Units already standing get their dots before they first move.
  for (std::int32_t number : {1, 2, 4}) {
    Person* side = sideOf ? sideOf(number) : nullptr;
    if (side == nullptr) continue;
    for (Unit* unit : side->UnitList()) {
      // Dead units and those marked isSimple get no dot here.
      if (unit != nullptr && !unit->dead && !unit->isSimple) MoveDot(*unit, unit->MapPoint());
    }
  }
  root_.task.AddTask(this);
}

void BattleScreen::OpenPause() {
  MiniMapWnd& map = TheMiniMapWnd();
  // A closed mini-map still gives its resting place, so the panel lands at the same height either
  // way.
  std::int32_t bottom = map.IsOpen() ? map.rect.top : map.restingRect.top;
  // The group panel rests above the mini-map: the panel goes above it.
  FrameWnd& groups = TheGroupWnd();
  // With the map's top at 600 and the group panel open at 560, the pause panel goes above 560. A
  // bottom of 0 or less falls back to the screen's lower edge.
  if (groups.IsOpen()) bottom = groups.rect.top;
  ThePauseWnd().OpenAbove(bottom > 0 ? bottom : ScreenHeight);
}

void BattleScreen::ClosePause() {
  if (ThePauseWnd().IsOpen()) ThePauseWnd().Close(true);
  if (TheBattleStatusWnd().IsOpen()) TheBattleStatusWnd().Close(true);
  // Done even when the sheet was already closed, so that it keeps no pointer to a unit that may go
  // away.
  TheBattleStatusWnd().unit = nullptr;
  Cutin::RetractPictureCutin();
}

std::int32_t BattleScreen::ChosenSpeed() const {
  return started_ ? ThePauseWnd().FrameRate() : 0;
}

void BattleScreen::ClearBattle() {
  TheSpeechBoards().Clear();
  voice.Clear();
  Cutin::ForgetAll();
  // Act then does nothing and ChosenSpeed gives 0 until the next StartBattle.
  started_ = false;
}

void BattleScreen::ShowCutin(const std::string& name, std::int32_t kind, std::int32_t first,
                             std::int32_t second) {
  if (UnitData* record = data_.FindUnit(name)) {
    Cutin::ShowRecordPicture(&root_.window, &root_.task, data_, *record, kind, first, second);
    return;
  }
  Cutin::CreatePictureCutin(&root_.window, &root_.task, data_, name, 0, kind, first, second);
}

void BattleScreen::ShowPictureSequence(const std::vector<std::string>& units, std::int32_t side) {
  std::vector<UnitData*> records;
  for (const std::string& name : units) {
    // Names without a unit record are dropped and the rest keep their order; if none is left, no
    // builder is made.
    if (UnitData* record = data_.FindUnit(name)) records.push_back(record);
  }
  if (records.empty()) return;
  auto* builder =
      new CutinBuilder(&root_.window, &root_.task, data_, std::move(records), side == 1);
  builder->Start();
}

void BattleScreen::MoveDot(Unit& unit, IntPoint point) {
  TheMiniMapWnd().MoveDot(unit, point.x, point.y);
}

void BattleScreen::RemoveDot(Unit& unit) {
  TheMiniMapWnd().RemoveDot(unit);
}

void BattleScreen::Speak(Unit& unit, const std::string& text, bool withVoice) {
  if (text.empty() || flow_.playMode != 2) return;
  TheSpeechBoards().Show(unit, text);
  // The board above appears in any case; the voice needs full-body pictures on, a player on
  // neither side and a unit with a record.
  if (withVoice && FullbodyDetail && !flow_.playerDefends && !flow_.playerAttacks &&
      unit.data != nullptr)
    voice.Enqueue(*unit.data, text);
}

void BattleScreen::SkillCutin(Unit& unit, SkillData& skill) {
  if (flow_.playMode != 2) return;
  Cutin::CreateSkillCutin(&root_.window, &root_.task, data_, unit, skill);
}

void BattleScreen::Act() {
  if (!started_ || flow_.playMode != 2) return;
  // The clock: redrawn at each tick.
  const std::int32_t ticks = flow_.clock.Elapsed();
  // Act runs each frame, but the window is redrawn only when the tick count has changed.
  if (ticks != shownClock_) {
    shownClock_ = ticks;
    TheTimeWnd().Redraw(true);
  }
}

bool BattleScreen::BattleRuns() const {
  return flow_.playMode == 2 && flow_.battleRunning;
}

bool BattleScreen::PlayerTakesPart() const {
  // A player with a power counts as taking part even when neither attacking nor defending; outside
  // a running battle the answer is false.
  return BattleRuns() && (flow_.playerDefends || flow_.playerAttacks || player_.power != nullptr);
}

bool BattleScreen::PlayerHasPower() const {
  return player_.power != nullptr;
}

void BattleScreen::CentreViewOn(std::int32_t x, std::int32_t y) {
  player_.JumpToCenter(x, y);
}

bool BattleScreen::OrderMoveTo(std::int32_t x, std::int32_t y) {
  return player_.OrderMoveTo(x, y);
}

bool BattleScreen::IsAttacker(const Unit& unit) const {
  return unit.IsAttacking();
}

bool BattleScreen::HiddenInFog(const Unit& unit) const {
  // An empty hook hides nothing.
  return fogHides && fogHides(unit);
}

void BattleScreen::DismissStatus() {
  BattleStatusWnd& sheet = TheBattleStatusWnd();
  if (sheet.IsOpen()) sheet.Close(true);
  sheet.unit = nullptr;
}
