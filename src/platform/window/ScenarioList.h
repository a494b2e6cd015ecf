#pragma once

// The list of scenario folders that the user picks from at start-up: a
// 400 x 400 list box centred in the main window, with a 600 x 24 label 64
// pixels above it, both drawn by us into the window. A click selects a row,
// the wheel scrolls, Up and Down move the selection, and a double click on
// a row (or Enter with a row selected) queues a ScenarioPick message
// (platform/window/Messages.h); the window procedure then reads the
// selection. The message pump routes mouse and key events to the list while
// it exists. Without a display nothing is drawn, but the list keeps its rows,
// selection and geometry and takes input the same way.
//
// Main thread only. The list owns the window's drawing while it exists;
// destroy it before the graphics device is made.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Rect.h"
#include "platform/input/Input.h"

namespace platform {

class ScenarioList {
 public:
  ScenarioList();
  ~ScenarioList();
  ScenarioList(const ScenarioList&) = delete;
  ScenarioList& operator=(const ScenarioList&) = delete;

  static constexpr std::int32_t ListSize = 400;
  static constexpr std::int32_t LabelWidth = 600;
  static constexpr std::int32_t LabelHeight = 24;
  static constexpr std::int32_t LabelGap = 64;  // label top above the list top
  static constexpr std::int32_t RowHeight = 20;
  static constexpr std::int32_t Border = 1;
  static constexpr std::int32_t ScrollBarWidth = 16;

  // Makes the list with one row per name (code page 932, in the given
  // order) and the label text, centred in a client area of the given size:
  // list at ((w - 400) / 2, (h - 400) / 2), label at ((w - 600) / 2, list
  // top - 64), divisions truncating toward zero. No row is selected. False
  // when it cannot be made (a list already exists, or the window system
  // refuses).
  bool Create(const std::vector<std::string>& namesCp932, const std::string& labelCp932,
              std::int32_t clientWidth, std::int32_t clientHeight);
  void Destroy();
  bool Exists() const { return exists_; }

  const Rect& ListRect() const { return list_; }
  const Rect& LabelRect() const { return label_; }
  const std::string& Label() const { return label_text_; }
  std::int32_t RowCount() const { return static_cast<std::int32_t>(names_.size()); }
  const std::string& Row(std::int32_t index) const { return names_.at(index); }

  // The selected row, or -1.
  std::int32_t Selection() const { return selection_; }
  std::optional<std::string> SelectedText() const;
  // Selects a row (clamped into the list) and scrolls it into view; -1 clears.
  void Select(std::int32_t index);

  std::int32_t TopRow() const { return top_row_; }
  std::int32_t VisibleRows() const;
  // The row under a client point, or -1 (outside the rows, on the scroll bar
  // or below the last row).
  std::int32_t RowAt(std::int32_t x, std::int32_t y) const;

  // Input, in client coordinates. Each returns true when it picks the
  // selected row (a double click on a row, Enter with a selection).
  bool OnMouseDown(MouseButton button, std::int32_t x, std::int32_t y, std::int32_t clicks);
  void OnWheel(std::int32_t delta);
  bool OnKey(Key key);

  // Draws the label and the list into the window (nothing without a
  // display). The pump calls it after input and when the window is exposed.
  void Draw();

 private:
  void ScrollTo(std::int32_t top);
  std::int32_t MaxTopRow() const;

  bool exists_ = false;
  std::vector<std::string> names_;
  std::string label_text_;
  Rect list_, label_;
  std::int32_t selection_ = -1;
  std::int32_t top_row_ = 0;
  struct Painter;
  std::unique_ptr<Painter> painter_;
};

// The one list of the program.
ScenarioList& TheScenarioList();

}  // namespace platform
