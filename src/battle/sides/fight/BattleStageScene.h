#pragma once

// The battle field of the battle scene, for the war flow and the scripts:
// the stage loaded from a battle map (or a plain backdrop), its objects and
// castle points in the battle model and the view, the fog and its display
// mode, the first home point, the attack rays, the castles' capture
// checks, the points the map's objects stand on, the scene background, the
// map sprites that scripts show and a dungeon floor's goal. A dungeon
// floor's map is the one the expedition built. The mini-map and the
// cut-ins are handed on to the battle screen.
//
// Until the battle units place walls and gates, a map's walls, gates and
// dungeon objects stand as still pictures.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "battle/field/objects/Blind.h"
#include "battle/field/objects/Rays.h"
#include "core/Installed.h"
#include "event/services/StageServices.h"
#include "flow/war/BattleField.h"

class Block;
class FieldFlow;
class FieldSide;
class GameData;
class GameEvent;
class GameMngBase;
class NewGameModel;
class NewGameStage;

class BattleStageScene : public BattleField, public StageServices, private FogFlow {
 public:
  BattleStageScene(GameMngBase& root, NewGameStage& stage, GameEvent& flow, GameData& data);
  ~BattleStageScene() override;

  // The flow's battle field and the runtime's stage. Walls and gates stand
  // still unless the battle units placed their own hook first; the map
  // loader's object lists reach the flow through the hooks the battle units
  // install (InstallStaticUnitHooks).
  void Install();

  // The side controller of a side number; the sides give it (null: none).
  Hook<FieldSide*(std::int32_t)> sideOf{"BattleStageScene::sideOf"};
  // What the battle model reads of the running battle and its sides, given
  // to it when the battle starts (null: nothing).
  FieldFlow* fieldFlow = nullptr;
  // The battle screen paints the mini-map of the loaded map: the fog's
  // alpha, whether the fog stays lifted, whether the battle has fog (null:
  // no mini-map).
  Hook<void(std::int32_t, bool, bool)> paintMiniMap{"BattleStageScene::paintMiniMap"};
  // Who fires the skills scripts show and shows their cut-ins and the
  // mini-map (null: nobody).
  StageServices* skillShows = nullptr;

  // ---- BattleField ----
  void ResetOverlays() override;
  IntRect LoadMap(SpotData* spot, const std::string& map, std::int32_t defendingSide) override;
  IntRect ShowBackdrop(const std::string& picturePath, std::int32_t width,
                       std::int32_t height) override;
  void BuildFog(std::int32_t alpha) override;
  void DrawMiniMap(std::int32_t alpha, bool fogFlag) override;
  void PlaceMapObjects(SpotData* spot) override;
  std::optional<IntPoint> HomePoint() const override;
  // The attack rays emptied and put on the view's own-texture lists (the
  // range circles are emptied; the troop panel puts them on the view).
  void ResetRays() override;
  // The battle model reads the battle's run through the field flow.
  void StartBattle() override;
  void UpdateCastlers(std::int32_t attackingSide, std::int32_t defendingSide) override;
  std::optional<IntPoint> ObjectPoint(Chara& object) const override;

  // ---- StageServices ----
  void SetBackground(const std::string& path) override;
  void ShowChara(const std::string& key, std::int32_t x, std::int32_t y, std::int32_t width,
                 std::int32_t height) override;
  bool HasChara(const std::string& key) const override;
  // The sprites the scripts show (one a key).
  std::size_t CharaCount() const { return sprites_.size(); }
  void HideChara(const std::string& key) override;
  void ReverseChara(const std::string& key) override;
  void SetBlindMode(std::int32_t mode) override;
  void FireSkill(const std::string& skill, std::int32_t x, std::int32_t y, double angle) override;
  void ShowCutin(const std::string& name, std::int32_t first, std::int32_t second,
                 std::int32_t third) override;
  void ShowPictureSequence(const std::vector<std::string>& units, std::int32_t side) override;
  void OpenMiniMap() override;
  void CloseMiniMap() override;
  std::int32_t ViewOriginX() const override;
  std::int32_t ViewOriginY() const override;
  IntPoint BattleHome() const override;
  bool IsQuarterView() const override;
  // The goal of the dungeon floor on the stage opens (shown, the party may
  // leave through it) or closes; nothing without one.
  void SetGoalOpen(bool open) override;

  Blind fog;
  // The missiles' trails, drawn for one frame each (the units' ray layer).
  AttackRays rays;

 private:
  // ---- FogFlow ----
  std::int32_t BattleStateCount() const override;
  bool IsBattleRunning() const override;
  bool IsLocked() const override;
  bool IsDungeonFloor() const override;
  bool DeploysArmies() const override;

  NewGameModel* Model() const;
  // The battle model bound in free mode to the stage as it now stands.
  void BindModel();
  // Names the picture of the background just given when its tiles found no
  // room in the texture budget (debug mode).
  void ReportRefusedBackground(const std::string& path) const;
  void ShowFog(bool shown);

  GameMngBase& root_;
  NewGameStage& stage_;
  GameEvent& flow_;
  GameData& data_;
  // The map sprites scripts show, by their key.
  std::map<std::string, std::unique_ptr<Block>> sprites_;
};
