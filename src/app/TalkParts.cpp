// The talk windows joined to the world's records and the screen's cut-ins:
// a unit record's face, display name and help for the message window and
// the name label (a generic unit "name+N" has no definition of its own
// name), a notice's queued cut-ins, the master's cut-in of a diplomacy
// notice and the status line it writes.

#include "app/GameFlowParts.h"
#include "app/GameManager.h"
#include "battle/sides/player/WindowTable.h"
#include "battle/ui/screen/Cutin.h"
#include "ui/talk/TalkHooks.h"
#include "world/power/PowerData.h"
#include "world/unit/UnitData.h"

namespace {

// The third power's master flies in by itself; the partner's stands
// beside the status panel's portrait.
constexpr std::int32_t kThirdPowerKind = 5;

}  // namespace

void GameFlowParts::InstallTalkHooks() {
  TalkHooks& hooks = TheTalkHooks();
  GameData& data = manager_.gameData;
  hooks.unitFace = [&data](std::string_view name) -> std::optional<std::string> {
    const UnitData* unit = data.FindUnit(name);
    if (unit == nullptr) return std::nullopt;
    return unit->GetValue("face").text;
  };
  hooks.unitLabel = [&data](std::string_view name) -> std::optional<UnitLabel> {
    const UnitData* unit = data.FindUnit(name);
    if (unit == nullptr) return std::nullopt;
    return UnitLabel{unit->GetName(), unit->GetUnitValue("help").text};
  };
  hooks.showRecordPicture = [this](const std::string& name, std::int32_t kind) {
    if (UnitData* unit = manager_.gameData.FindUnit(name))
      Cutin::ShowRecordPicture(&manager_.window, &manager_.task, manager_.gameData, *unit, kind, 0,
                               0);
  };
  hooks.showNamedPicture = [this](const std::string& name, std::int32_t kind) {
    Cutin::CreatePictureCutin(&manager_.window, &manager_.task, manager_.gameData, name, 0, kind, 0,
                              0);
  };
  hooks.showMasterCutin = [this](const PowerData* power, std::int32_t kind) {
    UnitData* master = power != nullptr ? power->GetMaster() : nullptr;
    if (master == nullptr || master == &EmptyMasterRecord()) return;
    std::int32_t x = 0, bottom = 0;
    if (kind != kThirdPowerKind) {
      // Its left edge at the portrait's right, its bottom at the
      // portrait's bottom; nothing when the panel shows no portrait.
      FrameWnd* portrait = TheWindowTable().powerPanel.portrait;
      if (portrait == nullptr || !portrait->IsOpen()) return;
      x = portrait->rect.right;
      bottom = portrait->rect.bottom;
    }
    Cutin::ShowRecordPicture(&manager_.window, &manager_.task, manager_.gameData, *master, kind, x,
                             bottom);
  };
  hooks.showStatus = [](const std::string& text) {
    MenuWnd& panel = TheWindowTable().powerPanel;
    if (panel.IsOpen()) panel.SetStatusText(text);
  };
}

void GameFlowParts::RemoveTalkHooks() {
  TalkHooks& hooks = TheTalkHooks();
  hooks.unitFace = nullptr;
  hooks.unitLabel = nullptr;
  hooks.showRecordPicture = nullptr;
  hooks.showNamedPicture = nullptr;
  hooks.showMasterCutin = nullptr;
  hooks.showStatus = nullptr;
}
