#pragma once

// The five parts a territory icon owns and that follow it on the map: the
// name label under it, the owner power's waving flag above it, the ring
// mark windows and events point with, the battle effect played when a
// fight for it is settled, and the zone glow behind it.

#include <cstdint>
#include <memory>

#include "core/image/ChipUV.h"
#include "core/loop/NoDeletedObject.h"
#include "core/view/A_Chara.h"

class GameData;
class GameWindow;
class Spot;

namespace platform {
class Font;
}

class SpotLabel : public A_Chara, public NoDeletedObject {
 public:
  bool NeedsAct() override { return true; }
  void Act() override {}
  std::int32_t GetDepth() override { return 3; }

  // Draws the icon's name with its shadow into the label's texture and
  // sizes the label to it.
  void Setup(Spot* icon, GameWindow* window);
  // Places the label centred under the icon and registers it.
  void Show();

  Spot* parent = nullptr;
  std::shared_ptr<platform::Font> font;
  std::uint32_t textColour = 0xFFFFFF;
  std::uint32_t shadowColour = 0x000000;
};

class SpotFlag : public A_Chara, public NoDeletedObject {
 public:
  ~SpotFlag() override;
  void Act() override;
  bool NeedsAct() override { return true; }
  bool ActsWhilePaused() override { return true; }
  bool ActsWhileLocked() override { return true; }
  CharaImage GetChip() override;
  std::int32_t GetDepth() override { return 2; }

  // Redraws the flag from the owner power's flag and registers it over the
  // icon; a power without a flag leaves a zero-sized flag.
  void Refresh();
  void Hide();

  Spot* parent = nullptr;
  TextureObject* frameB = nullptr;  // owned; frameA is the own texture
  std::int32_t cycle = 0;
  bool suppressed = false;
};

class SpotMark : public A_Chara, public NoDeletedObject {
 public:
  void Act() override;
  bool NeedsAct() override { return true; }
  bool ActsWhilePaused() override { return true; }
  bool ActsWhileLocked() override { return true; }
  CharaImage GetChip() override;
  std::int32_t GetDepth() override { return 1; }

  void Setup(GameWindow* window, Spot* icon);
  // Kind 0..9: colour, start alpha and size; registers the mark.
  void SetKind(std::int32_t kind);
  void Hide();

  Spot* parent = nullptr;
  bool shown = false;
  std::int32_t kind;
  std::int32_t phase = 0;
};

// The ring colour of a mark kind (0xRRGGBB) from its setting, or the
// default when the setting does not hold exactly three numbers.
std::uint32_t RingColour(GameData& data, std::int32_t kind);

class SpotBloom : public A_Chara, public NoDeletedObject {
 public:
  CharaImage GetChip() override;
  std::int32_t GetDepth() override { return -3; }

  void Setup(GameWindow* window, Spot* icon);
  void Hide();

  Spot* parent = nullptr;
  bool shown = false;
};

class SpotFire : public Chara, public NoDeletedObject {
 public:
  void Act() override;
  bool NeedsAct() override { return true; }
  bool ActsWhileLocked() override { return true; }
  bool IsKeptAtExit() override { return true; }
  CharaImage GetChip() override;
  std::int32_t GetLayer() override { return 1; }

  void Setup(GameWindow* window, Spot* icon);
  // Starts the effect on a shown icon and takes the lock "spot_fire".
  void SetBattle(bool attacker);

  Spot* parent = nullptr;
  bool attacker = true;
  std::int32_t frame = 0;
  bool playing = false;
  // The scenario's skill was fired in its place: not drawn, only counting.
  bool skillFired = false;

 private:
  void FireSkill();
};

// The shared textures' pixels (0xAARRGGBB): the 512 × 512 ring with its
// alpha percentage and the 128 × 128 glow with its zone alpha.
std::uint32_t RingPixel(std::int32_t column, std::int32_t row, std::int32_t alphaPercent);
std::uint32_t GlowPixel(std::int32_t column, std::int32_t row, std::int32_t zoneAlpha);
// The shared 128 × 128 glow (made on first use); the battle's formation
// flash draws it too.
TextureObject* SpotGlowTexture();
// Drops the shared ring and glow textures and forgets the battle effect's
// chips (tests, shutdown, a new atlas).
void ReleaseSpotPartTextures();
void ResetFireChips();
