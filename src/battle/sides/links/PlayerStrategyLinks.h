#pragma once

// What the strategy windows reach through the player's controller: the
// command menu's commands (StrategyCommands) and the territory rosters' and
// war window's needs (RosterLinks). Notices, decisions, pictures, the
// window and the territory under the mouse and the support-request mode
// are the Player's; the help, status, hiring and tool windows are the
// window table's. The diplomacy, politics, dungeon-list and hero-troop
// windows do not exist yet: those operations keep the bases' "nothing
// there".

#include "campaign/windows/RosterLinks.h"
#include "campaign/windows/StrategyCommands.h"

class GameData;
class Player;

class PlayerStrategyLinks : public RosterLinks, public StrategyCommands {
 public:
  explicit PlayerStrategyLinks(Player& player) : player_(player) {}

  // ---- The player's controller ----
  void ShowError(const std::string& text) override;
  void OpenDialog(const std::string& text, const std::string& replyKey, std::int32_t kind,
                  std::int32_t value, const std::string& sound) override;
  void ResetInputState() override;
  FrameWnd* FindWindowAt(std::int32_t x, std::int32_t y) override;
  Spot* GetSpotAtMouse() override;
  std::int32_t SupportMode() const override;
  void CloseAllPictures() override;

  // ---- The help window (the menu's hints, the rosters' and war window's) ----
  void ShowHelp(const std::string& text) override;
  void CloseHelp() override;
  void ShowSpotInfo(SpotData& spot) override;

  // ---- The status windows and the territory hiring window ----
  void ShowUnitStatus(UnitData& unit) override;
  UnitData* StatusUnit() override;
  void CloseStatus() override;
  void OpenHoverStatus(UnitData& unit, std::int32_t right, std::int32_t top) override;
  void CloseHoverStatus() override;
  void CloseSecondHiring() override;
  // The hero's troop, diplomacy, dungeon-list and politics windows.
  void CloseHeroMembers() override;
  void CloseDiplomacy() override;
  void CloseDungeonList() override;
  void ClosePolitics() override;

  // ---- The command menu ----
  bool IsWarWindowOpen() const override;
  // The territory hiring window for the whole realm, flying in from the
  // click (screen point), and the persons list as its companion.
  void OpenHiring(std::int32_t x, std::int32_t y) override;
  // The tool window centred, flying in from the click (screen point).
  void OpenTools(std::int32_t x, std::int32_t y) override;
  // Diplomacy and politics fly in from the click (screen point); the
  // dungeon list opens on the territory's dungeon.
  void OpenDiplomacy(std::int32_t x, std::int32_t y) override;
  void OpenPolitics(std::int32_t x, std::int32_t y) override;
  void OpenDungeonList(SpotData& spot, const std::string& dungeon) override;
  void AskDecision(const std::string& text, const std::string& replyKey) override;
  void ShowNotice(const std::string& text) override;
  FrameWnd* ShowPicture(UnitData& unit, const std::string& scene, std::int32_t x,
                        std::int32_t y) override;
  bool IsPowerSelection() const override;

 private:
  Player& player_;
};
