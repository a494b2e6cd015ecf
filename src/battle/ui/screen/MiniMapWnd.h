#pragma once

// The battle mini-map at the bottom right of the battle screen: the battle
// map drawn small in the field's quarter view, a dot per unit (blue for
// the defence, red for the attack), the player's hero marked, a yellow
// frame for what the screen shows, the fog's blocks and a short marker
// where a move order was given. A left click or drag moves the view; a
// right click orders the selected troops there.
//
// The terrain is painted once per battle map; dots, fog, frame and marker
// are painted over a copy of it whenever the window is refreshed (every
// few frames while open, every frame while the move marker shows).

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "battle/ui/screen/BattleScreenRules.h"
#include "core/image/DibSurface.h"
#include "ui/frame/FrameWnd.h"

class GameTask;
struct MiniMapGrid;
class Unit;

// What the mini-map asks of the battle around it; every answer of the base
// is "nothing there".
class MiniMapLinks {
 public:
  virtual ~MiniMapLinks() = default;
  // A battle runs (watched, whether or not the player's side takes part).
  virtual bool BattleRuns() const { return false; }
  // A battle runs in which the player's side takes part.
  virtual bool PlayerTakesPart() const { return false; }
  virtual bool PlayerHasPower() const { return false; }
  // The view jumps so that the map point is centred.
  virtual void CentreViewOn(std::int32_t /*x*/, std::int32_t /*y*/) {}
  // The selected troops are ordered to the map point; false when refused.
  virtual bool OrderMoveTo(std::int32_t /*x*/, std::int32_t /*y*/) { return false; }
  // The unit's dot is hidden by the fog.
  virtual bool HiddenInFog(const Unit& /*unit*/) const { return false; }
  // The unit fights on the attacking side.
  virtual bool IsAttacker(const Unit& /*unit*/) const { return false; }
};

class MiniMapWnd : public FrameWnd {
 public:
  static constexpr std::int32_t kFogBlock = 8;
  static constexpr std::int32_t kRefreshFrames = 4;

  void Setup();
  // A battle map: attached, sized for a map of width x height cells and a
  // stage of the rectangle, placed at the bottom right, no dots, no fog.
  void BuildForMap(GameWindow* owner, WindowList* player, GameTask* task, bool flat, bool quarter,
                   std::int32_t mapWidth, std::int32_t mapHeight, const IntRect& stage);
  // Paints the terrain from the stage's colour grid; with fog the fog
  // blocks start closed at the alpha.
  void DrawMap(const MiniMapGrid& colours, bool fog, std::int32_t fogAlpha, bool fogStaysLifted);
  // Opens at the bottom right (raised when open).
  void Show();
  // A unit's dot to the stage point; the unit's record marks the hero.
  void MoveDot(const Unit& unit, std::int32_t x, std::int32_t y);
  void RemoveDot(const Unit& unit);
  // The frame of what the screen shows: its centre moves to the stage
  // point, its size becomes that of the visible area (stage pixels) at the
  // mini-map's scale, rounded up. Until first sized it is 8 pixels square.
  void MoveViewDot(std::int32_t x, std::int32_t y);
  void SizeViewDot(std::int32_t width, std::int32_t height);
  // Opens (lift) or closes the fog block over the stage point.
  void SetBlindCell(std::int32_t x, std::int32_t y, bool lift);
  // The grid point under a content point (the inverse of GridToWindow).
  IntPoint ToMiniMapPoint(std::int32_t x, std::int32_t y) const;
  IntPoint GridToWindow(std::int32_t row, std::int32_t column) const;
  // The window point of a stage point.
  IntPoint StageToWindow(std::int32_t x, std::int32_t y) const;
  // Dots, fog, frame and marker painted again over the terrain.
  void Refresh();

  void Act() override;
  bool NeedsAct() override { return true; }
  bool ActsWhilePaused() override { return true; }
  bool ActsWhileLocked() override { return true; }
  bool IsKeptAtExit() override { return true; }
  std::int32_t OnPress(bool left, std::int32_t x, std::int32_t y) override;
  std::int32_t OnClick(std::int32_t x, std::int32_t y) override;
  bool OnHover(std::int32_t x, std::int32_t y) override;
  bool OnLeave() override;

  struct Dot {
    const Unit* unit = nullptr;
    IntPoint centre;
    std::uint32_t colour = 0;  // 0x00BBGGRR; 0 hidden
  };

  MiniMapLinks* links = nullptr;
  GridSize grid;
  GridSize size;
  double scaleX = 0;
  double scaleY = 0;
  bool flat = false;
  bool quarter = true;
  bool built = false;
  std::vector<Dot> dots;
  IntPoint hero{Unset, Unset};
  // The view frame in content pixels; empty while it has no place.
  IntRect viewFrame;
  IntPoint viewCentre{Unset, Unset};
  GridSize viewArea;
  std::int32_t markerCountdown = 0;
  IntPoint marker;
  bool fogOn = false;
  bool fogLifted = false;
  std::int32_t fogAlpha = 255;
  std::int32_t fogColumns = 0;
  std::int32_t fogRows = 0;
  std::vector<bool> fogOpen;
  IntPoint grab{Unset, Unset};
  std::int32_t hintState = Unset;

 private:
  // The view frame placed at the current scale.
  void PlaceViewFrame();
  // The move marker at its present size.
  void PaintMarker(platform::DrawContext& dc) const;

  std::unordered_map<const Unit*, std::size_t> dotIndex_;
  DibSurface terrain_;
  GameTask* task_ = nullptr;
  std::int32_t frames_ = 0;
  bool dirty_ = false;
  IntPoint stageOrigin_{0, 0};
};

MiniMapWnd& TheMiniMapWnd();
