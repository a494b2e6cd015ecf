#pragma once

// The speech boards of a battle: when a unit speaks, its line is shown on a
// 380 × 96 board that grows out above the unit, shows its face with a soft
// oval edge beside the text, follows the unit and shrinks away after the
// display time ("btl_msgtime" frames, default 50). Twenty-four boards serve
// a battle: a unit speaking again takes its own board, else a free one,
// else the oldest.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/ui/screen/BattleScreenRules.h"
#include "core/Unset.h"
#include "core/image/DibSurface.h"
#include "core/loop/Actionable.h"
#include "core/loop/NoDeletedObject.h"
#include "core/view/FrontView.h"
#include "flow/UnitRegistry.h"

class GameData;
class GameTask;
class GameWindow;
class Unit;

class BattleMsgBoard : public FrontView, public Actionable, public NoDeletedObject {
 public:
  BattleMsgBoard() = default;
  ~BattleMsgBoard() override;

  // Once at game start: the board's surface, cleared to the colour key, and
  // its texture.
  void InitGraphics();
  bool HasGraphics() const { return surface_.HasDC() && image != nullptr; }
  // A new battle: the owner window, the display time, nothing shown, the
  // font selected into the surface.
  void Prepare(GameWindow* window, GameTask* task, std::int32_t displayTime,
               const std::shared_ptr<platform::Font>& font);
  // Shows the line of the unit from the grow phase on.
  void ShowMessage(Unit& unit, const std::string& text, std::int32_t frame,
                   const platform::BitmapPtr& fadedFace);
  void Hide();
  bool IsShown() const { return phase != Unset; }
  // The pointer over the face square (96 x 96 at the board's top left, in
  // screen pixels): a board older than 32 frames, or any while paused,
  // skips to its shrinking. True when it was cut short.
  bool CutShort(IntPoint screenPoint, bool paused);

  // One frame: grows, holds, shrinks (a dead speaker's board fades
  // instead) and follows the unit.
  void Act() override;
  bool NeedsAct() override { return true; }
  bool ActsWhilePaused() override { return true; }
  bool ActsWhileLocked() override { return false; }
  bool IsKeptAtExit() override { return true; }

  // The lines of a text as the board breaks them (at "\n", "$" or once a
  // line is 260 pixels wide; a double-byte character is never split).
  static std::vector<std::string> BreakBoardLines(const platform::DrawContext& dc,
                                                  std::string_view text);

  Unit* speaker = nullptr;
  std::int32_t phase = Unset;
  std::int32_t depth = 0;
  std::int32_t displayTime = 50;
  GridSize shownSize;

 private:
  void Place();

  DibSurface surface_;
  GameWindow* window_ = nullptr;
  GameTask* task_ = nullptr;
};

class SpeechBoards {
 public:
  static constexpr std::size_t kCount = kSpeechBoards;

  // Once at game start: the board font ("font_face", 16 pixels, heavy) and
  // every board's surface and texture.
  void InitGraphics(GameData& data);
  // A new battle: every board prepared, the display time read from the
  // context, the face cache emptied.
  void Prepare(GameWindow* window, GameTask* task, GameData& data);
  // The unit speaks; the board it took.
  std::size_t Show(Unit& unit, const std::string& text);
  // Every board hidden and the cached faces dropped (the battle's end).
  void Clear();
  // The boards under the pointer are cut short (BattleMsgBoard::CutShort).
  void CutShort(IntPoint screenPoint, bool paused);

  // The unit's face faded to an oval (96 × 96 used) with its own alpha,
  // cached by the record's name.
  platform::BitmapPtr FadedFace(const Unit& unit);
  std::size_t CachedFaces() const { return faces_.size(); }

  std::array<BattleMsgBoard, kCount> boards;

 private:
  std::map<std::string, DibSurface> faces_;
  GameTask* task_ = nullptr;
  std::shared_ptr<platform::Font> font_;
};

// The lines of a spoken text: a line ends at "\n" or "$" (dropped) or,
// before a character is added, once it is at least limit pixels wide; a
// double-byte character is never split.
std::vector<std::string> BreakSpeechLines(const platform::DrawContext& dc, std::string_view text,
                                          std::int32_t limit);

// The alpha of a face pixel at (x, y) of the 96 × 96 face box: an oval
// soft edge, full inside.
std::int32_t FaceEdgeAlpha(std::int32_t x, std::int32_t y);

SpeechBoards& TheSpeechBoards();
