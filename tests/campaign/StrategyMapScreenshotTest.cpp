// The default scenario's strategy map drawn by the renderer as a new game
// shows it: the world records built from the scenario's definitions, the
// territories and roads its opening commands show, the leader flag, the
// command menu and the power panel, the turn counter. Two zoom levels; with
// RENDER_TEST_PNG_DIR set the frames are written out to be looked at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>

#include "campaign/map/HeroFlagObj.h"
#include "campaign/map/MapCommands.h"
#include "campaign/map/MapContext.h"
#include "campaign/map/MapWorldLinks.h"
#include "campaign/map/Mosaic.h"
#include "campaign/map/Spot.h"
#include "campaign/map/SpotParts.h"
#include "campaign/map/TurnWnd.h"
#include "campaign/windows/DiploWnd.h"
#include "campaign/windows/MenuWnd.h"
#include "campaign/windows/PoliWnd.h"
#include "campaign/windows/PoliticsWnd.h"
#include "campaign/windows/StrategyCommands.h"
#include "campaign/windows/StrategyWindowLinks.h"
#include "core/Random.h"
#include "core/image/AtlasChips.h"
#include "core/image/DibSurface.h"
#include "core/image/FlagBitmaps.h"
#include "core/image/ImageAtlas.h"
#include "core/image/ImageFile.h"
#include "core/image/SystemImages.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/texture/TextureTable.h"
#include "core/view/Device.h"
#include "core/view/GameModel.h"
#include "core/view/GameView.h"
#include "event/services/TurnQueries.h"
#include "flow/GameEvent.h"
#include "platform/gfx/GraphicsDevice.h"
#include "script/GameData.h"
#include "script/reader/ScriptLoader.h"
#include "script/tree/ExpresElement.h"
#include "script/vars/TurnSource.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/font/UiFonts.h"
#include "ui/frame/WindowList.h"
#include "world/ContextSettings.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

constexpr std::int32_t kW = 800;
constexpr std::int32_t kH = 600;

class Manager : public GameMngBase {
 public:
  std::int32_t Run() override { return task.Run(); }
  void ClearScene() override { task.ClearTasks(); }
};

class Turn : public TurnQueries {
 public:
  PowerData* CurrentPower() const override { return current; }
  PowerData* current = nullptr;
};

class FirstTurn : public TurnSource {
 public:
  std::int32_t CurrentTurn() const override { return 0; }
};

class StrategyMapScreenshotTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetOptions();
    ResetContextSettings();
    SeedRand(1);
    cwd_ = std::make_unique<testsupport::ScopedCurrentDir>(testsupport::SourceDir());
    ScenarioFolder = "a_default/";
    DefaultFolder = "a_default/";
    ScreenWidth = kW;
    ScreenHeight = kH;
    device_ = platform::GraphicsDevice::Create({kW, kH, 60000});
    ASSERT_NE(device_, nullptr);
    D3DDevice = device_.get();
    ApplyCameraCalibration(*device_);

    SetCurrentGameData(&data_);
    data_.SetTurnSource(&turnSource_);
    LoadAllScripts(data_.Database());
    const ScriptTagMap* scenarios = data_.Database().FindKind("scenario");
    ASSERT_TRUE(scenarios && !scenarios->empty());
    scenario_ = scenarios->begin()->first;
    data_.SetScenarioName(scenario_);
    data_.InitRecordTables();
    data_.spot_capacity = data_.GetProperty(scenario_, "spot_capacity", "scenario").number;
    data_.ReadContextSettings();

    LoadImageData("", {});
    LoadImageData("2", {});
    LoadSystemImages();
    CreateUiFonts();

    manager_.window.screen = {0, 0, kW, kH};
    manager_.window.owner = &manager_;
    manager_.window.model = new GameModel(128);
    manager_.window.view = new GameView();
    manager_.window.model->Reset(&manager_.window);
    auto* picture = new DibSurface;
    ASSERT_TRUE(LoadImageFile("a_default/image/world.png", *picture));
    manager_.window.view->StartScene(&manager_.window, GameView::kMapPicture, picture);

    MapContext& context = TheMapContext();
    context.table = &table_;
    context.data = &data_;
    context.turn = &turn_;
    context.root = &manager_;
  }

  void TearDown() override {
    menu_.Close(false);
    panel_.Close(false);
    turnWnd_.Close(false);
    flag_.Detach();
    table_.clear();
    manager_.task.ClearTasks();
    HideButtonFlash(&manager_.window);
    TheButtonFlashMark().ReleaseImage();
    ReleaseSpotPartTextures();
    delete manager_.window.view;
    delete manager_.window.model;
    manager_.window.view = nullptr;
    manager_.window.model = nullptr;
    DeleteUiFonts();
    FreeSystemImages();
    ClearFlagBitmaps();
    ResetImageAtlas();
    ResetAtlasChips();
    ReleaseAllTextures();
    ResetMapContext();
    data_.Reset();
    SetCurrentGameData(nullptr);
    D3DDevice = nullptr;
    device_.reset();
    cwd_.reset();
    ResetContextSettings();
    ResetOptions();
  }

  // A new game's records: the scenario's territories first, then its
  // powers (which place their members).
  void BuildWorld() {
    for (const std::string& id :
         ListTexts(data_.GetScenarioPropertyList("scenario", scenario_, "spot"))) {
      data_.GetOrCreateSpot(id);
    }
    for (const std::string& id :
         ListTexts(data_.GetScenarioPropertyList("scenario", scenario_, "power"))) {
      powers_.push_back(data_.GetOrCreatePower(id));
    }
  }

  // The map commands of the scenario's own statements, run as the event
  // runtime runs them at the start of a new game.
  void RunMapCommands() {
    const ScriptKeyMap* scenario = data_.Database().FindDefinition("scenario", scenario_);
    ASSERT_NE(scenario, nullptr);
    auto block = scenario->find("block");
    ASSERT_NE(block, scenario->end());
    const auto* statements = dynamic_cast<const ScriptBlock*>(block->second.get());
    ASSERT_NE(statements, nullptr);
    for (const auto& element : statements->items) {
      const auto* call = dynamic_cast<const ScriptFunc*>(element.get());
      if (call == nullptr) continue;
      std::vector<std::string> args;
      for (const auto& arg : call->args) {
        if (const auto* text = dynamic_cast<const ExpresString*>(arg.get()))
          args.push_back(text->text);
      }
      if (call->name == "showspot") {
        ShowSpots(table_, data_, &manager_.window, args);
      } else if ((call->name == "linkspot" || call->name == "linkescape") && args.size() >= 2) {
        LinkSpots(table_, data_, &manager_.window, args[0], args[1], call->name == "linkescape");
      }
    }
  }

  std::vector<std::uint32_t> Render() {
    manager_.window.view->Render();
    std::vector<std::uint32_t> pixels;
    EXPECT_TRUE(device_->ReadBackBuffer(pixels));
    return pixels;
  }

  void SaveShot(const std::string& name) {
    if (const char* out = std::getenv("RENDER_TEST_PNG_DIR")) {
      device_->SaveScreenshot(std::string(out) + "/" + name + ".png");
    }
  }

  static int BrightPixels(const std::vector<std::uint32_t>& frame, const IntRect& r,
                          std::uint32_t floor = 200) {
    int count = 0;
    for (std::int32_t y = std::max(r.top, 0); y < std::min(r.bottom, kH); ++y) {
      for (std::int32_t x = std::max(r.left, 0); x < std::min(r.right, kW); ++x) {
        const std::uint32_t p = frame[static_cast<std::size_t>(y) * kW + x];
        count += ((p >> 16) & 0xFF) > floor && ((p >> 8) & 0xFF) > floor && (p & 0xFF) > floor;
      }
    }
    return count;
  }

  std::unique_ptr<testsupport::ScopedCurrentDir> cwd_;
  std::unique_ptr<platform::GraphicsDevice> device_;
  GameData data_;
  FirstTurn turnSource_;
  Turn turn_;
  std::string scenario_;
  Manager manager_;
  WindowList player_;
  StrategyCommands commands_;
  GameEvent flow_;
  MapObjectMap& table_ = flow_.mapObjects;
  std::vector<PowerData*> powers_;
  HeroFlagObj flag_;
  MenuWnd menu_{true};
  MenuWnd panel_{false};
  TurnWnd turnWnd_;
  Mosaic mosaic_;
  // The world records' links to the icons.
  MapWorldLinks zoneLinks_{flow_};
};

TEST_F(StrategyMapScreenshotTest, DefaultScenarioMapAtTwoZoomLevels) {
  BuildWorld();
  ASSERT_GE(powers_.size(), 2u);
  RunMapCommands();
  std::int32_t icons = 0, roads = 0;
  for (const auto& [name, object] : table_) (object->IsTerritory() ? icons : roads) += 1;
  EXPECT_EQ(icons, 13);
  EXPECT_EQ(roads, 20);

  // Every power's flag is a different picture.
  std::set<std::string> flags;
  for (PowerData* power : powers_) flags.insert(power->flag);
  EXPECT_EQ(flags.size(), powers_.size());

  PowerData* player = powers_[0];
  data_.playerPower = player;
  turn_.current = player;
  mosaic_.Build(data_, {0, 0, 1600, 1200}, table_,
                device_->VertexBuffer().size() > 200
                    ? static_cast<std::int32_t>(device_->VertexBuffer().size()) - 200
                    : 0);
  mosaic_.Update();
  if (mosaic_.enabled) manager_.window.AddChara(&mosaic_);

  // The leader flag of the player's master, ringed territory of the panel's
  // power.
  flag_.Reset(&manager_.window);
  flag_.Attach(player->GetMaster(), 0, false);
  EXPECT_TRUE(flag_.shown);
  auto* home = dynamic_cast<Spot*>(FindSpotIcon(table_, *player->territories.begin()));
  ASSERT_NE(home, nullptr);
  home->ShowMark(0);
  // The flag stands with its pole over the icon's centre, 18 pixels above
  // its top edge.
  EXPECT_EQ(home->flag.rect, (IntRect{home->CentreX() - 8, home->rect.top + 14 - 32,
                                      home->CentreX() + 24, home->rect.top + 14}));
  // Every territory of a power shows that power's flag.
  for (const auto& [name, object] : table_) {
    auto* icon = dynamic_cast<Spot*>(object.get());
    if (icon == nullptr || icon->spot->IsNeutral()) continue;
    EXPECT_EQ(icon->flag.Width(), 32) << name;
    EXPECT_NE(icon->flag.texture, nullptr) << name;
  }

  menu_.SetupAsCommandMenu();
  menu_.Attach(&manager_.window, &player_, &data_, &commands_, &turn_);
  panel_.SetupAsPowerPanel();
  panel_.Attach(&manager_.window, &player_, &data_, &commands_, &turn_);
  turnWnd_.Setup(&data_);
  turnWnd_.Attach(&manager_.window, &player_);
  menu_.SetPower(player, false);
  panel_.SetPower(powers_[1], false);
  turnWnd_.Show(data_);
  // Let the windows fly in and the flags and marks act.
  for (int frame = 0; frame < 30; ++frame) manager_.task.RunTasks();

  GameView& view = *manager_.window.view;
  const float calibrated = view.cameraDistance;
  // The world point at the screen's centre stays at the scroll point plus
  // half the screen whatever the camera distance.
  const auto centreOn = [&](std::int32_t x, std::int32_t y) {
    view.SetScroll(x - kW / 2, y - kH / 2);
  };

  // Near: the player's home and its neighbours at one screen pixel a map
  // pixel.
  centreOn(std::max(home->CentreX(), kW / 2), std::max(home->CentreY(), kH / 2));
  std::vector<std::uint32_t> near = Render();
  SaveShot("strategy_map_near");
  // The turn counter (at alpha 128) and the windows carry light text.
  EXPECT_GT(BrightPixels(near, {kW - 128, 0, kW, 32}, 110), 20);
  EXPECT_GT(BrightPixels(near, menu_.rect), 100);
  EXPECT_GT(BrightPixels(near, panel_.rect), 50);
  // Every territory label in view is drawn in white.
  EXPECT_GT(
      BrightPixels(near,
                   {home->label.rect.left - view.scrollX, home->label.rect.top - view.scrollY,
                    home->label.rect.right - view.scrollX, home->label.rect.bottom - view.scrollY}),
      10);

  // Close: the camera at half the distance, the home territory twice as
  // large with its flag, mark and leader flag.
  view.SetCamera(calibrated * 0.5f);
  centreOn(home->CentreX(), home->CentreY());
  std::vector<std::uint32_t> close = Render();
  SaveShot("strategy_map_close");

  // The zone display: every territory glows in its zone's colour.
  view.SetCamera(calibrated);
  centreOn(std::max(home->CentreX(), kW / 2), std::max(home->CentreY(), kH / 2));
  data_.LoadZones("zone");
  data_.SetZonesOff(false);
  SetWorldLinks(&zoneLinks_);
  data_.ShowZoneColours(true);
  EXPECT_TRUE(home->bloom.shown);
  std::vector<std::uint32_t> zones = Render();
  SaveShot("strategy_map_zones");
  EXPECT_NE(near, zones);
  data_.ShowZoneColours(false);
  EXPECT_FALSE(home->bloom.shown);
  SetWorldLinks(nullptr);

  // Far: half again as far, most of the map at once.
  view.SetCamera(calibrated * 1.5f);
  centreOn(800, 600);
  std::vector<std::uint32_t> far = Render();
  SaveShot("strategy_map_far");
  EXPECT_NE(near, far);
  EXPECT_NE(near, close);
}

TEST_F(StrategyMapScreenshotTest, DiplomacyAndPoliticsWindowsOnTheDefaultScenario) {
  BuildWorld();
  RunMapCommands();
  SetWorldLinks(&zoneLinks_);
  data_.gain_per = 100;
  // The guild of politics with its staff, as a new game sets it up.
  SpotData* guild = data_.GetOrCreateSpot("guild_hall");
  std::vector<UnitData*> staff;
  guild->GetUnits(staff);
  for (UnitData* unit : staff) unit->troopOrder = -100;
  PowerData* player = powers_[0];
  data_.playerPower = player;
  turn_.current = player;
  for (PowerData* power : powers_) power->alive = true;

  StrategyWindowLinks links;
  menu_.SetupAsCommandMenu();
  menu_.Attach(&manager_.window, &player_, &data_, &commands_, &turn_);
  panel_.SetupAsPowerPanel();
  panel_.Attach(&manager_.window, &player_, &data_, &commands_, &turn_);
  menu_.SetPower(player, false);
  DiploWnd diplomacy;
  PoliticsWnd politics;
  PoliWnd grid;
  diplomacy.Setup();
  politics.Setup();
  grid.Setup();
  diplomacy.Attach(&manager_.window, &player_, &data_, &links);
  politics.Attach(&manager_.window, &player_, &data_, &links);
  grid.Attach(&manager_.window, &player_, &data_, &links);
  politics.SetPartners(&menu_, nullptr, &grid);
  diplomacy.SetPowerPanel(&panel_);
  // One power was offered something this turn.
  PowerData* offered = powers_[1];
  player->SetTurnMark(offered->id);
  diplomacy.Open(kW / 2, kH / 2);
  politics.Open(nullptr);
  for (int frame = 0; frame < 30; ++frame) manager_.task.RunTasks();

  // Every other power has a row; the one offered to shows no live buttons.
  EXPECT_EQ(diplomacy.rowCount, static_cast<std::int32_t>(powers_.size()) - 1);
  for (std::int32_t i = 0; i < diplomacy.rowCount; ++i) {
    const bool marked = diplomacy.rowPowers[static_cast<std::size_t>(i)] == offered;
    EXPECT_EQ(diplomacy.friendshipRects[static_cast<std::size_t>(i)] == IntRect{}, marked) << i;
  }
  // The guild and the ruins' depth beside the command menu.
  EXPECT_EQ(politics.entryCount, 2);
  EXPECT_EQ(politics.restingRect.right, menu_.restingRect.left);
  std::vector<std::uint32_t> frame = Render();
  SaveShot("diplomacy_and_politics");
  EXPECT_GT(BrightPixels(frame, diplomacy.rect), 500);
  EXPECT_GT(BrightPixels(frame, politics.rect), 100);

  // The guild's staff in the politics-unit grid, framed as the first rows.
  grid.Open(*guild);
  for (int frame2 = 0; frame2 < 30; ++frame2) manager_.task.RunTasks();
  EXPECT_EQ(grid.cellCount, static_cast<std::int32_t>(staff.size()));
  Render();
  SaveShot("politics_grid");

  for (FrameWnd* window : std::initializer_list<FrameWnd*>{&diplomacy, &politics, &grid})
    window->Close(false);
  manager_.task.ClearTasks();
  manager_.window.view->frontViews.clear();
  SetWorldLinks(nullptr);
}

}  // namespace
