#pragma once

// The nine fonts every window selects into its content surface, made once at
// start-up. Their faces come from the context settings "font10", "font12",
// "font14", "font16" and "font20" (each "Arial" when absent); windows name
// them by height and weight.

#include <cstdint>
#include <memory>

namespace platform {
class Font;
}

enum class UiFont : std::int32_t {
  Bold10 = 0,
  Bold12,
  Bold14,
  Bold16,
  Normal10,
  Normal12,
  Normal14,
  Normal16,
  Message26,  // the default message font
};
inline constexpr std::int32_t kUiFontCount = 9;

// Builds the button flash mark's image, then the nine fonts.
void CreateUiFonts();
// Drops the nine fonts (shutdown).
void DeleteUiFonts();
// Null before CreateUiFonts.
const std::shared_ptr<platform::Font>& GetUiFont(UiFont which);
