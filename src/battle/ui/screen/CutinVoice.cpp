/*
 * Shows queued lines one at a time beside the speaker's picture. Enqueue puts the object on the
 * task list, and Act then steps a state number: at 0 StartNext makes the picture and lays out the
 * text, at 1 the text waits for the picture to stand and is placed beside it, and from 2 on it is
 * revealed, held and faded. The picture is shared with Cutin, whose Standing() is asked before it
 * is read or dismissed.
 */
#include "battle/ui/screen/CutinVoice.h"

#include <algorithm>

#include "battle/ui/screen/Cutin.h"
#include "battle/ui/screen/SpeechBoards.h"
#include "core/loop/GameTask.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/texture/MaskedUpload.h"
#include "core/texture/TextureObject.h"
#include "core/texture/TextureUpload.h"
#include "core/view/GameView.h"
#include "platform/gdi/DrawContext.h"
#include "platform/gdi/Font.h"
#include "ui/frame/FrameWnd.h"
#include "world/unit/UnitData.h"

namespace {

constexpr std::int32_t kLineLimit = 471;
constexpr std::int32_t kLinePad = 40;
constexpr std::int32_t kBoxPad = 96;

std::int32_t VoiceRound(double value) {
  return static_cast<std::int32_t>(value + 0.5);
}

// The voice font: 32 pixels, heavy, made once.
const std::shared_ptr<platform::Font>& VoiceFont() {
  static const std::shared_ptr<platform::Font> font = [] {
    platform::FontSpec spec;
    spec.face = "Arial";
    spec.height = 32;
    spec.weight = 800;
    return platform::Font::Create(spec);
  }();
  return font;
}

}  // namespace

VoiceLayout LayOutVoiceLine(const platform::DrawContext& dc, std::string_view text) {
  VoiceLayout layout;
  // "Wider than 471" is "at least 472" for whole pixels.
  layout.lines = BreakSpeechLines(dc, text, kLineLimit + 1);
  if (layout.lines.size() > static_cast<std::size_t>(kVoiceMaxLines))
    layout.lines.resize(kVoiceMaxLines);
  std::int32_t widest = 0;
  std::int32_t top = 0;
  for (const std::string& line : layout.lines) {
    const std::int32_t width = dc.MeasureText(line).width;
    widest = std::max(widest, width);
    layout.lineRects.push_back(
        {0, top, std::min(width + kLinePad, kVoiceSurfaceSide), top + kVoiceLineStep});
    top += kVoiceLineStep;
  }
  // From nine lines on the surface cuts the box: 9 x 48 + 96 = 528 becomes 512.
  const std::int64_t height =
      static_cast<std::int64_t>(layout.lines.size()) * kVoiceLineStep + kBoxPad;
  layout.box = {0, 0, std::min(widest, kVoiceSurfaceSide),
                static_cast<std::int32_t>(std::min<std::int64_t>(height, kVoiceSurfaceSide))};
  return layout;
}

BattleCutinVoice::BattleCutinVoice() {
  layer = 0;
}

BattleCutinVoice::~BattleCutinVoice() = default;

void BattleCutinVoice::Attach(GameWindow* window, GameTask* task, GameData* data) {
  window_ = window;
  task_ = task;
  data_ = data;
}

// The picture is forgotten here, not dismissed. The active flag guards the removal, as Enqueue
// adds the task only when setting it.
void BattleCutinVoice::Clear() {
  queue.clear();
  state = 0;
  picture = nullptr;
  LeaveView();
  if (active && task_ != nullptr) task_->RemoveTask(this, false);
  active = false;
}

// Queued lines are matched by the record's address, so a record must outlive its place in the
// queue.
void BattleCutinVoice::Enqueue(UnitData& record, const std::string& text) {
  auto queued = std::find_if(queue.begin(), queue.end(),
                             [&record](const auto& entry) { return entry.first == &record; });
  if (queued != queue.end()) {
    queued->second = text;
  } else {
    queue.emplace_back(&record, text);
  }
  if (active) return;
  active = true;
  state = 0;
  if (task_ != nullptr) task_->AddTask(this);
}

void BattleCutinVoice::LeaveView() {
  if (!inView_) return;
  inView_ = false;
  if (window_ != nullptr && window_->view != nullptr) window_->view->RemoveFrontView(this);
}

void BattleCutinVoice::StartNext() {
  state = 0;
  if (queue.empty() || data_ == nullptr) return;
  // This is a copy, because the erase below would end a reference into the queue. With the entry
  // gone first, a speaker without a picture is skipped and Act tries the next line on its next
  // call.
  const auto [record, text] = queue.front();
  queue.erase(queue.begin());
  // The picture slides in from the left and stands, its top not above a
  // fifth of the screen, at most 30 % of the screen wide.
  picture = Cutin::ShowRecordPicture(window_, task_, *data_, *record, 10, 20, 30);
  if (picture == nullptr) return;
  state = 1;
  reveal.fill(kRevealStart);
  // The surfaces and the texture are made for the first line and reused by later ones.
  if (!text_.HasDC()) CreateDibDC(text_, kVoiceSurfaceSide, kVoiceSurfaceSide);
  if (!back_.HasDC()) {
    CreateDibDC(back_, kVoiceSurfaceSide, kVoiceSurfaceSide);
    if (back_.HasDC())
      FillRectColor(kWindowKeyColour, *back_.dc, {0, 0, kVoiceSurfaceSide, kVoiceSurfaceSide});
  }
  if (image == nullptr) image = CreateTextureObject(kVoiceSurfaceSide, kVoiceSurfaceSide);
  layout = {};
  if (text_.HasDC()) {
    text_.dc->SelectFont(VoiceFont());
    layout = LayOutVoiceLine(*text_.dc, text);
  }
  if (image != nullptr) {
    // The texture stays 512 square and only the box's share of it is shown: a box 256 wide gives a
    // uExtent of 0.5.
    image->uExtent = static_cast<float>(layout.box.right) / kVoiceSurfaceSide;
    image->vExtent = static_cast<float>(layout.box.bottom) / kVoiceSurfaceSide;
  }
  DrawText();
  Upload();
  // The rectangle stays empty until Act knows where the picture stands.
  rect = {};
  alpha = 255;
}

void BattleCutinVoice::DrawText() {
  if (!text_.HasDC()) return;
  platform::DrawContext& dc = *text_.dc;
  FillRectColor(kWindowKeyColour, dc, layout.box);
  dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const IntRect& line = layout.lineRects[i];
    // A line below the surface's bottom is not drawn.
    if (line.top >= layout.box.bottom) break;
    // The black copy, 2 pixels right and down, goes first so that the white text lies over its
    // shadow.
    dc.SetTextColour(0x000000);
    dc.TextOut(line.left + 2, line.top + 2, layout.lines[i]);
    dc.SetTextColour(0xFFFFFF);
    dc.TextOut(line.left, line.top, layout.lines[i]);
  }
}

void BattleCutinVoice::Upload() {
  if (image == nullptr || !text_.HasDC()) return;
  UploadDibToTextureFaded(layout.lineRects.data(), 255, text_, back_.bitmap,
                          static_cast<std::int32_t>(layout.lineRects.size()), reveal.data(), image,
                          layout.box);
}

void BattleCutinVoice::Act() {
  // The line being shown has already left the queue, so a pause loses it, while the lines still
  // queued wait.
  if (task_ != nullptr && task_->paused) {
    state = 0;
    LeaveView();
    return;
  }
  if (state == 0) {
    if (queue.empty()) {
      // Nothing left to say: off the task list until the next line.
      picture = nullptr;
      active = false;
      if (task_ != nullptr) task_->RemoveTask(this, false);
      return;
    }
    if (Cutin::Standing() == nullptr) StartNext();
    return;
  }
  if (state == 1) {
    // The picture was sent away before it stood: the line is dropped.
    if (picture == nullptr || Cutin::Standing() != picture) {
      state = 0;
      picture = nullptr;
      return;
    }
    // The picture is read only after the test above found it to be the standing one. Its end
    // rectangle counts once its mode is 1 and its move is through.
    if (picture->mode != 1 || picture->moveTimer < picture->moveLength) return;
    // Where the picture stands (its drawn rectangle reaches it on its
    // next frame).
    const IntRect& shown = picture->endRect;
    const std::int32_t width = shown.right - shown.left;
    // Only the part above the screen's bottom counts. On a screen 600 high, a picture from 300 to
    // 700 has 300 visible; a one-line box, 144 high, then starts at 300 + 0.25 x (300 - 144) =
    // 339.
    const std::int32_t visible =
        shown.bottom > ScreenHeight ? ScreenHeight - shown.top : shown.bottom - shown.top;
    const std::int32_t left = shown.left + VoiceRound(0.9 * width);
    const std::int32_t top =
        shown.top + static_cast<std::int32_t>(0.25 * (visible - layout.box.bottom) + 0.5);
    rect = {left, top, left + layout.box.right, top + layout.box.bottom};
    if (window_ != nullptr && window_->view != nullptr && !inView_) {
      window_->view->AddFrontView(this);
      inView_ = true;
    }
    state = 2;
    return;
  }
  // One line a frame is revealed further, the first not yet through.
  for (std::size_t i = 0; i < layout.lineRects.size(); ++i) {
    const IntRect& line = layout.lineRects[i];
    // The reveal runs from -300 past the padded width: a rectangle 340 wide needs 13 steps of 50.
    // The return keeps the state at 2 until the last line is through.
    if (reveal[i] < line.right - line.left) {
      reveal[i] += kRevealStep;
      Upload();
      return;
    }
  }
  // Counting from 2, the 28th frame after the reveal reaches kHoldEnd.
  if (state < kFadeEnd) ++state;
  // The check keeps a picture that has since taken the standing place from being sent away.
  if (state == kHoldEnd && Cutin::Standing() == picture) Cutin::DismissPictureCutin();
  // Alpha falls evenly over states 30 to 59: state 44 gives (1 - 15 / 30) x 255, rounded to 128,
  // and state 59 gives 0.
  if (state >= kHoldEnd && state < kFadeEnd)
    alpha = VoiceRound((1 - (state - (kHoldEnd - 1)) / 30.0) * 255);
  if (state >= kFadeEnd) {
    state = 0;
    picture = nullptr;
    LeaveView();
  }
}
