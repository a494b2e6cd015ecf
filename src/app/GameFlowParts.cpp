/*
 * Builds the parts of the running game, ties them together and answers the game flow's calls to
 * them. CreateSides makes the player, the two computer sides and the battle services once; this
 * object owns them, while the game event and the global accessors hold plain pointers to them.
 * Calls that need the player test for it, since they may come before CreateSides. SetUpWindows has
 * to precede ResetHumanSide for the selection windows to be attached, and BuildScenarioDiscs has
 * to precede EnterDiscs for there to be discs to show.
 */
#include "app/GameFlowParts.h"

#include "app/GameManager.h"
#include "battle/field/input/NewGameMouse.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/sides/player/WindowTable.h"
#include "battle/ui/BattleWnd.h"
#include "battle/ui/screen/ScreenUnitLinks.h"
#include "campaign/map/MapContext.h"
#include "campaign/map/Spot.h"
#include "campaign/map/SpotAt.h"
#include "campaign/map/SpotMarks.h"
#include "campaign/select/DiscLayout.h"
#include "campaign/select/ScenarioOrder.h"
#include "core/Unset.h"
#include "core/image/PictureCache.h"
#include "core/loop/Options.h"
#include "core/loop/SceneFlow.h"
#include "core/texture/TextureGrid.h"
#include "core/view/GameView.h"
#include "flow/turn/ComDecisions.h"
#include "flow/war/WarSupport.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/frame/ScreenPlacement.h"
#include "ui/sheet/FadeSheet.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

GameFlowParts::GameFlowParts(GameManager& manager)
    : manager_(manager), scenes_(manager.gameEvent, this), dungeon_(manager) {
  // The dungeon floors are registered from the start; their player follows in CreateSides.
  dungeon_.Install();
}

// The registered pointers are withdrawn here, in the body, because the members they lead to are
// destroyed right after it. Where the address is compared first, a registration that another
// object has since replaced is left alone.
GameFlowParts::~GameFlowParts() {
  // CreateSides installs the talk hooks, so without a player there are none to remove.
  if (player_ != nullptr) RemoveTalkHooks();
  manager_.gameEvent.SetFlowParts(nullptr);
  if (fight_ != nullptr && &manager_.gameEvent.Fight() == fight_.get())
    manager_.gameEvent.SetFight(nullptr);
  if (unitLinks_ != nullptr && &TheUnitLinks() == unitLinks_.get()) SetUnitLinks(nullptr);
  FlowBattleQueries& answers = manager_.gameEvent.BattleAnswers();
  if (sideQueries_ != nullptr && &answers.Units() == sideQueries_.get())
    answers.SetUnitQueries(nullptr);
  if (commanderLinks_ != nullptr && &TheCommanderLinks() == commanderLinks_.get())
    SetCommanderLinks(nullptr);
  if (combat_ != nullptr && &TheUnitCombat() == combat_.get()) SetUnitCombat(nullptr);
  if (stageServices_ != nullptr && &manager_.gameEvent.Stage() == stageServices_.get())
    manager_.gameEvent.SetStageServices(nullptr);
  // This function holds a plain pointer to the stage services, which end with this object, so it
  // must not stay behind in the map context.
  TheMapContext().fireSpotSkill = nullptr;
  if (troopOrders_ != nullptr && &manager_.gameEvent.Troops() == troopOrders_.get())
    manager_.gameEvent.SetTroopOrders(nullptr);
}

// ---- FlowParts ----

void GameFlowParts::SetUpTitleMenu(const std::array<std::string, 6>& names,
                                   const std::array<std::string, 6>& helps) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    entries_[i].Setup(names[i], &manager_.window, helps[i]);
  }
}

// With secondList the scenarios are split into the negative group and the rest, and only the rest
// takes the order offsets; otherwise one list holds them all. Returns the number of discs made,
// which can be lower than the number of scenarios.
std::int32_t GameFlowParts::BuildScenarioDiscs(bool secondList) {
  GameData& data = manager_.gameData;
  InitDiscusFaceSettings(data);
  std::vector<std::string> first;
  std::vector<std::string> second;
  if (secondList) {
    first = OrderedScenarios(data, ScenarioGroup::Negative, {});
    second = OrderedScenarios(data, ScenarioGroup::NonNegative,
                              BuildOrderOffsets(data.GetContextList("narabijun")));
  } else {
    first = OrderedScenarios(data, ScenarioGroup::All, {});
  }
  // The layout needs the two group sizes, so it is computed before the lists are joined.
  const DiscLayout layout =
      LayoutDiscs(static_cast<std::int32_t>(first.size()), static_cast<std::int32_t>(second.size()),
                  secondList, ScreenWidth, ScreenHeight);
  first.insert(first.end(), second.begin(), second.end());
  discs_.clear();
  // The joined list and the layout's centres share one index: with three scenarios in the first
  // group and two in the second, 0 to 2 are the first and 3 and 4 the second. Scenarios past
  // kMaxDiscs get no disc.
  for (std::size_t i = 0; i < first.size() && i < static_cast<std::size_t>(kMaxDiscs); ++i) {
    auto disc = std::make_unique<Discus>();
    disc->Init(&manager_.window, data, this, first[i], layout.centres[i].x, layout.centres[i].y);
    discs_.push_back(std::move(disc));
  }
  manager_.gameEvent.discArea = layout.area;
  return static_cast<std::int32_t>(discs_.size());
}

void GameFlowParts::SetUpWindows() {
  prologueBand_.Setup();
  prologue_.Setup();
  for (ScenarioSelectWnd& list : lists_) list.Setup();
  powerPanel_.Setup(manager_.gameData);
  personList_.Setup();
  // ResetHumanSide and ShowPrologue leave these windows alone until this is set.
  windowsSetUp_ = true;
}

// Runs once; a later call returns at once and keeps the existing parts. The order matters, because
// many parts take references or plain pointers to those made before them: the screen needs the
// player, the unit links need the screen, and the fight needs the side queries.
void GameFlowParts::CreateSides() {
  if (player_ != nullptr) return;
  player_ = std::make_unique<Player>(manager_);
  wiring_ = std::make_unique<PlayerWiring>(*player_, manager_.gameEvent, manager_.gameData);
  // The battle screen's windows answer the player's battle input, and the
  // player's selection answers the life list.
  screen_ =
      std::make_unique<BattleScreen>(manager_, manager_.gameEvent, manager_.gameData, *player_);
  screenLinks_ =
      std::make_unique<PlayerScreenLinks>(*screen_, *player_, manager_, manager_.gameData);
  wiring_->battleScreen = screenLinks_.get();
  wiring_->Install(this, this);
  wiring_->infoLinks.closePersonSelect = [this] { ClosePersonList(); };
  wiring_->infoLinks.powersAdjacent = [this](const PowerData& a, const PowerData& b) {
    return manager_.gameCtrl.ArePowersAdjacent(a, b);
  };
  wiring_->flowLink.turnController = &manager_.gameCtrl;
  // The computer powers answer the player's diplomatic offers.
  wiring_->strategyWindows.turnController = &manager_.gameCtrl;
  selection_ = std::make_unique<SelectionInput>(*player_, manager_.gameData, this);
  strategy_ = std::make_unique<StrategyInput>(*player_, manager_.gameData, this);
  // Without a stage the battle scene stays null, which is why each later use in this method tests
  // it.
  if (manager_.stage != nullptr) {
    stageScene_ = std::make_unique<BattleStageScene>(manager_, *manager_.stage, manager_.gameEvent,
                                                     manager_.gameData);
    stageScene_->Install();
  }
  strategy_->heroFlag = &wiring_->heroFlag;
  strategy_->leaderFlags = &wiring_->leaderFlags;
  // The numbers 2 and 4 are the same ones under which Side finds these two.
  enemySide_ = std::make_unique<Enemy>(&manager_, 2);
  alliedSide_ = std::make_unique<Enemy>(&manager_, 4);
  commanderLinks_ = std::make_unique<FlowCommanderLinks>(manager_.gameEvent, manager_.gameData);
  // The commanders read the war's clock.
  commanderLinks_->SetClock(&manager_.gameEvent.clock);
  SetCommanderLinks(commanderLinks_.get());
  unitLinks_ =
      std::make_unique<ScreenUnitLinks>(*player_, manager_.gameEvent, manager_.gameData, *screen_);
  SetUnitLinks(unitLinks_.get());
  if (stageScene_ != nullptr) {
    unitLinks_->fog = &stageScene_->fog;
    unitLinks_->rays = &stageScene_->rays;
  }
  sideQueries_ = std::make_unique<SideQueries>(manager_.gameEvent, player_.get(), enemySide_.get(),
                                               alliedSide_.get());
  // The flow answers the runtime's battle questions and hands those of the
  // units and sides on to them.
  manager_.gameEvent.BattleAnswers().SetUnitQueries(sideQueries_.get());
  combat_ = std::make_unique<BattleCombat>();
  SetUnitCombat(combat_.get());
  stageServices_ = std::make_unique<BattleStageServices>(manager_);
  manager_.gameEvent.SetStageServices(stageServices_.get());
  // A territory's battle effect fires the scenario's "spot_fire1/2" skill
  // through the same invisible shooter as the scripts' "doskill".
  TheMapContext().fireSpotSkill = [services = stageServices_.get()](
                                      const std::string& skill, std::int32_t x, std::int32_t y) {
    services->FireSkill(skill, x, y, 0.0);
  };
  // The battle scene answers the stage's questions (fog, sprites, view) and
  // hands the skills fired for show on.
  if (stageScene_ != nullptr) {
    stageScene_->skillShows = stageServices_.get();
    // This takes the place of the registration made above; without a battle scene the plain
    // services stay registered.
    manager_.gameEvent.SetStageServices(stageScene_.get());
  }
  dungeon_.SetPlayer(player_.get());
  troopOrders_ = std::make_unique<BattleTroopOrders>(
      manager_.gameEvent, manager_.gameData, [this](std::int32_t number) { return Side(number); });
  manager_.gameEvent.SetTroopOrders(troopOrders_.get());
  fight_ = std::make_unique<SideFight>(manager_.gameEvent, manager_.stage.get(), *sideQueries_);
  manager_.gameEvent.SetFight(fight_.get());
  // The unwatched battle routes its missiles through the unit links and is
  // shown in the simulation window.
  unwatched_ = std::make_unique<SimulatedFight>(manager_.gameEvent, manager_.stage.get());
  fight_->SetUnwatched(unwatched_.get());
  // The route captures the unit links themselves, so they have to exist by now.
  unwatched_->SetRoute([links = unitLinks_.get()](BattleSimulation* simulation) {
    links->SetSimulation(simulation);
  });
  unwatched_->SetWindow(&TheBattleWnd());
  // The battle conditions of an unwatched battle ask its commanders.
  sideQueries_->SetUnwatched(unwatched_.get());
  // Sides and model are looked up at each call and not stored, so a model the window gets later is
  // found too. A model of another type comes out as null.
  floorUnits_ = std::make_unique<BattleFloorUnits>(
      manager_.gameEvent, [this](std::int32_t number) { return Side(number); },
      [this] { return dynamic_cast<NewGameModel*>(manager_.window.model); });
  floorUnits_->Install();
  if (stageScene_ != nullptr) {
    stageScene_->sideOf = [this](std::int32_t number) -> FieldSide* { return Side(number); };
    stageScene_->fieldFlow = sideQueries_.get();
  }
  // This comes last because it sets its functions on the battle scene, the troop orders and the
  // stage services, and passes over whichever is still null.
  InstallBattleScreen();
  InstallTalkHooks();
}

void GameFlowParts::ReleaseUnits() {
  // Before CreateSides every lookup gives null and nothing is released.
  for (std::int32_t number : {1, 2, 4}) {
    if (Person* side = Side(number)) side->ReleaseUnits();
  }
}

// The numbers are 1 for the player, 2 for the enemy and 4 for the ally. Any other number, 3
// included, gives null, and so does a valid one before CreateSides.
Person* GameFlowParts::Side(std::int32_t number) {
  switch (number) {
    case 1:
      return player_.get();
    case 2:
      return enemySide_.get();
    case 4:
      return alliedSide_.get();
    default:
      return nullptr;
  }
}

void GameFlowParts::LoadingStep() {
  scenes_.RunLoadingStep();
}

void GameFlowParts::AfterLoad() {
  if (player_ != nullptr) player_->heroBgmPlaying = false;
  // The world scene shows the map grid it finds; the loaded scenario's
  // picture comes with the next loading step.
  if (GameView* view = manager_.window.view) ReleaseTextureGrid(view->mapGrid);
  // The light layer was built from the earlier scenario's map, so it is marked for a new build.
  InvalidateLightLayer();
}

void GameFlowParts::EnterScene(std::int32_t code) {
  scenes_.Enter(code);
}

bool GameFlowParts::IsPauseRequested() const {
  return player_ != nullptr && player_->pauseRequested;
}

void GameFlowParts::CloseStrategyWindows() {
  if (player_ != nullptr) player_->CloseStrategyWindows(false);
}

// ---- SceneParts ----

Actionable* GameFlowParts::ResetHumanSide() {
  // Null tells the caller that there is no human side yet. Otherwise the player is reset before
  // any window is attached to it, and the play mode then decides which windows join.
  if (player_ == nullptr) return nullptr;
  player_->Reset();
  if (windowsSetUp_ && manager_.gameEvent.playMode == PlayMode::Select) {
    GameData& data = manager_.gameData;
    if (data.GetContextString("discus", "off") == "on") {
      prologueBand_.AttachTo(data, &manager_.window, player_.get());
    } else {
      // The lists: the first always, the second when the scenarios are
      // split; the prologue opens empty beside them.
      prologue_.AttachTo(data, &manager_.window, player_.get());
      prologue_.ShowText(nullptr, {});
      // The list is given the prologue window, so that one is attached and opened first.
      lists_[0].AttachTo(data, prologue_, *this, &manager_.window, player_.get());
      lists_[0].OpenList(false, nullptr);
      if (data.GetContextInt("scenario_select2", 0) != 0) {
        lists_[1].AttachTo(data, prologue_, *this, &manager_.window, player_.get());
        lists_[1].OpenList(true, &lists_[0]);
      }
    }
  }
  if (windowsSetUp_ && manager_.gameEvent.playMode == PlayMode::Begin) {
    // The power panel and the person list refer to each other, so they are attached as a pair.
    powerPanel_.AttachTo(manager_.gameData, *this, &personList_, &manager_.window, player_.get());
    personList_.AttachTo(manager_.gameData, *this, powerPanel_, &manager_.window, player_.get());
  }
  return player_.get();
}

void GameFlowParts::ResetInputState() {
  if (player_ != nullptr) player_->ResetInputState();
}

void GameFlowParts::JumpTo(std::int32_t x, std::int32_t y) {
  if (player_ != nullptr) player_->JumpTo(x, y);
}

// The index is not checked here; SetUpTitleMenu prepares the entries 0 to 5. The size comes from
// the distance between the rectangle's edges.
EntrySize GameFlowParts::TitleEntrySize(std::int32_t index) {
  const IntRect& r = entries_[index].rect;
  return {r.right - r.left, r.bottom - r.top};
}

void GameFlowParts::ShowTitleEntry(std::int32_t index, std::int32_t x, std::int32_t y) {
  // ShowAt takes y before x, the reverse of this method's own order.
  entries_[index].ShowAt(y, x);
}

void GameFlowParts::PlayTitleMusic(const std::string& name, std::int32_t loopStart,
                                   std::int32_t volume) {
  // A volume of 0 means that none was given, not silence: 0 is passed on as Unset, while 80 is
  // passed as 80.
  manager_.bgm.Play(name, loopStart, true, volume == 0 ? Unset : volume, false, false);
}

void GameFlowParts::FadeOutMusic() {
  manager_.bgm.StopAll(true);
}

void GameFlowParts::SetCaption(const std::string& caption) {
  platform::SetWindowTitle(caption);
}

// The window and the task list get plain pointers while discs_ keeps ownership, and each disc is
// restarted before it joins them.
void GameFlowParts::EnterDiscs() {
  for (const auto& disc : discs_) {
    disc->Restart();
    manager_.window.AddChara(disc.get());
    manager_.task.AddTask(disc.get());
  }
}

void GameFlowParts::NewGame(const std::string& scenario) {
  manager_.gameData.NewGame(scenario);
}

void GameFlowParts::LoadGame(const std::string& file) {
  manager_.gameData.LoadGame(file);
}

Actionable* GameFlowParts::TurnController() {
  return &manager_.gameCtrl;
}

void GameFlowParts::BuildLightLayer(bool always) {
  GameView* view = manager_.window.view;
  // What the view's vertex buffer holds beyond the reserve is the room for the layer. No view
  // gives 0, and a buffer smaller than the reserve gives a negative number.
  const std::int32_t room =
      view != nullptr ? static_cast<std::int32_t>(view->vertices.size()) - GameView::kVertexReserve
                      : 0;
  lightLayer_.Build(manager_.gameData, manager_.gameEvent.sceneArea, manager_.gameEvent.mapObjects,
                    room);
  lightLayer_.Update();
  // The layer is built and updated even when it is switched off; only putting it on the scene's
  // list depends on the switch, and "always" overrides that.
  if (!always && !lightLayer_.enabled) return;
  // Once on the scene's lists, also when "worldskin" builds it again.
  manager_.window.RemoveChara(&lightLayer_, false);
  manager_.window.AddChara(&lightLayer_);
}

void GameFlowParts::InvalidateLightLayer() {
  lightLayer_.Invalidate();
}

void GameFlowParts::SelectWorldMusic() {
  manager_.gameEvent.SelectWorldBgm();
}

// All flags are reset first, and the hero's own flag is then attached only for a hero who plays
// without a power. With a player power set, or when the data reports the player as powerless, it
// stays off.
void GameFlowParts::ResetHeroFlags() {
  if (wiring_ == nullptr) return;
  wiring_->leaderFlags.Reset(&manager_.window);
  HeroFlagObj& flag = wiring_->heroFlag;
  flag.Reset(&manager_.window);
  GameData& data = manager_.gameData;
  if (data.playerPower == nullptr && data.hero != nullptr && !data.IsPlayerPowerless())
    flag.Attach(data.hero, 0, false);
}

void GameFlowParts::StartSpotBattleEffect(const std::string& spot, bool attacker) {
  Spot* icon = FindIcon(spot);
  // A spot without an icon, or with a hidden one, gets no effect.
  if (icon != nullptr && icon->IsShown()) icon->SetBattle(attacker);
}

// The caller owns the new icon and sees it only as a SpotElm; code that needs the full Spot, such
// as NearestSpotWithRoom, casts back to it.
std::unique_ptr<SpotElm> GameFlowParts::MakeSpot(SpotData& spot) {
  return std::make_unique<Spot>(spot, &manager_.window);
}

void GameFlowParts::ShowLoadFailure(const std::string& message) {
  platform::ShowMessage(message);
}

// The reply key stays empty because nobody fetches an answer by key here; the name of the answer
// variable is passed along instead.
void GameFlowParts::QueueNotice(const std::string& text, std::int32_t value,
                                const std::string& sound, const std::string& face,
                                const std::string& answerVariable) {
  manager_.gameEvent.Screen().OpenDialogEx(text, {}, 1, face, value, sound, answerVariable);
}

void GameFlowParts::ShowDungeonBackdrop() {
  dungeon_.ShowBackdrop();
}
