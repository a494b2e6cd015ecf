#pragma once

// The battle screen's windows as the player's battle input and selection
// windows reach them (the life list, the mini-map, the status sheet, the
// pause panel, the picture cut-in), and the player's selection as the life
// list changes it. Installed by the program as PlayerLinks::battleScreen
// and as the battle screen's selection.

#include "battle/sides/player/BattleScreenLinks.h"
#include "battle/ui/screen/AllLifeWnd.h"

class BattleScreen;
class GameData;
class GameMngBase;
class Player;

class PlayerScreenLinks : public BattleScreenLinks, public LifeListLinks {
 public:
  PlayerScreenLinks(BattleScreen& screen, Player& player, GameMngBase& root, GameData& data);
  ~PlayerScreenLinks() override;

  // ---- BattleScreenLinks ----
  void AttachBattleWindows() override;
  void OpenBattleWindows() override;
  void EndBattleWindows() override;
  bool IsLifeListOpen() const override;
  bool IsLifeListWindow(const FrameWnd* window) const override;
  void RefreshLifeList() override;
  bool IsLifeListEnabled() const override;
  void SetLifeListEnabled(bool enabled) override;
  void OpenLifeList() override;
  void CloseLifeList() override;
  void ToggleMiniMap() override;
  IntRect MiniMapRect() const override;
  void OpenUnitStatus(Unit& unit) override;
  void CloseUnitStatus() override;
  bool IsPictureCutinShown() const override;
  void ShowRecordPicture(Unit& unit) override;
  void RetractPictureCutin() override;
  bool IsHiddenByFog(const Unit& unit) const override;
  bool ToggleGameSpeed(bool canChange) override;
  void CutSpeechShort(std::int32_t mapX, std::int32_t mapY, bool paused) override;

  // ---- LifeListLinks (the player's selection) ----
  std::vector<Troop*> PlayerTroops() const override;
  void SelectOnly(Unit& unit, bool alreadySelected) override;
  void ToggleUnit(Unit& unit) override;
  void SelectTroop(Troop& troop, bool add) override;
  void SelectionChanged() override;
  void DismissStatus() override;

 private:
  BattleScreen& screen_;
  Player& player_;
  GameMngBase& root_;
  GameData& data_;
};
