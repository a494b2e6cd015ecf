#pragma once

// The full sheet of one unit on the strategy screens: its chip, its power's
// flag, face, name, race, sex, level and class, rank tag, experience,
// money, merit, loyalty or trust, upkeep, thirteen parameter rows, skill
// icons and resistances, and up to three action buttons (employ or direct
// vassal, dismiss, item). Two instances: the status window, opened by
// pressing a unit, which carries the buttons and hints; and the hover
// status window (TempStatusWnd), shown while the mouse rests on a unit in a
// list, which takes no input and shows no buttons.

#include <array>
#include <cstdint>
#include <string>

#include "campaign/windows/InfoWindowLinks.h"
#include "core/IntRect.h"
#include "core/Unset.h"
#include "ui/fade/FadeWnd.h"
#include "ui/frame/FixedTexts.h"

class GameData;
class UnitData;

class StatusWnd : public FadeWnd {
 public:
  static constexpr std::int32_t kWidth = 380;
  static constexpr std::int32_t kHeight = 420;
  static constexpr std::int32_t kMaxIcons = 100;
  static constexpr std::int32_t kRowCount = 13;
  // Hint areas.
  static constexpr std::int32_t kElsewhere = 1000;
  static constexpr std::int32_t kFirstIconArea = 7;
  // Buttons: the rectangle indices.
  static constexpr std::int32_t kEmployButton = 0;
  static constexpr std::int32_t kDismissButton = 1;
  static constexpr std::int32_t kItemButton = 2;
  // The hover window's layer, above the strategy windows (0).
  static constexpr std::int32_t kPreviewLayer = 1;

  // Fixed places of the sheet (content coordinates).
  static constexpr IntRect kNameRect{50, 0, 370, 25};
  static constexpr IntRect kClassRect{50, 25, 370, 50};
  static IntRect RowLabelRect(std::int32_t row) { return {10, 110 + 20 * row, 76, 130 + 20 * row}; }
  static IntRect RowValueRect(std::int32_t row) {
    return {76, 110 + 20 * row, 166, 130 + 20 * row};
  }

  void Setup();
  // Binds the window to the screen; the records, the links and the other
  // instance (the status window for the hover window, and the other way
  // round) are given by the window table.
  void Attach(GameWindow* owner, WindowList* player, GameData* data, InfoWindowLinks* links,
              StatusWnd* partner);

  // Opens the status window on a unit.
  void ShowUnit(UnitData& unit);
  // Shows the hover window for a unit with its top-left corner at (x, y);
  // Unset alpha is the standard one.
  void OpenAt(std::int32_t alpha, std::int32_t x, std::int32_t y, UnitData& unit);
  // Draws the sheet; with redrawIfOpen nothing happens for a closed window
  // and an open one is uploaded.
  void DrawUnitPage(bool redrawIfOpen);
  // The parameter block, skill icons and resistances.
  void DrawParameters();

  // ---- Actions (the status window only) ----
  // The replies "dispose" and "extract_vassal" answered yes.
  void DismissUnit();
  void MakeDirectVassal();
  // The direct vassal's price: trunc(price × vassal_price_coe / 100 + 0.5).
  std::int32_t VassalPrice(const UnitData& unit) const;

  std::int32_t Close(bool animate) override;
  std::int32_t OnPress(bool left, std::int32_t x, std::int32_t y) override;
  std::int32_t OnClick(std::int32_t x, std::int32_t y) override;
  bool OnHover(std::int32_t x, std::int32_t y) override;
  bool OnLeave() override;

  // The hover window shows no buttons and gives no hints.
  virtual bool IsHoverWindow() const { return false; }

  UnitData* unit = nullptr;
  std::int32_t pressedButton = Unset;
  std::int32_t hoverArea = Unset;
  bool showsEmploy = false;
  bool showsDirectVassal = false;
  bool showsDismiss = false;
  bool showsItem = false;
  std::array<IntRect, kMaxIcons> skillIconRects{};
  FixedTexts<kMaxIcons> skillIconNames;
  std::int32_t skillIconCount = 0;
  // Employ or direct vassal, dismiss, item.
  std::array<IntRect, 3> buttonRects{};

 protected:
  GameData* data_ = nullptr;
  InfoWindowLinks* links_ = &NoInfoWindowLinks();
  StatusWnd* partner_ = nullptr;

 private:
  void DrawHeader();
  void DrawRankAndFigures();
  void DrawButtons();
  bool ButtonShown(std::int32_t index) const;
  void DrawButtonFace(std::int32_t index, bool pressed);
  std::int32_t AreaAt(const IntPoint& point) const;
  std::string ClassHint() const;
  std::string LearnLines(const std::string& kind, const std::string& name, bool scenarioForm) const;
  void TakeOffItem(const std::string& skill);
  void Place();
};

class TempStatusWnd : public StatusWnd {
 public:
  std::int32_t Close(bool animate) override;
  bool OnHover(std::int32_t x, std::int32_t y) override { return FrameWnd::OnHover(x, y); }
  bool AcceptsInput() override { return false; }
  bool IsHoverWindow() const override { return true; }
};
