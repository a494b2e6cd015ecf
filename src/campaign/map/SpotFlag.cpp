#include "campaign/map/MapContext.h"
#include "campaign/map/Spot.h"
#include "campaign/map/SpotParts.h"
#include "core/image/AtlasChips.h"
#include "core/image/DibSurface.h"
#include "core/image/FlagBitmaps.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/texture/TextureTable.h"
#include "core/texture/TextureUpload.h"
#include "event/services/TurnQueries.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"

namespace {

// Refills the texture from the half, or makes it.
void UploadHalf(const platform::BitmapPtr& half, TextureObject*& texture) {
  DibSurface surface;
  CreateDibDCWith(surface, half);
  const IntRect whole{0, 0, kFlagSize, kFlagSize};
  const std::uint32_t key = AtlasColourKey(AtlasSet::Unit);
  if (texture == nullptr) {
    texture = CreateTextureFromDib(whole, surface, key);
  } else {
    UploadDibToTexture(surface, texture, whole, key, 255);
  }
  surface.Release();
}

}  // namespace

SpotFlag::~SpotFlag() {
  ReleaseTextureObject(frameB);
}

void SpotFlag::Refresh() {
  PowerData* power = parent && parent->spot ? parent->spot->GetPower() : nullptr;
  std::optional<FlagBitmaps> halves;
  if (power != nullptr && !power->flag.empty()) halves = GetFlagBitmaps(power->flag);
  if (!halves || !halves->left || !halves->right) {
    // A flag with a size is on the lists (shown below); one without is
    // not, so that showing it again adds it once.
    if (Width() != 0 && owner != nullptr) owner->RemoveChara(this, false);
    ResizeCentered(0, 0);
    return;
  }
  if (Width() != 0 && owner != nullptr) owner->RemoveChara(this, false);
  ResizeCentered(kFlagSize, kFlagSize);
  alpha = 255;
  UploadHalf(halves->left, texture);
  UploadHalf(halves->right, frameB);
  // The flag's pole stands over the icon's centre, 18 pixels above its top.
  const std::int32_t left = parent->CentreX() - 8;
  const std::int32_t bottom = parent->rect.top + 14;
  rect = {left, bottom - kFlagSize, left + kFlagSize, bottom};
  if (owner != nullptr) owner->AddChara(this);
}

void SpotFlag::Hide() {
  if (owner != nullptr) owner->RemoveChara(this, false);
  ResizeCentered(0, 0);
}

void SpotFlag::Act() {
  if (suppressed) {
    alpha = 0;
    return;
  }
  if (cycle % 8 != 0) {
    cycle = (cycle + 1) % 32;
    return;
  }
  // The current player's own empty territories show a still, dimmed flag.
  bool dim = false;
  const MapContext& context = TheMapContext();
  GameData* data = parent ? parent->data : nullptr;
  const bool locked = context.root != nullptr && context.root->task.IsLocked();
  if (!locked && data != nullptr && data->playerPower != nullptr && context.turn != nullptr &&
      parent->spot != nullptr) {
    PowerData* current = context.turn->CurrentPower();
    dim = current != nullptr && current->player && parent->spot->GetPower() == current &&
          parent->spot->CountTroops() == 0;
  }
  alpha = dim ? 160 : 255;
  cycle = (cycle + 1) % 32;
}

CharaImage SpotFlag::GetChip() {
  if (alpha == 160 || cycle >= 16) return CharaImage::Texture(texture);
  return CharaImage::Texture(frameB);
}
