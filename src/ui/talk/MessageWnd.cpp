/*
 * Shows a talk text part by part in one shared window. SetMessage expands the text, records where
 * each part ends, draws the first part and opens the window. Act then uncovers the drawn lines
 * frame by frame and, once they are complete, shows the bobbing mark. A click or the automatic
 * counter leads to Advance, which redraws the page up to the next part's end or, past the last
 * part, ends the wait. Attach chooses the font and colour to which SetFont and ResetColour return.
 */
#include "ui/talk/MessageWnd.h"

#include <algorithm>
#include <cstdlib>

#include "core/image/FaceBitmaps.h"
#include "core/image/SystemImages.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/texture/TextureUpload.h"
#include "core/view/GameView.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/TextChars.h"
#include "script/GameData.h"
#include "ui/font/FontCache.h"
#include "ui/sheet/SheetFlow.h"
#include "ui/talk/TalkHooks.h"
#include "ui/talk/TalkWindowParts.h"
#include "ui/text/NameRefs.h"
#include "world/ContextColours.h"

namespace {

// "。" in code page 932.
constexpr char kFullStop[] = "\x81\x42";

}  // namespace

MessageWnd& TheMessageWnd() {
  static MessageWnd window;
  return window;
}

void MessageWnd::Setup() {
  skinName = "message";
  FrameWnd::Setup(kTiled, 4, kBoxWidth, kBoxHeight, kBoxWidth, kBoxHeight, 0, 240, false, false);
  nextMark.ReleaseImage();
  const DibSurface& mark = NextPageImage();
  // Without picture bits no image is created here, and ShowMark does nothing while the image is
  // null.
  if (mark.bitmap.bits != nullptr) {
    const IntRect size{0, 0, mark.bitmap.width, mark.bitmap.height};
    nextMark.image = CreateTextureObject(size.right, size.bottom);
    if (nextMark.image != nullptr) UploadDibRaw(size, mark, nextMark.image);
    nextMark.rect = size;
  }
  nextMark.layer = 100;
}

void MessageWnd::Attach(GameWindow* newOwner, WindowList* newPlayer) {
  FrameWnd::Attach(newOwner, newPlayer);
  layer = 20;
  pressed = Unset;
  currentPart = lastPart = 0;
  hasFace = showing = atTop = false;
  autoAdvanceLimit = kNeverAdvance;
  waitingFrames = 0;
  markShown_ = false;
  GameData* data = CurrentGameData();
  const std::string face = data != nullptr ? data->GetContextString("font_text", "") : "";
  if (face.empty()) {
    attachFont = GetUiFont(UiFont::Message26);
  } else {
    platform::FontSpec spec;
    spec.face = face;
    spec.height = kDefaultFontHeight;
    attachFont = CachedFont(spec);
  }
  font = attachFont;
  if (data != nullptr)
    defaultColour = TextColourFromList(data->GetContextList("color_text"), defaultColour);
  textColour = defaultColour;
  talk::SelectText(*this, font, textColour);
}

// Only the choice is stored: DrawPage selects the font, so text already drawn keeps its look until
// the next page. With an empty face the other three arguments are ignored.
void MessageWnd::SetFont(const std::string& face, bool italic, std::int32_t height, bool bold) {
  if (face.empty()) {
    font = attachFont;
    return;
  }
  platform::FontSpec spec;
  spec.face = face;
  spec.height = FontHeight(height);
  spec.weight = bold ? 700 : 400;
  spec.italic = italic;
  font = CachedFont(spec);
}

// Positive heights end at 200 and negative ones at -133 (-200 * 2 / 3 in whole numbers), so 500
// becomes 200 and -300 becomes -133.
std::int32_t MessageWnd::FontHeight(std::int32_t asked) {
  if (asked > kBoxHeight) return kBoxHeight;
  if (asked < -kBoxHeight * 2 / 3) return -kBoxHeight * 2 / 3;
  return asked;
}

// A part outside the table also gives -1, which DrawLines reads as "to the end of the text".
std::int32_t MessageWnd::PartEnd(std::int32_t part) const {
  if (part < 0 || part >= kPartTableSize) return -1;
  return partEnds[static_cast<std::size_t>(part)];
}

// "ab@cd#ef" is stored as "ab@cdef" with the part ends 2, 5, -1 and lastPart 2: the first page
// shows "ab", the second adds "cd" on a new line, the third continues that line with "ef".
void MessageWnd::SetMessage(const std::optional<std::string>& newText,
                            const std::optional<std::string>& face) {
  hasFace = face.has_value();
  std::string raw = newText.value_or(std::string());
  partEnds.fill(-1);
  currentPart = lastPart = 0;
  faceName = hasFace ? EvaluateFaceWord(*face) : std::string();
  // Names are expanded before the marks are looked for, so the part ends are offsets into the
  // expanded text, and a mark inside an expanded name counts too.
  if (GameData* data = CurrentGameData()) ExpandNameRefs(raw, *data);

  // Wait marks: "@" stays in the text (it ends the line), "#" goes (the text
  // runs on). Marks beyond the table's room are no waits: "@" still breaks
  // the line, "#" is dropped.
  text.clear();
  text.reserve(raw.size());
  std::int32_t marks = 0;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // Two-byte characters are copied whole: in code page 932 the second byte can have the value of
    // "@" and must not be taken for a wait mark.
    if (platform::CharLength(raw, i) == 2) {
      text.append(raw, i, 2);
      ++i;
      continue;
    }
    const char c = raw[i];
    if (c == '@' || c == '#') {
      if (marks < kMaxMarks)
        partEnds[static_cast<std::size_t>(marks++)] = static_cast<std::int32_t>(text.size());
      if (c == '#') continue;
    }
    text.push_back(c);
  }
  // At most 99 marks are recorded, so this index is at most 99, the last entry of the table, and
  // the final part always ends at -1.
  partEnds[static_cast<std::size_t>(marks)] = -1;
  lastPart = marks;

  showing = true;
  revealedEdges.fill(kHiddenEdge);
  lineRects.fill(IntRect{});
  lineCount = 0;
  // The window may still be closed here, so the page is drawn without the open check that Advance
  // asks for.
  DrawPage(false);

  const std::int32_t width = windowRect.right, height = windowRect.bottom;
  const std::int32_t top = atTop ? 60 : ScreenHeight - height;
  talk::PlaceWindow(*this, (ScreenWidth - width) / 2, top);
  // A box still flying out (the talk before was ended a few frames ago, as
  // a battle's end or «erase» does) would close under the new text: it
  // flies in again instead.
  if (!IsOpen(true)) {
    const IntPoint aim{rect.left + width / 2, atTop ? 0 : ScreenHeight};
    WndMotion m = InitMotion(*this, 0, true, aim, std::nullopt, 8, 8);
    Open(&m);
  } else {
    restingRect = rect;
  }
  // The top position holds for one message; SetAtTop has to be called again before the next one.
  atTop = false;
  RedrawRevealed();
}

// A square of 96 by 96, 24 from the right edge and centred in height: in content 800 by 200 it is
// 680, 52, 776, 148. DrawPage takes the same 120 (96 + 24) off the text's width.
IntRect MessageWnd::FaceBox() const {
  const std::int32_t w = contentSizeRect.right, h = ContentVisibleHeight();
  return {w - 120, h / 2 - 48, w - 24, h / 2 + 48};
}

void MessageWnd::DrawPage(bool checkOpen) {
  if (checkOpen && !open) return;
  talk::SelectText(*this, font, textColour);
  GameData* data = CurrentGameData();
  // With a hero or a player's power the text waits for a click. Otherwise Act moves on by itself
  // in the 151st frame after the lines are complete, the first in which the counter exceeds 150.
  autoAdvanceLimit = data != nullptr && (data->hero != nullptr || data->playerPower != nullptr)
                         ? kNeverAdvance
                         : kAutoAdvanceFrames;
  waitingFrames = 0;
  talk::ClearContent(*this);
  IntRect textRect{0, 0, contentSizeRect.right, ContentVisibleHeight()};
  if (hasFace) textRect.right -= 120;
  textRect = {textRect.left + 24, textRect.top + 32, textRect.right - 24, textRect.bottom - 32};
  // The page is drawn from the start of the text each time, not from the last mark, so earlier
  // parts stay visible above the new one.
  DrawLines(textRect, PartEnd(std::min(currentPart, lastPart)));
  if (hasFace && ContentSurface().HasDC()) {
    if (platform::BitmapPtr bitmap = FindTalkFace(faceName, data)) {
      const IntRect box = FaceBox();
      platform::DrawContext& dc = *ContentSurface().dc;
      const IntRect drawn = DrawFace(bitmap, dc, false, box.left, box.top, box.right, box.bottom);
      if (drawn.right > drawn.left)
        dc.DrawEdge(
            ToPlatformRect({drawn.left - 2, drawn.top - 2, drawn.right + 2, drawn.bottom + 2}),
            platform::EdgeKind::Etched);
    }
  }
}

// Draws the text up to end and records each line's rectangle for the reveal. Breaks come from a
// newline, "@" or "$", which are not drawn, or from wrapping.
void MessageWnd::DrawLines(const IntRect& textRect, std::int32_t end) {
  lineCount = 0;
  if (!ContentSurface().HasDC()) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  const std::size_t stop =
      end < 0 ? text.size() : std::min(text.size(), static_cast<std::size_t>(end));
  const std::int32_t wrapWidth = textRect.right - textRect.left - 24;
  const std::int32_t penX = textRect.left;
  std::int32_t penY = textRect.top;
  std::size_t pos = 0;
  while (pos < stop && text[pos] != '\0' && lineCount < kMaxLines) {
    const std::size_t begin = pos;
    std::size_t lineEnd = pos;
    bool wrapped = false;
    while (pos < stop && text[pos] != '\0') {
      const char c = text[pos];
      if (platform::CharLength(text, pos) == 1 && (c == '\n' || c == '@' || c == '$')) {
        lineEnd = pos++;
        break;
      }
      // The width is tested before the next character is added, so a line can pass wrapWidth by up
      // to one character. At least one character is taken per line, which keeps the outer loop
      // moving even when the room is very narrow.
      if (pos > begin &&
          (pos - begin >= kMostLineBytes ||
           dc.MeasureText(std::string_view(text).substr(begin, pos - begin)).width >= wrapWidth)) {
        wrapped = true;
        break;
      }
      pos += platform::CharLength(text, pos);
      lineEnd = pos;
    }
    const std::string_view line = std::string_view(text).substr(begin, lineEnd - begin);
    // Empty lines take no height and no entry in lineRects, so two newlines in a row leave no gap.
    if (line.empty()) continue;
    const std::int32_t width = dc.MeasureText(line).width;
    dc.TextOut(penX, penY, line);
    const std::size_t i = static_cast<std::size_t>(lineCount++);
    const std::int32_t left = contentRect.left + penX, top = contentRect.top + penY;
    lineRects[i] = {left, top, left + width + 40, top + kLineHeight};
    // A full stop that would begin the next line is hung at the end of the wrapped one. Both of
    // its bytes must lie inside the part.
    if (wrapped && pos + 1 < stop && text.compare(pos, 2, kFullStop) == 0) {
      dc.TextOut(penX + width, penY, kFullStop);
      lineRects[i].right += dc.MeasureText(kFullStop).width;
      pos += 2;
    }
    penY += kLineStep;
  }
}

void MessageWnd::RedrawRevealed() {
  if (lineCount > 0)
    Redraw(lineCount, false, lineRects.data(), revealedEdges.data());
  else
    Redraw();
}

// The mark is a view of its own beside the window. Act returns early once the window closes, so
// the mark has to be removed here or it would stay on the screen.
std::int32_t MessageWnd::Close(bool animate) {
  const std::int32_t result = FadeWnd::Close(animate);
  HideMark();
  return result;
}

void MessageWnd::ShowMark() {
  if (owner == nullptr || owner->view == nullptr || nextMark.image == nullptr) return;
  const std::int32_t w = nextMark.rect.right - nextMark.rect.left;
  const std::int32_t h = nextMark.rect.bottom - nextMark.rect.top;
  // Over 30 frames k climbs from 0 to 15 and falls back to 1. The mark stands on the box's bottom
  // edge at t 0 and one mark height above it at t 15.
  const std::int32_t t = frameCounter % 30;
  const std::int32_t k = 15 - std::abs(t - 15);
  const std::int32_t left = rect.left + (rect.right - rect.left) / 2 - w / 2;
  const std::int32_t top = rect.bottom - h - static_cast<std::int32_t>(k * h / 15.0 + 0.5);
  nextMark.rect = {left, top, left + w, top + h};
  owner->view->AddFrontView(&nextMark);
  markShown_ = true;
}

void MessageWnd::HideMark() {
  if (markShown_ && owner != nullptr) owner->RemoveFrontView(&nextMark);
  markShown_ = false;
}

void MessageWnd::Act() {
  FadeWnd::Act();
  if (!open || fadeInCounter != Unset || IsClosing()) return;
  ++frameCounter;
  HideMark();
  // Only the first unfinished line advances in a frame, and the return holds back the mark and the
  // waiting counter meanwhile. A line whose right edge is 500 needs 11 frames from -300 in steps
  // of 80.
  for (std::int32_t i = 0; i < lineCount; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    if (revealedEdges[k] <= lineRects[k].right) {
      revealedEdges[k] += kRevealStep;
      RedrawRevealed();
      return;
    }
  }
  if (!showing) return;
  ShowMark();
  if (currentPart > lastPart) return;
  if (waitingFrames <= autoAdvanceLimit) ++waitingFrames;
  if (waitingFrames > autoAdvanceLimit && pressed == Unset) Advance();
}

// The revealed edges are not reset, so finished lines stay visible and only new or lengthened ones
// are typed. Past the last part the window stays open, and currentPart above lastPart makes
// OnClick ignore further clicks.
void MessageWnd::Advance() {
  ++currentPart;
  if (currentPart <= lastPart) {
    DrawPage(true);
    RedrawRevealed();
  } else {
    if (SheetFlow* flow = CurrentSheetFlow()) flow->SetMessageWaiting(false);
    showing = false;
    HideMark();
  }
  talk::PlayEffect(*this, "change");
}

std::int32_t MessageWnd::OnPress(bool left, std::int32_t, std::int32_t) {
  if (pressed != Unset) return MouseResult::Capture;
  if (!left) return MouseResult::NotHandled;
  pressed = 0;
  return MouseResult::Capture;
}

std::int32_t MessageWnd::OnClick(std::int32_t x, std::int32_t y) {
  if (pressed == Unset) return MouseResult::NotHandled;
  pressed = Unset;
  // Releasing the button outside the content cancels the click. Inside it the next part comes even
  // while lines are still being revealed.
  if (ScreenToContent(x, y).x == kNoPoint) return MouseResult::Handled;
  if (currentPart > lastPart) return MouseResult::Handled;
  Advance();
  return MouseResult::Handled;
}
