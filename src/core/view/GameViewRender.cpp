// The frame of GameView: background, own-texture sprites, the seven layers
// of the model and the front views.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <string_view>

#include "core/Sjis.h"
#include "core/image/ImageAtlas.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/texture/TextureObject.h"
#include "core/view/Chara.h"
#include "core/view/Device.h"
#include "core/view/EdgePanel.h"
#include "core/view/FieldData.h"
#include "core/view/FrontView.h"
#include "core/view/GameModel.h"
#include "core/view/GameStage.h"
#include "core/view/GameView.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/gfx/Texture.h"
#include "platform/window/MessageBox.h"

namespace {

using platform::CharaVertex;
using platform::ColourOperation;

using platform::DrawSettings;
using platform::PrimitiveType;
using platform::TextureFilter;

// Null both when the atlas record is missing and when its texture was not made, so callers test a
// single pointer before they draw.
platform::Texture* AtlasOf(AtlasSet set) {
  TextureObject* object = AtlasTexture(set);
  return object != nullptr ? object->texture.get() : nullptr;
}

// Packs 0xAARRGGBB: alpha 128 with 0xFF0000 gives 0x80FF0000. The top byte of colour is dropped,
// but alpha is not clamped and has to be 0 to 255, since 256 would shift out to 0.
std::uint32_t Diffuse(std::int32_t alpha, std::uint32_t colour) {
  return static_cast<std::uint32_t>(alpha) << 24 | (colour & 0xFFFFFF);
}

// Four vertices of a strip over pixels [x, x + width) × [y, y + height),
// showing the image's used part.
void WriteStrip(CharaVertex* out, float left, float top, float right, float bottom,
                std::uint32_t diffuse, float uExtent, float vExtent) {
  // The half pixel lines texels up with pixel centres at whole coordinates: left 10 and right 42
  // become 9.5 and 41.5, which covers pixels 10 to 41.
  out[0] = {left - 0.5f, top - 0.5f, 0, diffuse, 0, 0};
  out[1] = {right - 0.5f, top - 0.5f, 0, diffuse, uExtent, 0};
  out[2] = {left - 0.5f, bottom - 0.5f, 0, diffuse, 0, vExtent};
  out[3] = {right - 0.5f, bottom - 0.5f, 0, diffuse, uExtent, vExtent};
}

}  // namespace

// Passes compare their count with this before each object, not after, so the reserve is what the
// last object admitted may still fill. The result can be zero or negative when the floor is large;
// the passes then add nothing.
std::int32_t GameView::FreeVertexRoom() const {
  return static_cast<std::int32_t>(vertices.size()) - floorVertexCount - kVertexReserve;
}

void GameView::Render() {
  platform::GraphicsDevice* device = D3DDevice;
  if (device == nullptr) return;
  const IntRect e = GetViewRect();
  // The view rect holds margins that widen the screen on each side: with scrollX 100, a width of
  // 640 and side margins of 32, the range is 68 to 772. BuildFloor and QueryRect both select by
  // this rect, so it is set first.
  visibleRect = {scrollX - e.left, scrollY - e.top, scrollX + screenWidth + e.right,
                 scrollY + screenHeight + e.bottom};

  platform::Matrix world = worldMatrix;
  // The shake goes into a local copy, so worldMatrix stays at rest and the front views, drawn with
  // other transforms, do not shake. Offsets are whole pixels scaled to a space two units across,
  // with y turned over: amplitude 4 at angle 0 gives dx 0 and dy 4, a shift of -8 / screenHeight.
  if (shakeShown) {
    const double a = shakeAngle + std::numbers::pi / 2;
    const double dx = std::trunc(std::cos(a) * shakeAmplitude + 0.5);
    const double dy = std::trunc(std::sin(a) * shakeAmplitude + 0.5);
    world = world * platform::MatrixTranslation(static_cast<float>(2.0 / screenWidth * dx),
                                                static_cast<float>(-2.0 / screenHeight * dy), 0);
  }

  device->Clear(0xFF000000);
  if (!device->BeginScene()) return;
  // The first factor is 64 bits wide, so the whole product is computed in 64 bits.
  const std::int64_t allowance =
      std::int64_t{kMostFrameScreens} * device->BackBufferWidth() * device->BackBufferHeight();
  // A view may take itself out of the list while it draws.
  const std::vector<FrontView*> views = frontViews;
  UseScreenTransforms(*device);
  // The front views are drawn last but weighed first, so a crowded world cannot use up their
  // share. Weighing needs the same screen transforms as the later draw.
  const FrontShare front = WeighFrontViews(*device, views, allowance);
  device->SetTransform(platform::TransformKind::World, world);
  device->SetTransform(platform::TransformKind::View, cameraView);
  device->SetTransform(platform::TransformKind::Projection, projection);

  // This cannot go below zero, because a view's weight is added only when it still fits in the
  // allowance.
  platform::SetFrameAllowance(*device, allowance - front.weight);
  // Must run before the layers: for a battle floor it sets floorVertexCount, behind which the
  // passes write, and extraObjects, which QueryRect takes. The floor itself is only drawn with the
  // ground layers below, after backCharas.
  DrawBackground(*device);
  DrawOwnTexturePass(*device, backCharas);

  static const GameModel::Buckets kNoBuckets{};
  // Without a model the passes run over empty buckets, so a floor is still drawn.
  const GameModel::Buckets& buckets = owner != nullptr && owner->model != nullptr
                                          ? owner->model->QueryRect(visibleRect, &extraObjects)
                                          : kNoBuckets;
  const auto bucket = [&](std::int32_t layer) {
    return &buckets[static_cast<std::size_t>(layer - GameModel::kLowestLayer)];
  };

  platform::Texture* unitAtlas = AtlasOf(AtlasSet::Unit);
  platform::Texture* skillAtlas = AtlasOf(AtlasSet::Skill);
  if (skillAtlas == nullptr) skillAtlas = unitAtlas;

  // Layers -3..0 share one draw with the floor.
  const TextureFilter near =
      cameraDistance == CameraBaseZ ? TextureFilter::Point : TextureFilter::Linear;
  // The layers are written straight behind the cached floor, so one call draws both, floor first:
  // 1200 floor vertices and 600 from the layers make 600 triangles.
  const std::int32_t groundVertices = floorVertexCount + LayerPass(*device, bucket(-3), bucket(0));
  if (groundVertices > 0 && unitAtlas != nullptr) {
    platform::DrawPrimitive(*device, PrimitiveType::TriangleList, 0, groundVertices / 3,
                            {unitAtlas, near, ColourOperation::Modulate});
  }
  struct Pass {
    std::int32_t layer;
    platform::Texture* texture;
    TextureFilter filter;
    ColourOperation colour;
  };
  const Pass passes[] = {
      {1, skillAtlas, TextureFilter::Linear, ColourOperation::Modulate},
      {2, skillAtlas, TextureFilter::Linear, ColourOperation::Add},
      {3, unitAtlas, TextureFilter::Point, ColourOperation::Modulate},
  };
  // Each LayerPass overwrites the vertices of the one before, so every layer has to be drawn
  // before the next is built.
  for (const Pass& pass : passes) {
    const std::int32_t count = LayerPass(*device, bucket(pass.layer), bucket(pass.layer));
    if (count > 0 && pass.texture != nullptr) {
      platform::DrawPrimitive(*device, PrimitiveType::TriangleList, floorVertexCount, count / 3,
                              {pass.texture, pass.filter, pass.colour});
    }
  }
  DrawOwnTexturePass(*device, frontCharas);

  // The views in front draw under what they weighed and what the world
  // left.
  UseScreenTransforms(*device);
  // Gives back the share held for the front views, plus whatever the world did not use.
  platform::SetFrameAllowance(*device, platform::FrameAllowanceLeft(*device) + front.weight);
  DrawFrontViews(*device, views, front.drawn);
  platform::SetFrameAllowance(*device, -1);
  const platform::CopyTally& tally = platform::CopiesSinceClear(*device);
  // Read after the last draw, so that refusals among the front views count too. The flag is set
  // before the box opens, which keeps it from appearing again on each frame.
  if (DebugMode && !allowanceReported &&
      (front.leftOut || tally.refused > 0 || tally.refusedTriangles > 0)) {
    allowanceReported = true;
    platform::ShowMessage(Sjis("画面に描くものが多すぎます。1フレームに描くのは") +
                          std::to_string(kMostFrameScreens) + Sjis("画面分までにします"));
  }
  device->EndScene();
}

void GameView::UseScreenTransforms(platform::GraphicsDevice& device) const {
  device.SetTransform(platform::TransformKind::World, screenMatrix);
  device.SetTransform(platform::TransformKind::View, InitialView);
  device.SetTransform(platform::TransformKind::Projection, InitialProjection);
}

// A battle floor returns before the edge panel; the other kinds, even one with no picture, go on
// to draw it.
void GameView::DrawBackground(platform::GraphicsDevice& device) {
  switch (backgroundKind) {
    case kBattleFloor:
      // The floor's vertices stay at the start of the device buffer between frames. That holds
      // only while other drawing writes from floorVertexCount on.
      if (!floorCacheValid) BuildFloor(device);
      return;
    case kPicture:
      DrawGrid(device, pictureGrid);
      break;
    case kMapPicture:
      DrawGrid(device, mapGrid);
      break;
    default:
      break;
  }
  if (activeEdge != nullptr) activeEdge->Draw(device, device.VertexBuffer());
}

// Collects just the cells inside visibleRect, so the cache has to be made invalid whenever that
// rect changes. Without a stage the floor is empty but still counts as built.
void GameView::BuildFloor(platform::GraphicsDevice& device) {
  extraObjects.clear();
  floorVertexCount = 0;
  std::vector<CharaVertex>& buffer = device.VertexBuffer();
  if (backgroundStage != nullptr) {
    // The floor is staged in one array and kept in the other, so the smaller sets the limit. The
    // reserve leaves room for the quad begun just below it.
    const std::int32_t limit = std::min(static_cast<std::int32_t>(buffer.size()),
                                        static_cast<std::int32_t>(vertices.size())) -
                               kVertexReserve;
    const std::vector<FieldData*>& cells = backgroundStage->GetCellsInRect(
        visibleRect.left, visibleRect.top, visibleRect.right, visibleRect.bottom);
    for (FieldData* cell : cells) {
      if (floorVertexCount >= limit) break;
      if (cell == nullptr || IsChipEmpty(cell->floorChip)) continue;
      // Standing cells are not part of the flat floor; they go to QueryRect as extra objects and
      // are drawn among the layers.
      if (cell->standing != 0) {
        extraObjects.push_back(cell);
        continue;
      }
      floorVertexCount +=
          WriteFloorQuad(*cell, &vertices[static_cast<std::size_t>(floorVertexCount)]);
    }
  }
  // The copy is what lasts: later passes reuse the staging array from its start.
  std::copy(vertices.begin(), vertices.begin() + floorVertexCount, buffer.begin());
  floorCacheValid = true;
}

void GameView::DrawGrid(platform::GraphicsDevice& device, const TextureGrid& grid) {
  for (std::int32_t row = 0; row < grid.rows; ++row) {
    for (std::int32_t column = 0; column < grid.columns; ++column) {
      const TextureObject* tile = grid.Tile(row, column);
      if (tile == nullptr) continue;
      const IntRect& r = grid.TileRect(row, column);
      DrawQuad(device, *tile, r.left, r.top, r.right - r.left, r.bottom - r.top, 255, 0xFFFFFF);
    }
  }
}

// Every call reuses the same four vertices behind the floor, so a quad must be drawn before the
// next is written.
void GameView::DrawQuad(platform::GraphicsDevice& device, const TextureObject& image,
                        std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                        std::int32_t alpha, std::uint32_t colour) {
  std::vector<CharaVertex>& buffer = device.VertexBuffer();
  if (!image.texture || static_cast<std::int32_t>(buffer.size()) < floorVertexCount + 4) return;
  const float left = static_cast<float>(x), top = static_cast<float>(y);
  WriteStrip(&buffer[static_cast<std::size_t>(floorVertexCount)], left, top,
             left + static_cast<float>(width), top + static_cast<float>(height),
             Diffuse(alpha, colour), image.uExtent, image.vExtent);
  platform::DrawPrimitive(device, PrimitiveType::TriangleStrip, floorVertexCount, 2,
                          {image.texture.get()});
}

// Sprites with a texture are staged and drawn after the loop, while custom ones draw at once.
// Custom sprites therefore lie under the textured ones of the same list, whatever their order in
// it.
void GameView::DrawOwnTexturePass(platform::GraphicsDevice& device,
                                  const std::vector<Chara*>& list) {
  std::vector<CharaVertex>& buffer = device.VertexBuffer();
  std::vector<platform::Texture*> textures;
  std::int32_t written = 0;
  for (Chara* chara : list) {
    if (written >= FreeVertexRoom()) break;
    const CharaImage image = chara->GetChip();
    if (image.texture == nullptr) {
      chara->DrawCustom(device, buffer, floorVertexCount);
      continue;
    }
    const TextureObject& object = *image.texture;
    WriteStrip(&vertices[static_cast<std::size_t>(written)], static_cast<float>(chara->rect.left),
               static_cast<float>(chara->rect.top), static_cast<float>(chara->rect.right),
               static_cast<float>(chara->rect.bottom), Diffuse(chara->alpha, chara->colour),
               object.uExtent, object.vExtent);
    // Null textures are kept too, so that entry i still matches the vertices from i * 4.
    textures.push_back(object.texture.get());
    written += 4;
  }
  if (written == 0) return;
  // Copied only after the loop, because DrawCustom is handed the same part of the buffer.
  std::copy(vertices.begin(), vertices.begin() + written, buffer.begin() + floorVertexCount);
  for (std::size_t i = 0; i < textures.size(); ++i) {
    // A record whose texture could not be made has no image to show.
    if (textures[i] == nullptr) continue;
    platform::DrawPrimitive(device, PrimitiveType::TriangleStrip,
                            floorVertexCount + static_cast<std::int32_t>(i) * 4, 2, {textures[i]});
  }
}

// Both pointers must lie in the same bucket array, with last included; passing one bucket twice
// takes a single layer. Sprites with their own texture are skipped, as they cannot share an atlas
// draw.
std::int32_t GameView::LayerPass(platform::GraphicsDevice& device, const std::vector<Chara*>* first,
                                 const std::vector<Chara*>* last) {
  std::int32_t count = 0;
  const std::int32_t room = FreeVertexRoom();
  bool full = false;
  for (const std::vector<Chara*>* bucket = first; bucket <= last && !full; ++bucket) {
    for (Chara* chara : *bucket) {
      if (count >= room) {
        full = true;
        break;
      }
      if (chara->HasOwnTexture()) continue;
      const std::int32_t written = chara->BuildVertices(&vertices[static_cast<std::size_t>(count)]);
      // Keeps a count outside the reserve from moving the next write position backwards or past
      // the array.
      count += std::clamp(written, 0, kVertexReserve);
    }
  }
  std::vector<CharaVertex>& buffer = device.VertexBuffer();
  // The device buffer may be smaller than the staging array: with 1000 vertices, 800 of them
  // floor, only 200 of 300 are copied.
  const std::int32_t fit =
      std::min(count, static_cast<std::int32_t>(buffer.size()) - floorVertexCount);
  if (fit > 0) {
    std::copy(vertices.begin(), vertices.begin() + fit, buffer.begin() + floorVertexCount);
  }
  return std::max(fit, 0);
}

// Goes from the topmost view down, so the views in front get the allowance first. With 100 allowed
// and weights 50, 30, 60 from back to front, 60 and 30 are taken and 50 is left out. A view that
// does not fit does not stop lighter ones behind it.
GameView::FrontShare GameView::WeighFrontViews(platform::GraphicsDevice& device,
                                               const std::vector<FrontView*>& views,
                                               std::int64_t allowance) {
  FrontShare share{std::vector<bool>(views.size(), true)};
  for (std::size_t i = views.size(); i-- > 0;) {
    platform::StartWeighing(device);
    // A view's drawing code runs here and again in DrawFrontViews, so DrawCustom has to bear being
    // called twice a frame.
    DrawFrontView(device, *views[i]);
    const std::int64_t weight = platform::StopWeighing(device);
    if (weight > allowance - share.weight) {
      share.drawn[i] = false;
      share.leftOut = true;
      continue;
    }
    share.weight += weight;
  }
  return share;
}

void GameView::DrawFrontView(platform::GraphicsDevice& device, FrontView& view) {
  if (TextureObject* image = view.GetImage()) {
    DrawQuad(device, *image, view.rect.left, view.rect.top, view.rect.right - view.rect.left,
             view.rect.bottom - view.rect.top, view.alpha, view.colour);
  } else {
    view.DrawCustom(device, device.VertexBuffer(), floorVertexCount);
  }
}

// The flags match the views by index, so both calls need the same list. Drawing from first to last
// puts later views on top.
void GameView::DrawFrontViews(platform::GraphicsDevice& device,
                              const std::vector<FrontView*>& views,
                              const std::vector<bool>& drawn) {
  for (std::size_t i = 0; i < views.size(); ++i) {
    if (drawn[i]) DrawFrontView(device, *views[i]);
  }
}
