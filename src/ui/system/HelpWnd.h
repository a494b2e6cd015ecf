#pragma once

// The one information window of every screen: the hover texts of the other
// windows and of the screens, a territory's summary on the strategy map and
// in the power choice, and the help of a skill or item. It stands at the
// top-left corner of the screen, sized to what it shows, and turns almost
// transparent while the mouse is over it so that what lies below stays
// visible. It never moves or fades on its own.

#include <cstdint>
#include <string>

#include "core/IntRect.h"
#include "ui/frame/FrameWnd.h"

class GameData;
class SpotData;
class UnitData;

class HelpWnd : public FrameWnd {
 public:
  static constexpr std::int32_t kHoverAlpha = 64;
  static constexpr std::int32_t kTextWidth = 460;
  static constexpr std::int32_t kLinePitch = 18;
  static constexpr std::int32_t kMaxHeight = 480;
  static constexpr std::int32_t kSpotWidth = 300;
  static constexpr std::int32_t kSpotRowHeight = 24;
  static constexpr std::int32_t kGarrisonTop = 48;
  static constexpr std::int32_t kGarrisonUnits = 8;
  static constexpr IntRect kSpotLine1{8, 8, 300, 24};
  static constexpr IntRect kSpotLine2{8, 24, 300, 48};

  void Setup();
  void Attach(GameWindow* newOwner, WindowList* newPlayer);

  // An empty text closes the window.
  void ShowText(const std::string& text);
  // The last text ShowText laid out.
  std::string shownText;
  void ShowSpotInfo(SpotData& spot);
  // The help text of the skill (or item) of that name for the unit.
  void ShowSkillHelp(const std::string& name, const UnitData* unit);

  // Keeping its size, to the screen's bottom-right corner on layer 20 (out
  // of the way of a full-body detail).
  void MoveToBottomRight();
  // Puts the window on the layer and sorts the lists it is in.
  void MoveToLayer(std::int32_t value);

  bool OnHover(std::int32_t x, std::int32_t y) override;
  bool OnLeave() override;

  // The rows of a garrison of n troops: min(24, 180 / max(n, 1)).
  static std::int32_t SpotRowHeight(std::int32_t leaders);

 private:
  void LayoutText(const std::string& text);
  void DrawSpotInfo(SpotData& spot);
  void DrawSpotTitle(SpotData& spot, GameData& data);
  void DrawGarrison(SpotData& spot, GameData& data, std::int32_t rowHeight);
  // Shows the window where it stands, or raises it when it is open.
  void Show();
};

HelpWnd& TheHelpWnd();
