/*
 * Shows a scenario's text and caption in a window of one of two shapes, tall or a band. AttachTo
 * loads font and body colour into one settings object that both shapes share. ShowText calls
 * SetText, which measures the text, resizes the window and paints; only then does ShowText read
 * the window's size, place it and start the motion. IsBand picks the layout inside the shared
 * SetText, and Setup must have stored the caption's rectangle before that.
 */
#include "campaign/select/ScenarioTextWnd.h"

#include "campaign/select/SelectionLayout.h"
#include "core/loop/Options.h"
#include "platform/gdi/Font.h"
#include "script/GameData.h"
#include "ui/font/UiFonts.h"
#include "world/ContextSettings.h"

namespace {

struct PrologueSettings {
  std::shared_ptr<platform::Font> font;  // the scenario's own face, made once
  bool fontChosen = false;
  std::uint32_t colour = 0;  // 0x00BBGGRR, black
};

PrologueSettings& Settings() {
  static PrologueSettings settings;
  return settings;
}

std::shared_ptr<platform::Font> PrologueFont() {
  const PrologueSettings& settings = Settings();
  return settings.font != nullptr ? settings.font : GetUiFont(UiFont::Normal16);
}

// Handed to both measuring and drawing; if the two differed, the measured height would no longer
// match the painted text.
constexpr std::int32_t kLine = 32;

}  // namespace

void ResetPrologueSettings() {
  Settings() = {};
}

void ScenarioTextWnd::Setup() {
  skinName = "prologue";
  FrameWnd::Setup(kTiled, 0, 440, 5000, 440, 552, 48, 232, false, false);
  captionRect_ = {innerRect.left, innerRect.top, innerRect.right, innerRect.top + 32};
}

void ScenarioText2Wnd::Setup() {
  skinName = "prologue";
  FrameWnd::Setup(kPlain, 0, ScreenWidth, 3000, ScreenWidth, 240, 60, 216, false, false);
  captionRect_ = {innerRect.left, innerRect.top, innerRect.right, innerRect.top + 60};
}

void ScenarioTextWnd::AttachTo(GameData& data, GameWindow* owner, WindowList* player) {
  Attach(owner, player);
  if (ContentSurface().dc != nullptr) {
    ContentSurface().dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
  }
  PrologueSettings& settings = Settings();
  const std::string& face = data.GetContextString("font_prologue", "");
  // The settings outlive the window, so the first non-empty face read serves both windows until
  // ResetPrologueSettings clears fontChosen.
  if (!face.empty() && !settings.fontChosen) {
    platform::FontSpec spec;
    spec.face = face;
    spec.height = 16;
    settings.font = platform::Font::Create(spec);
    settings.fontChosen = true;
  }
  const ScriptBlock colour = data.GetContextList("color_prologue");
  if (colour.items.size() == 3) {
    // Each value is cut to its low byte and shifted into place: 255, 128, 0 gives 0x000080FF, red
    // lowest.
    settings.colour = (ListItem(colour, 0).number & 0xFF) |
                      ((ListItem(colour, 1).number & 0xFF) << 8) |
                      ((ListItem(colour, 2).number & 0xFF) << 16);
  }
}

void ScenarioTextWnd::SetText(const std::string& caption, const std::string* body) {
  // The font is selected before the text is measured, so that wrapping is worked out with the face
  // it is painted in.
  const std::shared_ptr<platform::Font> font = PrologueFont();
  if (FrameSurface().dc != nullptr) {
    FrameSurface().dc->SelectFont(font);
    FrameSurface().dc->SetTextColour(ColorOrange);
    FrameSurface().dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
  }
  if (ContentSurface().dc != nullptr) {
    ContentSurface().dc->SelectFont(font);
    ContentSurface().dc->SetTextColour(Settings().colour);
    ContentSurface().dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
    ContentSurface().dc->FillRect(
        {0, 0, ContentSurface().bitmap.width, ContentSurface().bitmap.height}, kWindowKeyColour);
  }
  const std::string text = body != nullptr ? *body : std::string();
  const std::int32_t contentWidth = contentSizeRect.right - contentSizeRect.left;
  IntRect bodyRect{};
  if (IsBand()) {
    // The margin does not depend on the text height, so a first call with height 0 yields it; the
    // second call needs the height measured at that margin. A content width of 1000 gives a margin
    // of 150 and wraps at 700.
    const std::int32_t margin = PrologueBandLayout(contentWidth, ScreenWidth, 0).margin;
    const IntRect measured = MeasureText(text, contentWidth - 2 * margin, kLine);
    const BandLayout layout =
        PrologueBandLayout(contentWidth, ScreenWidth, measured.bottom - measured.top);
    Resize(layout.windowWidth, contentWidth, layout.contentHeight, 240);
    bodyRect = {margin, 16, contentWidth - margin, layout.contentHeight - 16};
  } else {
    const IntRect measured = MeasureText(text, PrologueTallWrapWidth(contentWidth), kLine);
    // The 32 extra pixels cover the 8 above and below in bodyRect and leave 16 spare: text 320
    // high gives 352, drawn from 8 to 344.
    const std::int32_t height = measured.bottom - measured.top + 32;
    Resize(440, 440, height, 552);
    bodyRect = {24, 8, 440 - 24, height - 8};
  }
  // A null body has been sized as empty text by now, and its caption is left undrawn too.
  if (body == nullptr) return;
  if (ContentSurface().dc != nullptr) {
    // Cleared again because Resize may have changed the content bitmap's size since the first
    // fill.
    ContentSurface().dc->FillRect(
        {0, 0, ContentSurface().bitmap.width, ContentSurface().bitmap.height}, kWindowKeyColour);
  }
  DrawWrappedText(text, bodyRect, kLine, false, false);
  if (FrameSurface().dc != nullptr) {
    platform::TextFormat format;
    format.horizontal = platform::HAlign::Center;
    format.vertical = platform::VAlign::Center;
    format.singleLine = true;
    FrameSurface().dc->DrawText(
        caption, {captionRect_.left, captionRect_.top, captionRect_.right, captionRect_.bottom},
        format);
  }
}

void ScenarioTextWnd::ShowText(const std::string* body, const std::string& caption) {
  SetText(caption, body);
  const std::int32_t width = rect.right - rect.left;
  const std::int32_t height = rect.bottom - rect.top;
  rect.left = ScreenWidth / 2 - 40;
  rect.top = (ScreenHeight - height) / 2;
  rect.right = rect.left + width;
  rect.bottom = rect.top + height;
  const IntPoint centre{rect.left + width / 2, rect.top + height / 2};
  WndMotion flight;
  // New text in an open window starts a shorter flight, offset by a quarter of the screen's width
  // instead of half.
  if (IsOpen(true)) {
    Close(true);
    flight = InitMotion(*this, 0, true, IntPoint{centre.x + ScreenWidth / 4, centre.y},
                        std::nullopt, 12, 12);
  } else {
    flight = InitMotion(*this, 0, true, IntPoint{centre.x + ScreenWidth / 2, centre.y},
                        std::nullopt, 16, 16);
  }
  Redraw();
  Open(&flight);
}

void ScenarioText2Wnd::ShowText(const std::string* body, const std::string& caption) {
  SetText(caption, body);
  const std::int32_t width = rect.right - rect.left;
  const std::int32_t height = rect.bottom - rect.top;
  rect = {0, ScreenHeight - height, width, ScreenHeight};
  if (IsOpen()) Close(true);
  const WndMotion flight = InitMotion(
      *this, 0, true, IntPoint{width / 2, rect.top + height / 2 + 80}, std::nullopt, 10, 10);
  Redraw();
  Open(&flight);
}
