/*
 * Switches the game flow from one scene to another: Enter picks the set-up by scene code, and each
 * set-up resets the flow's state, rebuilds the task list, gives the view its picture or map,
 * places the scene's pieces and starts a fade-in. The flow object carries the state between
 * scenes, and the installed parts do the work of other subsystems. Loading spans two stages: the
 * loading scene shows a picture, then RunLoadingStep reads the game, prepares the map picture and
 * fades on to the opening or the strategy map. Those two scenes rely on the world size set there.
 */
#include "flow/scene/SceneSetups.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "core/Sjis.h"
#include "core/files/DataFile.h"
#include "core/files/RefusedFiles.h"
#include "core/image/DecodeReserve.h"
#include "core/image/DibSurface.h"
#include "core/image/ImageFile.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/texture/TextureBudget.h"
#include "core/texture/TextureGrid.h"
#include "core/view/EdgePanel.h"
#include "core/view/GameView.h"
#include "event/services/StageServices.h"
#include "flow/GameEvent.h"
#include "flow/scene/SceneParts.h"
#include "flow/war/BattleField.h"
#include "flow/war/BattleFight.h"
#include "script/GameData.h"
#include "ui/edge/ViewEdge.h"
#include "ui/sheet/FadeSheet.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"

namespace {

constexpr std::int32_t kBackgroundNone = 0;
constexpr std::int32_t kBackgroundPicture = 2;
constexpr std::int32_t kBackgroundMap = 3;

// The first picture of the name in the scenario folder itself.
std::string FindScenarioPicture(const std::string& name) {
  // An empty folder would count as the start of every path and let any picture through.
  if (ScenarioFolder.empty()) return {};
  for (const std::string& path : ListImageFiles("image/", name)) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (path.rfind(ScenarioFolder, 0) == 0) return path;
  }
  return {};
}

// A picture loaded into a surface of its own; false when it cannot be.
bool LoadPicture(const std::string& path, DibSurface& picture, const ImageAdmit& admit = {}) {
  return !path.empty() && LoadImageFile(path, picture, admit) && picture.bitmap.width > 0 &&
         picture.bitmap.height > 0;
}

// The map picture within kMostMapPicturePixels, refused from its header past
// it (named in debug mode); false when it cannot be loaded.
bool LoadMapPicture(const std::string& path, DibSurface& picture) {
  // A private type thrown from the size check to leave the loader early. Only this refusal is
  // caught below, and other exceptions pass through.
  struct TooLarge {};
  try {
    return LoadPicture(path, picture, [&path](std::int32_t width, std::int32_t height) {
      // Multiplied in 64 bits, as 65536 x 65536 would already overflow 32.
      if (std::int64_t{width} * height <= kMostMapPicturePixels) return;
      ReportRefusedFile(path, MapPictureTooLargeReason());
      throw TooLarge{};
    });
  } catch (const TooLarge&) {
    return false;
  }
}

// The view takes the backdrop made for the picture at path (none when no
// picture was loaded); without a view it is freed here. A backdrop the
// picture budget had no room for (null), or whose tiles the texture budget
// has none for, shows as no picture; debug mode names the file.
void ShowBackdrop(GameWindow& window, DibSurface* backdrop, const std::string& path) {
  if (window.view == nullptr) {
    if (backdrop != nullptr) backdrop->Release();
    delete backdrop;
    window.ResetForMode(kBackgroundPicture, nullptr);
    return;
  }
  if (backdrop == nullptr) {
    if (!path.empty()) ReportRefusedFile(path, NoPictureRoomReason());
    window.ResetForMode(kBackgroundNone, nullptr);
    return;
  }
  window.ResetForMode(kBackgroundPicture, backdrop);
  // Read after ResetForMode, because the flag tells how the view fared with this backdrop.
  if (window.view->pictureRefused && !path.empty()) ReportNoTextureRoom(path);
}

void Stretch(DibSurface& target, const DibSurface& picture, const IntRect& to) {
  // A picture that was never loaded has no bitmap, so callers may pass it and the target is left
  // as it was made.
  if (target.dc == nullptr || picture.SelectedBitmap() == nullptr) return;
  if (to.right <= to.left || to.bottom <= to.top) return;
  target.dc->StretchBlt(to.left, to.top, to.right - to.left, to.bottom - to.top,
                        picture.SelectedBitmap().get(), 0, 0, picture.bitmap.width,
                        picture.bitmap.height);
}

// The decimal value of a text, saturating; 0 without digits.
std::int32_t DecimalValue(const std::string& text) {
  // The text "12ab" gives 12 and "3000000000" gives 2147483647.
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  return static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

SceneSetups::SceneSetups(GameEvent& flow, SceneParts* parts)
    : flow_(flow), parts_("SceneSetups::parts") {
  parts_.Set(parts);
}

GameMngBase& SceneSetups::Root() const {
  return *flow_.root;
}

void SceneSetups::Enter(std::int32_t code) {
  // A scene's set-up decodes its pictures (the map picture, a backdrop,
  // which set the scene's size) from a reserve of its own, whatever was
  // drawn before it.
  decodes::Loading loading;
  // The codes are those the fade-outs are started with; a code without a case, such as 3, changes
  // nothing.
  switch (code) {
    case 0:
      EnterTitleScene();
      break;
    case 1:
      EnterWorldScene();
      break;
    case 2:
      EnterBattleScene();
      break;
    case 4:
      EnterSelectScene();
      break;
    case 5:
      EnterBeginScene();
      break;
    case 6:
      EnterLoadScene();
      break;
    default:
      break;
  }
}

// ---- Common steps ----

void SceneSetups::ClearFlags(bool keepMapObjectsMissing) {
  flow_.battleRunning = false;
  flow_.openingCounter = 0;
  flow_.castleFlags = {};
  flow_.messageWait = false;
  flow_.eventBattle = false;
  flow_.worldEntry = false;
  // EnterWorldScene keeps this flag, since it reads it later to choose between the existing map
  // objects and a rebuild.
  if (!keepMapObjectsMissing) flow_.mapObjectsMissing = false;
  flow_.overlays.clear();
}

// Empties the list first, so it has to run before RegisterSide and any other AddTask of the scene.
void SceneSetups::RegisterTasks() {
  Root().task.Reset();
  Root().task.AddTask(&flow_);
}

void SceneSetups::RegisterSide() {
  if (Actionable* side = parts_->ResetHumanSide()) Root().task.AddTask(side);
}

void SceneSetups::ResetScreen() {
  GameWindow& window = Root().window;
  if (window.view != nullptr) window.view->SetScroll(0, 0);
  // Moves the rectangle to the origin and keeps its size: (100, 50, 900, 650) becomes (0, 0, 800,
  // 600). The new value is complete before it is assigned, so the old edges are still there to
  // read.
  window.screen = {0, 0, window.screen.right - window.screen.left,
                   window.screen.bottom - window.screen.top};
}

// Both pointers are cleared because activeEdge may be the very object ownedEdge held.
void SceneSetups::DeleteViewEdge() {
  GameView* view = Root().window.view;
  if (view == nullptr) return;
  delete view->ownedEdge;
  view->ownedEdge = nullptr;
  view->activeEdge = nullptr;
}

// For the two map scenes, which go on using the stored edge where the title and the selection
// delete it.
void SceneSetups::UseStoredEdge() {
  if (GameView* view = Root().window.view) view->activeEdge = view->ownedEdge;
}

void SceneSetups::StartFadeIn(std::int32_t frames) {
  (new FadeInSheet(Root()))->Start(frames);
}

void SceneSetups::StartFadeOut(std::int32_t scene, std::int32_t frames) {
  (new FadeOutSheet(scene, Root()))->Start(frames);
}

// A free function, so it can run with only the flow at hand. It takes the inherited property list,
// and a scenario without a block runs nothing.
void RunScenarioBlock(GameEvent& flow) {
  GameData& data = *flow.data;
  const ScriptBlock block = data.GetInheritedPropertyList(data.ScenarioName(), "scenario", "block");
  if (!block.items.empty()) flow.RunStatementsNow(block.items);
}

void SceneSetups::RunScenarioBlock() {
  ::RunScenarioBlock(flow_);
}

// ---- Title ----

void SceneSetups::EnterTitleScene() {
  GameData& data = *flow_.data;
  std::string caption = data.GetContextString("title_name", "");
  if (DebugMode) caption += Sjis("　デバッグモード");
  parts_->SetCaption(caption);
  Root().task.SetFps(25);
  flow_.ResetEventStack();

  flow_.playMode = 0;
  ClearFlags(false);
  flow_.sceneArea = {0, 0, ScreenWidth, ScreenHeight};
  RegisterTasks();
  DeleteViewEdge();

  // The title picture: "title" raised to the screen, else "title2" at its
  // own size, else black.
  DibSurface picture;
  // The screen's size stands if neither picture loads, giving a plain backdrop that fills the
  // screen.
  EntrySize size{ScreenWidth, ScreenHeight};
  std::string path = FindScenarioPicture("title");
  if (LoadPicture(path, picture)) {
    size = AtLeast({picture.bitmap.width, picture.bitmap.height}, ScreenWidth, ScreenHeight);
  } else if (path = FindScenarioPicture("title2"); LoadPicture(path, picture)) {
    size = {picture.bitmap.width, picture.bitmap.height};
  } else {
    // An empty path keeps ShowBackdrop from naming a picture that was not loaded.
    path.clear();
  }
  DibSurface* backdrop = NewBackdrop(size.width, size.height);
  if (backdrop != nullptr) Stretch(*backdrop, picture, {0, 0, size.width, size.height});
  // Released before the view takes the backdrop, so the source is not held in memory during that
  // step.
  picture.Release();
  ShowBackdrop(Root().window, backdrop, path);
  RegisterSide();

  TitleMenuSettings settings;
  settings.right = data.GetContextInt("title_menu_right", 200);
  settings.top = data.GetContextInt("title_menu_top", 50);
  settings.space = data.GetContextInt("title_menu_space", 50);
  std::array<EntrySize, 6> sizes;
  // All sizes are gathered first, because an entry's height on the screen depends on which entries
  // above it have a picture. The index stays the entry's own, even when others are left out.
  for (std::int32_t i = 0; i < 6; ++i) sizes[i] = parts_->TitleEntrySize(i);
  const auto places = PlaceTitleEntries(settings, size.width, size.height, ScreenWidth, sizes);
  for (std::int32_t i = 0; i < 6; ++i) {
    if (places[i]) parts_->ShowTitleEntry(i, places[i]->x, places[i]->y);
  }

  ResetScreen();
  StartFadeIn(kTitleFadeFrames);
  // The next scenario's map builds its own light layer.
  parts_->InvalidateLightLayer();

  const std::string& music = data.GetContextString("title_bgm", "");
  if (!music.empty()) {
    parts_->PlayTitleMusic(music, data.GetContextInt("title_bgm_s", 0),
                           data.GetContextInt("title_volume", 0));
  } else {
    parts_->FadeOutMusic();
  }
}

// ---- Scenario selection ----

void SceneSetups::EnterSelectScene() {
  GameData& data = *flow_.data;
  flow_.playMode = 4;
  ClearFlags(false);
  flow_.sceneArea = {0, 0, ScreenWidth, ScreenHeight};
  const bool discs = data.GetContextString("discus", "off") == "on";
  // The lookup answers the plain path when no picture of the name exists.
  const bool selectBack = FindDataFile("image/select_back") != ResolveDataPath("image/select_back");
  if (discs) {
    // The discs set the area. Without a select_back picture it loses 300 from the bottom but never
    // ends above the screen's: with a screen height of 600, 1000 becomes 700 and 800 becomes 600.
    flow_.sceneArea = flow_.discArea;
    if (!selectBack) {
      flow_.sceneArea.bottom = std::max(flow_.sceneArea.bottom - 300, ScreenHeight);
    }
  }
  // The disc plane scrolls at the screen's edges within the scene area.
  flow_.fieldRect = flow_.sceneArea;
  RegisterTasks();
  DeleteViewEdge();

  const std::int32_t areaWidth = flow_.sceneArea.right - flow_.sceneArea.left;
  const std::int32_t areaHeight = flow_.sceneArea.bottom - flow_.sceneArea.top;
  if (discs && selectBack) {
    // Discs over a select_back picture use no backdrop, only an edge as large as the disc area.
    Root().window.ResetForMode(kBackgroundNone, nullptr);
    if (GameView* view = Root().window.view) {
      auto* edge = new ViewEdge(flow_.sceneArea.left, flow_.sceneArea.top, flow_.sceneArea.right,
                                flow_.sceneArea.bottom, true);
      delete view->ownedEdge;
      // The view owns the edge through ownedEdge; activeEdge is a second pointer to it and must
      // not be deleted as well.
      view->ownedEdge = edge;
      view->activeEdge = edge;
    }
  } else {
    const std::vector<std::string> pictures = ListImageFiles("image/", "pre*");
    DibSurface picture;
    const std::string path =
        pictures.empty() ? std::string()
                         : pictures[PickRandomPicture(static_cast<std::int32_t>(pictures.size()))];
    // With no pictures the path is empty, which LoadPicture answers with false.
    if (!LoadPicture(path, picture)) {
      Root().window.ResetForMode(kBackgroundNone, nullptr);
    } else {
      const std::int32_t w = picture.bitmap.width;
      const std::int32_t h = picture.bitmap.height;
      // Raised to the area's size on each axis, so the backdrop has no bare part when the scene
      // scrolls to its edges.
      const EntrySize back = AtLeast({w, h}, areaWidth, areaHeight);
      DibSurface* backdrop = NewBackdrop(back.width, back.height);
      if (backdrop != nullptr)
        Stretch(*backdrop, picture,
                CoverPicture(w, h, back.width, back.height, areaWidth, areaHeight));
      picture.Release();
      ShowBackdrop(Root().window, backdrop, path);
    }
  }
  RegisterSide();
  if (discs && flow_.discCount > 0) parts_->EnterDiscs();
  ResetScreen();
  parts_->InvalidateLightLayer();
  StartFadeIn(kSceneFadeFrames);
}

// ---- Loading ----

void SceneSetups::EnterLoadScene() {
  flow_.playMode = 6;
  RegisterTasks();
  const std::vector<std::string> pictures = ListImageFiles("image/", "load*");
  DibSurface picture;
  std::string path;
  if (!pictures.empty())
    path = pictures[PickRandomPicture(static_cast<std::int32_t>(pictures.size()))];
  bool loaded = LoadPicture(path, picture);
  // The path is assigned inside the call, so that it names the fallback picture if ShowBackdrop
  // has to report it.
  if (!loaded) loaded = LoadPicture(path = "a_system/load.png", picture);
  if (!loaded) path.clear();
  DibSurface* backdrop = NewBackdrop(ScreenWidth, ScreenHeight);
  if (loaded && backdrop != nullptr) {
    const std::int32_t w = picture.bitmap.width;
    const std::int32_t h = picture.bitmap.height;
    // Drawn at its own size. A picture larger than the screen gets a negative offset and loses
    // equal parts on both sides: 1000 wide on 800 starts at -100.
    backdrop->dc->BitBlt((ScreenWidth - w) / 2, (ScreenHeight - h) / 2, w, h,
                         picture.SelectedBitmap().get(), 0, 0);
  }
  picture.Release();
  ShowBackdrop(Root().window, backdrop, path);
  ResetScreen();
  StartFadeIn(kSceneFadeFrames);
}

// Does nothing while the task list is locked, then does the whole load in one call and fades out
// to the next scene.
void SceneSetups::RunLoadingStep() {
  if (Root().task.IsLocked()) return;
  decodes::Loading loading;
  // A pending file with pendingLoad unset names a scenario to begin; with it set, a save to load.
  // With no pending file both are skipped and the strategy map follows.
  const bool newGame = !flow_.pendingFile.empty() && flow_.pendingLoad == Unset;
  if (!flow_.pendingFile.empty()) {
    // A copy, so the name stays valid if the new game or the load changes the flow's pending file.
    const std::string name = flow_.pendingFile;
    try {
      if (newGame) {
        parts_->NewGame(name);
      } else {
        parts_->LoadGame(name);
      }
    } catch (const std::exception& failure) {
      parts_->ShowLoadFailure(failure.what());
      // Any failure goes back to the title and returns before the map picture is prepared from
      // data that may be half loaded.
      StartFadeOut(0, kSceneFadeFrames);
      return;
    } catch (...) {
      // Catches what does not derive from std::exception, which has no message to show.
      parts_->ShowLoadFailure({});
      StartFadeOut(0, kSceneFadeFrames);
      return;
    }
  }
  // Has to follow the load, because the map's name comes from the scenario now in the data.
  PrepareMapBackdrop();
  StartFadeOut(newGame ? 5 : 1, kSceneFadeFrames);
}

void SceneSetups::PrepareMapBackdrop() {
  ::PrepareMapBackdrop(flow_);
}

// Sets the world's size and hands the map picture to the view, for the opening and the strategy
// map to use. A scenario without a map name uses "world".
void PrepareMapBackdrop(GameEvent& flow) {
  GameData& data = *flow.data;
  const std::string map = data.GetProperty(data.ScenarioName(), "map", "scenario").text;
  DibSurface picture;
  const std::string path = FindDataFile("image/" + (map.empty() ? "world" : map));
  const bool loaded = LoadMapPicture(path, picture);
  const std::int32_t w = loaded ? picture.bitmap.width : 0;
  const std::int32_t h = loaded ? picture.bitmap.height : 0;
  // Set before the early return below, so both scenes have a valid size even without a view or a
  // picture; without a picture it is exactly the screen's.
  flow.worldWidth = std::max(w, ScreenWidth);
  flow.worldHeight = std::max(h, ScreenHeight);
  GameView* view = flow.root->window.view;
  if (view == nullptr || !loaded) {
    picture.Release();
    return;
  }
  // The picture itself is cut into the map's tiles: a copy would be a
  // second picture of its size, held for nothing while they are made.
  view->SetViewEdge(new DibSurface(std::move(picture)), new ViewEdge(0, 0, w, h, false));
  if (view->pictureRefused) ReportNoTextureRoom(path);
}

// ---- The opening: the choice of power ----

void SceneSetups::EnterBeginScene() {
  GameData& data = *flow_.data;
  flow_.playMode = 5;
  ClearFlags(false);
  RegisterTasks();
  // PrepareMapBackdrop must have set the size by now.
  flow_.sceneArea = {0, 0, flow_.worldWidth, flow_.worldHeight};
  // The view scrolls over the map here as on the strategy map.
  flow_.fieldRect = flow_.sceneArea;
  Root().window.ResetForMode(kBackgroundPicture, nullptr);
  UseStoredEdge();
  RegisterSide();

  // The opening starts from an empty map and makes icons only for spots whose power is marked as
  // an event power. They start hidden, and the map object list owns them.
  flow_.mapObjects.clear();
  for (const auto& [id, spot] : data.spots) {
    if (spot == nullptr) continue;
    const PowerData* power = spot->GetPower();
    if (power == nullptr || power->GetValue("event").text != "on") continue;
    if (std::unique_ptr<SpotElm> icon = parts_->MakeSpot(*spot)) {
      icon->Show(false);
      flow_.mapObjects[id] = std::move(icon);
    }
  }
  // Runs after the icons are in place and before the light layer is built.
  RunScenarioBlock();
  parts_->InvalidateLightLayer();
  parts_->BuildLightLayer(true);

  parts_->ResetInputState();
  const std::string text = data.GetProperty(data.ScenarioName(), "begin_text", "scenario").text;
  if (!text.empty()) {
    parts_->QueueNotice(text, 500, {}, {}, {});
  } else {
    parts_->QueueNotice(Sjis("プレイヤーの勢力を選択してください"), 100, {}, {}, {});
  }
  parts_->OpenPowersList();
  const std::int32_t x = data.GetProperty(data.ScenarioName(), "locate_x", "scenario").number;
  const std::int32_t y = data.GetProperty(data.ScenarioName(), "locate_y", "scenario").number;
  // Puts the scenario's start point in the middle of the screen.
  parts_->JumpTo(x - ScreenWidth / 2, y - ScreenHeight / 2);
  StartFadeIn(kSceneFadeFrames);
}

// ---- The strategy map ----

void SceneSetups::EnterWorldScene() {
  GameData& data = *flow_.data;
  flow_.playMode = 1;
  // Passing true keeps mapObjectsMissing for the test further down.
  ClearFlags(true);
  flow_.waitCountdown = Unset;
  flow_.followTarget = nullptr;
  RegisterTasks();
  if (Actionable* turn = parts_->TurnController()) Root().task.AddTask(turn);

  flow_.sceneArea = {0, 0, flow_.worldWidth, flow_.worldHeight};
  if (GameView* view = Root().window.view) {
    // The prepared grid is preferred to the current one. If both are empty, the stored world size
    // above stands.
    const TextureGrid& grid = view->preparedGrid.IsEmpty() ? view->mapGrid : view->preparedGrid;
    if (!grid.IsEmpty()) {
      flow_.sceneArea = {0, 0, std::max(grid.imageWidth, ScreenWidth),
                         std::max(grid.imageHeight, ScreenHeight)};
    }
  }
  flow_.fieldRect = flow_.sceneArea;
  Root().window.ResetForMode(kBackgroundMap, nullptr);
  UseStoredEdge();
  RegisterSide();

  if (!flow_.mapObjectsMissing) {
    for (auto& [name, object] : flow_.mapObjects) {
      // Only objects already shown are shown again; hidden ones stay hidden.
      if (object != nullptr && object->IsShown()) object->Show(true);
    }
  } else {
    // The old objects are dropped before the scenario's block runs, so none of them mix with what
    // it sets up.
    flow_.mapObjects.clear();
    RunScenarioBlock();
  }
  // Cleared only now, after the branch above has used it.
  flow_.mapObjectsMissing = false;

  for (const auto& message : flow_.worldMessages) {
    parts_->ResetInputState();
    // A message's five texts are, in order, the notice, its number, the sound, the face and the
    // answer variable. A number without digits counts as 0.
    parts_->QueueNotice(message[0], DecimalValue(message[1]), message[2], message[3], message[4]);
  }
  for (const std::string& spot : flow_.capturedSpots) parts_->StartSpotBattleEffect(spot, true);
  for (const std::string& spot : flow_.defendedSpots) parts_->StartSpotBattleEffect(spot, false);

  const std::string& scenario = data.ScenarioName();
  // Put in front, so the list is never empty and back() is valid. The last recorded point wins,
  // and the scenario's start point is used only when there is no other.
  flow_.viewPoints.insert(flow_.viewPoints.begin(),
                          {data.GetProperty(scenario, "locate_x", "scenario").number,
                           data.GetProperty(scenario, "locate_y", "scenario").number});
  const auto& last = flow_.viewPoints.back();
  parts_->JumpTo(last[0] - ScreenWidth / 2, last[1] - ScreenHeight / 2);

  // These lists are used up by this entry; left filled, they would repeat their notices and
  // effects on the next one.
  flow_.worldMessages.clear();
  flow_.capturedSpots.clear();
  flow_.defendedSpots.clear();
  flow_.viewPoints.clear();
  flow_.pendingReinforcementOrigins.clear();

  parts_->ResetHeroFlags();
  parts_->BuildLightLayer(false);
  parts_->SelectWorldMusic();

  flow_.CallEventBlock("world", 1, false, 1);
  // The flag is raised only while this script runs, so it marks events started by entering the
  // map.
  flow_.worldEntry = true;
  flow_.RunEventScript(false, true);
  flow_.worldEntry = false;
  StartFadeIn(kSceneFadeFrames);
}
