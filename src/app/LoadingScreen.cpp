/*
 * Builds and draws the progress frames shown while the scenario loads: a centred picture and a
 * text strip along the bottom edge. CreateLoadingScreen computes both rectangles once and keeps
 * them with the textures, the font and the strip's bitmap in one shared static.
 * DrawLoadingProgress redraws the strip's text in memory, uploads it and presents a complete
 * frame, but does nothing while the strip has no drawing context. DestroyLoadingScreen releases
 * the resources and leaves the last percentage readable.
 */
#include "app/LoadingScreen.h"

#include <algorithm>
#include <memory>

#include "core/Sjis.h"
#include "core/TextHelpers.h"
#include "core/Unset.h"
#include "core/image/DibSurface.h"
#include "core/image/ImageFile.h"
#include "core/loop/Options.h"
#include "core/texture/TextureObject.h"
#include "core/texture/TextureTable.h"
#include "core/texture/TextureUpload.h"
#include "core/view/Device.h"
#include "platform/gdi/Font.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/gfx/Texture.h"

namespace {

constexpr std::int32_t kStripWidth = 800;
constexpr std::int32_t kStripHeight = 96;
// The strip is split into two halves: rows 0 to 47 hold the percentage and rows 48 to 95 the
// message.
const platform::Rect kPercentRect{0, 0, kStripWidth, 48};
const platform::Rect kMessageRect{0, 48, kStripWidth, kStripHeight};

struct LoadingScreenState {
  TextureObject* picture = nullptr;
  TextureObject* stripTexture = nullptr;
  DibSurface strip;
  std::shared_ptr<platform::Font> font;
  // The picture's strip and the text strip's, in device space.
  platform::CharaVertex quads[8];
  std::int32_t lastPercent = 0;
};

LoadingScreenState& State() {
  static LoadingScreenState state;
  return state;
}

// Top-left, top-right, bottom-left, bottom-right; white and opaque.
void WriteQuad(platform::CharaVertex* out, float left, float top, float right, float bottom,
               float uExtent, float vExtent) {
  // In this order a four-vertex triangle strip covers the rectangle with two triangles, 0-1-2 and
  // 1-2-3.
  out[0] = {left, top, 0, 0xFFFFFFFF, 0, 0};
  out[1] = {right, top, 0, 0xFFFFFFFF, uExtent, 0};
  out[2] = {left, bottom, 0, 0xFFFFFFFF, 0, vExtent};
  out[3] = {right, bottom, 0, 0xFFFFFFFF, uExtent, vExtent};
}

void DrawStrip(platform::GraphicsDevice& device, const platform::CharaVertex* quad,
               const TextureObject* object) {
  // A part without a texture is left out of the frame, and the other part is still drawn.
  if (object == nullptr || !object->texture) return;
  platform::DrawPrimitiveUP(device, platform::PrimitiveType::TriangleStrip, quad, 4, 2,
                            {object->texture.get()});
}

}  // namespace

void CreateLoadingScreen() {
  DestroyLoadingScreen();
  LoadingScreenState& state = State();
  const float sw = static_cast<float>(ScreenWidth), sh = static_cast<float>(ScreenHeight);

  // A missing picture leaves only the strip to be seen.
  DibSurface image;
  // These stay zero when the picture can't be loaded or turned into a texture, so its quad shrinks
  // to a single point.
  float halfWidth = 0, halfHeight = 0, u = 0, v = 0;
  if (LoadImageFile("a_system/load.png", image)) {
    const std::int32_t w = image.bitmap.width, h = image.bitmap.height;
    state.picture = PictureTextureOrNone(
        CreateTextureFromDib({0, 0, w, h}, image, static_cast<std::uint32_t>(Unset),
                             TextureFrom::Picture),
        "a_system/load.png");
    if (state.picture != nullptr) {
      // Half the picture's share of the screen, in view units: a 400-pixel picture on an 800-pixel
      // screen gives a quarter of ViewWidth on each side of the centre.
      halfWidth = ViewWidth / sw * static_cast<float>(w) * 0.5f;
      halfHeight = ViewHeight / sh * static_cast<float>(h) * 0.5f;
      u = state.picture->uExtent;
      v = state.picture->vExtent;
    }
    image.Release();
  }
  WriteQuad(&state.quads[0], -halfWidth, halfHeight, halfWidth, -halfHeight, u, v);

  state.font = platform::Font::Create({"Dialog", 32, 400, false, true});
  CreateDibDC(state.strip, kStripWidth, kStripHeight);
  state.strip.dc->SelectFont(state.font);
  state.strip.dc->SetTextColour(0xFFFFFF);
  state.strip.dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
  state.strip.dc->FillRect({0, 0, kStripWidth, kStripHeight}, 0);
  state.stripTexture = CreateTextureFromDib({0, 0, kStripWidth, kStripHeight}, state.strip,
                                            static_cast<std::uint32_t>(Unset));
  // The strip's top lies 95.5 pixels above the bottom edge, converted to view units. On a
  // 600-pixel screen that is about 0.159 of ViewHeight.
  const float stripTop = (kStripHeight - 0.5f) * ViewHeight / sh - ViewTop;
  // The sides depend on the screen's width: 800 pixels give -1 to 1, 1600 pixels give -0.5 to 0.5.
  WriteQuad(&state.quads[4], -kStripWidth / sw, stripTop, kStripWidth / sw, -ViewTop,
            state.stripTexture->uExtent, state.stripTexture->vExtent);
  state.lastPercent = 0;
}

void DrawLoadingProgress(const std::string& message, std::int32_t percent) {
  LoadingScreenState& state = State();
  if (!state.strip.HasDC()) return;
  // Stored before the device is looked up, so LoadingScreenPercent follows the progress even when
  // there is no device to draw with.
  state.lastPercent = percent;
  platform::DrawContext& dc = *state.strip.dc;
  const platform::TextFormat centred{platform::HAlign::Center, platform::VAlign::Center, true};
  dc.FillRect(kMessageRect, 0);
  dc.DrawText(message, kMessageRect, centred);
  dc.FillRect(kPercentRect, 0);
  dc.DrawText(IntToStr(percent) + Sjis("％"), kPercentRect, centred);
  std::uint32_t* bits = state.strip.bitmap.bits;
  // The fills with colour 0 leave the alpha byte zero. Setting it in all 800 × 96 = 76,800 pixels
  // makes the strip opaque; the loop relies on the rows lying one after another without gaps.
  std::for_each(bits, bits + kStripWidth * kStripHeight, [](std::uint32_t& p) { p |= 0xFF000000; });
  // Straight into the texture: the staging surface belongs to the loading
  // thread meanwhile.
  if (state.stripTexture->texture)
    state.stripTexture->texture->Upload(bits, kStripWidth, kStripHeight, kStripWidth);

  platform::GraphicsDevice* device = D3DDevice;
  if (device == nullptr) return;
  device->Clear(0xFF000000);
  // When the scene can't begin, nothing is drawn or presented; the next call tries again with a
  // whole frame.
  if (!device->BeginScene()) return;
  device->SetTransform(platform::TransformKind::World, platform::MatrixIdentity());
  device->SetTransform(platform::TransformKind::View, InitialView);
  device->SetTransform(platform::TransformKind::Projection, InitialProjection);
  DrawStrip(*device, &state.quads[0], state.picture);
  DrawStrip(*device, &state.quads[4], state.stripTexture);
  device->EndScene();
  device->Present();
}

void DestroyLoadingScreen() {
  LoadingScreenState& state = State();
  // The strip goes before the font, because its drawing context still has that font selected.
  state.strip.Release();
  state.font.reset();
  ReleaseTextureObject(state.picture);
  ReleaseTextureObject(state.stripTexture);
}

std::int32_t LoadingScreenPercent() {
  return State().lastPercent;
}
