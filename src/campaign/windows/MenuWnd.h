#pragma once

// The command menu (skin "menu", bottom right, the player's turn) and the
// power status panel (skin "commenu", bottom left, every power's turn): one
// window class that shows a power's flag, name, master's face and figures,
// and, in the menu, the eight strategy commands.

#include <array>
#include <cstdint>
#include <string>

#include "core/IntRect.h"
#include "core/Unset.h"
#include "ui/fade/FadeWnd.h"

class GameData;
class PowerData;
class StrategyCommands;
class TurnQueries;

class MenuWnd : public FadeWnd {
 public:
  static constexpr std::int32_t kSize = 250;
  static constexpr std::int32_t kCommandCount = 8;
  static constexpr std::int32_t kItemCount = 14;
  static constexpr std::int32_t kElsewhere = 1000;
  static constexpr std::size_t kWatchCommand = 5;
  static constexpr std::size_t kExploreCommand = 6;

  // The default item rectangles in content coordinates (0..7 commands).
  static const std::array<IntRect, kItemCount>& DefaultItems();
  static const std::array<const char*, kCommandCount>& Captions();

  explicit MenuWnd(bool commandMenu) : commandMenu_(commandMenu) {}

  // The window table's set-ups of the two instances.
  void SetupAsCommandMenu();
  void SetupAsPowerPanel();
  void Attach(GameWindow* owner, WindowList* player, GameData* data, StrategyCommands* commands,
              const TurnQueries* turn);

  void SetPower(PowerData* power, bool withPortrait);
  void Redraw(bool onlyIfOpen);
  void SetStatusText(const std::string& text);
  // Only for an open command menu: when the menu covers the icon's screen
  // rectangle (its map rectangle less the view's origin, grown by 32), it
  // moves to the other side of the screen; its bottom goes on the screen's
  // bottom.
  void MoveAwayFromSpot(const IntRect& iconRect, IntPoint viewOrigin);
  void ShowMasterPicture();
  // Only for the open status panel: closes its portrait when the portrait
  // covers the icon's centre (a map point; on screen less the view's
  // origin).
  void CloseChildAtSpot(IntPoint iconCentre, IntPoint viewOrigin);

  std::int32_t Close(bool animate) override;
  std::int32_t OnPress(bool left, std::int32_t x, std::int32_t y) override;
  std::int32_t OnClick(std::int32_t x, std::int32_t y) override;
  bool OnHover(std::int32_t x, std::int32_t y) override;
  bool OnLeave() override;

  bool IsCommandMenu() const { return commandMenu_; }
  // The first item under a content point, or -1.
  std::int32_t ItemAt(std::int32_t x, std::int32_t y) const;

  PowerData* power = nullptr;
  FrameWnd* portrait = nullptr;
  std::int32_t pressedCommand = Unset;
  std::int32_t hoverItem = Unset;
  // The live command rectangles: the default or empty (hidden by "offset").
  std::array<IntRect, kCommandCount> commands{};
  // The status line as last drawn, empty when none (for checks).
  std::string statusLine;
  // The figures as last drawn: funds, income, territories, units (for
  // checks: a panel left standing shows what it drew, not the world).
  std::array<std::int32_t, 4> shownFigures{};

 private:
  // The portrait's item; the item hints are counted from it.
  static constexpr std::int32_t kFaceItem = 8;
  // A rectangle "offset" has hidden.
  static bool IsEmpty(const IntRect& r) { return r.right <= r.left || r.bottom <= r.top; }

  // The live command rectangles from "offset" and the hero.
  void PlaceCommands();
  PowerData* TurnPower() const;
  bool IsPlayerTurnShown() const;
  void DrawBottom();
  void DrawFigures();
  void DrawCommand(std::int32_t index, bool pressed);
  void CarryOut(std::int32_t command, std::int32_t x, std::int32_t y);
  void DrawStatusLine(const std::string& text, std::uint32_t colour);

  bool commandMenu_;
  GameData* data_ = nullptr;
  StrategyCommands* commands_ = nullptr;
  const TurnQueries* turn_ = nullptr;
};
