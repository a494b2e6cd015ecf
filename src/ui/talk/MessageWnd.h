#pragma once

// The talk box: what a character says in an event, 800 × 200 at the bottom
// (or once at the top) of the screen, with the speaker's face at the right,
// the lines revealed one after another like a typewriter, wait marks at
// which the player clicks to go on ("@" ends the line, "#" continues it), and
// a bobbing next-page mark when the text so far is complete. The click past
// the last part clears the event runtime's message-wait flag.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/Unset.h"
#include "core/view/FrontView.h"
#include "ui/MsgMark.h"
#include "ui/fade/FadeWnd.h"
#include "ui/text/TextLayout.h"

namespace platform {
class Font;
}

class MsgNextMark : public FrontView {};

class MessageWnd : public FadeWnd, public MsgMark {
 public:
  static constexpr std::int32_t kMaxMarks = 99;
  static constexpr std::int32_t kPartTableSize = kMaxMarks + 1;
  static constexpr std::int32_t kMaxLines = 20;
  // A line wraps at this many bytes whatever its width (ui/text/TextLayout.h).
  static constexpr std::size_t kMostLineBytes = kMostWrappedLineBytes;
  static constexpr std::int32_t kLineStep = 48;
  static constexpr std::int32_t kLineHeight = 28;
  static constexpr std::int32_t kRevealStep = 80;
  static constexpr std::int32_t kHiddenEdge = -300;
  static constexpr std::int32_t kAutoAdvanceFrames = 150;
  static constexpr std::int32_t kNeverAdvance = 2147483647;
  static constexpr std::int32_t kDefaultFontHeight = 26;
  static constexpr std::int32_t kBoxWidth = 800;
  static constexpr std::int32_t kBoxHeight = 200;

  void Setup();
  void Attach(GameWindow* newOwner, WindowList* newPlayer);
  // Shows a text (nullopt: empty) with a face (nullopt: none; a bare word,
  // "@x" is the local x) and opens the window, flying in from the nearest
  // screen edge.
  void SetMessage(const std::optional<std::string>& text, const std::optional<std::string>& face);
  // An empty face selects the message font of the attach; the others come
  // from the font cache (ui/font/FontCache.h), by face and height, at most
  // as tall as the box (FontHeight).
  void SetFont(const std::string& face, bool italic, std::int32_t height, bool bold);
  // The height a script's font is opened at: the box shows no cell taller
  // than itself, so a taller one (a character height, negative, makes a
  // cell half as tall again) is made the box's height. Every later message
  // is measured and drawn at it, so no height asked for makes those
  // statements cost more than the tallest the box can show.
  static std::int32_t FontHeight(std::int32_t asked);
  void SetColour(std::uint32_t colour) { textColour = colour; }
  void ResetColour() { textColour = defaultColour; }
  // The next message goes to the top of the screen.
  void SetAtTop() { atTop = true; }

  std::int32_t Close(bool animate) override;
  void Act() override;
  bool IsModal() override { return true; }
  std::int32_t OnPress(bool left, std::int32_t x, std::int32_t y) override;
  std::int32_t OnClick(std::int32_t x, std::int32_t y) override;

  // The face box in content coordinates.
  IntRect FaceBox() const;
  bool IsMarkShown() const { return markShown_; }
  // What a part shows: the text up to its end (the whole text for -1).
  std::int32_t PartEnd(std::int32_t part) const;

  MsgNextMark nextMark;
  bool showing = false;
  std::int32_t pressed = Unset;
  bool atTop = false;
  std::string text;
  std::int32_t currentPart = 0;
  std::int32_t lastPart = 0;
  std::array<std::int32_t, kPartTableSize> partEnds{};
  std::string faceName;
  bool hasFace = false;
  std::int32_t waitingFrames = 0;
  std::int32_t autoAdvanceLimit = kNeverAdvance;
  std::int32_t lineCount = 0;
  std::array<IntRect, kMaxLines> lineRects{};
  std::array<std::int32_t, kMaxLines> revealedEdges{};
  std::shared_ptr<platform::Font> font;
  std::uint32_t textColour = 0;
  std::shared_ptr<platform::Font> attachFont;
  std::uint32_t defaultColour = 0;
  std::int32_t frameCounter = 0;

 private:
  void DrawPage(bool checkOpen);
  void DrawLines(const IntRect& textRect, std::int32_t end);
  void Advance();
  void ShowMark();
  void HideMark();
  void RedrawRevealed();

  bool markShown_ = false;
};

MessageWnd& TheMessageWnd();
