/*
 * Shows short-lived sprites over the battle: rising picture texts, rising numbers and flash
 * effects. Each kind has a pool of its own; a Spawn function acquires a sprite, fills it in and
 * adds it to its window. From then on the sprite's Act moves, fades or resizes it and gives it
 * back when its time is up. A sprite may be reused after that, so pointers returned by the Spawn
 * functions are good only while it is shown.
 */
#include "battle/field/objects/FloatingTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "battle/field/FieldGeometry.h"
#include "core/Random.h"
#include "core/image/AtlasChips.h"
#include "core/image/ImageAtlas.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/view/GameView.h"
#include "core/view/SpritePool.h"

namespace {

// The static inside the template gives one pool per sprite type, made on first use with that
// type's reserve.
template <class T>
SpritePool<T>& PoolOf() {
  static SpritePool<T> pool(T::kPoolReserve);
  return pool;
}

// Back to the pool: out of the world when it was added to one.
void GiveBack(F_Chara& chara) {
  if (chara.owner != nullptr) {
    chara.owner->RemoveChara(&chara, true);
  }
  chara.inUse = 0;
}

void MoveBy(Chara& chara, std::int32_t dx, std::int32_t dy) {
  if (chara.owner != nullptr) {
    chara.owner->MoveCharaBy(&chara, dx, dy);
  } else {
    chara.Offset(dx, dy);
  }
}

void AddToWorld(Chara& chara) {
  if (chara.owner != nullptr) chara.owner->AddChara(&chara);
}

using field::Overlaps;

}  // namespace

FlyText* AcquireFlyText(GameWindow* owner, const IntRect& rect) {
  return PoolOf<FlyText>().Acquire(owner, rect);
}

// Centres the text on the sprite: over one 64 wide at left 100, a text 40 wide starts at 112. A
// wider text sticks out on both sides.
FlyText* AcquireFlyTextOver(Chara& chara, std::int32_t width, std::int32_t height) {
  const std::int32_t left = chara.rect.left + (std::abs(chara.Width()) - width) / 2;
  const std::int32_t top = chara.rect.top + (std::abs(chara.Height()) - height) / 2;
  return AcquireFlyText(chara.owner, {left, top, left + width, top + height});
}

NumberText* AcquireNumberText(GameWindow* owner, const IntRect& rect) {
  return PoolOf<NumberText>().Acquire(owner, rect);
}

FlashObj* AcquireFlashObj(GameWindow* owner, const IntRect& rect) {
  return PoolOf<FlashObj>().Acquire(owner, rect);
}

std::size_t FlyTextPoolSize() {
  return PoolOf<FlyText>().Size();
}

std::size_t NumberTextPoolSize() {
  return PoolOf<NumberText>().Size();
}

std::size_t NumberTextsShown() {
  return PoolOf<NumberText>().InUse();
}

std::size_t FlashObjPoolSize() {
  return PoolOf<FlashObj>().Size();
}

void ClearFloatingTextPools() {
  PoolOf<FlyText>().Clear();
  PoolOf<NumberText>().Clear();
  PoolOf<FlashObj>().Clear();
}

FlyText* SpawnFlyText(Chara& chara, const std::string& image, bool actsWhilePaused,
                      std::int32_t delay) {
  const ChipRect size = GetChipRect(image);
  const std::int32_t width = size.right - size.left;
  const std::int32_t height = size.bottom - size.top;
  // An image without a size gives no text, so callers must expect null.
  if (width == 0 || height == 0) return nullptr;
  FlyText* text = AcquireFlyTextOver(chara, width, height);
  text->viewFilter = chara.viewFilter;
  // A negative start makes Act count up to 0 before the text moves: with a delay of 30 it stands
  // still for 29 calls.
  text->counter = -delay;
  text->chip = GetChipUV(image);
  text->actsWhilePaused = actsWhilePaused;
  AddToWorld(*text);
  return text;
}

void FlyText::Act() {
  ++counter;
  if (counter > 64) {
    GiveBack(*this);
    return;
  }
  // Without a delay the first call has counter 1, so the text makes 64 steps: 128 pixels up and
  // 192 off its alpha.
  if (counter >= 0) {
    MoveBy(*this, 0, -2);
    alpha -= 3;
  }
}

NumberText* SpawnNumberText(std::int32_t value, Chara& unit, bool attackingSide) {
  // A unit outside the visible part of the window gets no number; without a window the test is
  // left out.
  if (unit.owner != nullptr && !Overlaps(unit.rect, unit.owner->GetVisibleRect())) return nullptr;
  NumberText* text = AcquireNumberText(
      unit.owner, {unit.rect.left, unit.rect.top, unit.rect.left + 40, unit.rect.top + 16});
  text->counter = 0;
  // Zero is not above 0, so it takes the side's colour, yet it gets the plus sign below.
  text->textColour = value > 0 ? 0xFFFF00 : (attackingSide ? 0xFFC0C0 : 0xC0C0FF);
  // A reused text may hold the digits of a longer number, which would show behind a shorter one.
  std::fill(std::begin(text->glyphs), std::end(text->glyphs), ChipUV{});
  text->glyphs[0] = GetChipUV(value < 0 ? "t_num_w-" : "t_num_w+");
  // The clamp keeps the number to four digits, and since it comes before abs, the lowest int32
  // value cannot overflow.
  const std::int32_t magnitude = std::abs(std::clamp(value, -9999, 9999));
  std::int32_t next = 1;
  bool leading = true;
  for (std::int32_t divisor = 1000; divisor >= 1; divisor /= 10) {
    const std::int32_t digit = magnitude / divisor % 10;
    // Skips leading zeros only: -305 becomes minus, 3, 0, 5. The last digit is exempt, so that 0
    // still shows one.
    if (leading && digit == 0 && divisor != 1) continue;
    leading = false;
    text->glyphs[next++] = GetChipUV(std::string("t_num_w") + static_cast<char>('0' + digit));
  }
  AddToWorld(*text);
  return text;
}

void NumberText::Act() {
  ++counter;
  if (counter >= 49) {
    GiveBack(*this);
    return;
  }
  MoveBy(*this, 0, -2);
  // The number rises for 48 calls and loses 12 alpha in each of the last 16, then goes back to the
  // pool at the 49th.
  if (counter >= 33) alpha = std::max(alpha - 12, 0);
}

// Writes six vertices for each used glyph, and out must have room for them. Empty slots take no
// width, so the digits stay side by side.
std::int32_t NumberText::BuildVertices(platform::CharaVertex* out) {
  const std::uint32_t diffuse = static_cast<std::uint32_t>(alpha) << 24 | (textColour & 0xFFFFFF);
  const float y0 = static_cast<float>(rect.top) - 0.5f;
  const float y1 = static_cast<float>(rect.bottom) - 0.5f;
  const float vz = static_cast<float>(z);
  std::int32_t written = 0;
  float x = static_cast<float>(rect.left) - 0.5f;
  for (const ChipUV& uv : glyphs) {
    if (uv.uExtent == 0) continue;
    const float x1 = x + kGlyphWidth;
    platform::CharaVertex* q = out + written;
    q[0] = {x, y0, vz, diffuse, uv.left, uv.top};
    q[1] = {x1, y0, vz, diffuse, uv.right, uv.top};
    q[2] = {x, y1, vz, diffuse, uv.left, uv.bottom};
    q[3] = {x1, y0, vz, diffuse, uv.right, uv.top};
    q[4] = {x, y1, vz, diffuse, uv.left, uv.bottom};
    q[5] = {x1, y1, vz, diffuse, uv.right, uv.bottom};
    written += 6;
    x = x1;
  }
  return written;
}

// Mind the parameter order: height comes first, width after the window. The effect is kept by
// pointer and read in each Act, so it must outlive the flash.
FlashObj* SpawnFlashObj(std::int32_t height, const FlashEffect& effect, GameWindow* owner,
                        std::int32_t width, std::int32_t x, std::int32_t y) {
  if (width == Unset) width = effect.w;
  if (height == Unset) height = effect.h;
  // The far edges are computed from the near ones, so odd sizes stay exact: width 33 reaches from
  // x - 16 to x + 17.
  FlashObj* flash = AcquireFlashObj(
      owner, {x - width / 2, y - height / 2, x - width / 2 + width, y - height / 2 + height});
  flash->alpha = effect.a;
  flash->age = 0;
  flash->tick = 0;
  flash->colour = effect.color & 0xFFFFFF;
  flash->viewFilter = 1;
  flash->effect = &effect;
  AddToWorld(*flash);
  if (owner == nullptr) return flash;
  if (!effect.sounds.empty() && owner->owner != nullptr) {
    const auto index =
        static_cast<std::size_t>(Rand() / 32768.0 * static_cast<double>(effect.sounds.size()));
    owner->owner->PlaySe(effect.sounds[std::min(index, effect.sounds.size() - 1)], &flash->rect);
  }
  if (effect.shake > 0 && owner->view != nullptr) {
    const IntRect visible = owner->GetVisibleRect();
    // The view shakes only for flashes well inside it: with a visible area of 800 by 600 from 0, x
    // must be 160 to 639 and y 160 to 439.
    if (x >= visible.left + 160 && x < visible.right - 160 && y >= visible.top + 160 &&
        y < visible.bottom - 160) {
      owner->view->Shake(effect.shake, 2);
    }
  }
  return flash;
}

void FlashObj::Act() {
  if (effect == nullptr) {
    GiveBack(*this);
    return;
  }
  const FlashEffect& e = *effect;
  ++tick;
  // With 4 pictures of 3 calls each tick runs from 0 to 11 and starts over, which GetChip turns
  // into frames 0 to 3.
  if (tick >= e.animeInterval * e.anime) tick = 0;
  ++age;
  // Size and alpha change only in these steps, so an interval of 0 also switches the alpha change
  // off.
  if (e.resizeInterval != 0 && age % e.resizeInterval == 0) {
    std::int32_t width = std::abs(Width());
    std::int32_t height = std::abs(Height());
    if (e.resizeX != 0 && age > e.resizeXStart) {
      // Adds the step, rounds to the nearest pixel and keeps the result in range: width 40 and
      // step 4 give floor(44.5) = 44. The maximum is applied last and wins over the minimum.
      width = std::min(
          std::max(static_cast<std::int32_t>(std::floor(e.resizeX + width + 0.5)), e.resizeXMin),
          e.resizeXMax);
    }
    if (e.resizeY != 0 && age > e.resizeYStart) {
      height = std::min(
          std::max(static_cast<std::int32_t>(std::floor(e.resizeY + height + 0.5)), e.resizeYMin),
          e.resizeYMax);
    }
    ResizeCentered(width, height);
    if (e.resizeA != 0 && age > e.resizeAStart) {
      alpha = std::min(e.resizeAMax, std::max(e.resizeAMin, alpha + e.resizeA));
    }
  }
  // A time of 20 lasts 20 calls; 0 or less ends the flash at its first.
  if (age >= e.time) GiveBack(*this);
}

CharaImage FlashObj::GetChip() {
  if (effect == nullptr || effect->frames.empty()) return {};
  std::size_t frame = 0;
  if (effect->anime > 0 && effect->animeInterval > 0) {
    frame = static_cast<std::size_t>(tick / effect->animeInterval);
  }
  // If the effect counts more pictures than it has frames, the last frame is held for the rest of
  // the cycle.
  return CharaImage::Chip(&effect->frames[std::min(frame, effect->frames.size() - 1)]);
}
