/*
 * Shows what units say on boards with a face and wrapped text that float above the speaker.
 * SpeechBoards picks a board and supplies a cached soft-edged face; the board paints both into its
 * surface, sets the alpha by hand, uploads the result as a texture and joins the task list and the
 * front views. From then on Act advances phase, which drives size, fading and end, until Hide
 * takes the board out of both lists. InitGraphics must come before Prepare, and Prepare before the
 * first message.
 */
#include "battle/ui/screen/SpeechBoards.h"

#include <algorithm>
#include <cmath>

#include "battle/units/Unit.h"
#include "core/image/FaceBitmaps.h"
#include "core/loop/GameTask.h"
#include "core/loop/GameWindow.h"
#include "core/texture/TextureUpload.h"
#include "core/view/GameView.h"
#include "platform/gdi/DrawContext.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/TextChars.h"
#include "script/GameData.h"
#include "ui/frame/FrameWnd.h"
#include "ui/text/TextLayout.h"
#include "world/unit/UnitData.h"

namespace {

constexpr std::int32_t kFaceSide = 96;
// The text starts 8 pixels right of the 96 pixel face.
constexpr std::int32_t kTextLeft = 104;
constexpr std::int32_t kTextTop = 16;
constexpr std::int32_t kLineStep = 24;
constexpr std::int32_t kBoardLineLimit = 260;
constexpr std::int32_t kBoardLayer = -5;
constexpr std::uint32_t kKeyRgb = kWindowKeyPixel;

// Ramps from 0 to 1 over the first fifth and stays at 1 after it: 0.1 gives 0.5, 0.2 and above
// give 1.
double Soft(double v) {
  if (v < 0) return 0;
  if (v < 0.2) return v / 0.2;
  return 1;
}

}  // namespace

// The opacity is the smaller of two fades, one towards an oval's rim and one towards the left and
// right sides. The centre (48, 48) gives 255. At (4, 48) the oval still gives 1, but the side fade
// is (1 - 44 / 48) / 0.2 = 0.417, so the result is 106.
std::int32_t FaceEdgeAlpha(std::int32_t x, std::int32_t y) {
  const double dx = 48 - x, dy = 48 - y;
  const double oval = Soft(1 - std::sqrt((0.8 * dx) * (0.8 * dx) + dy * dy) / 48);
  const double sides = Soft(1 - std::fabs(dx) / 48);
  return static_cast<std::int32_t>(255 * std::min(oval, sides) + 0.5);
}

SpeechBoards& TheSpeechBoards() {
  static SpeechBoards boards;
  return boards;
}

// ---- BattleMsgBoard ----

BattleMsgBoard::~BattleMsgBoard() = default;

// Surface and texture are created only when absent, so a repeated call just clears the surface.
void BattleMsgBoard::InitGraphics() {
  if (!surface_.HasDC()) CreateDibDC(surface_, kBoardWidth, kBoardHeight);
  if (surface_.HasDC())
    FillRectColor(kWindowKeyColour, *surface_.dc, {0, 0, kBoardWidth, kBoardHeight});
  if (image == nullptr) image = CreateTextureObject(kBoardWidth, kBoardHeight);
}

// This resets phase without leaving the task list or the view, so a shown board must be hidden
// first, while it still holds the old window and task.
void BattleMsgBoard::Prepare(GameWindow* window, GameTask* task, std::int32_t time,
                             const std::shared_ptr<platform::Font>& font) {
  window_ = window;
  task_ = task;
  displayTime = time;
  phase = Unset;
  speaker = nullptr;
  rect = {0, 0, kBoardWidth, kBoardHeight};
  alpha = 255;
  colour = 0xFFFFFF;
  layer = kBoardLayer;
  if (surface_.HasDC()) {
    if (font != nullptr) surface_.dc->SelectFont(font);
    surface_.dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
  }
}

// Breaks at a newline or '$' and wherever a line is full, without regard to words. Empty text
// gives one empty line.
std::vector<std::string> BreakSpeechLines(const platform::DrawContext& dc, std::string_view text,
                                          std::int32_t limit) {
  std::vector<std::string> lines(1);
  for (std::size_t pos = 0; pos < text.size();) {
    const char c = text[pos];
    if (c == '\n' || c == '$') {
      lines.emplace_back();
      ++pos;
      continue;
    }
    // The width is tested before a character is added, so a line may pass the limit by one
    // character: at 259 of 260 it still takes another. As the test runs only when a character
    // follows, a full line followed by a newline does not leave an extra empty line.
    if (lines.back().size() >= kMostWrappedLineBytes || dc.MeasureText(lines.back()).width >= limit)
      lines.emplace_back();
    // Characters are copied whole, so a multi-byte one is never split between two lines.
    const std::size_t length = platform::CharLength(text, pos);
    lines.back().append(text.substr(pos, length));
    pos += length;
  }
  return lines;
}

std::vector<std::string> BattleMsgBoard::BreakBoardLines(const platform::DrawContext& dc,
                                                         std::string_view text) {
  return BreakSpeechLines(dc, text, kBoardLineLimit);
}

void BattleMsgBoard::ShowMessage(Unit& unit, const std::string& text, std::int32_t frame,
                                 const platform::BitmapPtr& fadedFace) {
  // Leaves the task list and view if still shown, so the board is not added to them twice below.
  Hide();
  if (!surface_.HasDC()) return;
  speaker = &unit;
  phase = 0;
  platform::DrawContext& dc = *surface_.dc;
  FillRectColor(kWindowKeyColour, dc, {0, 0, kBoardWidth, kBoardHeight});
  std::int32_t top = kTextTop;
  // Lines beyond the board's bottom are cut off by the surface.
  for (const std::string& line : BreakBoardLines(dc, text)) {
    if (top >= kBoardHeight) break;
    // A black copy two pixels right and down serves as the shadow under the white text.
    dc.SetTextColour(0x000000);
    dc.TextOut(kTextLeft + 2, top + 2, line);
    dc.SetTextColour(0xFFFFFF);
    dc.TextOut(kTextLeft, top, line);
    top += kLineStep;
  }
  // Alpha: the key transparent, text opaque, the face with its soft edge.
  std::uint32_t* bits = surface_.bitmap.bits;
  const std::int32_t stride = surface_.bitmap.widthBytes / 4;
  if (bits != nullptr && stride >= kBoardWidth) {
    for (std::int32_t y = 0; y < kBoardHeight; ++y) {
      for (std::int32_t x = 0; x < kBoardWidth; ++x) {
        std::uint32_t& pixel = bits[y * stride + x];
        // Drawn pixels are forced opaque whatever their top byte held; the key colour becomes
        // fully transparent.
        pixel = (pixel & 0xFFFFFF) == kKeyRgb ? 0 : (pixel & 0xFFFFFF) | 0xFF000000u;
      }
    }
    const BitmapDescription face = DescribeBitmap(fadedFace);
    if (face.bits != nullptr) {
      const std::int32_t w = std::min(face.width, kFaceSide);
      const std::int32_t h = std::min(face.height, kFaceSide);
      for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
          const std::uint32_t source = face.bits[y * (face.widthBytes / 4) + x];
          // The face comes after the alpha pass because its pixels carry their own alpha, which
          // that pass would overwrite. Fully transparent ones leave the board as it is.
          if ((source >> 24) != 0) bits[y * stride + x] = source;
        }
      }
    }
  }
  if (image != nullptr)
    UploadDibToTexture(surface_, image, {0, 0, kBoardWidth, kBoardHeight}, kAlphaModeAdd, 255);
  shownSize = BoardSize(0, displayTime, false);
  alpha = 255;
  // The start frame is kept as depth, which Show hands to ChooseSpeechBoard for its choice.
  depth = frame;
  Place();
  if (task_ != nullptr) task_->AddTask(this);
  if (window_ != nullptr && window_->view != nullptr) window_->view->AddFrontView(this);
}

void BattleMsgBoard::Hide() {
  if (phase == Unset) return;
  phase = Unset;
  speaker = nullptr;
  if (task_ != nullptr) task_->RemoveTask(this, false);
  if (window_ != nullptr && window_->view != nullptr) window_->view->RemoveFrontView(this);
}

bool BattleMsgBoard::CutShort(IntPoint point, bool paused) {
  if (phase == Unset || speaker == nullptr) return false;
  // Only the face's square at the board's top left reacts, and it is smaller while the board is
  // shown small.
  const std::int32_t side = std::min({kFaceSide, shownSize.width, shownSize.height});
  if (point.x < rect.left || point.x >= rect.left + side || point.y < rect.top ||
      point.y >= rect.top + side)
    return false;
  // While the battle runs, a board cannot be cut before phase 33; in a pause it can be at once.
  if (!paused && phase <= 32) return false;
  const std::int32_t shrinking = displayTime + kBoardGrowFrames;
  if (phase >= shrinking) return false;
  // The phase only ever jumps forward, to the point where the hold in Act ends, so a board cut
  // during a pause runs on to its end.
  phase = shrinking;
  return true;
}

void BattleMsgBoard::Act() {
  if (phase == Unset || speaker == nullptr) return;
  const std::int32_t p = phase;
  const bool dead = speaker->dead;
  if (dead && p > kBoardGrowFrames) alpha = DeadBoardAlpha(p, displayTime);
  const bool paused = task_ != nullptr && task_->paused;
  // A pause holds the phase only between growing and the closing frames. The board is still
  // placed, since the view may move under it.
  if (paused && p > kBoardGrowFrames && p < displayTime + kBoardGrowFrames) {
    Place();
    return;
  }
  phase = p + 1;
  if (phase >= BoardEndPhase(displayTime)) {
    Hide();
    return;
  }
  shownSize = BoardSize(phase, displayTime, dead);
  Place();
}

void BattleMsgBoard::Place() {
  if (speaker == nullptr) return;
  const IntRect& body = speaker->rect;
  IntPoint top{(body.left + body.right) / 2, body.top};
  if (window_ != nullptr && window_->view != nullptr)
    top = window_->view->WorldToScreen(top.x, top.y);
  // The face's share of the board's present width. The face, not the whole board, is centred over
  // the speaker: at full width it is 96, so the board starts 48 pixels left of the speaker's
  // middle.
  const std::int32_t faceWidth = static_cast<std::int32_t>(
      static_cast<double>(kFaceSide) / kBoardWidth * shownSize.width + 0.5);
  const std::int32_t left = top.x - faceWidth / 2;
  rect = {left, top.y - shownSize.height, left + shownSize.width, top.y};
}

// ---- SpeechBoards ----

void SpeechBoards::InitGraphics(GameData& data) {
  if (font_ == nullptr) {
    platform::FontSpec spec;
    spec.face = data.GetContextString("font_face", "Arial");
    spec.height = 16;
    spec.weight = 900;
    font_ = platform::Font::Create(spec);
  }
  for (BattleMsgBoard& board : boards) board.InitGraphics();
}

void SpeechBoards::Prepare(GameWindow* window, GameTask* task, GameData& data) {
  task_ = task;
  const std::int32_t time = data.GetContextInt("btl_msgtime", 50);
  for (BattleMsgBoard& board : boards) {
    // Hide needs the window and task the board was shown with, so it runs before Prepare replaces
    // them.
    board.Hide();
    board.Prepare(window, task, time, font_);
  }
  faces_.clear();
}

void SpeechBoards::Clear() {
  for (BattleMsgBoard& board : boards) board.Hide();
  // Shown or not, the boards hold their own copy of the face pixels; the cache serves new messages
  // alone.
  faces_.clear();
}

void SpeechBoards::CutShort(IntPoint screenPoint, bool paused) {
  // Every board is asked, so faces that overlap at the point are all cut short.
  for (BattleMsgBoard& board : boards) board.CutShort(screenPoint, paused);
}

platform::BitmapPtr SpeechBoards::FadedFace(const Unit& unit) {
  if (unit.data == nullptr) return {};
  // Units with an empty id share the face cached under their definition.
  const std::string name = unit.data->id.empty() ? unit.data->definition : unit.data->id;
  auto found = faces_.find(name);
  if (found != faces_.end()) return found->second.SelectedBitmap();
  DibSurface& surface = faces_[name];
  CreateDibDC(surface, kFaceSide, kFaceSide);
  if (!surface.HasDC()) return {};
  FillRectColor(kWindowKeyColour, *surface.dc, {0, 0, kFaceSide, kFaceSide});
  platform::BitmapPtr face = unit.data->GetFace();
  if (!face) face = GetFaceBitmap("Face");
  DrawFace(face, *surface.dc, false, 0, 0, kFaceSide, kFaceSide);
  std::uint32_t* bits = surface.bitmap.bits;
  const std::int32_t stride = surface.bitmap.widthBytes / 4;
  if (bits != nullptr) {
    for (std::int32_t y = 0; y < kFaceSide; ++y) {
      for (std::int32_t x = 0; x < kFaceSide; ++x) {
        std::uint32_t& pixel = bits[y * stride + x];
        const std::int32_t a = (pixel & 0xFFFFFF) == kKeyRgb ? 0 : FaceEdgeAlpha(x, y);
        // The colour is kept unscaled and the alpha goes into the top byte, for example 106 as
        // 0x6A; pixels with alpha 0 are cleared entirely.
        pixel = a == 0 ? 0 : (pixel & 0xFFFFFF) | static_cast<std::uint32_t>(a) << 24;
      }
    }
  }
  return surface.SelectedBitmap();
}

std::size_t SpeechBoards::Show(Unit& unit, const std::string& text) {
  std::array<SpeechBoardState, kSpeechBoards> states{};
  for (std::size_t i = 0; i < kCount; ++i) {
    // A hidden board is reported with no unit, whatever it showed last.
    states[i].unit = boards[i].IsShown() ? boards[i].speaker : nullptr;
    states[i].depth = boards[i].depth;
  }
  const std::size_t chosen = ChooseSpeechBoard(states, &unit);
  const std::int32_t frame = task_ != nullptr ? task_->FrameCounter() : 0;
  boards[chosen].ShowMessage(unit, text, frame, FadedFace(unit));
  return chosen;
}
