/*
 * Sets up the game flow, clears it between scenes and runs its current step. Init stores the
 * game's objects, has the flow parts build their pieces and installs members of this object as the
 * services other code reaches globally. Reset empties the battle state and then releases retired
 * records, while Act chooses the step by playMode. Flow parts attached after Init miss its set-up
 * calls.
 */
#include "flow/GameEvent.h"

#include "core/loop/GameMngBase.h"
#include "core/view/ChildLink.h"
#include "event/expr/ConditionFunctions.h"
#include "event/services/BattleQueries.h"
#include "flow/FlowParts.h"
#include "flow/war/BattleField.h"
#include "flow/war/BattleFight.h"
#include "flow/war/WarScreens.h"
#include "flow/war/WarSupport.h"
#include "script/GameData.h"
#include "ui/sheet/SheetFlow.h"

// The two link objects only store the reference to this object, so they can take it before the
// other members are built.
GameEvent::GameEvent()
    : parts_("GameEvent::parts"),
      worldLinks_(*this),
      ruleLinks_(*this),
      fight_("GameEvent::fight"),
      field_("GameEvent::field"),
      support_("GameEvent::support"),
      warScreens_("GameEvent::warScreens") {}

GameEvent::~GameEvent() {
  // A link is cleared only while it still points here: left alone it would dangle, and cleared
  // untested it would remove a replacement installed since.
  if (&TheWarDeclaration() == &declaration_) SetWarDeclaration(nullptr);
  if (GetWorldLinks() == &worldLinks_) SetWorldLinks(nullptr);
  if (GetRuleLinks() == &ruleLinks_) SetRuleLinks(nullptr);
  if (CurrentSheetFlow() == this) SetSheetFlow(nullptr);
  ForgetNameRefs();
}

void GameEvent::SetFlowParts(FlowParts* parts) {
  parts_.Set(parts);
}

void GameEvent::SetFight(BattleFight* fight) {
  fight_.Set(fight);
}

void GameEvent::SetBattleField(BattleField* field) {
  field_.Set(field);
}

void GameEvent::SetWarSupport(WarSupport* support) {
  support_.Set(support);
}

void GameEvent::SetWarScreens(WarScreens* screens) {
  warScreens_.Set(screens);
}

void GameEvent::Init(GameMngBase* gameRoot, GameWindow* worldFacade, GameData* gameData) {
  root = gameRoot;
  facade = worldFacade;
  data = gameData;

  const std::array<std::string, 6> names = {"easy", "normal", "hard", "luna", "continue", "tool"};
  std::array<std::string, 6> helps;
  // Only the first four entries have a help text: index 0 reads "mode_easy_text", while "continue"
  // and "tool" keep an empty one.
  for (std::size_t i = 0; i < 4; ++i) {
    helps[i] = data->GetContextString("mode_" + names[i] + "_text", "");
  }
  Parts().SetUpTitleMenu(names, helps);

  discCount = 0;
  discArea = IntRect{};
  // Without a "discus" setting the default is "off", so no disc is built and discCount stays 0.
  if (data->GetContextString("discus", "off") == "on") {
    discCount = Parts().BuildScenarioDiscs(!data->GetContextList("scenario_select2").items.empty());
  }
  Parts().InitBattleGraphics();
  sceneCode = 0;
  playMode = 0;
  // The window screen serves until the human side, made next, puts its own
  // screen in its place.
  SetScreenServices(&windowScreen);
  Parts().CreateSides();
  commands.Build();

  BuildConditionFunctionTable();
  InstallExpressions();
  SetRecordQueries(&worldRecords_);
  SetBattleQueries(&battleQueries_);
  SetWarDeclaration(&declaration_);
  SetWorldLinks(&worldLinks_);
  SetRuleLinks(&ruleLinks_);
  SetSheetFlow(this);
  InstallNameRefs();
}

void GameEvent::Reset() {
  if (root != nullptr) root->task.SetFps(25);
  battleRunning = false;
  openingCounter = 0;
  battleEvents.clear();
  firedConditions.clear();
  battleConditions.clear();
  ClearBattle();
  overlays.clear();
  effects.Clear(root != nullptr ? &root->window : nullptr);
  Parts().ReleaseUnits();
  // Both powers are tested before the release, because afterwards a pointer to a retired record
  // would dangle.
  if (data != nullptr) {
    // The powers of the battle to set up live on into the next scene; one
    // that was replaced in the meantime goes with the retired records.
    if (data->IsRetired(attackerPower)) attackerPower = nullptr;
    if (data->IsRetired(defenderPower)) defenderPower = nullptr;
    // Nothing else of the scene that ended points into the deleted units
    // and replaced powers any more.
    data->ReleaseRetiredRecords();
  }
}

void GameEvent::ClearBattle() {
  unitsByName.clear();
  unitsByDefinition.clear();
  fieldObjects.clear();
  staticUnits.clear();
  occupiedTiles.clear();
  temporaryUnits.clear();
  attackingLeaders = 0;
  dungeonFloor = false;
  dungeonMoveSpeed = 0;
  battleTime = 0;
  corpseCount = 0;
  checksPlacements = false;
  ResetChildLinkPool();
  Parts().ClearBattleParts();
}

// Clears less than ClearBattle: the unit lookups, the temporary units and the counters are not
// touched here.
void GameEvent::ClearLastBattle() {
  dungeon.End();
  fieldObjects.clear();
  staticUnits.clear();
  occupiedTiles.clear();
}

void GameEvent::Act() {
  switch (playMode) {
    case 1:
      RunEventScript(false, false);
      break;
    case 2:
      if (battleRunning) {
        // A dungeon floor has its own end test.
        if (dungeon.floorMapSet) {
          UpdateDungeonBattle();
        } else {
          UpdateBattle(false);
        }
        // The update can end the battle. The event script then runs in this same step instead of
        // waiting for the next Act.
        if (battleRunning) break;
      }
      RunEventScript(false, false);
      break;
    case 6:
      Parts().LoadingStep();
      break;
    default:
      break;
  }
}

// Only notes the request; nothing is loaded here, and a second call replaces the first.
void GameEvent::SetLoadTarget(const std::string& name, std::int32_t marker) {
  pendingFile = name;
  pendingLoad = marker;
}
