#include "app/LoadingSteps.h"

#include "app/GameFlowParts.h"
#include "app/GameManager.h"
#include "app/LoadingLinks.h"
#include "app/LoadingPhase.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/field/objects/Block.h"
#include "battle/field/stage/NewGameStage.h"
#include "battle/sides/player/WindowTable.h"
#include "battle/units/StaticUnitHooks.h"
#include "battle/units/UnitWorld.h"
#include "campaign/map/MapServices.h"
#include "core/ContextListHook.h"
#include "core/Random.h"
#include "core/image/ImageAtlas.h"
#include "core/loop/Options.h"
#include "flow/WorldFlowLinks.h"
#include "flow/com/ComPowers.h"
#include "flow/war/ComWarSupport.h"
#include "script/GameData.h"
#include "ui/font/UiFonts.h"

// Steps of later subsystems join the functions below in the order the
// loading runs them.

void LoadScriptsStep() {
  GameData& data = TheGameManager().gameData;
  SetCurrentGameData(&data);
  SetContextListReader([](const std::string& key) {
    GameData* current = CurrentGameData();
    return current ? ListTexts(current->GetContextList(key)) : std::vector<std::string>{};
  });
  // A syntax error is shown by the loader and ends the loading with a
  // ParseException.
  data.ReadContextSettings();
}

void LoadImagesStep() {
  const std::vector<std::string> bloom = ReadContextList("bloom");
  LoadImageData("", bloom);
  LoadImageData("2", bloom);
}

void LoadSystemStep() {
  SeedRandFromTime();
  GameManager& manager = TheGameManager();
  LoadingLinks& links = TheLoadingLinks();
  // Before any window is set up: windows select these fonts.
  CreateUiFonts();
  CreateBlockPool();
  manager.task.SetOwner(&manager);
  manager.task.SetFps(25);
  manager.task.ReserveLists(1000, 100);
  manager.CreateGameWindowParts();
  manager.gameData.Init();
  manager.CreateBattleStage();
  // The world the battle units work in, and the walls and gates that maps
  // make of them.
  UnitWorld& units = TheUnitWorld();
  units.root = &manager;
  units.data = &manager.gameData;
  units.flow = &manager.gameEvent;
  units.stage = manager.stage.get();
  units.model = dynamic_cast<NewGameModel*>(manager.window.model);
  InstallStaticUnitHooks(*manager.stage, manager.gameEvent);
  auto parts = std::make_unique<GameFlowParts>(manager);
  GameFlowParts& flowParts = *parts;
  manager.flowParts = std::move(parts);
  manager.gameEvent.SetFlowParts(&flowParts);
  // The command and condition tables, and the expression rules of every
  // script node.
  manager.gameEvent.Init(&manager, &manager.window, &manager.gameData);
  static WorldFlowLinks flowLinks(manager.gameEvent, manager.gameCtrl);
  SetGameFlowLinks(&flowLinks);
  // The turn controller answers the event runtime's turn queries and gives
  // the game data its turn.
  manager.gameCtrl.Reset(&manager.gameEvent);
  // The player's turn starts through the human side's screens (the sides
  // exist since GameEvent::Init).
  manager.gameCtrl.SetScreens(flowParts.HumanTurnScreens());
  // The computer powers decide through their own rules.
  static ComPowers comPowers;
  manager.gameCtrl.SetDecisions(&comPowers);
  // The war asks them for its support.
  static ComWarSupport warSupport(manager.gameEvent);
  manager.gameEvent.SetWarSupport(&warSupport);
  manager.gameEvent.SetTurnQueries(&manager.gameCtrl);
  manager.gameData.SetTurnSource(&manager.gameCtrl);
  // The strategy map answers the road searches, the icon links and the
  // save files' map objects.
  static MapServices mapServices(manager.gameEvent, manager.gameData);
  mapServices.Install(&manager, &flowLinks);
  // The hero's flag or the first leader flag walking its route holds the
  // events and the turns.
  mapServices.roads.SetFlagSource([] {
    auto* parts = dynamic_cast<GameFlowParts*>(TheGameManager().flowParts.get());
    HeroFlagObj* flag = parts != nullptr ? parts->HeroFlag() : nullptr;
    LeaderFlags* leaders = parts != nullptr ? parts->Leaders() : nullptr;
    return (flag != nullptr && flag->IsMoving()) ||
           (leaders != nullptr && leaders->IsFirstMoving());
  });
  // "worldskin" builds the light layer again and shows it when lit.
  mapServices.objects.rebuildLightLayer = [] {
    auto* parts = dynamic_cast<GameFlowParts*>(TheGameManager().flowParts.get());
    if (parts == nullptr) return;
    parts->InvalidateLightLayer();
    parts->BuildLightLayer(false);
  };
  // The menus ask the turn controller whose turn is running.
  TheWindowTable().menuLinks.turn = &manager.gameCtrl;
  // Items name their kind by the shop's tab captions.
  manager.gameEvent.Rules().SetItemCategories(&BuyWnd::Categories());
  links.InitWindowLayouts();
  flowParts.SetUpWindows();
}

namespace {

// The defaults of the context settings sound_volume, sound_count and
// bgm_volume.
constexpr std::int32_t kSoundVolume = -2500;
constexpr std::int32_t kSoundCount = 5;
constexpr std::int32_t kBgmVolume = -1500;

// The per-effect volumes of the scenario's sound definition.
std::vector<std::pair<std::string, std::int32_t>> SoundTableVolumes(const GameData& data) {
  std::vector<std::pair<std::string, std::int32_t>> volumes;
  for (const auto& [name, element] : data.GetSoundTable()) {
    if (auto* value = dynamic_cast<const ScriptData*>(element.get())) {
      volumes.emplace_back(name, value->number);
    } else if (auto* list = dynamic_cast<const ScriptBlock*>(element.get())) {
      volumes.emplace_back(name, ListItem(*list, 0).number);
    }
  }
  return volumes;
}

}  // namespace

void LoadSoundStep() {
  GameManager& manager = TheGameManager();
  GameData& data = manager.gameData;
  SePlayer& se = manager.se;
  se.LoadSettings(data.GetContextInt("sound_volume", kSoundVolume),
                  data.GetContextInt("sound_count", kSoundCount), SoundTableVolumes(data));
  // Without an output device effects and music stay silent.
  se.OpenDevice();
}

void SetUpMusicStep() {
  GameManager& manager = TheGameManager();
  manager.bgm.Init(manager.gameData.GetContextInt("bgm_volume", kBgmVolume),
                   MusicOff ? nullptr : manager.se.Device(), PublishLoadingProgress);
}
