/*
 * Shows a centred box of names with a label above it and lets the user choose one by mouse, wheel
 * or keys. Create works out the rectangles and, when there is a native window, a painter; without
 * one the list still keeps its selection and scrolling but draws nothing. The event handlers
 * change only the selection and the top row, so the caller has to call Draw afterwards, and a
 * result of true from them means that a row was picked. Destroy gives the window's renderer back.
 */
#include "platform/window/ScenarioList.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <optional>

#include "platform/gdi/FontLookup.h"
#include "platform/sys/TextCodec.h"
#include "platform/window/PictureFit.h"
#include "platform/window/Window.h"
#include "platform/window/WindowNative.h"

namespace platform {

namespace {

constexpr std::int32_t kWheelRowsPerNotch = 3;
constexpr int kFontPixels = 14;

SDL_Rect ToSdl(const Rect& r) {
  return {r.left, r.top, r.Width(), r.Height()};
}

}  // namespace

// Draws the list with a renderer of its own on the window; it exists only
// while the list does, before the graphics device takes the window.
struct ScenarioList::Painter {
  SDL_Renderer* renderer = nullptr;
  TTF_Font* font = nullptr;
  // Set once TTF_Init has succeeded, so that TTF_Quit is called only to match it.
  bool ttf = false;

  ~Painter() {
    // The font has to be closed while SDL_ttf is still running, hence before TTF_Quit.
    if (font != nullptr) TTF_CloseFont(font);
    if (ttf) TTF_Quit();
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  }

  void Text(const std::string& cp932, std::int32_t x, std::int32_t y, std::int32_t clipRight,
            SDL_Color colour) {
    if (font == nullptr || cp932.empty()) return;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, Cp932ToUtf8(cp932).c_str(), colour);
    if (surface == nullptr) return;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (texture != nullptr) {
      // Cuts the text off at clipRight instead of squeezing it: text 80 wide at x 250 with
      // clipRight 300 shows its left 50 pixels, and none when x is past clipRight.
      int w = std::min(surface->w, std::max(0, clipRight - x));
      SDL_Rect src{0, 0, w, surface->h};
      SDL_Rect dst{x, y, w, surface->h};
      SDL_RenderCopy(renderer, texture, &src, &dst);
      SDL_DestroyTexture(texture);
    }
    SDL_FreeSurface(surface);
  }
};

ScenarioList::ScenarioList() = default;
ScenarioList::~ScenarioList() = default;

bool ScenarioList::Create(const std::vector<std::string>& namesCp932, const std::string& labelCp932,
                          std::int32_t clientWidth, std::int32_t clientHeight) {
  // A list that exists is left untouched; Destroy must come before a new Create.
  if (exists_) return false;
  const std::int32_t listX = (clientWidth - ListSize) / 2;
  const std::int32_t listY = (clientHeight - ListSize) / 2;
  list_ = {listX, listY, listX + ListSize, listY + ListSize};
  const std::int32_t labelX = (clientWidth - LabelWidth) / 2;
  label_ = {labelX, listY - LabelGap, labelX + LabelWidth, listY - LabelGap + LabelHeight};
  names_ = namesCp932;
  label_text_ = labelCp932;
  selection_ = -1;
  top_row_ = 0;

  if (SDL_Window* window = detail::NativeMainWindow()) {
    auto painter = std::make_unique<Painter>();
    painter->renderer = SDL_CreateRenderer(window, -1, 0);
    if (painter->renderer == nullptr ||
        !detail::FitPictureToWindow(painter->renderer, clientWidth, clientHeight)) {
      // Leaving here frees the painter with its renderer, and exists_ stays false, so the handlers
      // and Draw ignore the names stored above.
      return false;
    }
    // A missing font is no failure: the boxes and the selection are still drawn, and Text does
    // nothing.
    if (TTF_Init() == 0) {
      painter->ttf = true;
      if (std::optional<std::string> file = FindFontFile("sans-serif")) {
        painter->font = TTF_OpenFont(file->c_str(), kFontPixels);
      }
    }
    painter_ = std::move(painter);
  }
  exists_ = true;
  Draw();
  return true;
}

void ScenarioList::Destroy() {
  if (painter_ && painter_->renderer != nullptr) {
    // Leave the window black, as its background is.
    SDL_SetRenderDrawColor(painter_->renderer, 0, 0, 0, 255);
    SDL_RenderClear(painter_->renderer);
    SDL_RenderPresent(painter_->renderer);
  }
  // Frees the renderer. SDL allows one per window, so another could not be created while this one
  // lives.
  painter_.reset();
  exists_ = false;
  names_.clear();
  label_text_.clear();
  selection_ = -1;
  top_row_ = 0;
}

std::optional<std::string> ScenarioList::SelectedText() const {
  if (selection_ < 0 || selection_ >= RowCount()) return std::nullopt;
  return names_[selection_];
}

std::int32_t ScenarioList::VisibleRows() const {
  return (ListSize - 2 * Border) / RowHeight;
}

std::int32_t ScenarioList::MaxTopRow() const {
  // With 25 names and 10 visible rows the last top row is 15; with 8 names it is 0, which also
  // means that no scroll bar is needed.
  return std::max(0, RowCount() - VisibleRows());
}

void ScenarioList::ScrollTo(std::int32_t top) {
  top_row_ = std::clamp(top, 0, MaxTopRow());
}

void ScenarioList::Select(std::int32_t index) {
  // A negative index clears the selection, while one past the end falls on the last row.
  if (index < 0 || RowCount() == 0) {
    selection_ = -1;
    return;
  }
  selection_ = std::min(index, RowCount() - 1);
  if (selection_ < top_row_) {
    ScrollTo(selection_);
  } else if (selection_ >= top_row_ + VisibleRows()) {
    // Scrolls just far enough to make the row the lowest visible one: with 10 visible rows from
    // row 0, selecting row 12 moves the top to 3.
    ScrollTo(selection_ - VisibleRows() + 1);
  }
}

std::int32_t ScenarioList::RowAt(std::int32_t x, std::int32_t y) const {
  if (!exists_) return -1;
  const std::int32_t innerLeft = list_.left + Border;
  std::int32_t innerRight = list_.right - Border;
  // The scroll bar's strip belongs to no row, but only while the bar is shown.
  if (MaxTopRow() > 0) innerRight -= ScrollBarWidth;
  const std::int32_t innerTop = list_.top + Border;
  const std::int32_t innerBottom = innerTop + VisibleRows() * RowHeight;
  // Tested before the division below, which rounds towards zero and would take a point just above
  // the list for the first row.
  if (x < innerLeft || x >= innerRight || y < innerTop || y >= innerBottom) return -1;
  const std::int32_t row = top_row_ + (y - innerTop) / RowHeight;
  // The empty space under the last name is no row.
  return row < RowCount() ? row : -1;
}

bool ScenarioList::OnMouseDown(MouseButton button, std::int32_t x, std::int32_t y,
                               std::int32_t clicks) {
  if (!exists_ || button != MouseButton::Left || !list_.Contains(x, y)) return false;
  const std::int32_t row = RowAt(x, y);
  if (row >= 0) {
    Select(row);
    // The first click has selected the row already; the second one picks it.
    return clicks >= 2;
  }
  // The scroll bar: a click above the middle of the list pages up, below it
  // pages down.
  if (MaxTopRow() > 0 && x >= list_.right - Border - ScrollBarWidth) {
    const std::int32_t middle = (list_.top + list_.bottom) / 2;
    // Paging moves the view only; the selection stays and may go out of sight.
    ScrollTo(top_row_ + (y < middle ? -VisibleRows() : VisibleRows()));
  }
  return false;
}

void ScenarioList::OnWheel(std::int32_t delta) {
  if (!exists_) return;
  // A positive delta scrolls up: one notch with row 5 at the top brings row 2 there. Multiplying
  // before dividing keeps parts of a notch that still amount to whole rows.
  ScrollTo(top_row_ - delta * kWheelRowsPerNotch / WheelNotch);
}

bool ScenarioList::OnKey(Key key) {
  if (!exists_ || RowCount() == 0) return false;
  switch (key) {
    case Key::Up:
      // With nothing selected, Up and Down both start at the first row.
      Select(selection_ < 0 ? 0 : std::max(selection_ - 1, 0));
      return false;
    case Key::Down:
      Select(selection_ < 0 ? 0 : selection_ + 1);
      return false;
    case Key::Enter:
    case Key::KeypadEnter:
      return selection_ >= 0;
    default:
      return false;
  }
}

void ScenarioList::Draw() {
  if (!exists_ || !painter_ || painter_->renderer == nullptr) return;
  SDL_Renderer* r = painter_->renderer;
  const SDL_Color black{0, 0, 0, 255};
  const SDL_Color white{255, 255, 255, 255};

  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);

  // The label: grey, text at its left edge.
  SDL_Rect label = ToSdl(label_);
  SDL_SetRenderDrawColor(r, 240, 240, 240, 255);
  SDL_RenderFillRect(r, &label);
  painter_->Text(label_text_, label_.left, label_.top + 4, label_.right, black);

  // The list: white box with a dark border, blue selection.
  SDL_Rect box = ToSdl(list_);
  SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
  SDL_RenderFillRect(r, &box);
  SDL_SetRenderDrawColor(r, 100, 100, 100, 255);
  SDL_RenderDrawRect(r, &box);

  const bool scrollBar = MaxTopRow() > 0;
  const std::int32_t rowRight = list_.right - Border - (scrollBar ? ScrollBarWidth : 0);
  for (std::int32_t i = 0; i < VisibleRows(); ++i) {
    const std::int32_t row = top_row_ + i;
    if (row >= RowCount()) break;
    const std::int32_t y = list_.top + Border + i * RowHeight;
    SDL_Color colour = black;
    if (row == selection_) {
      // The band ends where the rows do, so it does not run under the scroll bar.
      SDL_Rect band{list_.left + Border, y, rowRight - list_.left - Border, RowHeight};
      SDL_SetRenderDrawColor(r, 0, 120, 215, 255);
      SDL_RenderFillRect(r, &band);
      colour = white;
    }
    painter_->Text(names_[row], list_.left + Border + 2, y + 2, rowRight, colour);
  }

  if (scrollBar) {
    SDL_Rect track{list_.right - Border - ScrollBarWidth, list_.top + Border, ScrollBarWidth,
                   ListSize - 2 * Border};
    SDL_SetRenderDrawColor(r, 230, 230, 230, 255);
    SDL_RenderFillRect(r, &track);
    // The thumb takes the visible share of the track, but at least 16 pixels. On a track of 200
    // with 10 of 40 rows visible it is 50 high, and at top row 15 of at most 30 it starts 75 down.
    const std::int32_t thumbHeight =
        std::max(16, track.h * VisibleRows() / std::max(1, RowCount()));
    // MaxTopRow is above 0 whenever the bar is shown, so the division is defined.
    const std::int32_t thumbY = track.y + (track.h - thumbHeight) * top_row_ / MaxTopRow();
    SDL_Rect thumb{track.x + 2, thumbY, ScrollBarWidth - 4, thumbHeight};
    SDL_SetRenderDrawColor(r, 160, 160, 160, 255);
    SDL_RenderFillRect(r, &thumb);
  }
  SDL_RenderPresent(r);
}

ScenarioList& TheScenarioList() {
  static ScenarioList list;
  return list;
}

}  // namespace platform
