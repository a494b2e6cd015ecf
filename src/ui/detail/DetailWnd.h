#pragma once

// The pop-up of the long descriptions a scenario writes for its units,
// classes, powers and territories (the "detail" definition). It sizes
// itself to the description, opens beside or opposite the thing under the
// mouse with a short fade, and never takes the mouse. Each opening closes
// it and its large companion first. A territory without a description
// opens nothing.

#include <cstdint>
#include <optional>
#include <string>

#include "core/Directions.h"
#include "core/IntRect.h"
#include "ui/detail/DetailLook.h"
#include "ui/fade/FadeWnd.h"

class GameData;
class PowerData;
class SpotData;
class UnitData;

class DetailWnd : public FadeWnd {
 public:
  static constexpr std::int32_t kFadeFrames = 10;
  static constexpr IntRect kFace{488, 0, 584, 96};

  void Setup();
  void Attach(GameWindow* newOwner, WindowList* newPlayer);
  bool AcceptsInput() override { return false; }

  // Points are screen points (the mouse).
  void OpenUnitHelp(UnitData& unit);
  void OpenUnitPicture(UnitData& unit, std::int32_t x, std::int32_t y);
  void OpenPowerDetail(PowerData& power, std::int32_t x, std::int32_t y);
  void OpenSpotDetail(SpotData& spot, std::int32_t x, std::int32_t y);
  void OpenUnitDetail(UnitData& unit, std::int32_t x, std::int32_t y);

  // The content drawers; each sizes the window.
  void DrawUnitHelp(UnitData& unit);
  void DrawUnitPicture(UnitData& unit);
  void DrawPowerDetail(PowerData& power);
  // False when the territory has no description.
  bool DrawSpotDetail(SpotData& spot);
  void DrawUnitDetail(UnitData& unit);

  DetailLook look;

 private:
  // Both detail windows closed at once.
  void CloseBoth();
  // The window at (left, top) on the layer, flying in from the start point
  // (screen coordinates), or raised when it is open.
  void Present(std::int32_t left, std::int32_t top, std::int32_t layerValue, IntPoint start);
  // On layer 10 in the screen's quarter opposite the point, flying in from
  // above or below its middle.
  void PresentOpposite(std::int32_t x, std::int32_t y);
  // Lays the window out for a description measured in the font: the width,
  // and the measured height plus the text's top within min..max.
  void SizeFor(const std::string& text, const std::shared_ptr<platform::Font>& font,
               std::int32_t width, const IntRect& textRect, std::int32_t pitch,
               std::int32_t minHeight, std::int32_t maxHeight);
  // The colour key over the content, and the surface's drawing context.
  platform::DrawContext* BeginContent();
  void DrawDescription(const std::string& text, const std::shared_ptr<platform::Font>& font,
                       const IntRect& textRect, std::int32_t pitch);
  // The full size, whatever a flight left of the rect.
  std::int32_t Width() const { return windowRect.right; }
  std::int32_t Height() const { return windowRect.bottom; }
};

DetailWnd& TheDetailWnd();

// A unit's name and help line and the key of its description.
struct UnitDetailText {
  std::string name;
  std::string help;
  std::string key;
};
// From the unit's own definition; with classFallback a unit that has no
// definition of its own takes its class's.
UnitDetailText UnitDetailTexts(const GameData& data, const UnitData& unit, bool classFallback);
