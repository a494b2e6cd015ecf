/*
 * Paints two shared textures pixel by pixel, a soft ring and a round glow, and runs the map marks
 * that show them. Setup ties a mark to its icon and makes the texture if none is kept yet; SetKind
 * then picks the ring's colour, alpha and size and registers it, Act pulses it or fades it in, and
 * Hide takes it off. The icons share the textures, so the alpha settings read when one is made
 * hold for as long as it is kept.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "campaign/map/Spot.h"
#include "campaign/map/SpotParts.h"
#include "core/Unset.h"
#include "core/image/DibSurface.h"
#include "core/loop/GameWindow.h"
#include "core/texture/TextureTable.h"
#include "core/texture/TextureUpload.h"
#include "script/GameData.h"
#include "world/ContextColours.h"

namespace {

constexpr std::int32_t kRingSide = 512;
constexpr std::int32_t kGlowSide = 128;

TextureObject* ringTexture = nullptr;
TextureObject* glowTexture = nullptr;

struct RingKind {
  const char* setting;
  std::uint32_t defaultRgb;
  std::int32_t startAlpha;
};

// Act goes by the row number: 0 to 4 pulse, 5 and 6 stand still, 7 to 9 start clear and fade in.
// Moving a row therefore changes its animation too.
constexpr RingKind kRingKinds[10] = {
    {"ring_blue", 0x1818FF, 255},   {"ring_red", 0xFF1010, 255},    {"ring_yellow", 0xFFFF00, 255},
    {"ring_purple", 0xA050F0, 255}, {"ring_orange", 0xFFA000, 255}, {"ring_cyan", 0x00FFFF, 255},
    {"ring_green", 0x00FF00, 255},  {"ring_green", 0x00FF00, 0},    {"ring_blue", 0x1818FF, 0},
    {"ring_red", 0xFF1010, 0},
};

// The fade-in kinds climb toward this alpha.
constexpr std::int32_t kFadeTarget = 200;

TextureObject* MakeTexture(std::int32_t side,
                           std::uint32_t (*pixel)(std::int32_t, std::int32_t, std::int32_t),
                           std::int32_t parameter) {
  DibSurface surface;
  const BitmapDescription bitmap = CreateDibDC(surface, side, side);
  // A null result leaves the cached pointer empty, so the next request tries again.
  if (bitmap.bits == nullptr) return nullptr;
  const std::int32_t stride = bitmap.widthBytes / 4;
  for (std::int32_t row = 0; row < side; ++row) {
    for (std::int32_t column = 0; column < side; ++column) {
      bitmap.bits[row * stride + column] = pixel(column, row, parameter);
    }
  }
  TextureObject* texture = CreateTextureObject(side, side);
  UploadDibRaw({0, 0, side, side}, surface, texture);
  surface.Release();
  return texture;
}

TextureObject* RingTexture(GameData* data) {
  if (ringTexture == nullptr) {
    std::int32_t percent = 75;
    if (data != nullptr) {
      percent = data->GetContextInt("ring_alpha", data->GetContextInt("circle_alpha_per", 75));
    }
    ringTexture = MakeTexture(kRingSide, RingPixel, percent);
  }
  return ringTexture;
}

TextureObject* GlowTexture(GameData* data) {
  if (glowTexture == nullptr) {
    const std::int32_t zone = data ? data->GetContextInt("zone_alpha", 192) : 192;
    glowTexture = MakeTexture(kGlowSide, GlowPixel, zone);
  }
  return glowTexture;
}

std::int32_t MarkRound(double value) {
  return static_cast<std::int32_t>(value + 0.5);
}

}  // namespace

// e rises from 0 at the centre to 1 halfway out and falls to 0 at 256 pixels; cubing it thins the
// alpha faster than the grey. At 75 percent, distance 128 gives alpha 191 and grey 255, while
// distance 64 gives e 0.5, alpha 24 and grey 128.
std::uint32_t RingPixel(std::int32_t column, std::int32_t row, std::int32_t alphaPercent) {
  const double dx = 256 - column, dy = 256 - row;
  const double t = std::min(std::sqrt(dx * dx + dy * dy) / 256.0, 1.0);
  const double e = (0.5 - std::abs(t - 0.5)) * 2;
  const auto alpha = static_cast<std::uint32_t>(MarkRound(e * e * e * alphaPercent / 100.0 * 255));
  const auto grey = static_cast<std::uint32_t>(MarkRound(e * 255));
  return (alpha << 24) | (grey << 16) | (grey << 8) | grey;
}

// With a zone alpha of 192, distance 32 gives t 0.5, alpha 144 and grey 239. From 64 pixels out t
// stays at 1 and alpha is 0, which leaves the square's corners clear.
std::uint32_t GlowPixel(std::int32_t column, std::int32_t row, std::int32_t zoneAlpha) {
  const double dx = 64 - column, dy = 64 - row;
  const double t = std::min(std::sqrt(dx * dx + dy * dy) / 64.0, 1.0);
  const auto alpha = static_cast<std::uint32_t>(MarkRound((1 - t * t) * zoneAlpha));
  const auto grey = static_cast<std::uint32_t>(MarkRound((1 - t * t * t) * 128 + 127));
  return (alpha << 24) | (grey << 16) | (grey << 8) | grey;
}

TextureObject* SpotGlowTexture() {
  return GlowTexture(CurrentGameData());
}

void ReleaseSpotPartTextures() {
  ReleaseTextureObject(ringTexture);
  ReleaseTextureObject(glowTexture);
  ResetFireChips();
}

std::uint32_t RingColour(GameData& data, std::int32_t kind) {
  const RingKind& ring = kRingKinds[std::clamp(kind, 0, 9)];
  return RingColourFromList(data.GetContextList(ring.setting), ring.defaultRgb);
}

// ---- Ring mark ----

void SpotMark::Setup(GameWindow* window, Spot* icon) {
  parent = icon;
  RingTexture(icon ? icon->data : nullptr);
  shown = false;
  phase = 0;
  kind = Unset;
  const IntRect& r = icon->rect;
  Chara::Setup(window, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

CharaImage SpotMark::GetChip() {
  return CharaImage::Texture(ringTexture);
}

void SpotMark::SetKind(std::int32_t newKind) {
  alpha = 255;
  // Act steps the phase before it measures, so a pulsing ring starts at 30, its widest.
  phase = 29;
  kind = newKind;
  if (newKind >= 0 && newKind <= 9) {
    if (parent->data != nullptr) colour = RingColour(*parent->data, newKind);
    alpha = kRingKinds[newKind].startAlpha;
    // For the fade-in kinds phase is no counter but the alpha to reach.
    if (newKind >= 7) phase = kFadeTarget;
  }
  rect = parent->rect;
  ResizeCentered(parent->Width() + 128, parent->Height() + 128);
  // A mark already shown is only restyled; adding it again would register it twice.
  if (!shown) {
    if (owner != nullptr) owner->AddChara(this);
    shown = true;
  }
}

void SpotMark::Act() {
  if (kind == 5 || kind == 6 || kind == Unset) return;
  if (kind >= 7 && kind <= 9) {
    // 12 a frame toward the target, passing it by at most one step.
    if (alpha < phase) alpha += phase / 16;
    return;
  }
  if (kind < 0 || kind > 4) return;
  phase = phase >= 59 ? 0 : phase + 1;
  const double scale = (kind == 1 || kind == 3 || kind == 4) ? 1.1 : 1.0;
  // Rises and falls once in 60 frames. Phase 15 at scale 1.0 gives a swell of 48, so the ring is
  // 144 larger than the icon; phase 30 at scale 1.1 gives 106.
  const auto swell =
      static_cast<std::int32_t>((30 - std::abs(phase - 30)) / 30.0 * scale * 96 + 0.5);
  rect = parent->rect;
  ResizeCentered(parent->Width() + 96 + swell, parent->Height() + 96 + swell);
}

void SpotMark::Hide() {
  if (!shown) return;
  shown = false;
  if (owner != nullptr) owner->RemoveChara(this, false);
}

// ---- Glow ----

void SpotBloom::Setup(GameWindow* window, Spot* icon) {
  parent = icon;
  shown = false;
  GlowTexture(icon ? icon->data : nullptr);
  const std::int32_t radius =
      icon && icon->data ? icon->data->GetContextInt("zone_radius", 72) : 72;
  Chara::Setup(window, icon->CentreX() - radius, icon->CentreY() - radius, 2 * radius, 2 * radius);
}

CharaImage SpotBloom::GetChip() {
  return CharaImage::Texture(glowTexture);
}

void SpotBloom::Hide() {
  if (!shown) return;
  shown = false;
  if (owner != nullptr) owner->RemoveChara(this, false);
}
