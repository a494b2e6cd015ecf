#pragma once

// Small helpers shared by the talk windows: the root behind a window, its
// sound effects and locks, and its content surface's font and colours.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/IntRect.h"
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

// The rows of buttons of the dialog and the choice menu. item is the index
// of the button under the point (Unset for none); paint draws a button up or
// down.
using PaintItem = std::function<void(std::int32_t index, bool down)>;
// The item becomes pressed, painted down and shown: Capture; NotHandled off
// every item.
std::int32_t PressItem(FrameWnd& window, std::int32_t& pressed, std::int32_t item,
                       const PaintItem& paint);
// The pressed item is painted up again and forgotten; true when the point
// is still on it (a click).
bool ReleaseItem(FrameWnd& window, std::int32_t& pressed, std::int32_t item,
                 const PaintItem& paint);
// The flash follows the hovered item; true when a new one is hovered.
bool HoverItem(FrameWnd& window, std::int32_t& hovered, std::int32_t item, const IntRect& rect);
void LeaveItem(FrameWnd& window, std::int32_t& hovered);

}  // namespace talk
