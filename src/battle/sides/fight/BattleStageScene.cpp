/*
 * Sets up and runs the visible battle field for three readers: the war flow, the scripts and the
 * fog, which asks this object about the battle's state. LoadMap or ShowBackdrop comes first, since
 * both reset the stage, rebind the model and switch the window's mode; placing objects and
 * building the fog then work on the stage as it stands. StartBattle later gives the model its view
 * of the running battle. The fog, the rays and the script sprites belong to this object, while the
 * window and the model only point at them, so much of the code keeps those links in step.
 */
#include "battle/sides/fight/BattleStageScene.h"

#include <algorithm>

#include "battle/field/FieldActors.h"
#include "battle/field/dungeon/DungeonObjectStore.h"
#include "battle/field/dungeon/DungeonObjects.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/field/objects/Block.h"
#include "battle/field/objects/Castler.h"
#include "battle/field/stage/NewGameStage.h"
#include "battle/sides/player/WindowTable.h"
#include "core/ScriptLimitError.h"
#include "core/files/RefusedFiles.h"
#include "core/image/AtlasChips.h"
#include "core/image/DibSurface.h"
#include "core/image/ImageFile.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/texture/TextureBudget.h"
#include "core/texture/TextureGrid.h"
#include "core/view/GameView.h"
#include "flow/GameEvent.h"
#include "script/GameData.h"
#include "script/vars/RelationKeys.h"
#include "world/DefinitionBounds.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"

namespace {

// A picture loaded into a surface; false when it cannot be.
bool LoadPicture(const std::string& path, DibSurface& picture) {
  // The size is tested as well as the load, so callers can take the picture's width and height as
  // positive.
  return !path.empty() && LoadImageFile(path, picture) && picture.bitmap.width > 0 &&
         picture.bitmap.height > 0;
}

// A backdrop of the size with the picture stretched over all of it (as
// much of it as a background shows); null when the picture budget has no
// room for it, which debug mode names.
DibSurface* StretchedCopy(const DibSurface& picture, const std::string& path, std::int32_t width,
                          std::int32_t height) {
  DibSurface* surface = NewBackdrop(width, height);
  if (surface == nullptr) {
    ReportRefusedFile(path, NoPictureRoomReason());
    return nullptr;
  }
  if (picture.SelectedBitmap() != nullptr) picture.StretchDraw(*surface->dc, 0, 0, width, height);
  return surface;
}

}  // namespace

BattleStageScene::BattleStageScene(GameMngBase& root, NewGameStage& stage, GameEvent& flow,
                                   GameData& data)
    : root_(root), stage_(stage), flow_(flow), data_(data) {}

// Each link is cut only if it still leads here, so a field, stage or filter that has since taken
// over is left alone.
BattleStageScene::~BattleStageScene() {
  if (&flow_.Field() == this) flow_.SetBattleField(nullptr);
  if (&flow_.Stage() == this) flow_.SetStageServices(nullptr);
  if (NewGameModel* model = Model(); model != nullptr && model->filter == &fog)
    model->filter = nullptr;
  // Sprites leave their owners while they still exist; the map frees them once this body has
  // ended.
  for (auto& [key, sprite] : sprites_) {
    if (sprite->owner != nullptr) sprite->owner->RemoveChara(sprite.get(), false);
  }
}

void BattleStageScene::Install() {
  flow_.SetBattleField(this);
  flow_.SetStageServices(this);
}

// Null when the window holds no model or one of another kind, so callers test the result before
// using it.
NewGameModel* BattleStageScene::Model() const {
  return dynamic_cast<NewGameModel*>(root_.window.model);
}

// ---- The battle scene ----

void BattleStageScene::BindModel() {
  // Without the flow: units placed before the battle starts keep clear of
  // one another, and nothing of the field before stays filed.
  if (NewGameModel* model = Model()) model->BindStage(false, &stage_);
}

void BattleStageScene::ResetOverlays() {
  // The model stops filtering through the fog before the fog is emptied. A filter other than this
  // fog stays.
  if (NewGameModel* model = Model(); model != nullptr && model->filter == &fog)
    model->filter = nullptr;
  fog.Clear();
  sprites_.clear();
}

// The order matters: old dungeon objects go first, then the map is loaded, then the model is bound
// to the stage the load left behind, and last the window is reset for that stage. The returned
// rect is the stage's own after loading.
IntRect BattleStageScene::LoadMap(SpotData* spot, const std::string& map,
                                  std::int32_t defendingSide) {
  // The objects of a floor before went with its scene.
  TheDungeonObjects().Clear();
  MapLoadRequest request;
  request.mapName = map;
  // A map name takes precedence; the floor built in memory is used only when the name is empty and
  // a floor map has been set.
  if (map.empty() && flow_.dungeon.floorMapSet) request.memory = &flow_.dungeon.floorMap;
  if (spot != nullptr) {
    PowerData* owner = spot->GetPower();
    const bool owned = owner != nullptr && !owner->id.empty();
    // Castle strength is scaled by 100, so 35 becomes 3500. The product is formed in 64 bits and
    // then saturated, so a huge value cannot wrap to a negative one. A spot whose owner is missing
    // or has an empty id gets 0.
    request.castleValue = owned ? SaturateInt32(std::int64_t{spot->castle} * 100) : 0;
    request.power = owner;
  } else {
    // Without a spot the battle comes from an event, whose castle value is passed on unscaled,
    // with the flow's defender as the power.
    request.castleValue = data_.GetProperty(flow_.battleEventName, "castle", "event").number;
    request.power = flow_.defenderPower;
  }
  request.side = sideOf ? sideOf(defendingSide) : nullptr;
  stage_.gridMode = 0;
  stage_.LoadMap(request);
  BindModel();
  root_.window.ResetForMode(GameView::kBattleFloor, &stage_);
  return stage_.stageRect;
}

IntRect BattleStageScene::ShowBackdrop(const std::string& picturePath, std::int32_t width,
                                       std::int32_t height) {
  DibSurface picture;
  if (!LoadPicture(picturePath, picture)) {
    // Without a usable picture the battle still gets a field, one screen in size, with no
    // background.
    stage_.ResetMap(ScreenWidth, ScreenHeight);
    BindModel();
    root_.window.ResetForMode(GameView::kNoBackground, nullptr);
    return stage_.stageRect;
  }
  // A size of 0 or less means the picture's own size, and the screen is the lower limit either
  // way. With width 0 and a picture 3000 wide, the field is the larger of 3000 and ScreenWidth.
  width = std::max(width > 0 ? width : picture.bitmap.width, ScreenWidth);
  height = std::max(height > 0 ? height : picture.bitmap.height, ScreenHeight);
  stage_.ResetMap(width, height);
  BindModel();
  // Without a view there is nothing to draw on, so no copy is made; the mode below still becomes
  // kPicture in that case.
  DibSurface* backdrop =
      root_.window.view != nullptr ? StretchedCopy(picture, picturePath, width, height) : nullptr;
  picture.Release();
  // A backdrop that found no room shows as no picture on the field the
  // picture gave.
  root_.window.ResetForMode(backdrop != nullptr || root_.window.view == nullptr
                                ? GameView::kPicture
                                : GameView::kNoBackground,
                            backdrop);
  // Comes after the reset, because the view's refusal flag has to speak of the background it was
  // just given.
  if (backdrop != nullptr) ReportRefusedBackground(picturePath);
  return stage_.stageRect;
}

void BattleStageScene::BuildFog(std::int32_t alpha) {
  // Alpha is held to 0..255, so 300 becomes 255 and -5 becomes 0. The fog covers the current stage
  // rect, which means the map must be loaded before this call, and it keeps asking this object
  // through FogFlow.
  fog.Build(stage_.stageRect, std::clamp(alpha, 0, 255), this);
  ShowFog(true);
}

void BattleStageScene::DrawMiniMap(std::int32_t alpha, bool fogFlag) {
  if (paintMiniMap) paintMiniMap(alpha, fogFlag, fog.IsBuilt());
}

// Shows or hides a fog that is already built; an unbuilt one is left alone. Repeated calls are
// harmless: the owner test keeps the fog from being added or removed twice, and hiding clears the
// model's filter only when it is this fog.
void BattleStageScene::ShowFog(bool shown) {
  NewGameModel* model = Model();
  if (!fog.IsBuilt()) return;
  if (shown) {
    if (fog.owner == nullptr) root_.window.AddChara(&fog);
    if (model != nullptr) model->filter = &fog;
  } else {
    if (fog.owner != nullptr) root_.window.RemoveChara(&fog, false);
    if (model != nullptr && model->filter == &fog) model->filter = nullptr;
  }
}

// An object is registered in two independent places. The model takes those flagged as map objects
// or missile blockers, and the window takes those with a positive size, so an invisible blocker
// can stop missiles without being drawn. Without a model the drawing part still happens, but the
// castles are not set up.
void BattleStageScene::PlaceMapObjects(SpotData* spot) {
  NewGameModel* model = Model();
  for (Chara* object : stage_.mapObjects) {
    if (object == nullptr) continue;
    const bool filed = object->battleFlags[BattleFlag::MapObject] != 0 ||
                       object->battleFlags[BattleFlag::BlocksMissiles] != 0;
    if (filed && model != nullptr) model->AddObject(object);
    if (object->Width() > 0 && object->Height() > 0) root_.window.AddChara(object);
  }
  if (model == nullptr) return;
  // The spot's own value comes first, then the script context, then 200. A spot value of 0 counts
  // as not set, so it cannot be used to ask for an empty castle area.
  std::int32_t lot = spot != nullptr ? spot->GetValue("castle_lot").number : 0;
  if (lot == 0) lot = data_.GetContextInt("btl_castle_lot", 200);
  // The castle area's radius, a distance on the field.
  lot = defbounds::Within(lot, defbounds::kFieldReach);
  // Runs after the objects are filed, so each castle is set up against a model that already holds
  // them. Slot 0 of the castle flags is read at this moment.
  for (const auto& castle : stage_.castles) castle->Init(lot, *model, stage_, flow_.castleFlags[0]);
}

bool BattleStageScene::IsDungeonFloor() const {
  return flow_.dungeonFloor;
}

std::optional<IntPoint> BattleStageScene::HomePoint() const {
  const IntPoint home = stage_.home1.stage;
  // One unset coordinate is enough to make the whole point count as missing.
  if (home.x == Unset || home.y == Unset) return std::nullopt;
  return home;
}

void BattleStageScene::ResetRays() {
  rays.Clear();
  TheWindowTable().Battle().ClearRangeCircles();
  // On the view's own-texture lists once, whatever the scene before left
  // there; the rays neither act nor stand in the battle model.
  if (GameView* view = root_.window.view) {
    view->RemoveChara(&rays);
    view->AddChara(&rays);
  }
}

void BattleStageScene::StartBattle() {
  // The pointer is copied here, so fieldFlow has to be set before the battle starts; changing it
  // later does not reach the model.
  if (NewGameModel* model = Model()) model->flow = fieldFlow;
}

void BattleStageScene::UpdateCastlers(std::int32_t attackingSide, std::int32_t defendingSide) {
  NewGameModel* model = Model();
  FieldSide* attackers = sideOf ? sideOf(attackingSide) : nullptr;
  FieldSide* defenders = sideOf ? sideOf(defendingSide) : nullptr;
  // A capture check needs the model and both sides, so if one is missing no castle is checked at
  // all.
  if (model == nullptr || attackers == nullptr || defenders == nullptr) return;
  for (const auto& castle : stage_.castles) {
    // Every castle is given the full list, as its check may look at the others too.
    castle->CheckCapture(stage_.castles, *model, *attackers, *defenders);
  }
}

// Gives the point an object stands on: a unit's current position, or for a block the middle of its
// foot line. A map object that is not a unit falls through to the block test, and anything else
// has no point.
std::optional<IntPoint> BattleStageScene::ObjectPoint(Chara& object) const {
  if (object.battleFlags[BattleFlag::MapObject] != 0) {
    if (FieldUnit* unit = AsFieldUnit(&object)) return unit->CurrentPosition();
  }
  if (object.battleFlags[BattleFlag::BlocksMovement] != 0) {
    if (const auto* block = dynamic_cast<const Block*>(&object))
      return IntPoint{block->centreX, block->footY};
  }
  return std::nullopt;
}

// ---- Scripts ----

void BattleStageScene::SetBackground(const std::string& path) {
  DibSurface picture;
  if (!LoadPicture(path, picture) || root_.window.view == nullptr) return;
  // The picture is stretched to the flow's field, not to its own size, so the field keeps its
  // measures when a script changes the background. The lower limit of 1 keeps an empty field rect
  // from asking for a surface of no size.
  const IntRect& field = flow_.fieldRect;
  DibSurface* background = StretchedCopy(picture, path, std::max(field.right - field.left, 1),
                                         std::max(field.bottom - field.top, 1));
  picture.Release();
  if (background == nullptr) return;
  root_.window.view->SetBackgroundImage(background);
  ReportRefusedBackground(path);
}

void BattleStageScene::ReportRefusedBackground(const std::string& path) const {
  if (root_.window.view != nullptr && root_.window.view->pictureRefused) ReportNoTextureRoom(path);
}

// Shows a sprite under its key, or moves the one already there. In a move the given width and
// height are ignored and the sprite keeps its size.
void BattleStageScene::ShowChara(const std::string& key, std::int32_t x, std::int32_t y,
                                 std::int32_t width, std::int32_t height) {
  // A script's place and size are held to the field and a picture's side,
  // as a definition's are: drawing costs what the picture covers.
  x = defbounds::Within(x, defbounds::kFieldReach);
  y = defbounds::Within(y, defbounds::kFieldReach);
  width = defbounds::Within(width, defbounds::kPictureSide);
  height = defbounds::Within(height, defbounds::kPictureSide);
  auto it = sprites_.find(key);
  if (it != sprites_.end()) {
    Block& sprite = *it->second;
    // A sprite that no longer has an owner is neither moved nor shown again.
    if (sprite.owner == nullptr) return;
    sprite.owner->SetCharaPos(&sprite, x, y);
    sprite.centreX = x;
    // The given y is the top edge while the block is placed by its foot: y 100 with a height of 40
    // puts the foot at 140.
    sprite.footY = y + sprite.Height();
    sprite.RebuildVertices();
    return;
  }
  const IntRect chip = GetChipRect(key);
  // If either side is missing, both come from the key's chip, so a lone width or height has no
  // effect. If the chip has no size either, nothing is shown.
  if (width <= 0 || height <= 0) {
    width = chip.right - chip.left;
    height = chip.bottom - chip.top;
  }
  if (width <= 0 || height <= 0) return;
  // The limit is tested only for new keys, so sprites already shown can still be moved when it is
  // reached.
  if (sprites_.size() >= kMostScriptCharas)
    throw ScriptLimitError(ScriptLimitError::Kind::Charas, kMostScriptCharas);
  // The block wants its centre and foot, not its corner: x 100 and width 50 give centre 125, y 20
  // and height 60 give foot 80.
  std::unique_ptr<Block> sprite =
      CreateCharaBlock(&root_.window, x + width / 2, width, height, key, y + height);
  root_.window.AddChara(sprite.get());
  sprites_[key] = std::move(sprite);
}

bool BattleStageScene::HasChara(const std::string& key) const {
  return sprites_.count(key) != 0;
}

void BattleStageScene::HideChara(const std::string& key) {
  auto it = sprites_.find(key);
  if (it == sprites_.end()) return;
  // The sprite leaves its owner first, because erasing the entry destroys it.
  if (it->second->owner != nullptr) it->second->owner->RemoveChara(it->second.get(), false);
  sprites_.erase(it);
}

void BattleStageScene::ReverseChara(const std::string& key) {
  auto it = sprites_.find(key);
  if (it != sprites_.end()) it->second->FlipHorizontal();
}

void BattleStageScene::SetBlindMode(std::int32_t mode) {
  // Any value but 0 shows the fog. Before BuildFog has run, the call does nothing and the mode is
  // not remembered.
  ShowFog(mode != 0);
}

void BattleStageScene::FireSkill(const std::string& skill, std::int32_t x, std::int32_t y,
                                 double angle) {
  if (skillShows != nullptr) skillShows->FireSkill(skill, x, y, angle);
}

void BattleStageScene::ShowCutin(const std::string& name, std::int32_t first, std::int32_t second,
                                 std::int32_t third) {
  if (skillShows != nullptr) skillShows->ShowCutin(name, first, second, third);
}

void BattleStageScene::ShowPictureSequence(const std::vector<std::string>& units,
                                           std::int32_t side) {
  if (skillShows != nullptr) skillShows->ShowPictureSequence(units, side);
}

void BattleStageScene::OpenMiniMap() {
  if (skillShows != nullptr) skillShows->OpenMiniMap();
}

void BattleStageScene::CloseMiniMap() {
  if (skillShows != nullptr) skillShows->CloseMiniMap();
}

std::int32_t BattleStageScene::ViewOriginX() const {
  return root_.window.screen.left;
}

std::int32_t BattleStageScene::ViewOriginY() const {
  return root_.window.screen.top;
}

IntPoint BattleStageScene::BattleHome() const {
  // Scripts always get a point; where the map has no home it is 0, 0, while HomePoint lets the
  // flow tell the two cases apart.
  return HomePoint().value_or(IntPoint{0, 0});
}

bool BattleStageScene::IsQuarterView() const {
  return stage_.IsQuarter();
}

void BattleStageScene::SetGoalOpen(bool open) {
  // The cast gives null both for a missing goal and for an object of another type, so either case
  // is skipped.
  if (auto* goal = dynamic_cast<DGoal*>(stage_.dungeonGoal)) goal->open = open;
}

// ---- What the fog reads ----

std::int32_t BattleStageScene::BattleStateCount() const {
  // The fog's count of battle states is the flow's opening counter, read live.
  return flow_.openingCounter;
}

bool BattleStageScene::IsBattleRunning() const {
  return flow_.battleRunning;
}

bool BattleStageScene::IsLocked() const {
  // The lock belongs to the root's task, unlike the fog's other answers here, which come from the
  // flow.
  return root_.task.IsLocked();
}

bool BattleStageScene::DeploysArmies() const {
  return !flow_.armies.Empty();
}
