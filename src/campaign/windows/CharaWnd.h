#pragma once

// The territory roster: one row per troop slot of a territory, each the
// troop's leader followed by its members as unit chips with their levels,
// with the troop's front and back line buttons; above them the owner's
// flag, the territory's name, a governor line, a summary line and the
// button that drags every unit at once. Four exist, so that four
// territories can be shown together. A left click on a unit shows its
// status; a right drag moves units and troops between rows, troops and
// territories, or registers troops for a sortie in the war window.

#include <cstdint>
#include <string>
#include <vector>

#include "core/IntRect.h"
#include "core/Unset.h"
#include "core/WorldLimits.h"
#include "ui/drag/DragChara.h"
#include "ui/fade/FadeWnd.h"

class GameData;
class PowerData;
class RosterLinks;
class Spot;
class SpotData;
class TurnQueries;
class UnitData;
class WarWnd;

class CharaWnd : public FadeWnd {
 public:
  static constexpr std::int32_t kRowHeight = 52;
  static constexpr std::int32_t kRowCount = 24;
  // The most units a row shows: a troop's most units.
  static constexpr std::int32_t kMostRowUnits = kMostTroopUnits;
  static constexpr std::int32_t kListHeight = 420;
  static constexpr std::int32_t kAllButton = 10000;
  static constexpr std::int32_t kElsewhere = 1000;
  // The chip's band within a cell; the level is written below it.
  static constexpr std::int32_t kChipTop = 4;
  static constexpr std::int32_t kChipBottom = 40;

  // What a drag carries.
  enum DragKind : std::int32_t { kMember = 0, kTroop = 1, kAllUnits = 2 };

  // The layout every roster shares, from the context's "member" (the
  // largest troop, leader included): the cell width and the header
  // rectangles in window coordinates.
  struct Layout {
    std::int32_t member = 8;
    std::int32_t cellWidth = 40;
    IntRect flagRect;
    IntRect titleRect;
    IntRect topBarRect;
    IntRect allButtonRect;
    IntRect summaryRect;
  };
  static const Layout& Shared();
  // clamp(480 / member, 20, 40).
  static std::int32_t CellWidthFor(std::int32_t member);
  // "lv" and the level when the cell is at least 30 pixels wide, else the
  // bare level.
  static std::string LevelText(std::int32_t level, std::int32_t cellWidth);

  CharaWnd();
  ~CharaWnd() override;

  void Setup(GameData& data);
  // The war window and the links are the screen's; links may be null
  // (nothing there).
  void Attach(GameWindow* owner, WindowList* player, GameData* data, const TurnQueries* turn,
              RosterLinks* links);

  // Shows the territory: refuses a territory that cannot sortie while the
  // war window is up; raises an open window, else flies in from the icon.
  void OpenForSpot(SpotData& spot);
  // Recomputes and redraws the roster; with onlyIfOpen nothing happens for
  // a window that is not open, and the result is pushed to the screen.
  void Refresh(bool onlyIfOpen);
  void ClearSelectionMark();
  // A drop highlight taken off (the roster refreshed), when there is one.
  void ClearDropHighlight();
  // Scrolls the list as little as brings the row of the unit's troop into
  // view, so that the rows above it stay in view where they fit.
  void ScrollToUnit(const UnitData& unit);
  // The content rectangle of the first cell that shows the unit; all zero
  // when none does.
  IntRect GetUnitCellRect(const UnitData& unit) const;

  std::int32_t Close(bool animate) override;
  std::int32_t OnPress(bool left, std::int32_t x, std::int32_t y) override;
  std::int32_t OnClick(std::int32_t x, std::int32_t y) override;
  bool OnHover(std::int32_t x, std::int32_t y) override;
  bool OnLeave() override;

  // ---- Drag and drop ----
  // Frames the target cell under the screen point during a drag.
  void ShowDropHighlight(std::int32_t x, std::int32_t y, UnitData* dragged, CharaWnd& source);
  void DropOnRoster(CharaWnd& source, UnitData& leader, UnitData& unit, std::int32_t memberIndex,
                    std::int32_t x, std::int32_t y);
  void DropAllOnRoster(CharaWnd& source, std::int32_t x, std::int32_t y);
  // Moves the listed units of the source territory to the target territory
  // (the drop on a territory icon).
  void DropOnSpot(SpotData& target, const std::vector<UnitData*>& units, SpotData& source);

  // The first cell whose rectangle (whole cell, or its chip area with
  // chipOnly) holds the content point and which shows a unit (any cell
  // with anyCell); -1 when none.
  std::int32_t CellAt(std::int32_t x, std::int32_t y, bool chipOnly, bool anyCell) const;
  IntRect CellRect(std::int32_t cell) const;
  // The game data and links the window was attached with.
  GameData* Data() const { return data_; }
  RosterLinks& Links() const;

  // ---- Fields ----
  SpotData* spot = nullptr;
  PowerData* ownerPower = nullptr;
  bool editable = false;
  std::int32_t editableFace = 0;
  std::int32_t readOnlyFace = 3;
  std::int32_t cellCount = 0;
  std::vector<UnitData*> cellUnits;
  std::int32_t dragCell = Unset;
  std::int32_t selectedCell = Unset;
  std::int32_t dropHighlightCell = Unset;
  std::int32_t hoverItem = Unset;
  std::int32_t dragKind = kMember;
  bool selectionLatched = false;
  // Rosters the current drag has passed over, the source first.
  std::vector<CharaWnd*> touchedWindows;
  Spot* hoveredSpot = nullptr;
  UnitData* governor = nullptr;
  DragChara dragPicture;
  // The summary line as last drawn (for checks).
  std::string summaryLine;

 private:
  bool InHeroPhase() const;
  bool WarWindowUp() const;
  Spot* IconOf(const SpotData* record) const;
  void ComputeEditable();
  void DrawHeader();
  void DrawLineButtons(std::int32_t row, bool front);
  void DrawRows(const std::vector<UnitData*>& leaders);
  void InvertLevel(std::int32_t cell);
  IntRect LineButtonRect(std::int32_t row, bool front) const;
  std::int32_t RowCount() const;
  // Pieces of the press hook.
  std::int32_t PressUnit(std::int32_t cell);
  std::int32_t PressLineButton(std::int32_t x, std::int32_t y);
  std::int32_t StartDrag(bool left, std::int32_t x, std::int32_t y, std::int32_t cell);
  std::int32_t MoveDrag(std::int32_t x, std::int32_t y);
  std::int32_t Drop(std::int32_t x, std::int32_t y);
  void ReleaseHoveredSpot();
  void ClearDropHighlights(CharaWnd* except);
  void PlacePicture(std::int32_t x, std::int32_t y);
  // Frames a cell rectangle in the drop colour, width pixels thick.
  void FrameCell(const IntRect& r, std::int32_t width);
  void RememberTouched(CharaWnd* roster);

  GameData* data_ = nullptr;
  const TurnQueries* turn_ = nullptr;
  RosterLinks* links_ = nullptr;
};

// The four rosters and what reaches them as a group.
inline constexpr std::int32_t kRosterCount = 4;
CharaWnd* TheCharaWnds();
// The roster showing the territory of that id; null when none does.
CharaWnd* FindSpotWindow(const std::string& spotId);
// Closes the four rosters (animated), forgetting their territories.
void CloseSpotWindows();
bool IsCharaWnd(const FrameWnd* window);
// The territories a drag out of the spot cannot reach (zones on): their
// flags dimmed and their rosters half transparent, or both back.
void MarkUnreachableRosters(SpotData& spot, bool on);
