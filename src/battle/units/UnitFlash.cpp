/*
 * Plays a short run of images over a unit as a child attached to it. Play copies the records,
 * sizes and centres the square and attaches it; Act counts frames and detaches it at the end;
 * GetChip picks the image from the same counter. Attach has to come first, since Play does nothing
 * without a unit.
 */
#include "battle/units/UnitFlash.h"

#include <algorithm>

#include "battle/units/Unit.h"

void UnitFlash::Attach(Unit& owner) {
  unit = &owner;
  Setup(owner.owner, 0, 0, 32, 32);
  playing = false;
  offsetX = (owner.Width() - 32) / 2;
  offsetY = (owner.Height() - 32) / 2;
  viewFilter = owner.viewFilter;
}

void UnitFlash::Play(const ChipUV* records, std::int32_t count, std::int32_t sizeStep) {
  if (unit == nullptr) return;
  // A replay detaches first, so the flash is not attached twice.
  if (playing) unit->DetachChild(this);
  const std::int32_t side = (sizeStep + 1) * 16;
  rect = {0, 0, side, side};
  alpha = std::min(32 * (sizeStep + 2), 255);
  viewFilter = unit->viewFilter;
  // A longer effect keeps its first 20 images.
  frameCount = std::clamp(count, 0, kFrameRecords);
  for (std::int32_t i = 0; i < frameCount; ++i) frames[i] = records[i];
  playing = true;
  frame = 0;
  // Six frames per image: a full set of 20 lasts 120 frames.
  endFrame = kFramesPerImage * frameCount;
  unit->AttachChild(this, (unit->Width() - side) / 2, (unit->Height() - side) / 2);
}

void UnitFlash::Act() {
  if (!playing) return;
  ++frame;
  if (frame >= endFrame) {
    playing = false;
    if (unit != nullptr) unit->DetachChild(this);
  }
}

CharaImage UnitFlash::GetChip() {
  const std::int32_t index = frame / kFramesPerImage;
  if (!playing || index < 0 || index >= frameCount) return {};
  return CharaImage::Chip(&frames[index]);
}
