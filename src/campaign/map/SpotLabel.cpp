/*
 * Draws a territory's name once into a texture and shows it under the icon, and holds the one map
 * context that the icon's parts read. Setup chooses font and colours from the game's data,
 * measures the name, then paints it; Show only places the finished label, so a changed name needs
 * Setup again.
 */
#include <vector>

#include "campaign/map/MapContext.h"
#include "campaign/map/Spot.h"
#include "campaign/map/SpotParts.h"
#include "core/image/DibSurface.h"
#include "core/loop/GameWindow.h"
#include "core/texture/TextureTable.h"
#include "core/texture/TextureUpload.h"
#include "platform/gdi/DrawContext.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiTypes.h"
#include "script/GameData.h"
#include "ui/font/UiFonts.h"
#include "ui/frame/FrameWnd.h"
#include "world/ContextColours.h"

MapContext& TheMapContext() {
  static MapContext context;
  return context;
}

void ResetMapContext() {
  // Assigned in place, so references handed out earlier stay valid and see the blank context.
  TheMapContext() = MapContext{};
}

void SpotLabel::Setup(Spot* icon, GameWindow* window) {
  parent = icon;
  GameData* data = icon->data;
  const bool bold = data && data->GetContextString("bold_spotlabel", "") == "on";
  const std::string face = data ? data->GetContextString("font_spotlabel", "") : std::string();
  if (!face.empty()) {
    platform::FontSpec spec;
    spec.face = face;
    spec.height = 12;
    spec.weight = bold ? 700 : 400;
    font = platform::Font::Create(spec);
  } else {
    font = GetUiFont(bold ? UiFont::Bold12 : UiFont::Normal12);
  }
  textColour = platform::MakeColour(255, 255, 255);
  shadowColour = platform::MakeColour(0, 0, 0);
  if (data != nullptr) {
    textColour = TextColourFromList(data->GetContextList("color_spotlabel"), textColour);
    shadowColour = TextColourFromList(data->GetContextList("color_spotlabel2"), shadowColour);
  }

  // Setup can run again on the same label, so the old texture goes before a new one is made.
  ReleaseOwnTexture();
  const std::string text = icon->GetDisplayName();
  DibSurface surface;
  // The size is not known until the text is measured, and measuring needs a drawing context; one
  // pixel is enough for that.
  CreateDibDC(surface, 1, 1);
  platform::Size extent{};
  if (font && surface.dc) {
    surface.dc->SelectFont(font);
    extent = surface.dc->MeasureText(text);
  }
  // The margin leaves room for the shadow: a name measuring 40 by 12 gets a label of 44 by 16.
  const std::int32_t width = extent.width + 4, height = extent.height + 4;
  Chara::Setup(window, 0, 0, width, height);
  if (!font || text.empty()) {
    surface.Release();
    return;
  }
  CreateDibDC(surface, width, height);
  platform::DrawContext& dc = *surface.dc;
  // The same key colour is passed on when the texture is made, to mark what is background.
  FillRectColor(kWindowKeyColour, dc, {0, 0, width, height});
  dc.SelectFont(font);
  dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  platform::TextFormat format;
  format.horizontal = platform::HAlign::Center;
  format.vertical = platform::VAlign::Center;
  format.singleLine = true;
  // The shadow is drawn first, one pixel right and down, so that the name covers it where they
  // overlap.
  dc.SetTextColour(shadowColour);
  dc.DrawText(text, {1, 1, width + 1, height + 1}, format);
  dc.SetTextColour(textColour);
  dc.DrawText(text, {0, 0, width, height}, format);
  texture = CreateTextureFromDib({0, 0, width, height}, surface, kWindowKeyColour);
  surface.Release();
}

void SpotLabel::Show() {
  const std::int32_t width = Width(), height = Height();
  const IntRect& icon = parent->rect;
  // Centred under the icon: an icon from 84 to 116 with a label 44 wide gives 84 + 16 - 22 = 78.
  const std::int32_t left = icon.left + (parent->Width() / 2) - (width / 2);
  rect = {left, icon.bottom, left + width, icon.bottom + height};
  if (owner != nullptr) {
    // Taken off first, so that repeated calls leave the label listed once.
    owner->RemoveChara(this, false);
    owner->AddChara(this);
  }
}
