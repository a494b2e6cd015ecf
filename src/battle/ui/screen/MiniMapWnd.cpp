/*
 * Paints a small map of the battle and turns mouse positions on it back into places on the stage.
 * Three kinds of coordinates meet here: stage points, window pixels and grid cells. BuildForMap
 * comes first, since it sets the sizes and scales the others use; DrawMap then paints the terrain
 * on a surface of its own. Changes to dots, fog, marker and view frame just set dirty_, and
 * Refresh, called from Act or Show, lays everything over a copy of the terrain.
 */
#include "battle/ui/screen/MiniMapWnd.h"

#include <algorithm>
#include <cmath>

#include "battle/field/stage/MapPoints.h"
#include "battle/units/Unit.h"
#include "core/Sjis.h"
#include "core/loop/GameTask.h"
#include "core/loop/Options.h"
#include "platform/gdi/DrawContext.h"
#include "ui/font/UiFonts.h"
#include "ui/system/HelpWnd.h"
#include "world/unit/UnitData.h"

namespace {

// The angle is pi / 4, that is 45 degrees, by which the quarter view turns the grid.
constexpr double kQuarterTurn = static_cast<double>(3.1415927410125732f / 4);
constexpr std::uint32_t kDefenceDot = 0xFFC8C8;   // RGB(200, 200, 255)
constexpr std::uint32_t kAttackDot = 0xC8C8FF;    // RGB(255, 200, 200)
constexpr std::uint32_t kFrameColour = 0x00FFFF;  // yellow
constexpr std::uint32_t kHeroColour = 0xFFFF00;   // RGB(0, 255, 255)
constexpr std::uint32_t kFogColour = 0x000000;

// The side of the view frame before the view's area sizes it.
constexpr std::int32_t kUnsizedFrame = 8;

// Cuts toward zero, so -0.7 becomes 0; where a cell below zero matters, the caller applies floor
// first.
std::int32_t Trunc(double value) {
  return static_cast<std::int32_t>(value);
}

std::int32_t Ceil(double value) {
  return static_cast<std::int32_t>(std::ceil(value));
}

}  // namespace

MiniMapWnd& TheMiniMapWnd() {
  static MiniMapWnd window;
  return window;
}

void MiniMapWnd::Setup() {
  skinName.clear();
  // No border: the content alone, opaque where painted and the colour key
  // showing the field through.
  FrameWnd::Setup(kContentOnly, Unset, 600, 600, 600, 600, 0, 255, false, false);
}

// Dots, hero, marker and fog start empty, so they must be sent again for each map. The view's
// centre and area are kept, which lets PlaceViewFrame place the frame at once; it needs the
// scales, the origin and the built flag set before it.
void MiniMapWnd::BuildForMap(GameWindow* newOwner, WindowList* newPlayer, GameTask* task,
                             bool flatView, bool quarterView, std::int32_t mapWidth,
                             std::int32_t mapHeight, const IntRect& stage) {
  FrameWnd::Attach(newOwner, newPlayer);
  task_ = task;
  layer = 10;
  flat = flatView;
  quarter = quarterView;
  markerCountdown = 0;
  dots.clear();
  dotIndex_.clear();
  hero = {Unset, Unset};
  grab = {Unset, Unset};
  fogOn = fogLifted = false;
  fogAlpha = 255;
  fogOpen.clear();
  fogColumns = fogRows = 0;
  grid = MiniMapGridSize(mapWidth, mapHeight);
  size = MiniMapWindowSize(grid);
  // Without the turned view the window has one pixel for each grid cell.
  if (flat || !quarter) size = {std::max(grid.width, 1), std::max(grid.height, 1)};
  size.width = std::max(size.width, 1);
  size.height = std::max(size.height, 1);
  Resize(size.width, size.width, size.height, size.height);
  rect = {ScreenWidth - size.width, ScreenHeight - size.height, ScreenWidth, ScreenHeight};
  restingRect = rect;
  scaleX = MiniMapScale(size.width, stage.left, stage.right);
  scaleY = MiniMapScale(size.height, stage.top, stage.bottom);
  // The smaller edge is the origin whichever way round the stage's edges are given.
  stageOrigin_ = {std::min(stage.left, stage.right), std::min(stage.top, stage.bottom)};
  // The view's frame where the view stands now, at the new map's scale.
  built = true;
  PlaceViewFrame();
  CreateDibDC(terrain_, size.width, size.height);
  if (terrain_.HasDC())
    FillRectColor(kWindowKeyColour, *terrain_.dc, {0, 0, size.width, size.height});
  dirty_ = true;
  if (task_ != nullptr) task_->AddTask(this);
}

// The grid is turned by 45 degrees about its centre, then scaled by 1.5 across and 0.75 down,
// which makes a flat diamond. Ten columns right of the centre land 11 pixels right and 4 up; ten
// rows below it land 11 right and 5 down.
IntPoint MiniMapWnd::GridToWindow(std::int32_t row, std::int32_t column) const {
  if (flat || !quarter) return {column, row};
  const double x = column - grid.width / 2.0;
  // Rows grow downward while the rotation counts upward, hence the sign here and the subtraction
  // in the result.
  const double y = -(row - grid.height / 2.0);
  const double c = std::cos(kQuarterTurn), s = std::sin(kQuarterTurn);
  const double turnedX = x * c - y * s;
  const double turnedY = x * s + y * c;
  return {size.width / 2 + Trunc(turnedX * 1.5 + 0.5),
          size.height / 2 - Trunc(turnedY * 0.75 - 0.5)};
}

// Undoes GridToWindow: the scaling is divided out, then the turn is reversed. The result is not
// limited to the grid, so OnPress and OnHover test it and SetBlindCell clamps it.
IntPoint MiniMapWnd::ToMiniMapPoint(std::int32_t x, std::int32_t y) const {
  if (flat || !quarter) return {x, y};
  const double rx = (x - size.width / 2) / 1.5 + 0.5;
  const double ry = -((y - size.height / 2) / 0.75 + 0.5);
  const double c = std::cos(-kQuarterTurn), s = std::sin(-kQuarterTurn);
  const double gx = rx * c - ry * s;
  const double gy = rx * s + ry * c;
  // The floor puts a point just outside at -1 (from -0.3, say); cutting alone would give 0 and
  // count it as on the map.
  return {Trunc(std::floor(gx + grid.width / 2.0)), Trunc(std::floor(-gy + grid.height / 2.0))};
}

// With an origin of 100 and a scale of 0.25, stage 500 lands on pixel 100.
IntPoint MiniMapWnd::StageToWindow(std::int32_t x, std::int32_t y) const {
  return {Trunc((x - stageOrigin_.x) * scaleX + 0.5), Trunc((y - stageOrigin_.y) * scaleY + 0.5)};
}

void MiniMapWnd::DrawMap(const MiniMapGrid& colours, bool fog, std::int32_t alpha,
                         bool fogStaysLifted) {
  if (!terrain_.HasDC()) return;
  platform::DrawContext& dc = *terrain_.dc;
  FillRectColor(kWindowKeyColour, dc, {0, 0, size.width, size.height});
  // The stage's colour grid may be of another size than the window's grid:
  // each grid point takes the colour under it.
  for (std::int32_t r = 0; r < grid.height; ++r) {
    // A colour grid of 200 rows on a window grid of 100 gives row 30 the colour of row 60.
    const std::int32_t sourceRow = colours.height > 0 ? r * colours.height / grid.height : 0;
    for (std::int32_t c = 0; c < grid.width; ++c) {
      const std::int32_t sourceColumn = colours.width > 0 ? c * colours.width / grid.width : 0;
      const std::uint32_t colour = colours.At(sourceColumn, sourceRow);
      // The key colour stays under unpainted cells, and Refresh makes it transparent.
      if (colour == MiniMapGrid::kUnpainted) continue;
      const IntPoint at = GridToWindow(r, c);
      // Turned neighbours lie about a pixel apart, so these 2-pixel squares overlap.
      dc.FillRect({at.x, at.y, at.x + 2, at.y + 2}, colour & 0xFFFFFF);
    }
  }
  fogOn = fog;
  if (fog) {
    fogAlpha = alpha;
    fogLifted = fogStaysLifted;
    // The extra row and column hold the cells left over when the grid is no multiple of kFogBlock,
    // and keep both counts at 1 or more for the clamp in SetBlindCell.
    fogRows = grid.height / kFogBlock + 1;
    fogColumns = grid.width / kFogBlock + 1;
    fogOpen.assign(static_cast<std::size_t>(fogRows * fogColumns), false);
  }
  dirty_ = true;
}

void MiniMapWnd::Show() {
  if (!built) return;
  Refresh();
  if (IsOpen()) {
    FrameWnd::Redraw(0, true);
    return;
  }
  // A closed window opens at its resting place; one already open stays where it is.
  rect = restingRect;
  Open(nullptr);
}

void MiniMapWnd::MoveDot(const Unit& unit, std::int32_t x, std::int32_t y) {
  if (!built) return;
  const IntPoint centre = StageToWindow(x, y);
  // The hero has no entry in the dot list, just a position that Refresh marks with a line and a
  // word.
  if (unit.data != nullptr && unit.data->hero) {
    hero = centre;
    dirty_ = true;
    return;
  }
  std::uint32_t colour = links != nullptr && links->IsAttacker(unit) ? kAttackDot : kDefenceDot;
  // Colour 0 marks a dot as hidden: it keeps its place in the list and Refresh passes over it. A
  // unit with the status Fear is not hidden by fog here.
  if (fogOn && links != nullptr && !unit.HasStatus(Status::Fear) && links->HiddenInFog(unit))
    colour = 0;
  const auto found = dotIndex_.find(&unit);
  if (found == dotIndex_.end()) {
    // A full list moves nothing; a hidden unit without a dot gets none.
    if (dots.size() >= static_cast<std::size_t>(kMiniMapMaxDots) || colour == 0) return;
    // dotIndex_ holds each unit's place in dots, so the two must change together.
    dotIndex_[&unit] = dots.size();
    dots.push_back({&unit, centre, colour});
  } else {
    if (dots.size() >= static_cast<std::size_t>(kMiniMapMaxDots)) return;
    dots[found->second].centre = centre;
    dots[found->second].colour = colour;
  }
  dirty_ = true;
}

// Removal takes no shifting: with dots A, B, C, removing A moves C to place 0, updates C's index
// and drops the last entry.
void MiniMapWnd::RemoveDot(const Unit& unit) {
  if (!built) return;
  const auto found = dotIndex_.find(&unit);
  if (found == dotIndex_.end()) return;
  // The place is read before the erase, which ends the iterator.
  const std::size_t index = found->second;
  dotIndex_.erase(found);
  // The last dot takes the freed place.
  if (index + 1 != dots.size()) {
    dots[index] = dots.back();
    dotIndex_[dots[index].unit] = index;
  }
  dots.pop_back();
  dirty_ = true;
}

void MiniMapWnd::MoveViewDot(std::int32_t x, std::int32_t y) {
  // The value is kept even before a map is built; BuildForMap places the frame later.
  viewCentre = {x, y};
  PlaceViewFrame();
}

void MiniMapWnd::SizeViewDot(std::int32_t width, std::int32_t height) {
  viewArea = {width, height};
  PlaceViewFrame();
}

void MiniMapWnd::PlaceViewFrame() {
  if (!built) return;
  if (viewCentre.x == Unset || viewCentre.y == Unset) {
    // An empty frame is not drawn by Refresh.
    viewFrame = {};
  } else {
    const IntPoint centre = StageToWindow(viewCentre.x, viewCentre.y);
    const std::int32_t width = viewArea.width > 0 ? Ceil(viewArea.width * scaleX) : kUnsizedFrame;
    const std::int32_t height =
        viewArea.height > 0 ? Ceil(viewArea.height * scaleY) : kUnsizedFrame;
    // The far edges are counted from the near ones so that odd sizes survive: 9 wide about 100
    // runs from 96 to 105, where half on each side would give 8.
    viewFrame = {centre.x - width / 2, centre.y - height / 2, centre.x - width / 2 + width,
                 centre.y - height / 2 + height};
  }
  dirty_ = true;
}

void MiniMapWnd::SetBlindCell(std::int32_t x, std::int32_t y, bool lift) {
  if (!fogOn || fogOpen.empty()) return;
  // With fogLifted set, an opened block is not covered again.
  if (!lift && fogLifted) return;
  const IntPoint window = StageToWindow(x, y);
  const IntPoint point = ToMiniMapPoint(window.x, window.y);
  // Points beyond the map fall on the outermost block, which keeps the index within fogOpen.
  const std::int32_t row = std::clamp(point.y / kFogBlock, 0, fogRows - 1);
  const std::int32_t column = std::clamp(point.x / kFogBlock, 0, fogColumns - 1);
  fogOpen[static_cast<std::size_t>(row * fogColumns + column)] = lift;
  dirty_ = true;
}

// Later layers cover earlier ones: terrain, fog, dots, marker, view frame, hero. The alpha pass
// has to come last because it goes by the finished colours.
void MiniMapWnd::Refresh() {
  dirty_ = false;
  if (!ContentSurface().HasDC() || !terrain_.HasDC()) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  // Copying the whole terrain wipes the dots and frames of the last painting.
  dc.BitBlt(0, 0, size.width, size.height, terrain_.SelectedBitmap().get(), 0, 0);
  if (fogOn) {
    for (std::int32_t r = 0; r < grid.height; ++r) {
      for (std::int32_t c = 0; c < grid.width; ++c) {
        const std::size_t block =
            static_cast<std::size_t>((r / kFogBlock) * fogColumns + c / kFogBlock);
        // An open block lets the terrain through.
        if (block >= fogOpen.size() || fogOpen[block]) continue;
        const IntPoint at = GridToWindow(r, c);
        dc.FillRect({at.x, at.y, at.x + 2, at.y + 2}, kFogColour);
      }
    }
  }
  for (const Dot& dot : dots) {
    if (dot.colour == 0) continue;
    // A small triangle pointing up, 5 pixels wide.
    for (std::int32_t k = 0; k < 5; ++k) {
      // The rows are 1, 1, 3, 3 and 5 pixels wide from the top down.
      dc.FillRect({dot.centre.x - k / 2, dot.centre.y - 2 + k, dot.centre.x + k / 2 + 1,
                   dot.centre.y - 1 + k},
                  dot.colour);
    }
  }
  if (markerCountdown > 0) PaintMarker(dc);
  if (viewFrame.right > viewFrame.left) {
    FrameRectColor(kFrameColour, dc, viewFrame);
    FrameRectColor(
        kFrameColour, dc,
        {viewFrame.left - 1, viewFrame.top - 1, viewFrame.right + 1, viewFrame.bottom + 1});
  }
  if (hero.x != Unset) {
    // A cyan leader line up to the left and the word "Player" above it.
    dc.FillRect({hero.x - 64, hero.y - 33, hero.x - 16, hero.y - 31}, kHeroColour);
    // The line moves right one pixel every two rows, from 16 left and 32 above the hero to 1 left
    // and 1 above.
    for (std::int32_t k = 0; k < 32; ++k)
      dc.FillRect({hero.x - 16 + k / 2, hero.y - 32 + k, hero.x - 14 + k / 2, hero.y - 31 + k},
                  kHeroColour);
    dc.SelectFont(GetUiFont(UiFont::Normal16));
    dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
    dc.SetTextColour(kHeroColour);
    // Near the left or top edge the word is held at 0 instead of running out of the window.
    dc.TextOut(std::max(hero.x - 64, 0), std::max(hero.y - 56, 0), "Player");
  }
  // The texture takes the pixels' own alpha: the key transparent, the rest
  // opaque.
  const BitmapDescription& bits = ContentSurface().bitmap;
  if (bits.bits != nullptr) {
    // The step from row to row is counted in pixels of 4 bytes and may exceed the map's width.
    const std::int32_t stride = bits.widthBytes / 4;
    for (std::int32_t y = 0; y < std::min(size.height, bits.height); ++y) {
      for (std::int32_t x = 0; x < std::min(size.width, bits.width); ++x) {
        std::uint32_t& pixel = bits.bits[y * stride + x];
        // Black fog becomes 0xFF000000, opaque, while a pixel of exactly the key colour becomes
        // fully transparent, whichever layer painted it.
        pixel = (pixel & 0xFFFFFF) == kWindowKeyPixel ? 0 : (pixel | 0xFF000000u);
      }
    }
  }
  FrameWnd::Redraw();
}

// The countdown must be above 0, since the height 2d is a divisor; Refresh checks that before the
// call.
void MiniMapWnd::PaintMarker(platform::DrawContext& dc) const {
  // A downward triangle, its tip on the order's point, 2d high and 2d wide
  // at the top; the tip red, the upper left green, the upper right blue,
  // blended between them.
  const std::int32_t d = markerCountdown;
  for (std::int32_t k = 0; k <= 2 * d; ++k) {
    const std::int32_t y = marker.y - 2 * d + k;
    // With d = 10 the top row, 20 above the point, spans 21 pixels and the last row is the single
    // pixel of the tip.
    const std::int32_t half = d - k / 2;
    // t: 0 at the tip, 1 along the top edge.
    const double t = static_cast<double>(marker.y - y) / (2 * d);
    for (std::int32_t x = marker.x - half; x <= marker.x + half; ++x) {
      // s: -1 at the left edge, 1 at the right.
      const double s = half > 0 ? static_cast<double>(x - marker.x) / half : 0;
      const auto channel = [](double weight) {
        return static_cast<std::uint32_t>(std::clamp(weight, 0.0, 1.0) * 255 + 0.5);
      };
      // The three weights add up to 1. At the top left corner (t 1, s -1) green is full; in the
      // middle of the top edge green and blue are 128 each.
      const std::uint32_t red = channel(1 - t);
      const std::uint32_t green = channel(t * (1 - s) / 2);
      const std::uint32_t blue = channel(t * (1 + s) / 2);
      dc.FillRect({x, y, x + 1, y + 1}, red | green << 8 | blue << 16);
    }
  }
}

void MiniMapWnd::Act() {
  if (!built || !IsOpen()) return;
  // The move marker shrinks every frame, so the map is painted every frame
  // while it shows (and once more to take it away).
  const bool marking = markerCountdown > 0;
  if (marking) {
    // From 10, the marker is painted at sizes 9 down to 1; the call that reaches 0 still counts as
    // marking and paints the map without it.
    --markerCountdown;
    dirty_ = true;
  }
  // The frame counter advances on every call that gets here. Without a marker, changes wait for
  // the next multiple of kRefreshFrames, so many moved dots cost one painting.
  if ((++frames_ % kRefreshFrames != 0 && !marking) || !dirty_) return;
  Refresh();
}

// The position is converted twice: to a grid cell, to tell whether it lies on the map at all, and
// by the scales to the stage point that the view or the order goes to.
std::int32_t MiniMapWnd::OnPress(bool left, std::int32_t x, std::int32_t y) {
  // A battle the player only watches still moves the view on a left click.
  if (!built || links == nullptr || !links->BattleRuns()) return MouseResult::Handled;
  const IntPoint content = ScreenToContent(x, y);
  const IntPoint point = ToMiniMapPoint(content.x, content.y);
  // In the turned view the window's corners lie outside the diamond, and presses there are passed
  // on.
  if (point.x < 0 || point.y < 0 || point.x >= grid.width || point.y >= grid.height)
    return MouseResult::NotHandled;
  // The scales are divisors below.
  if (scaleX <= 0 || scaleY <= 0) return MouseResult::Handled;
  // Reverses StageToWindow: pixel 100 at scale 0.25 with origin 100 gives 400 + 100 = 500.
  const std::int32_t mapX = Trunc(content.x / scaleX + 0.5) + stageOrigin_.x;
  const std::int32_t mapY = Trunc(content.y / scaleY + 0.5) + stageOrigin_.y;
  if (left) {
    grab = content;
    links->CentreViewOn(mapX, mapY);
    return MouseResult::Capture;
  }
  if (!links->PlayerHasPower()) return MouseResult::Handled;
  // The marker appears only for an order that was accepted; it is kept in window pixels, as
  // PaintMarker draws it.
  if (links->OrderMoveTo(mapX, mapY)) {
    markerCountdown = 10;
    marker = content;
    dirty_ = true;
  }
  return MouseResult::Swallowed;
}

std::int32_t MiniMapWnd::OnClick(std::int32_t, std::int32_t) {
  // Ends the grab that a left press began.
  grab = {Unset, Unset};
  return MouseResult::NotHandled;
}

bool MiniMapWnd::OnHover(std::int32_t x, std::int32_t y) {
  if (links == nullptr || !links->PlayerTakesPart()) return true;
  const IntPoint content = ScreenToContent(x, y);
  const IntPoint point = ToMiniMapPoint(content.x, content.y);
  const bool overGrid =
      point.x >= 0 && point.y >= 0 && point.x < grid.width && point.y < grid.height;
  if (overGrid) {
    // hintState is Unset until the hint has been shown, so the text is sent once per visit and not
    // at every mouse move.
    if (hintState == Unset) {
      TheHelpWnd().ShowText(
          Sjis("ミニマップ上を左クリックするとそこに画面が移動します。\n"
               "右クリックすると選択中の部隊をそこに移動させます。"));
      hintState = 0;
    }
    return true;
  }
  OnLeave();
  return false;
}

bool MiniMapWnd::OnLeave() {
  // The help window is closed only when this map put a hint in it, so another window's help stays.
  if (hintState != Unset && TheHelpWnd().IsOpen()) TheHelpWnd().Close(true);
  hintState = Unset;
  return false;
}
