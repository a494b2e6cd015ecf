#pragma once

// The pieces of the game flow that the application puts together: the
// title menu entries, the scenario discs, the human side with its input
// before play, the scene set-ups and the loading step. The game-flow object
// reaches them through FlowParts; the scene set-ups, the player's screen
// input and the discs reach back through their own small interfaces, which
// this object answers with what exists so far.

#include <array>
#include <memory>
#include <vector>

#include "app/DungeonParts.h"
#include "battle/combat/BattleCombat.h"
#include "battle/field/objects/MenuText.h"
#include "battle/sides/commander/Enemy.h"
#include "battle/sides/commander/FlowCommanderLinks.h"
#include "battle/sides/fight/BattleFloorUnits.h"
#include "battle/sides/fight/BattleStageScene.h"
#include "battle/sides/fight/BattleStageServices.h"
#include "battle/sides/fight/BattleTroopOrders.h"
#include "battle/sides/fight/BattleUnitLinks.h"
#include "battle/sides/fight/SideFight.h"
#include "battle/sides/fight/SideQueries.h"
#include "battle/sides/links/PlayerWiring.h"
#include "battle/sides/player/Player.h"
#include "battle/sides/player/select/SelectionInput.h"
#include "battle/sides/player/select/SelectionScreens.h"
#include "battle/sides/player/select/StrategyInput.h"
#include "battle/ui/SimulatedFight.h"
#include "battle/ui/screen/BattleScreen.h"
#include "battle/ui/screen/PlayerScreenLinks.h"
#include "campaign/map/Mosaic.h"
#include "campaign/select/ChoiceHooks.h"
#include "campaign/select/Discus.h"
#include "campaign/select/PersonSelectWnd.h"
#include "campaign/select/PowerSelectWnd.h"
#include "campaign/select/ScenarioSelectWnd.h"
#include "campaign/select/ScenarioTextWnd.h"
#include "flow/FlowParts.h"
#include "flow/scene/SceneParts.h"
#include "flow/scene/SceneSetups.h"

class GameManager;
class Spot;

class GameFlowParts : public FlowParts,
                      public SceneParts,
                      public SelectionScreens,
                      public DiscusHooks,
                      public ScenarioListHooks,
                      public ChoiceHooks,
                      public ReplyTargets,
                      public ScreenInput {
 public:
  static constexpr std::int32_t kMaxDiscs = 100;

  explicit GameFlowParts(GameManager& manager);
  ~GameFlowParts() override;

  // ---- FlowParts ----
  void SetUpTitleMenu(const std::array<std::string, 6>& names,
                      const std::array<std::string, 6>& helps) override;
  std::int32_t BuildScenarioDiscs(bool secondList) override;
  // The speech boards' font, surfaces and textures, once at game start
  // (BattleScreenParts.cpp).
  void InitBattleGraphics() override;
  // The selection screen's windows; once during loading, after the
  // interface fonts.
  void SetUpWindows();
  void CreateSides() override;
  void ReleaseUnits() override;
  void LoadingStep() override;
  // A loaded world: the hero's music may start again, the map picture of
  // the loaded scenario replaces the one shown before, and the light layer
  // is built afresh.
  void AfterLoad() override;
  void EnterScene(std::int32_t code) override;
  bool IsPauseRequested() const override;
  void CloseStrategyWindows() override;
  // The battle screen's windows and pause (BattleScreenParts.cpp).
  void StartBattleScreen() override;
  std::int32_t ChosenBattleSpeed() const override;
  void OpenPauseWindow() override;
  void ClosePauseWindows() override;
  void ClearBattleParts() override;

  // ---- SceneParts ----
  Actionable* ResetHumanSide() override;
  void ResetInputState() override;
  void JumpTo(std::int32_t x, std::int32_t y) override;
  EntrySize TitleEntrySize(std::int32_t index) override;
  void ShowTitleEntry(std::int32_t index, std::int32_t x, std::int32_t y) override;
  void PlayTitleMusic(const std::string& name, std::int32_t loopStart,
                      std::int32_t volume) override;
  void FadeOutMusic() override;
  void SetCaption(const std::string& caption) override;
  void EnterDiscs() override;
  void NewGame(const std::string& scenario) override;
  void LoadGame(const std::string& file) override;
  void ShowLoadFailure(const std::string& message) override;
  std::unique_ptr<SpotElm> MakeSpot(SpotData& spot) override;
  // The light layer over the scene area; it joins the scene when lit, or
  // always on the opening screen.
  void BuildLightLayer(bool always) override;
  void InvalidateLightLayer() override;
  Actionable* TurnController() override;
  // The hero's flag and the leader flags.
  void ResetHeroFlags() override;
  void SelectWorldMusic() override;
  void StartSpotBattleEffect(const std::string& spot, bool attacker) override;
  void QueueNotice(const std::string& text, std::int32_t value, const std::string& sound,
                   const std::string& face, const std::string& answerVariable) override;
  void ShowDungeonBackdrop() override;

  // ---- SelectionScreens ----
  bool HitTitleEntry(std::int32_t index, std::int32_t x, std::int32_t y) const override;
  void PointTitleEntry(std::int32_t index, bool on) override;
  std::string TitleEntryHelp(std::int32_t index) const override;
  void ClickTitleEntry(std::int32_t index) override;
  void SetGameMode(std::int32_t difficulty) override;
  // x and y are the mouse's point on the title, which is the screen's.
  void OpenLoadWindow(std::int32_t x, std::int32_t y) override;
  bool IsLoadWindowOpen() const override;
  void OpenToolWindow(std::int32_t x, std::int32_t y, bool centred) override;
  void HideFlash() override;
  bool IsHelpOpen() const override;
  void ShowHelp(const std::string& text) override;
  void CloseHelp() override;
  std::int32_t DiscCount() const override;
  bool HitDisc(std::int32_t index, std::int32_t x, std::int32_t y) const override;
  void SetDiscHover(std::int32_t index, bool on) override;
  void ChooseDisc(std::int32_t index) override;
  bool IsPrologueSettled() const override;
  void WheelPrologue(std::int32_t delta) override;
  void ScrollPrologue(std::int32_t pixels) override;
  bool UpKey() const override;
  bool DownKey() const override;
  SpotData* SpotAt(std::int32_t x, std::int32_t y) const override;
  void HoverSpot(SpotData& spot, bool on) override;
  void PulseSpot(SpotData& spot) override;
  void MarkPowerSpots(PowerData& power) override;
  void ShowSpotInfo(SpotData& spot) override;
  // At the mouse's screen point.
  void OpenSpotDetail(SpotData& spot, std::int32_t x, std::int32_t y) override;
  void CloseDetails() override;
  bool IsPowerPanelSettled() const override;
  void ShowPowerPanel(PowerData& power) override;
  void OpenPersonList(PowerData* power) override;
  bool IsPersonListSettled() const override;
  void ClosePersonList() override;
  // The powers list, compact, at the top right of the power choice.
  void OpenPowersList() override;
  bool IsPowersListSettled() const override;
  void ClosePowersList() override;
  // The territory's hiring window, flying in from its icon.
  void OpenSpotHiring(SpotData& spot) override;

  // ---- ReplyTargets ----
  // Play starts with the chosen power (0), person (1), story event as its
  // master (2) or watching (3); the loading scene then leads to the map.
  void StartNewGame(std::int32_t choice) override;
  // The shop's selected item goes back to the stock.
  void TakeOffItem() override;
  // The status window's confirmations.
  void DismissUnit() override;
  void MakeDirectVassal() override;
  void ReleasePlayer(bool keepHeroName) override;
  // The war window opens for choosing the sortie ("prewar").
  void OpenSortie() override;
  // The declared war goes to the war flow ("war").
  void SetupBattle() override;
  // The troop panel's retreat of the selected troops ("retreat_ok").
  std::vector<std::string> RetreatSelected() override;
  // The war flow's questions: the battle watched or not ("simplebattle"),
  // the support collected and the armies raised after an answer.
  void StartWar(bool simulate) override;
  void CollectSupport() override;
  void RaiseArmies() override;
  // The computer plays the rest of the player's turn ("commission2").
  void DelegateTurn(bool unitsStay) override;
  // The answers of the diplomacy, hero, politics and dungeon windows
  // (StrategyWindowReplies.cpp).
  void Propose(std::int32_t kind) override;
  std::int32_t HeroArbeit() const override;
  void SetHeroArbeit(std::int32_t mode) override;
  void Roam() override;
  void RaiseFlag() override;
  void EnterDungeon() override;
  void EraseSelectedPolitics() override;
  // The answers to the computer powers' proposals, offers and support
  // requests.
  void AnswerProposal(std::int32_t kind, bool accepted) override;
  void AcceptEmployOffer() override;
  std::string HeroName() const override;
  bool HeroIsFreeAgent() const override;
  void PenalizeBrokenSupport() override;
  void ChangeAskerFriendship(std::int32_t change) override;
  void RequestAlliedSupport() override;

  // ---- ChoiceHooks ----
  void AskDecision(const std::string& text, const std::string& replyKey) override;
  void ShowPowerDetails(PowerData& power, std::int32_t x, std::int32_t y) override;
  void ShowUnitDetails(UnitData& unit, std::int32_t x, std::int32_t y) override;
  std::optional<IntPoint> HomeIconCentre(PowerData& power) override;
  void ShowPersonPreview(UnitData& unit, const IntRect& listRect) override;
  void CloseHoverStatus() override;
  void ClosePictures() override;

  // ---- DiscusHooks ----
  void ShowPrologue(const std::string& body, const std::string& caption) override;
  void ClosePrologue() override;
  void PlaySe(const std::string& name) override;
  void ChooseScenario(const std::string& scenario) override;

  // ---- ScenarioListHooks ----
  void HelpClosed() override { CloseHelp(); }
  void StartScenario(const std::string& scenario) override;

  // ---- ScreenInput ----
  void HandleTitleMenu() override;
  void HandleScenarioSelect() override;
  void HandlePowerSelect() override;
  void HandleStrategyInput() override;
  void HandleBattleInput() override;
  void HandleBattleKeys() override;
  void ForgetSpots() override;
  void ReleaseSpots() override;
  // The power panel's portrait, when open, closes once the pointer is over
  // it.
  void LetPanelPictureTakeInput() override;
  // The mini-map's view frame (BattleScreenParts.cpp).
  void MoveViewDot(std::int32_t x, std::int32_t y) override;
  void SizeViewDot(std::int32_t mapWidth, std::int32_t mapHeight) override;

  Player* HumanSide() { return player_.get(); }
  // The side controller of a side number (1, 2 or 4); null for another
  // number or before the sides exist.
  Person* Side(std::int32_t number);
  // The unwatched battle of a war; null before the sides exist.
  SimulatedFight* Unwatched() { return unwatched_.get(); }
  // What the battle world model reads of the running battle; null before
  // the sides exist. The battle's start gives it to the model.
  FieldFlow* BattleFieldFlow() { return sideQueries_.get(); }
  // The turn controller's screens with the human side; null before the
  // sides exist.
  TurnScreens* HumanTurnScreens() { return wiring_ ? &wiring_->turnScreens : nullptr; }
  // What the war flow needs of the map and windows; null before the sides
  // exist.
  WarMapLink* WarMap() { return wiring_ ? &wiring_->warMap : nullptr; }
  // The flag of the player's hero; null before the sides exist.
  HeroFlagObj* HeroFlag() { return wiring_ ? &wiring_->heroFlag : nullptr; }
  // The human side's links; null before the sides exist.
  PlayerWiring* Wiring() { return wiring_.get(); }
  // The leader flags; null before the sides exist.
  LeaderFlags* Leaders() { return wiring_ ? &wiring_->leaderFlags : nullptr; }
  Mosaic& LightLayer() { return lightLayer_; }
  MenuText& TitleEntry(std::int32_t index) { return entries_[index]; }

 private:
  // The territory icon of the spot on the map; null when it has none.
  Spot* FindIcon(const std::string& spotId) const;

  GameManager& manager_;
  std::array<MenuText, 6> entries_;
  std::vector<std::unique_ptr<Discus>> discs_;
  ScenarioText2Wnd prologueBand_;
  ScenarioTextWnd prologue_;
  std::array<ScenarioSelectWnd, 2> lists_;
  PowerSelectWnd powerPanel_;
  PersonSelectWnd personList_;
  bool windowsSetUp_ = false;
  // The strategy map's light layer, for the whole run.
  Mosaic lightLayer_;
  SceneSetups scenes_;
  std::unique_ptr<Player> player_;
  // After the Player: it goes first and hands the runtime's screen back.
  std::unique_ptr<PlayerWiring> wiring_;
  // The fight of a war until the battle units decide it, and the battle
  // field of the battle scene.
  std::unique_ptr<SideFight> fight_;
  // The unwatched battle the fight of a war starts.
  std::unique_ptr<SimulatedFight> unwatched_;
  std::unique_ptr<BattleStageScene> stageScene_;
  // The computer sides 2 and 4.
  std::unique_ptr<Enemy> enemySide_;
  std::unique_ptr<Enemy> alliedSide_;
  // What the computer commanders ask of the running battle.
  std::unique_ptr<FlowCommanderLinks> commanderLinks_;
  // The battle screen's windows, speech boards and cut-ins.
  std::unique_ptr<BattleScreen> screen_;
  // The battle screen's windows for the player's input, and the player's
  // selection for the life list.
  std::unique_ptr<PlayerScreenLinks> screenLinks_;
  void InstallBattleScreen();
  // The talk windows' look-ups of unit records and their cut-ins
  // (TalkParts.cpp).
  void InstallTalkHooks();
  void RemoveTalkHooks();
  // What the battle units reach through the human side and the game flow.
  std::unique_ptr<BattleUnitLinks> unitLinks_;
  // What the event runtime and the battle field read of the sides.
  std::unique_ptr<SideQueries> sideQueries_;
  // The units' fighting, and the skills the event runtime fires for show.
  std::unique_ptr<BattleCombat> combat_;
  std::unique_ptr<BattleStageServices> stageServices_;
  // The script's troop commands on the battle's troops.
  std::unique_ptr<BattleTroopOrders> troopOrders_;
  // The battle units of a dungeon floor as its exit, entrance and boxes
  // meet them.
  std::unique_ptr<BattleFloorUnits> floorUnits_;
  std::unique_ptr<SelectionInput> selection_;
  std::unique_ptr<StrategyInput> strategy_;
  DungeonParts dungeon_;
};
