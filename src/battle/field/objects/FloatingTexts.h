#pragma once

// Short-lived battle feedback: a word image that floats up from a unit and
// fades (FlyText), a damage or healing number of digit images (NumberText),
// and a one-shot effect animation of a skill's effect record (FlashObj).
// Each class has its own pool: objects are reused once they have given
// themselves back, and the pool grows when all are in use.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/Unset.h"
#include "core/image/ChipUV.h"
#include "core/view/F_Chara.h"

class GameWindow;

class FlyText : public F_Chara {
 public:
  static constexpr std::size_t kPoolReserve = 50;
  void Act() override;
  bool ActsWhilePaused() override { return actsWhilePaused; }
  CharaImage GetChip() override { return CharaImage::Chip(&chip); }
  std::int32_t GetLayer() override { return 3; }

  std::int32_t counter = 0;
  ChipUV chip;
  bool actsWhilePaused = false;
};

class NumberText : public F_Chara {
 public:
  static constexpr std::size_t kPoolReserve = 500;
  static constexpr std::int32_t kGlyphs = 10;
  static constexpr std::int32_t kGlyphWidth = 8;
  void Act() override;
  std::int32_t BuildVertices(platform::CharaVertex* out) override;
  CharaImage GetChip() override { return {}; }
  std::int32_t GetLayer() override { return 3; }

  std::int32_t counter = 0;
  std::uint32_t textColour = 0;
  ChipUV glyphs[kGlyphs];
};

// The values of a skill's effect record that a flash reads. The battle
// units fill it from the skill definition.
struct FlashEffect {
  std::int32_t w = 0, h = 0, a = 255;
  std::uint32_t color = 0xFFFFFF;
  std::int32_t ground = 0;  // layer
  std::vector<std::string> sounds;
  std::int32_t shake = 0;
  std::int32_t time = 0;
  std::int32_t anime = 0;
  std::int32_t animeInterval = 1;
  std::vector<ChipUV> frames;  // the image frames
  std::int32_t resizeInterval = 0;
  std::int32_t resizeX = 0, resizeY = 0, resizeA = 0;
  std::int32_t resizeXStart = 0, resizeYStart = 0, resizeAStart = 0;
  std::int32_t resizeXMin = 0, resizeYMin = 0, resizeAMin = 0;
  std::int32_t resizeXMax = std::numeric_limits<std::int32_t>::max();
  std::int32_t resizeYMax = std::numeric_limits<std::int32_t>::max();
  std::int32_t resizeAMax = 255;
};

class FlashObj : public F_Chara {
 public:
  static constexpr std::size_t kPoolReserve = 100;
  void Act() override;
  CharaImage GetChip() override;
  std::int32_t GetLayer() override { return effect != nullptr ? effect->ground : 0; }

  const FlashEffect* effect = nullptr;  // not owned
  std::int32_t age = 0;
  std::int32_t tick = 0;
};

// Each spawn returns the object shown, or null when none is.
// A word image over a sprite; nothing when the image is not in the atlas.
FlyText* SpawnFlyText(Chara& chara, const std::string& image, bool actsWhilePaused,
                      std::int32_t delay);
// A number over a unit's rect (nothing when it is off the visible area).
// Non-positive values take the colour of the unit's side.
NumberText* SpawnNumberText(std::int32_t value, Chara& unit, bool attackingSide);
// An effect centred on (x, y); an unset width or height takes the record's.
FlashObj* SpawnFlashObj(std::int32_t height, const FlashEffect& effect, GameWindow* owner,
                        std::int32_t width, std::int32_t x, std::int32_t y);

FlyText* AcquireFlyText(GameWindow* owner, const IntRect& rect);
// A FlyText of that size centred on the sprite's rect, owned by its window.
FlyText* AcquireFlyTextOver(Chara& chara, std::int32_t width, std::int32_t height);
NumberText* AcquireNumberText(GameWindow* owner, const IntRect& rect);
FlashObj* AcquireFlashObj(GameWindow* owner, const IntRect& rect);
// The pools' sizes, and emptying them (tests; objects must be out of the
// world).
std::size_t FlyTextPoolSize();
std::size_t NumberTextPoolSize();
// The floating numbers now shown.
std::size_t NumberTextsShown();
std::size_t FlashObjPoolSize();
void ClearFloatingTextPools();
