#pragma once

// The menu of a lone hero's turn, in place of the strategy command menu:
// who the hero is (name, standing, money, the power served or the contract
// running, its place in the power's order) and eight commands: end the
// action, the hero's troop, raising a flag or roaming, hiring retainers,
// the functions window, watching, exploring and the camp. A scenario drops
// a command by naming either of its labels in its "offset" set.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "campaign/windows/StrategyWindowLinks.h"
#include "core/Directions.h"
#include "core/Installed.h"
#include "core/IntRect.h"
#include "core/Unset.h"
#include "ui/fade/FadeWnd.h"

class DungeonWnd;
class GameData;
class HeroMemberWnd;
class PoliticsWnd;
class SpotData;
class UnitData;

class HeroMenuWnd : public FadeWnd {
 public:
  static constexpr std::int32_t kCommandCount = 8;
  static constexpr std::int32_t kElsewhere = 1000;
  static constexpr std::int32_t kSize = 250;
  static constexpr std::int32_t kHeight = 230;

  struct Command {
    IntRect rect;
    const char* roamingLabel;
    const char* servingLabel;
    const char* roamingHelp;
    const char* servingHelp;
  };
  static const std::array<Command, kCommandCount>& Commands();

  void Setup();
  void Attach(GameWindow* owner, WindowList* player, GameData* data, StrategyWindowLinks* links);
  void SetPartners(HeroMemberWnd* troop, DungeonWnd* dungeons, PoliticsWnd* camp);
  // The bottom-right corner; faded (alpha 48, no motion) while the player
  // only remembers a hero ("@hero") without playing it.
  void Open();
  void Refresh(bool onlyIfOpen);
  // Out of the way of the territory's icon, the bottom edge on the screen's;
  // the view's origin where it comes to rest (the view's own when none).
  void MoveAwayFromSpot(const SpotData& spot, std::optional<IntPoint> viewOrigin = std::nullopt);

  // The confirmed actions ("roam_hero", "raise_hero").
  void RoamHero();
  void RaiseHeroFlag();

  std::int32_t OnPress(bool left, std::int32_t x, std::int32_t y) override;
  std::int32_t OnClick(std::int32_t x, std::int32_t y) override;
  bool OnHover(std::int32_t x, std::int32_t y) override;
  bool OnLeave() override;

  // The hero shown: the one given, else the player's hero, else (faded) the
  // one "@hero" names.
  UnitData* Hero() const;
  bool IsFaded() const;
  bool IsRoaming() const;

  UnitData* hero = nullptr;
  std::int32_t pressedButton = Unset;
  std::int32_t hoverButton = Unset;
  std::array<IntRect, kCommandCount> live{};
  // The money and the power line as last drawn (for checks).
  std::int32_t shownMoney = 0;
  std::string shownPower;

 private:
  void PlaceCommands();
  void DrawCommand(std::int32_t index, bool pressed);
  void DrawStatus(UnitData& unit);
  void DrawPowerLine(UnitData& unit);
  void DrawRank(UnitData& unit);
  void CarryOut(std::int32_t command, std::int32_t x, std::int32_t y);
  void Explore(UnitData& unit);
  bool HasActed(const UnitData& unit) const;

  GameData* data_ = nullptr;
  Installed<StrategyWindowLinks> links_{"HeroMenuWnd::links"};
  HeroMemberWnd* troop_ = nullptr;
  DungeonWnd* dungeons_ = nullptr;
  PoliticsWnd* camp_ = nullptr;
  std::int32_t configuredAlpha_ = 255;
};
