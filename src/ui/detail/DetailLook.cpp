/*
 * Fills a look from the script's context settings and picks the font a window draws with; the
 * description lookup at the end reads the script data alone and needs no look.
 */
#include "ui/detail/DetailLook.h"

#include "platform/gdi/Font.h"
#include "script/GameData.h"
#include "ui/font/UiFonts.h"
#include "world/ContextColours.h"

void DetailLook::Read(GameData& data) {
  const std::string face = data.GetContextString("font_detail", "");
  // Once made, the font stays even if a later Read finds another face, while the colours are read
  // each time. An empty face leaves ownFont_ null, so Font() falls back.
  if (!face.empty() && ownFont_ == nullptr) {
    platform::FontSpec spec;
    spec.face = face;
    spec.height = 16;
    spec.weight = 400;
    spec.antialiased = true;
    ownFont_ = platform::Font::Create(spec);
  }
  nameColour = TextColourFromList(data.GetContextList("color_detail1"), nameColour);
  helpColour = TextColourFromList(data.GetContextList("color_detail2"), helpColour);
  textColour = TextColourFromList(data.GetContextList("color_detail3"), textColour);
}

const std::shared_ptr<platform::Font>& DetailLook::Font() const {
  return ownFont_ != nullptr ? ownFont_ : GetUiFont(UiFont::Normal16);
}

std::string DetailText(const GameData& data, const std::string& key) {
  if (key.empty()) return {};
  return data.GetScenarioProperty("detail", key, "detail").text;
}
