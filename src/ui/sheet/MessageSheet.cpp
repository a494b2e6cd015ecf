/*
 * Draws a card's text once into a texture, then animates only the alpha of the skin that carries
 * it. The constructor links the sheet to its successor; after Start, each Act moves the counter on
 * and sets the alpha from it. Reaching the end of a phase starts the next sheet or ends the chain.
 */
#include "ui/sheet/MessageSheet.h"

#include <algorithm>

#include "core/loop/GameMngBase.h"
#include "core/loop/Options.h"
#include "core/texture/TextureUpload.h"
#include "platform/gdi/Font.h"
#include "script/GameData.h"
#include "ui/frame/FrameWnd.h"
#include "ui/sheet/SheetFlow.h"
#include "ui/sheet/SheetSkins.h"

namespace {

// Rounds to the nearest step: 1 of 10 gives 26, 10 of 10 gives 255. The whole must not be 0, which
// the constructor ensures by keeping the duration at 1 or more.
std::int32_t Fraction255(std::int32_t part, std::int32_t whole) {
  return std::min(255, static_cast<std::int32_t>(static_cast<double>(part) / whole * 255 + 0.5));
}

}  // namespace

MessageSheet::MessageSheet(Sheet* nextSheet, const std::string& text, GameMngBase& gameRoot,
                           std::int32_t bandCentre, std::int32_t frames, std::int32_t fontHeight)
    : Sheet(gameRoot) {
  sceneValue = kNoScene;
  duration = std::max(frames, 1);
  next = nextSheet;
  // The back link lets the last sheet walk back over the chain and take every sheet down.
  if (next != nullptr) next->previous = this;

  platform::FontSpec spec;
  if (GameData* data = CurrentGameData()) spec.face = data->GetContextString("font_title", "");
  spec.height = fontHeight;
  spec.weight = 900;
  std::shared_ptr<platform::Font> font = platform::Font::Create(spec);

  CreateDibDC(surface, ScreenWidth, ScreenHeight);
  const IntRect band{0, 0, ScreenWidth, kBandHeight};
  platform::DrawContext& dc = *surface.dc;
  FillRectColor(kWindowKeyColour, dc, band);
  dc.SelectFont(font);
  dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  platform::TextFormat format;
  format.horizontal = platform::HAlign::Center;
  format.vertical = platform::VAlign::Center;
  format.singleLine = true;
  dc.SetTextColour(0x000000);
  // The shadow goes first so that the white text covers it where they overlap.
  dc.DrawText(text, {2, 2, band.right + 2, band.bottom + 2}, format);
  dc.SetTextColour(0xFFFFFF);
  dc.DrawText(text, ToPlatformRect(band), format);
  dc.SelectFont(nullptr);

  auto bandSkin = std::make_unique<MessageSheetSkin>(owner, bandCentre - kBandHeight / 2);
  bandSkin->image = CreateTextureFromDib(band, surface, kWindowKeyColour);
  skin = std::move(bandSkin);
}

// Adds the half band that the constructor takes off again: at a screen height of 600 the centre is
// 280 and the top 240.
std::int32_t MessageSheet::EndingBandCentre() {
  return static_cast<std::int32_t>(ScreenHeight * 0.4 + 0.5) + kBandHeight / 2;
}

void MessageSheet::FadeInStep() {
  // Stopping at the full count keeps the next sheet from being started twice.
  if (counter >= duration || DialogPending()) return;
  ++counter;
  skin->alpha = Fraction255(counter, duration);
  if (counter != duration) return;
  if (next != nullptr)
    next->Start(0);
  else
    EndChain();
}

void MessageSheet::Act() {
  FadeInStep();
}

void FadeMessageSheet::Start(std::int32_t frames) {
  Sheet::Start(frames);
  if (SheetFlow* flow = CurrentSheetFlow()) flow->SetMessageWaiting(true);
}

// With a duration of 10, FadeInStep brings the counter to 9, short of the count at which it would
// start the next sheet. Count 10 shows alpha 255 and is tried again each frame until the wait is
// over. Then the next sheet starts while this one fades, from 229 at count 11 to 0 at count 20.
void FadeMessageSheet::Act() {
  if (counter >= 2 * duration) return;
  if (counter < duration - 1) {
    FadeInStep();
    return;
  }
  const std::int32_t n = counter + 1;
  skin->alpha = 255 - Fraction255(n - duration, duration);
  if (n == duration) {
    // The card waits, fully shown, until the player has read it.
    const SheetFlow* flow = CurrentSheetFlow();
    if (DialogPending() || (flow != nullptr && flow->IsMessageWaiting())) return;
  }
  counter = n;
  if (counter == duration && next != nullptr) next->Start(0);
  if (counter == 2 * duration && next == nullptr) EndChain();
}
