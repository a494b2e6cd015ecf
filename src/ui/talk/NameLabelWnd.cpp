/*
 * Labels the speaker beside the talk box in one shared window. ShowName has DrawLabel find the
 * texts, fit the window's width to them and paint them, then places the window against the talk
 * box's home rectangle and opens or redraws it. That rectangle is read at the time of the call, so
 * the talk box should have its place before the name is shown.
 */
#include "ui/talk/NameLabelWnd.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/gdi/DrawContext.h"
#include "script/GameData.h"
#include "ui/talk/MessageWnd.h"
#include "ui/talk/TalkHooks.h"
#include "ui/talk/TalkWindowParts.h"
#include "ui/text/TextLayout.h"
#include "world/ContextColours.h"

NameLabelWnd& TheNameLabelWnd() {
  static NameLabelWnd window;
  return window;
}

void NameLabelWnd::Setup() {
  skinName = "name";
  FrameWnd::Setup(kTiled, 4, kMaxWidth, kHeight, kMaxWidth, kHeight, 0, 255, false, false);
}

void NameLabelWnd::Attach(GameWindow* newOwner, WindowList* newPlayer) {
  FrameWnd::Attach(newOwner, newPlayer);
  layer = 30;
  labelName.clear();
  if (GameData* data = CurrentGameData()) {
    nameColour = TextColourFromList(data->GetContextList("color_name"), nameColour);
    helpColour = TextColourFromList(data->GetContextList("color_namehelp"), helpColour);
  }
  talk::SelectText(*this, UiFont::Bold16, nameColour);
}

// The unit hook is asked first, and the script's properties only when it gives nothing. If both
// leave name and help empty, the raw name is shown.
void NameLabelWnd::DrawLabel(const std::string& name) {
  std::string shown, help;
  std::optional<UnitLabel> unit;
  if (TheTalkHooks().unitLabel) unit = TheTalkHooks().unitLabel(name);
  if (unit.has_value()) {
    shown = unit->name;
    help = unit->help;
  } else if (GameData* data = CurrentGameData()) {
    shown = data->GetProperty(name, "name", "unit").text;
    help = data->GetProperty(name, "help", "unit").text;
  }
  if (shown.empty() && help.empty()) shown = name;

  talk::SelectText(*this, UiFont::Bold16, nameColour);
  if (!ContentSurface().HasDC()) return;
  // The label shows one line in at most its widest room: each text is cut
  // where that room ends, so that a name or help of any length is measured
  // a few times and drawn only that far.
  const platform::DrawContext& measure = *ContentSurface().dc;
  const std::string_view shownCut = CutToWidth(measure, shown, kMaxWidth - 2 * kTextInset);
  const std::string_view helpCut = CutToWidth(measure, help, kMaxWidth - 2 * kTextInset);
  const auto widthOf = [&measure](std::string_view t) { return measure.MeasureText(t).width; };
  // The extra 64 is the inset on both sides; with a help text 16 more keeps the two apart. A name
  // 100 wide alone gives 164, with a help 120 wide 300, and nothing goes beyond 480.
  const std::int32_t width =
      std::min(helpCut.empty() ? widthOf(shownCut) + 64 : widthOf(shownCut) + widthOf(helpCut) + 80,
               kMaxWidth);
  Resize(width, width, kHeight, kHeight);
  talk::ClearContent(*this);
  talk::SelectText(*this, UiFont::Bold16, nameColour);
  platform::DrawContext& dc = *ContentSurface().dc;
  const platform::Rect textRect{kTextInset, 0, width - kTextInset, kHeight};
  platform::TextFormat format;
  format.vertical = platform::VAlign::Center;
  format.singleLine = true;
  if (helpCut.empty()) {
    format.horizontal = platform::HAlign::Center;
    dc.DrawText(shownCut, textRect, format);
  } else {
    // Both texts share one rectangle, the help at its left and the name at its right. The name's
    // colour is set again before the name is drawn.
    dc.SetTextColour(helpColour);
    format.horizontal = platform::HAlign::Left;
    dc.DrawText(helpCut, textRect, format);
    dc.SetTextColour(nameColour);
    format.horizontal = platform::HAlign::Right;
    dc.DrawText(shownCut, textRect, format);
  }
}

void NameLabelWnd::ShowName(const std::string& name) {
  // Compared before labelName is overwritten, or a new name would never count as changed.
  const bool changed = name != labelName;
  labelName = name;
  // Drawing comes before placing because it resizes the window, and the position is reckoned from
  // windowRect. With a talk box ending at 800 and a label 300 wide, the left edge is 488.
  DrawLabel(name);
  const IntRect message = TheMessageWnd().GetHomeRect();
  talk::PlaceWindow(*this, message.right - 12 - windowRect.right,
                    message.top + 24 - windowRect.bottom);
  // A label still flying out grows in again, as a closed one does.
  if (!IsOpen(true) || changed) {
    // An open label is closed without animation first, so that the new name can grow in from the
    // start.
    if (open) Close(false);
    WndMotion m = InitMotion(*this, 64, false, std::nullopt, IntPoint{16, 8}, 10, 10);
    Open(&m);
  } else {
    restingRect = rect;
    Redraw(0, true);
  }
}
