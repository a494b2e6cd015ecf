/*
 * Makes one shared font per row of a constant table and hands them out by UiFont value.
 * CreateUiFonts fills the slots, GetUiFont reads them and DeleteUiFonts empties them.
 */
#include "ui/font/UiFonts.h"

#include <array>
#include <string>

#include "platform/gdi/Font.h"
#include "script/GameData.h"
#include "ui/font/ButtonFlashMark.h"

namespace {

struct UiFontRow {
  std::int32_t height;
  std::int32_t weight;
  const char* faceKey;
  bool antialiased;  // the 10-px fonts are drawn crisp
};

// The rows must keep the order of UiFont, whose value is the index: Bold14 is 2, the row with
// height 14 and weight 600.
constexpr std::array<UiFontRow, kUiFontCount> kRows = {{
    {10, 600, "font10", false},
    {12, 600, "font12", true},
    {14, 600, "font14", true},
    {16, 600, "font16", true},
    {10, 400, "font10", false},
    {12, 400, "font12", true},
    {14, 400, "font14", true},
    {16, 400, "font16", true},
    {26, 400, "font20", true},
}};

std::array<std::shared_ptr<platform::Font>, kUiFontCount>& Fonts() {
  static std::array<std::shared_ptr<platform::Font>, kUiFontCount> fonts;
  return fonts;
}

}  // namespace

void CreateUiFonts() {
  TheButtonFlashMark().CreateImage();
  GameData* data = CurrentGameData();
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    platform::FontSpec spec;
    spec.face = data != nullptr ? data->GetContextString(kRows[i].faceKey, "Arial") : "Arial";
    spec.height = kRows[i].height;
    spec.weight = kRows[i].weight;
    spec.antialiased = kRows[i].antialiased;
    Fonts()[i] = platform::Font::Create(spec);
  }
}

void DeleteUiFonts() {
  // Only this table's reference is dropped; a font held elsewhere lives on.
  for (auto& font : Fonts()) font.reset();
}

const std::shared_ptr<platform::Font>& GetUiFont(UiFont which) {
  return Fonts()[static_cast<std::size_t>(which)];
}
