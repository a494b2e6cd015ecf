// The set-up of the battle scene: the battle field and the sides made ready,
// the view's area and the battle's backdrop.

#include "flow/scene/SceneSetups.h"

#include <cstdint>

#include "core/files/DataFile.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/view/GameView.h"
#include "event/services/StageServices.h"
#include "flow/GameEvent.h"
#include "flow/scene/SceneParts.h"
#include "flow/war/BattleField.h"
#include "flow/war/BattleFight.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"

// Sets up three kinds of battle: a dungeon floor, a war (the armies list is not empty) and an
// event battle. The floor test comes first wherever the kinds part, because a floor also adds its
// leader to the armies. The task list is rebuilt before the sides join it, and the map is loaded
// before objects and units are placed on it.
void SceneSetups::EnterBattleScene() {
  GameData& data = *flow_.data;
  BattleField& field = flow_.Field();
  BattleFight& fight = flow_.Fight();
  flow_.playMode = 2;
  flow_.battleRunning = false;
  flow_.openingCounter = 0;
  flow_.messageWait = false;
  flow_.eventBattle = false;
  flow_.worldEntry = false;
  flow_.waitCountdown = Unset;
  flow_.followTarget = nullptr;
  // A dungeon floor: the party (the human side, attacking) against the
  // floor's monsters on the map the expedition built.
  const bool floor = flow_.dungeon.floorMapSet;
  flow_.dungeonFloor = floor;
  flow_.dungeonMoveSpeed =
      floor ? data.GetProperty(flow_.dungeon.name, "move_speed", "dungeon").number : 0;
  field.ResetOverlays();
  // The default darkness; a floor's or an event's own value may replace it below.
  std::int32_t fogAlpha = data.GetContextInt("btl_blind_alpha", 160);

  RegisterTasks();
  RegisterSide();
  for (Actionable* side : fight.ResetSides()) Root().task.AddTask(side);

  const bool war = !flow_.armies.Empty();
  const std::int32_t defending = flow_.defendingSide;
  const std::int32_t attacking = flow_.attackingSide;
  // A war goes by the player's flags, an event battle by whether side 1 fights.
  const bool playerTakesPart =
      war ? flow_.playerDefends || flow_.playerAttacks : defending == 1 || attacking == 1;
  bool fog = false;
  bool fogOnMiniMap = false;
  if (floor) {
    // EnterDungeonFloor makes both powers the same neutral one, so the sides differ only in their
    // number, the attacking flag and the opponent.
    fight.SetSide(1, flow_.defenderPower, true, 2);
    fight.SetSide(2, flow_.attackerPower, false, 1);
    fight.SetSide(4, nullptr, false, 0);
    const std::int32_t blind = flow_.dungeon.blind;
    if (blind >= 1 && playerTakesPart) {
      fog = true;
      // A blind of 120 gives darkness 120 with a clear mini-map; 300 gives 255 and fog on the
      // mini-map too.
      fogAlpha = std::min(blind, 255);
      fogOnMiniMap = blind > 255;
    }
  } else if (!flow_.battleMapName.empty()) {
    PowerData* defender = flow_.defenderPower;
    PowerData* attacker = flow_.attackerPower;
    // Side 1 is kept for the player's side, whether it defends or attacks. When neither side is 1,
    // it is left empty and sides 2 and 4 fight each other: the defender takes 2 if defending is 2,
    // else 4, and the attacker the other.
    if (defending == 1) {
      fight.SetSide(1, defender, false, 2);
      fight.SetSide(2, attacker, true, 1);
      fight.SetSide(4, nullptr, false, 0);
    } else if (attacking == 1) {
      fight.SetSide(1, attacker, true, 2);
      fight.SetSide(2, defender, false, 1);
      fight.SetSide(4, nullptr, false, 0);
    } else {
      fight.SetSide(1, nullptr, false, 0);
      fight.SetSide(defending == 2 ? 2 : 4, defender, false, defending == 2 ? 4 : 2);
      fight.SetSide(defending == 2 ? 4 : 2, attacker, true, defending == 2 ? 2 : 4);
    }
    if (war) {
      fog = data.GetVar("@mode_blind").number == 1 && playerTakesPart;
    } else {
      const ScriptData blind = data.GetProperty(flow_.battleEventName, "blind", "event");
      // The text "on" keeps the default darkness, while a number from 1 up replaces it. Either way
      // the fog appears only when the player takes part.
      if (blind.text == "on") {
        fog = playerTakesPart;
      } else if (blind.number >= 1) {
        fogAlpha = blind.number;
        fog = playerTakesPart;
      }
    }
  }

  // An event battle has no spot, so the map, its objects and the script get none.
  SpotData* spot = war ? flow_.battleSpot : nullptr;
  const bool hasField = floor || !flow_.battleMapName.empty();
  if (!hasField) {
    // A backdrop of the event, or a black field, and no battle map.
    std::string picture;
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (!flow_.backgroundName.empty()) {
      picture = FindDataFile("image/" + flow_.backgroundName);
      width = data.GetProperty(flow_.battleEventName, "w", "event").number;
      height = data.GetProperty(flow_.battleEventName, "h", "event").number;
    }
    SetBattleArea(field.ShowBackdrop(picture, width, height));
  } else {
    SetBattleArea(field.LoadMap(spot, flow_.battleMapName, defending));
    if (fog) field.BuildFog(fogAlpha);
    field.DrawMiniMap(fogAlpha, fogOnMiniMap);
    field.PlaceMapObjects(spot);
    if (floor) {
      fight.DeployDungeonParty(defending, attacking);
    } else if (war) {
      fight.DeployWar(defending, attacking);
    } else {
      fight.PlaceEventUnits(defending, attacking);
    }
  }
  // The view starts at the origin and stays there if the field has no home point. Otherwise the
  // home point is centred: x 1000 on a screen 800 wide puts the left edge at 600.
  parts_->JumpTo(0, 0);
  if (hasField) {
    // Skills are ranked against the side opposite the player's.
    if (playerTakesPart) fight.RankSkillsAgainst(defending == 1 ? attacking : defending);
    field.ResetRays();
    if (const std::optional<IntPoint> home = field.HomePoint()) {
      parts_->JumpTo(home->x - ScreenWidth / 2, home->y - ScreenHeight / 2);
    }
    if (war) {
      flow_.PushBattleScript();
    } else {
      flow_.Stage().OpenMiniMap();
    }
    flow_.SelectBgm();
  }
  if (floor) parts_->ShowDungeonBackdrop();
  if (!flow_.battleEventName.empty()) flow_.RunEventScript(false, false);
  StartFadeIn(kSceneFadeFrames);
}

// Scene area and scroll area are kept equal, so the view can reach the whole field and nothing
// beyond it.
void SceneSetups::SetBattleArea(const IntRect& area) {
  flow_.sceneArea = area;
  flow_.fieldRect = area;
}
