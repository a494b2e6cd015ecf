#pragma once

// Small helpers shared by the talk windows: the root behind a window, its
// sound effects and locks, and its content surface's font and colours.

#include <cstdint>
#include <memory>
#include <string>

#include "ui/font/UiFonts.h"

class FrameWnd;
class GameMngBase;
namespace platform {
class Font;
}

namespace talk {

GameMngBase* RootOf(const FrameWnd& window);
void PlayEffect(const FrameWnd& window, const std::string& name);
void TakeLock(const FrameWnd& window, const std::string& name);
void ReleaseLock(const FrameWnd& window, const std::string& name);
// Selects the font, the text colour and a transparent background into the
// window's content surface.
void SelectText(FrameWnd& window, const std::shared_ptr<platform::Font>& font,
                std::uint32_t colour);
void SelectText(FrameWnd& window, UiFont font, std::uint32_t colour);
// Fills the whole content surface with the colour key.
void ClearContent(FrameWnd& window);
// Places the window's top-left corner, keeping its size.
void PlaceWindow(FrameWnd& window, std::int32_t left, std::int32_t top);

}  // namespace talk
