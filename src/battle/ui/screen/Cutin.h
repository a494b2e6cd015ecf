#pragma once

// Cut-ins: a large picture from the "picture" folder flying over the
// screen for a moment. A skill with a `cutin` list shows the firing unit's
// picture, chased by after-images flying in from the unit, maybe holding
// the game with the lock "cutin" and flashing the screen; a script's
// `cutin` (and the leaders at a battle's opening) shows a character's
// picture by one of eleven motion kinds. A cut-in fades in, moves and
// scales from its start to its end rectangle, then stays (a standing
// picture, until retracted or dismissed) or fades out and is deleted.
//
// Two shared references name the standing picture and the one entering.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "battle/ui/screen/BattleScreenRules.h"
#include "core/IntRect.h"
#include "core/loop/Actionable.h"
#include "core/view/FrontView.h"

class FadeSheetSkin;
class GameData;
class GameTask;
class GameWindow;
class SkillData;
class Unit;
class UnitData;

// Where a cut-in starts and ends, and how long it moves, fades in and
// leaves.
struct CutinPlan {
  IntRect start;
  IntRect end;
  std::int32_t move = 0;
  std::int32_t fadeIn = 0;
  std::int32_t leave = 0;
  std::int32_t startAlpha = 255;
  std::int32_t endAlpha = 255;
  std::int32_t mode = 0;
  bool standing = false;
  bool entering = false;
  std::int32_t layer = -10;
};

// The plan of a picture cut-in of a kind (0..10) for a picture of W x H on
// a screen of SW x SH; other kinds get empty rectangles.
CutinPlan PlanPictureCutin(std::int32_t kind, std::int32_t width, std::int32_t height,
                           std::int32_t screenWidth, std::int32_t screenHeight, std::int32_t first,
                           std::int32_t second, std::int32_t shiftUp);

class Cutin;

class CutinFantom : public FrontView {
 public:
  Cutin* owner = nullptr;
  IntRect startRect;
  std::int32_t countdown = -1;
  bool active = false;
};

class Cutin : public FrontView, public Actionable {
 public:
  Cutin(GameWindow* window, GameTask* task);
  ~Cutin() override;

  // A skill's cut-in for the unit (nothing when the unit is off screen or
  // the skill shows no picture and has no after-images); null when none.
  static Cutin* CreateSkillCutin(GameWindow* window, GameTask* task, GameData& data, Unit& unit,
                                 SkillData& skill);
  // A picture cut-in of a kind; null when the picture cannot be loaded.
  static Cutin* CreatePictureCutin(GameWindow* window, GameTask* task, GameData& data,
                                   const std::string& picture, std::int32_t shiftUp,
                                   std::int32_t kind, std::int32_t first, std::int32_t second);
  // The record's picture ("picture", shifted up by "picture_shift_up").
  static Cutin* ShowRecordPicture(GameWindow* window, GameTask* task, GameData& data,
                                  UnitData& record, std::int32_t kind, std::int32_t first,
                                  std::int32_t second);
  // The standing picture goes back the way it came, or leaves in 30
  // frames; nothing without one or when it is already leaving.
  static void RetractPictureCutin();
  static void DismissPictureCutin();
  static Cutin* Standing();
  static Cutin* Entering();
  // A scene ends: the references are forgotten.
  static void ForgetAll();

  void Act() override;
  bool NeedsAct() override { return true; }
  bool ActsWhilePaused() override { return true; }
  bool ActsWhileLocked() override { return true; }
  bool IsKeptAtExit() override { return false; }

  // Shows the plan: rectangle, alphas, lengths; joins the view and the
  // task list.
  void Start(const CutinPlan& plan);
  bool IsRemoved() const { return removed_; }

  std::array<CutinFantom, kMaxAfterImages> fantoms;
  std::unique_ptr<FadeSheetSkin> flash;
  bool holdsLock = false;
  std::int32_t mode = 0;
  std::int32_t activeFantoms = 0;
  std::int32_t moveLength = 0;
  std::int32_t fadeInLength = 0;
  std::int32_t leaveLength = 0;
  std::int32_t moveTimer = 0;
  std::int32_t fadeInCounter = 0;
  std::int32_t leaveCounter = 0;
  IntRect startRect;
  IntRect endRect;
  std::int32_t startAlpha = 255;
  std::int32_t endAlpha = 255;

 private:
  void StartFantom(std::size_t index, const IntRect& from);
  void StepFantoms();
  void Remove();

  GameWindow* window_ = nullptr;
  GameTask* task_ = nullptr;
  bool firstFrame_ = true;
  bool lockTaken_ = false;
  bool removed_ = false;
};
