/*
 * Keeps a picture entry's three animations as counters that Act steps and the drawing reads, with
 * Unset meaning idle. Setup must come first, since it provides the texture and the size that
 * ShowAt checks; ShowAt then starts the fade, SetPointed the bounce and StartPulse the pulse. Lift
 * and Growth turn the counters into pixel offsets at draw time, so rect stays at its resting place
 * throughout.
 */
#include "battle/field/objects/MenuText.h"

#include <cmath>
#include <cstdlib>

#include "core/files/DataFile.h"
#include "core/image/DibSurface.h"
#include "core/image/ImageFile.h"
#include "core/loop/GameWindow.h"
#include "core/texture/TextureTable.h"
#include "core/texture/TextureUpload.h"
#include "core/view/TexturedQuad.h"
#include "ui/font/ButtonFlashMark.h"

namespace {

constexpr std::int32_t kFlashLayer = 1000;

}  // namespace

void MenuText::Setup(const std::string& imageName, GameWindow* window,
                     const std::string& helpText) {
  ReleaseOwnTexture();
  DibSurface picture;
  // Both stay 0 when the picture fails to load or gets no texture, and ShowAt then refuses the
  // entry.
  std::int32_t width = 0;
  std::int32_t height = 0;
  const std::string path = FindDataFile("image/" + imageName);
  if (LoadImageFile(path, picture)) {
    // A picture whose texture finds no room is a missing one.
    texture = PictureTextureOrNone(
        CreateTextureObject(picture.bitmap.width, picture.bitmap.height, TextureFrom::Picture),
        path);
    if (texture != nullptr) {
      width = picture.bitmap.width;
      height = picture.bitmap.height;
      UploadDibRaw({0, 0, width, height}, picture, texture);
    }
  }
  picture.Release();
  Chara::Setup(window, 0, 0, width, height);
  help = helpText;
  shown = 0;
  pointed = 0;
  bounceCounter = pulseCounter = fadeCounter = Unset;
}

bool MenuText::ShowAt(std::int32_t y, std::int32_t x) {
  const std::int32_t width = rect.right - rect.left;
  const std::int32_t height = rect.bottom - rect.top;
  if (width == 0 || height == 0) return false;
  shown = 1;
  pointed = 0;
  fadeCounter = 0;
  alpha = 0;
  bounceCounter = pulseCounter = Unset;
  rect = {x, y, x + width, y + height};
  // Taken out before it is added, so a repeated ShowAt does not add it on top of an earlier
  // registration.
  if (owner != nullptr) {
    owner->RemoveChara(this, false);
    owner->AddChara(this);
  }
  return true;
}

void MenuText::SetPointed(bool on) {
  pointed = on ? 1 : 0;
  if (on) {
    bounceCounter = 0;
  } else {
    HideButtonFlash(owner);
  }
}

void MenuText::StartPulse() {
  pulseCounter = 0;
}

bool MenuText::Hit(std::int32_t x, std::int32_t y) const {
  // Tests the resting rect, without lift or growth; its right and bottom edges lie outside.
  return shown != 0 && fadeCounter == Unset && x >= rect.left && x < rect.right && y >= rect.top &&
         y < rect.bottom;
}

void MenuText::Act() {
  if (shown == 0) return;
  // A bounce lasts ten steps. The flash waits for its end, and is skipped, not postponed, if the
  // entry is no longer pointed at or a pulse is running by then.
  if (bounceCounter != Unset && ++bounceCounter > 9) {
    bounceCounter = Unset;
    if (pulseCounter == Unset && pointed != 0) {
      ShowButtonFlash(rect.top, owner, rect.left, rect.right - rect.left, rect.bottom - rect.top,
                      kFlashLayer, 0);
    }
  }
  if (pulseCounter != Unset) {
    pulseCounter += 10;
    if (pulseCounter >= 200) pulseCounter = Unset;
  }
  if (fadeCounter != Unset) {
    ++fadeCounter;
    // Step 15 of 30 gives 127.5, rounded to 128.
    alpha = static_cast<std::int32_t>(std::lround(fadeCounter * 255.0 / kFadeFrames));
    if (fadeCounter >= kFadeFrames) {
      fadeCounter = Unset;
      alpha = 255;
    }
  }
}

std::int32_t MenuText::Lift() const {
  // A triangle wave: counter 0 gives 0, 5 gives 5 pixels, 9 gives 1.
  return bounceCounter == Unset ? 0 : 5 - std::abs(bounceCounter % 10 - 5);
}

std::int32_t MenuText::Growth() const {
  if (pulseCounter == Unset) return 0;
  // Peaks halfway through the pulse: counter 50 gives 5, 100 gives 10, 190 gives 1.
  return static_cast<std::int32_t>(std::lround(0.1 * (100 - std::abs(pulseCounter % 200 - 100))));
}

void MenuText::DrawCustom(platform::GraphicsDevice& device,
                          std::vector<platform::CharaVertex>& buffer, std::int32_t firstVertex) {
  if (shown == 0) return;
  const float lift = static_cast<float>(Lift());
  const float grow = static_cast<float>(Growth());
  const std::uint32_t colour = (static_cast<std::uint32_t>(alpha & 0xFF) << 24) | 0xFFFFFFu;
  DrawTexturedRect(device, buffer, firstVertex, rect.left - grow, rect.top - lift - grow,
                   rect.right + grow, rect.bottom - lift + grow, colour, texture);
}
