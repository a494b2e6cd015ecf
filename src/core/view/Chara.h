#pragma once

// A drawable object of the world: a screen-aligned rectangle drawn as one
// textured quad, with a chip of the shared image atlas or a texture of its
// own. It acts in the frame's task pass, is filed in the spatial model and
// drawn by the scene renderer. The flavours fix ownership and drawing:
// A_Chara owns a texture, S_Chara never acts, F_Chara is pooled, ChildOwner
// carries child sprites.
//
// The rectangle operations here change the rect only. An object filed in
// the model is moved through the GameWindow operations instead, which keep
// the model in step.

#include <cstdint>
#include <vector>

#include "core/IntRect.h"
#include "platform/gfx/CharaVertex.h"
#include "core/loop/Actionable.h"

class GameModel;
class GameWindow;
struct ChipUV;
struct TextureObject;

namespace platform {
class GraphicsDevice;
}

// What an object draws with: an atlas chip, its own texture, or nothing.
struct CharaImage {
  const ChipUV* chip = nullptr;
  TextureObject* texture = nullptr;

  static CharaImage Chip(const ChipUV* uv) { return {uv, nullptr}; }
  static CharaImage Texture(TextureObject* object) { return {nullptr, object}; }
  bool IsNull() const { return chip == nullptr && texture == nullptr; }
};

// Where the spatial model filed an object. Kept by the model alone, so that
// it can take the object out of the cell it went into even when the rect
// was changed without the model being told.
struct ModelFiling {
  const GameModel* model = nullptr;  // the model holding the entries; not owned
  // Top-left point of the cell of the latest filing.
  std::int32_t cellX = 0;
  std::int32_t cellY = 0;
  std::int32_t count = 0;  // entries that model holds
};

// How many vertices BuildVertices writes at most for one object.
inline constexpr std::int32_t kCharaQuadVertices = 6;

class Chara : public Actionable {
 public:
  Chara();
  ~Chara() override = default;
  Chara(const Chara&) = delete;
  Chara& operator=(const Chara&) = delete;

  // Sprites stay on the task list across the end of a scene unless the
  // facade hands them to the deferred deletion.
  bool IsKeptAtExit() override { return true; }

  // Owner, rect (x, y, x + width, y + height), depth, serial and z 0, the
  // view-filter flag cleared (the battle flags are left), alpha 255, white;
  // then UpdateCorners. Returns 1; a pooled object set up again returns 0.
  virtual std::int32_t Setup(GameWindow* owner, std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height);
  // Writes the object's vertices (at most kCharaQuadVertices) and returns
  // how many: two triangles of the atlas chip, none without a chip.
  virtual std::int32_t BuildVertices(platform::CharaVertex* out);
  // Objects that draw themselves write vertices of the shared buffer from
  // firstVertex on and issue their own draws. Nothing by default.
  virtual void DrawCustom(platform::GraphicsDevice& device,
                          std::vector<platform::CharaVertex>& vertexBuffer,
                          std::int32_t firstVertex);
  // The chip or the own texture to draw; nothing by default.
  virtual CharaImage GetChip();
  // The corner offsets of the view-transformed quad (all zero unless
  // UsesViewTransform).
  virtual void UpdateCorners();
  virtual bool UsesViewTransform() { return false; }
  // Which corner's UV each corner takes, four 4-bit entries for top-left,
  // top-right, bottom-left and bottom-right (0 top-left .. 3 bottom-right);
  // 0 keeps the natural order. 0x1032 mirrors left and right, 0x2301 top and
  // bottom, 0x3210 turns the image by 180 degrees.
  virtual std::uint16_t GetUVOrder() { return 0; }
  // Called by the facade before the object leaves the world.
  virtual void OnRemove() {}
  virtual std::int32_t GetDepth() { return depth; }
  // Draw layer -3..3.
  virtual std::int32_t GetLayer() { return 0; }
  virtual bool IsPooled() { return false; }
  virtual bool HasOwnTexture() { return false; }
  virtual bool IsChildOwner() { return false; }
  virtual std::int32_t QueryObstacle(std::int32_t kind);

  // right - left and bottom - top, wrapping as 32-bit arithmetic does.
  std::int32_t Width() const {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(rect.right) -
                                     static_cast<std::uint32_t>(rect.left));
  }
  std::int32_t Height() const {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(rect.bottom) -
                                     static_cast<std::uint32_t>(rect.top));
  }

  // Each keeps the size and normalises the rect (right = left + |width|,
  // bottom = top + |height|); halves are arithmetic shifts (floor).
  void SetCenter(std::int32_t x, std::int32_t y);
  void SetBottomCenter(std::int32_t x, std::int32_t y);
  void Offset(std::int32_t dx, std::int32_t dy);
  // A new size about the same centre (left + (width >> 1), top + (height >> 1)).
  void ResizeCentered(std::int32_t width, std::int32_t height);
  // Top-left to (x, y), size kept, rect normalised.
  void MoveTo(std::int32_t x, std::int32_t y);

  // Written by the model query for the layer-0 sort: the depth and the
  // serial at query time.
  std::int32_t firstSortKey = 0;
  std::int32_t secondSortKey = 0;
  GameWindow* owner = nullptr;  // not owned
  // x, y, z offsets of the top-left, top-right, bottom-left and bottom-right
  // corner.
  float cornerOffsets[4][3] = {};
  IntRect rect{0, 0, 32, 32};
  std::int32_t depth = 0;   // sort value of layer 0; negative: back own-texture list
  std::int32_t serial = 0;  // stamp from the model (or the view) when filed
  std::int32_t z = 0;       // vertex z of atlas quads, world pixels
  std::int32_t alpha = 255;
  std::uint32_t colour = 0xFFFFFF;  // 0xRRGGBB, multiplied with the texture
  // When set and the model has a filter, the filter decides whether the
  // object is drawn.
  std::uint8_t viewFilter = 0;
  // Set and read by the battle field and the battle units.
  std::uint8_t battleFlags[5] = {};
  ModelFiling filing;

 protected:
  // What every Setup does before the corners: the fields listed there.
  void SetupFields(GameWindow* owner, std::int32_t x, std::int32_t y, std::int32_t width,
                   std::int32_t height);
};

// The UV order entries.
inline constexpr std::uint16_t kUVOrderMirrorX = 0x1032;
inline constexpr std::uint16_t kUVOrderMirrorY = 0x2301;
inline constexpr std::uint16_t kUVOrderTurn180 = 0x3210;
