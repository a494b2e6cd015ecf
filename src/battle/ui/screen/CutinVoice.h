#pragma once

// The voice cut-ins: with full-body pictures on, a battle the player's side
// takes no part in shows a spoken line also large beside the speaker's
// picture. Lines queue by speaker (a speaker queued again keeps its place
// and only its text changes); one at a time the speaker's picture slides
// in from the left and stands, the line is revealed beside it from left to
// right, held, and both fade away. A line waits while another standing
// picture is on screen; a speaker without a picture is dropped.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/IntRect.h"
#include "core/image/DibSurface.h"
#include "core/loop/Actionable.h"
#include "core/loop/NoDeletedObject.h"
#include "core/view/FrontView.h"

namespace platform {
class DrawContext;
class Font;
}  // namespace platform
class Cutin;
class GameData;
class GameTask;
class GameWindow;
class UnitData;

// The size of the text a voice line is drawn on (and of its texture).
inline constexpr std::int32_t kVoiceSurfaceSide = 512;
// The most lines a voice line lays out; the rest of a longer text is cut.
inline constexpr std::int32_t kVoiceMaxLines = 20;
inline constexpr std::int32_t kVoiceLineStep = 48;

// How a voice line lies on its surface: the lines, each line's rectangle
// (its text width plus 40, 48 high) and the box around them, everything
// within the surface.
struct VoiceLayout {
  std::vector<std::string> lines;
  std::vector<IntRect> lineRects;
  IntRect box;
};

// Breaks at "\n", "$" or once a line is wider than 471 pixels (a
// double-byte character is never split); at most kVoiceMaxLines lines.
// The box is the widest line by the lines x 48 + 96, cut to the surface.
VoiceLayout LayOutVoiceLine(const platform::DrawContext& dc, std::string_view text);

class BattleCutinVoice : public FrontView, public Actionable, public NoDeletedObject {
 public:
  static constexpr std::int32_t kRevealStart = -300;
  static constexpr std::int32_t kRevealStep = 50;
  static constexpr std::int32_t kHoldEnd = 30;
  static constexpr std::int32_t kFadeEnd = 60;

  BattleCutinVoice();
  ~BattleCutinVoice() override;

  // Where the lines are shown and the pictures come from.
  void Attach(GameWindow* window, GameTask* task, GameData* data);
  // The queue emptied, nothing shown, off the task list (a battle's start
  // and end).
  void Clear();
  // Queues a line of the record (replacing a queued one of the same
  // record in its place) and starts acting.
  void Enqueue(UnitData& record, const std::string& text);

  // One frame: a paused game drops the shown text; idle, the next line
  // starts once no standing picture is on screen; the line is placed when
  // its picture stands, revealed one line a frame 50 pixels at a time,
  // held and faded out while the picture leaves.
  void Act() override;
  bool NeedsAct() override { return true; }
  bool ActsWhilePaused() override { return true; }
  bool ActsWhileLocked() override { return true; }
  bool IsKeptAtExit() override { return false; }

  // ---- State (read by the tests) ----
  std::vector<std::pair<UnitData*, std::string>> queue;
  // 0 idle, 1 waiting for the picture, 2 and above revealing and holding.
  std::int32_t state = 0;
  bool active = false;
  Cutin* picture = nullptr;
  VoiceLayout layout;
  std::array<std::int32_t, kVoiceMaxLines> reveal{};
  bool InView() const { return inView_; }

 private:
  void StartNext();
  void DrawText();
  void Upload();
  void LeaveView();

  GameWindow* window_ = nullptr;
  GameTask* task_ = nullptr;
  GameData* data_ = nullptr;
  DibSurface text_;
  DibSurface back_;
  bool inView_ = false;
};
