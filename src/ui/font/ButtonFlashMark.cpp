/*
 * Moves one shared highlight from item to item instead of making a new one each time.
 * ShowButtonFlash detaches the mark, places it and attaches it to the view and the task list; Act
 * then drives its alpha until HideButtonFlash detaches it.
 */
#include "ui/font/ButtonFlashMark.h"

#include <cstdlib>

#include "core/Unset.h"
#include "core/image/DibSurface.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/texture/TextureUpload.h"
#include "core/view/GameView.h"

void ButtonFlashMark::Act() {
  ++counter;
  if (counter > 80) counter = 0;
  // A triangle wave peaking at counter 40: 25 gives 2 × (40 - 15) = 50, 40 gives 80, and 0 and 80
  // both give 0.
  alpha = 2 * (40 - std::abs(counter - 40));
}

void ButtonFlashMark::CreateImage() {
  ReleaseImage();
  DibSurface surface;
  CreateDibDC(surface, kImageSide, kImageSide);
  FillRectColor(0x00FFFF, *surface.dc, {0, 0, kImageSide, kImageSide});
  image = CreateTextureFromDib({0, 0, kImageSide, kImageSide}, surface,
                               static_cast<std::uint32_t>(Unset));
  surface.Release();
  rect = {};
}

ButtonFlashMark& TheButtonFlashMark() {
  static ButtonFlashMark mark;
  return mark;
}

void ShowButtonFlash(std::int32_t top, GameWindow* owner, std::int32_t left, std::int32_t width,
                     std::int32_t height, std::int32_t layer, std::int32_t z) {
  if (owner == nullptr || owner->view == nullptr) return;
  ButtonFlashMark& mark = TheButtonFlashMark();
  GameMngBase* root = owner->owner;
  // Detached first, so that showing it again cannot register it twice.
  owner->RemoveFrontView(&mark);
  if (root != nullptr) root->task.RemoveTask(&mark, false);
  mark.rect = {left, top, left + width, top + height};
  mark.alpha = 0;
  mark.layer = layer;
  // The mark stays at alpha 0 until the first Act, which gives 52.
  mark.counter = ButtonFlashMark::kStartCounter;
  owner->view->AddFrontView(&mark);
  // The z is set after the mark joined the list, so the list is sorted again.
  mark.z = z + 1;
  SortFrontViews(owner->view->frontViews);
  if (root != nullptr) {
    root->task.AddTask(&mark);
    root->PlaySe("cursor8", nullptr);
  }
}

void HideButtonFlash(GameWindow* owner) {
  if (owner == nullptr) return;
  ButtonFlashMark& mark = TheButtonFlashMark();
  owner->RemoveFrontView(&mark);
  if (owner->owner != nullptr) owner->owner->task.RemoveTask(&mark, false);
}
