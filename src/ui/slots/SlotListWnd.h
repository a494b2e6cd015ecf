#pragma once

// What the load and the save window share: a scrolling list of 31 slot
// rows, each bound to one save file of the scenario folder and showing the
// summary of that file's header; the set-up values, the row geometry, the
// title, how a present row is drawn, how the window opens from the point
// that asked for it, and the press, release and leave conventions. Each
// window says which rows it lists, which take a press and what a click
// does.

#include <array>
#include <cstdint>
#include <string>

#include "core/Directions.h"
#include "core/IntRect.h"
#include "core/Unset.h"
#include "ui/fade/FadeWnd.h"
#include "ui/frame/FixedTexts.h"

struct SlotRowText;

class SlotListWnd : public FadeWnd {
 public:
  static constexpr std::int32_t kRows = 31;
  static constexpr std::int32_t kWidth = 400;
  static constexpr std::int32_t kContentHeight = 1120;
  static constexpr std::int32_t kVisibleHeight = 300;
  static constexpr std::int32_t kTitleHeight = 28;
  // The frame colour of a row that is only a label.
  static constexpr std::uint32_t kLabelFrame = 0xC88000;  // red 0, green 128, blue 200

  // Row i: (8, 4 + 36i, 392, 30 + 36i).
  static IntRect RowRect(std::int32_t row);
  // "save" + row + ".sav".
  static std::string SlotFileName(std::int32_t row);

  // Closes the other slot window, reads every row again, centres the
  // window and opens it with its flight from the point (screen
  // coordinates), or raises it when it is open; "open" plays.
  void Open(IntPoint point);
  // Reads every row's file again and draws the rows (no redraw).
  virtual void RefreshRows() = 0;

  std::int32_t OnPress(bool left, std::int32_t x, std::int32_t y) override;
  std::int32_t OnClick(std::int32_t x, std::int32_t y) override;
  bool OnLeave() override;

  std::int32_t pressedRow = Unset;
  std::int32_t hoveredRow = Unset;
  std::array<IntRect, kRows> rowRects{};
  FixedTexts<kRows> fileNames;

 protected:
  void SetupSlots(const char* skin, std::int32_t image);
  // The common attach steps; the window's title in the frame's top band.
  void AttachSlots(GameWindow* newOwner, WindowList* newPlayer, const std::string& title);
  // The window on the other side (save for load, load for save).
  virtual SlotListWnd& Other() = 0;
  virtual bool AcceptsPress(std::int32_t row) const = 0;
  // A click released inside the row it pressed.
  virtual void ActOnRow(std::int32_t row) = 0;

  // The first row of first..last that holds the content point; Unset for
  // none.
  std::int32_t RowAt(IntPoint point, std::int32_t first, std::int32_t last) const;
  // The flash mark moves onto the row; false when it was there already.
  bool HoverRow(std::int32_t row);
  // The content, or one row, painted in the colour key.
  void ClearRows();
  void ClearRow(std::int32_t row);
  // A one-pixel frame in the label colour along the row.
  void FrameRow(std::int32_t row);
  // A present row: a button face, the date right-aligned and the summary
  // left of it, in the colour chosen for the row.
  void DrawPresentRow(std::int32_t row, const SlotRowText& text);
  // A text centred on one line in the row, in the colour given.
  void DrawRowCaption(std::int32_t row, const std::string& text, std::uint32_t colour);
  // The row's file holds no game that could be read: "このデータは不正です".
  void ShowDamaged(std::int32_t row);
};
