/*
 * Runs the script's option menu from Open to Decide. Open copies the options, lays out and paints
 * their buttons and takes the lock; OnPress and OnClick follow one button through the shared talk
 * helpers, which repaint it through Painter. A release on the pressed button leads to Choose,
 * which stores the index and lets Decide close the menu and free the lock.
 */
#include "ui/talk/ChoiceWnd.h"

#include <algorithm>

#include "core/loop/Options.h"
#include "script/GameData.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/talk/TalkWindowParts.h"
#include "ui/text/NameRefs.h"
#include "world/ContextSettings.h"

ChoiceWnd& TheChoiceWnd() {
  static ChoiceWnd window;
  return window;
}

void ChoiceWnd::Setup() {
  skinName = "dialog";
  FrameWnd::Setup(kTiled, 3, kWidth, 1432, kWidth, kVisibleHeight, 0, 224, false, true);
}

void ChoiceWnd::Attach(GameWindow* newOwner, WindowList* newPlayer) {
  FrameWnd::Attach(newOwner, newPlayer);
  layer = 20;
  pressed = hovered = Unset;
  optionCount = 0;
  talk::SelectText(*this, UiFont::Normal14, ColorWhite);
}

void ChoiceWnd::Open(const std::string& variable, const std::vector<std::string>& options) {
  optionCount = static_cast<std::int32_t>(std::min<std::size_t>(options.size(), kMaxOptions));
  resultVariable = variable;
  pressed = hovered = Unset;
  const std::int32_t right = kWidth - 16;
  // Three options have their tops at 16, 72 and 128 and a content height of 3 * 56 + 32 = 200.
  // Five need 312, more than the 300 visible.
  for (std::int32_t i = 0; i < optionCount; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    optionTexts[k] = options[k];
    optionRects[k] = {16, 16 + kOptionStep * i, right, 56 + kOptionStep * i};
  }
  Resize(kWidth, kWidth, optionCount * kOptionStep + 32, kVisibleHeight);
  talk::ClearContent(*this);
  for (std::int32_t i = 0; i < optionCount; ++i) PaintOption(i, false);
  talk::PlaceWindow(*this, (ScreenWidth - windowRect.right) / 2,
                    (ScreenHeight - windowRect.bottom) / 2);
  // An open menu already holds the lock, and Decide releases it once, so it is taken only on a
  // real opening.
  if (open) {
    Redraw(0, true);
  } else {
    FrameWnd::Open(nullptr);
    talk::TakeLock(*this, "choice");
  }
  talk::PlayEffect(*this, "decide11");
}

void ChoiceWnd::Decide() {
  FrameWnd::Close(false);
  talk::ReleaseLock(*this, "choice");
}

void ChoiceWnd::Choose(std::int32_t option) {
  // Stored before Decide releases the lock, so the script finds the index when it goes on. Without
  // game data the choice is dropped, but the menu still closes.
  if (GameData* data = CurrentGameData()) data->GetVar(resultVariable).number = option;
  Decide();
}

void ChoiceWnd::PaintOption(std::int32_t index, bool down) {
  if (!ContentSurface().HasDC()) return;
  // A copy, so the stored text keeps its name references and they are expanded afresh at every
  // paint.
  std::string caption = optionTexts[static_cast<std::size_t>(index)];
  if (GameData* data = CurrentGameData()) ExpandNameRefs(caption, *data);
  talk::SelectText(*this, UiFont::Normal14, ColorWhite);
  const IntRect& r = optionRects[static_cast<std::size_t>(index)];
  DrawButton(r, *ContentSurface().dc, caption);
  if (down) ContentSurface().dc->DrawEdge(ToPlatformRect(r), platform::EdgeKind::Bump);
}

std::int32_t ChoiceWnd::OptionAt(std::int32_t x, std::int32_t y) {
  const IntPoint p = ScreenToContent(x, y);
  if (p.x == kNoPoint) return Unset;
  // Stops at optionCount, because rectangles of an earlier, longer menu may still stand behind it.
  for (std::int32_t i = 0; i < optionCount; ++i)
    if (PtInRectXY(optionRects[static_cast<std::size_t>(i)], p.x, p.y)) return i;
  return Unset;
}

std::int32_t ChoiceWnd::OnPress(bool, std::int32_t x, std::int32_t y) {
  if (pressed != Unset) return MouseResult::Handled;
  return talk::PressItem(*this, pressed, OptionAt(x, y), Painter());
}

std::int32_t ChoiceWnd::OnClick(std::int32_t x, std::int32_t y) {
  if (pressed == Unset) return MouseResult::NotHandled;
  // Kept in a local because ReleaseItem is handed the member itself.
  const std::int32_t option = pressed;
  if (!talk::ReleaseItem(*this, pressed, OptionAt(x, y), Painter())) return MouseResult::Handled;
  Choose(option);
  talk::PlayEffect(*this, "decide1");
  return MouseResult::Handled;
}

bool ChoiceWnd::OnHover(std::int32_t x, std::int32_t y) {
  const std::int32_t option = OptionAt(x, y);
  talk::HoverItem(*this, hovered, option,
                  option == Unset ? IntRect{} : optionRects[static_cast<std::size_t>(option)]);
  // True over any option, even when the hovered one has not changed.
  return option != Unset;
}

bool ChoiceWnd::OnLeave() {
  talk::LeaveItem(*this, hovered);
  return false;
}

talk::PaintItem ChoiceWnd::Painter() {
  return [this](std::int32_t index, bool down) { PaintOption(index, down); };
}
