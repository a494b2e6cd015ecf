#pragma once

// The scene renderer. Each frame it draws, between a clear to black and the
// caller's present: the background (a battle map's floor cells, or a large
// picture cut into texture tiles, with the edge panel), the sprites behind
// the world that carry their own textures, the world's sprites from the
// spatial model in seven layers batched by atlas texture, the sprites in
// front that carry their own textures, and the front views (windows,
// sheets) in screen pixels on top. It owns the camera: scroll, zoom and
// screen shake, and converts between screen and world points.
//
// World coordinates are pixels, x to the right and y downward. At the
// calibrated camera distance one world pixel is one screen pixel and the
// screen's top-left shows the scroll position.

#include <cstdint>
#include <vector>

#include "core/Directions.h"
#include "core/IntRect.h"
#include "core/texture/TextureGrid.h"
#include "platform/gfx/CharaVertex.h"
#include "platform/gfx/Maths.h"

class Chara;
class DibSurface;
class EdgePanel;
class FieldData;
class FrontView;
class GameStage;
class GameWindow;
struct TextureObject;

namespace platform {
class GraphicsDevice;
}

class GameView {
 public:
  enum Background : std::int32_t {
    kNoBackground = 0,
    kBattleFloor = 1,  // the battle stage's floor cells
    kPicture = 2,      // a large picture
    kMapPicture = 3,   // the strategy map's picture, kept across scenes
  };
  // Vertices always left free at the end of the shared buffer; also the
  // most one object may write.
  static constexpr std::int32_t kVertexReserve = 100;
  // What a frame may ask of the renderer, in screens of plain copied
  // pixels: everything drawn between its clear and its end (the
  // background, the world's copies and triangles, the views in front:
  // windows, shown pictures, veils, fades, cut-ins) under one allowance
  // (platform::SetFrameAllowance), each copy, fill and triangle weighed by
  // what it costs the software renderer a pixel (translucent, tinted,
  // scaled, mirrored, additive: platform/gfx/CopyCost.h, TriangleCost.h).
  // Definitions and scripts can make every part of a frame large at once
  // (units and icons larger than the screen, six screens of translucent
  // pictures, a veil, cut-ins of 25 after-images), and each costs what it
  // covers; at the allowance a frame of any kind takes at most some 28 ms
  // of the software renderer at 960 × 720 (bench_CopyKindsBench,
  // bench_CutinFrameBench), within the 40 ms a frame of the game. The
  // views in front are weighed first, from the front: past the allowance
  // the views behind are left out; the background and the world then take
  // what is left in the order they are drawn, a sprite past it left out
  // (smaller ones after it may still fit). The default scenario's busiest
  // frame weighs 16.7 screens (the siege of iron_fort, 10.8 of them
  // triangles), the other battles' and the watched maps' 7.2 to 7.9.
  static constexpr std::int32_t kMostFrameScreens = 24;

  // Empty lists and grids, scroll (0, 0), the calibrated camera.
  GameView();
  virtual ~GameView();
  GameView(const GameView&) = delete;
  GameView& operator=(const GameView&) = delete;

  // Draws the frame into the device's back buffer (nothing without a
  // device). Presenting is the caller's.
  void Render();

  // The start of a scene: owner, background kind and data (the stage for
  // kind 1, a surface for kinds 2 and 3, which the view takes and frees;
  // none for a kind 2 or 3 that adopts the prepared picture), no active
  // edge panel, scroll fields (0, 0) (the transform keeps its value until
  // the scene sets its scroll), counters, floor cache and extra list
  // cleared, tilt and shake off; then the background is uploaded.
  void StartScene(GameWindow* window, std::int32_t kind, void* data);
  // The end of a scene: the picture released, no background, no active
  // edge panel, the three lists emptied (nothing is deleted).
  void Clear();

  // The world point shown at the screen's top-left.
  void SetScroll(std::int32_t x, std::int32_t y);
  // The eye's z (negative; the calibrated distance shows one world pixel a
  // screen pixel), with the view extents it gives.
  void SetCamera(float distance);
  // How many world pixels beyond the screen rect the camera shows on each
  // side: the tilted camera's when both tilt flags are set.
  IntRect GetViewRect() const;
  // The world point under a screen point, as an offset from the top-left of
  // the window's visible rect.
  IntPoint ScreenToWorld(std::int32_t screenX, std::int32_t screenY) const;
  IntPoint WorldToScreen(std::int32_t worldX, std::int32_t worldY) const;

  // Shows a front view on top of its layer (an entry already there moves).
  void AddFrontView(FrontView* view);
  // Takes the first entry of the view out of the list (the view lives on).
  void RemoveFrontView(FrontView* view);
  // Lists a sprite with its own texture: behind the world when its depth is
  // negative, in front otherwise, ordered by depth and then by the serial
  // given here.
  void AddChara(Chara* chara);
  void RemoveChara(Chara* chara);

  // Shakes the picture for a number of frames by up to amplitude pixels.
  void Shake(std::int32_t frames, std::int32_t amplitude);
  // The shake's part of a game frame, once a frame after its task pass
  // whether the frame is drawn or not: a running shake counts down and
  // swings the other way at every fifth frame. Render only reads the
  // shake, so that when Shake next draws an angle from the game's random
  // generator does not depend on how many frames were drawn.
  void StepShake();

  // A picture background (kind 2), taking the surface.
  void SetBackgroundImage(DibSurface* surface);
  // Uploads the surface into the prepared grid (freeing it) and takes the
  // edge panel, deleting the one it had; the panel is not activated.
  void SetViewEdge(DibSurface* surface, EdgePanel* panel);
  void UploadBackground();
  // The floor vertices are built again at the next frame.
  void InvalidateFloor() { floorCacheValid = false; }

  const platform::Matrix& TiltedViewInverse() const { return tiltedViewInverse; }

  GameWindow* owner = nullptr;         // not owned
  std::vector<FrontView*> frontViews;  // by layer, then z
  std::vector<Chara*> frontCharas;     // by depth, then serial
  std::vector<Chara*> backCharas;      // by depth, then serial
  std::int32_t listCounter = 0;        // +10 for every insertion

  std::int32_t backgroundKind = kNoBackground;
  GameStage* backgroundStage = nullptr;  // kind 1; not owned
  // Kinds 2 and 3: the surface waiting to be uploaded (owned), and whether
  // a picture is shown.
  DibSurface* backgroundPicture = nullptr;
  bool pictureShown = false;
  // The last picture uploaded into a grid (a background, the map picture)
  // found no room in the texture budget: it is drawn as no picture, and
  // whoever gave it names its file (core/texture/TextureBudget.h).
  bool pictureRefused = false;

  IntRect visibleRect;  // the world rect of the last frame
  std::int32_t scrollX = 0;
  std::int32_t scrollY = 0;
  std::int32_t screenWidth;
  std::int32_t screenHeight;

  TextureGrid pictureGrid;   // kind 2
  TextureGrid mapGrid;       // kind 3
  TextureGrid preparedGrid;  // from SetViewEdge, adopted by a picture scene

  bool floorCacheValid = false;
  std::vector<Chara*> extraObjects;  // standing floor cells for the model query

  EdgePanel* activeEdge = nullptr;  // not owned
  EdgePanel* ownedEdge = nullptr;   // owned

  std::int32_t tiltAngle = 15;  // degrees
  std::uint8_t tiltFlags[2] = {0, 0};
  float cameraDistance;
  IntRect extents;        // of the camera
  IntRect tiltedExtents;  // of the tilted camera

  std::int32_t shakeCounter = 0;  // frames left
  double shakeAngle = 0;          // radians
  std::int32_t shakeAmplitude = 0;
  bool shakeShown = false;  // the frame stepped last is drawn displaced

  platform::Matrix screenMatrix;  // pixels to device space, no scroll
  platform::Matrix worldMatrix;   // world pixels to device space, with scroll
  platform::Matrix cameraView;
  platform::Matrix tiltedView;
  platform::Matrix tiltedViewInverse;
  platform::Matrix projection;  // of both cameras

  std::vector<platform::CharaVertex> vertices;  // as many as the shared buffer holds
  std::int32_t floorVertexCount = 0;
  // Debug mode has said that a frame passed kMostFrameScreens.
  bool allowanceReported = false;

 private:
  platform::Viewport ScreenViewport() const;
  IntRect ComputeExtents(const platform::Matrix& view, const platform::Matrix& projection) const;
  void ReleasePictureData();
  void FreeBackgroundPicture();

  // Drawing (GameViewRender.cpp).
  void DrawBackground(platform::GraphicsDevice& device);
  void BuildFloor(platform::GraphicsDevice& device);
  void DrawGrid(platform::GraphicsDevice& device, const TextureGrid& grid);
  void DrawOwnTexturePass(platform::GraphicsDevice& device, const std::vector<Chara*>& list);
  std::int32_t LayerPass(platform::GraphicsDevice& device, const std::vector<Chara*>* first,
                         const std::vector<Chara*>* last);
  // The views in front that the frame draws, and what they weigh.
  struct FrontShare {
    std::vector<bool> drawn;
    std::int64_t weight = 0;
    bool leftOut = false;
  };
  // Weighs the views from the last (the front) on, as their drawing would
  // be charged: those that pass what is left of `allowance` are left out.
  FrontShare WeighFrontViews(platform::GraphicsDevice& device, const std::vector<FrontView*>& views,
                             std::int64_t allowance);
  void DrawFrontView(platform::GraphicsDevice& device, FrontView& view);
  void DrawFrontViews(platform::GraphicsDevice& device, const std::vector<FrontView*>& views,
                      const std::vector<bool>& drawn);
  void UseScreenTransforms(platform::GraphicsDevice& device) const;
  void DrawQuad(platform::GraphicsDevice& device, const TextureObject& image, std::int32_t x,
                std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t alpha,
                std::uint32_t colour);
  std::int32_t FreeVertexRoom() const;
};
