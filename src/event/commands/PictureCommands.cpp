// The commands that put pictures on the screen or change its look, by code:
// the scene background, shake, the fog, map sprites, the large pictures
// beside the talk box, a skill fired for show and cut-ins here; the fades,
// darkness and gradient (ScreenOverlays.cpp) and the free images and faces
// (ScriptImages.cpp) in their own files.

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/Unset.h"
#include "core/files/DataFile.h"
#include "core/loop/Options.h"
#include "core/view/GameView.h"
#include "event/EventRunner.h"
#include "event/ScriptArgs.h"
#include "event/StatementBudget.h"
#include "event/commands/CommandGroups.h"
#include "event/commands/PictureCommandSupport.h"
#include "event/commands/ScreenOverlays.h"
#include "event/commands/ScriptImages.h"
#include "event/services/ScreenServices.h"
#include "event/services/StageServices.h"
#include "script/GameData.h"
#include "ui/picture/PictureWnd.h"

namespace {

class PictureCommands {
 public:
  PictureCommands(EventRunner& runner, const ScriptArgs& args) : runner_(runner), args_(args) {}

  // Gives nullopt for a code outside this group, before which nothing has been charged, since
  // every charged code also has a case below. The fades return their own result; the other cases
  // return false.
  std::optional<bool> Run(std::int32_t code) {
    // An image shown is charged by its pixels where it is decoded and
    // uploaded; its view and fade by a record's floor.
    if (ShowsImage(code)) runner_.statementBudget.Charge(StatementBudget::kRecordMade);
    // Both charges come before the switch, so the budget is asked before any work starts. The two
    // code sets do not overlap, so a command pays at most one of them here.
    if (MakesPicture(code)) runner_.statementBudget.Charge(StatementBudget::kFileOrPicture);
    switch (code) {
      case 18:
        runner_.Stage().SetBackground(FindDataFile("image/" + args_.Literal(0)));
        return false;
      case 20:
        return FadeToBlack(runner_, args_);
      case 21:
        return FadeFromBlack(runner_, args_);
      case 22:
        ShowDarkness(runner_, args_);
        return false;
      case 23:
        ShowGradient(runner_, args_);
        return false;
      case 25:
        // Without a game root or a view the command does nothing. Missing arguments fall back to
        // 50 and 8.
        if (GameView* view = picturecmd::View(runner_))
          view->Shake(args_.Count() > 0 ? args_.Number(0) : 50,
                      args_.Count() > 1 ? args_.Number(1) : 8);
        return false;
      case 26:
        // Both names carry code 26, so the name decides; anything but "showblind" switches the
        // mode to 0.
        runner_.Stage().SetBlindMode(Lower(args_.Name()) == "showblind" ? 2 : 0);
        return false;
      case 47:
        // With fewer than three arguments the same command hides: the first is then the name and
        // the second the frame count. ShowsImage tests the same limit, so the two must change
        // together.
        if (args_.Count() < 3) {
          HideImages();
        } else {
          ShowScriptImage(runner_, args_, FolderOf(args_.Name()), false, false);
        }
        return false;
      case 48:
        ShowScriptImage(runner_, args_, "face", false, true);
        return false;
      case 49:
        ShowScriptImage(runner_, args_, FolderOf(args_.Name()), true, false);
        return false;
      case 50:
        HideImages();
        return false;
      case 51:
        ShowChara();
        return false;
      case 52:
        runner_.Stage().HideChara(args_.Text(0));
        return false;
      case 53:
        runner_.Stage().ReverseChara(args_.Text(0));
        return false;
      case 54:
        ShowPicture();
        return false;
      case 55:
        runner_.Screen().HidePicture(args_.Text(0));
        return false;
      case 56:
        FireSkill();
        return false;
      case 74:
        Cutin();
        return false;
      default:
        return std::nullopt;
    }
  }

 private:
  // The commands that show an image file under a script name.
  bool ShowsImage(std::int32_t code) const {
    // Code 47 counts only in its showing form; its hiding form is not charged.
    return code == 48 || code == 49 || (code == 47 && args_.Count() >= 3);
  }

  // The commands that read a background or make a sheet, picture window,
  // sprite or skill on the screen: a flat charge for what is not sized.
  static bool MakesPicture(std::int32_t code) {
    switch (code) {
      case 18:
      case 20:
      case 21:
      case 22:
      case 23:
      case 51:
      case 54:
      case 56:
      case 74:
        return true;
      default:
        return false;
    }
  }

  static std::string Lower(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
  }

  // "image", "face", "picture" by the command's name.
  static std::string FolderOf(std::string_view name) {
    const std::string lower = Lower(name);
    if (lower.find("face") != std::string::npos) return "face";
    // The short "pict" is searched for so that "showPict" matches as well as "picture".
    if (lower.find("pict") != std::string::npos) return "picture";
    return "image";
  }

  // name [, frames]
  void HideImages() {
    HideScriptImages(runner_, args_.Text(0), args_.Count() > 1 ? args_.Int(1) : kImageFadeFrames);
  }

  // A key already on the stage takes only the new position; a fourth and fifth argument are then
  // ignored and zeros passed. A new key needs exactly three arguments, or at least five. With
  // four, nothing is shown.
  void ShowChara() {
    const std::string key = args_.Text(0);
    StageServices& stage = runner_.Stage();
    const std::int32_t x = args_.Int(1), y = args_.Int(2);
    if (stage.HasChara(key)) {
      stage.ShowChara(key, x, y, 0, 0);
      return;
    }
    if (args_.Count() == 3) {
      stage.ShowChara(key, x, y, 0, 0);
    } else if (args_.Count() >= 5) {
      stage.ShowChara(key, x, y, args_.Int(3), args_.Int(4));
    }
  }

  void ShowPicture() {
    const std::string name = args_.Text(0);
    const std::int32_t position = args_.Number(1);
    // Stays 0 when the third argument is missing or is some other word; the comparison is
    // case-sensitive.
    std::int32_t side = 0;
    if (args_.Count() > 2) {
      const std::string& word = args_.Literal(2);
      if (word == "center") side = 1;
      if (word == "right") side = 2;
    }
    ScreenServices& screen = runner_.Screen();
    const IntRect ref = screen.MessageRect();
    // The position is a percentage of the message box's width: in a box 600 wide, 25 gives 150.
    // For "right" it is measured inward from the right edge, otherwise from the left edge,
    // "center" included.
    const std::int32_t offset = picturecmd::RoundHalfUp(std::abs(ref.right - ref.left) *
                                                        static_cast<double>(position) / 100.0);
    const std::int32_t x = side == 2 ? ref.right - offset : ref.left + offset;
    std::int32_t y = ref.top;
    GameData* data = runner_.data;
    // Any entry under picture_center takes precedence over picture_floor, and y becomes a
    // percentage of the screen's height. The shift is stored on PictureWnd itself, not passed with
    // the picture, so it keeps its value until this branch runs again.
    if (data != nullptr && data->GetContextList("picture_center").items.size() > 0) {
      y = picturecmd::RoundHalfUp(data->GetContextInt("picture_center", 0) * ScreenHeight / 100.0);
      PictureWnd::verticalShift = args_.Count() > 3 ? args_.Number(3) : 50;
    } else {
      const std::string floor =
          data != nullptr ? data->GetContextString("picture_floor", "msg") : std::string("msg");
      if (floor == "msg" || floor == "top") {
        y = ref.top;
      } else if (floor == "bottom") {
        y = ref.bottom;
      } else if (floor == "base") {
        y = ScreenHeight;
      } else {
        // Other text is read as a percentage down the message box: with top 400 and bottom 600,
        // "50" gives 500. Text that does not start with a number reads as 0, which is the top.
        y = ref.top +
            picturecmd::RoundHalfUp((ref.bottom - ref.top) * std::atoi(floor.c_str()) / 100.0);
      }
    }
    // The side travels as 8, 9 or 10 for left, center and right.
    screen.ShowPicture(y, name, side + 8, x);
  }

  void FireSkill() {
    const std::string skill = args_.Text(0);
    std::int32_t x = args_.Int(1), y = args_.Int(2);
    // Degrees become radians: 90 gives about 1.5708.
    const double angle = args_.Number(3) * 0.017453293;
    StageServices& stage = runner_.Stage();
    // Only a fifth argument other than "on" marks x and y as map pixels. Otherwise they are
    // percentages of the screen and are moved by the view's origin, so 50 lands half a screen from
    // the origin wherever the map is scrolled.
    const bool mapPixels = args_.Count() > 4 && args_.Literal(4) != "on";
    if (!mapPixels) {
      x = picturecmd::RoundHalfUp(static_cast<double>(x) * ScreenWidth * 0.01 +
                                  stage.ViewOriginX());
      y = picturecmd::RoundHalfUp(static_cast<double>(y) * ScreenHeight * 0.01 +
                                  stage.ViewOriginY());
    }
    stage.FireSkill(skill, x, y, angle);
  }

  void Cutin() {
    // A missing number is passed as Unset, which keeps it distinct from a 0 written in the script.
    const auto number = [this](std::size_t i) { return args_.Count() > i ? args_.Int(i) : Unset; };
    runner_.Stage().ShowCutin(args_.Text(0), number(1), number(2), number(3));
  }

  // Both are references, so the object must not outlive the command; RunPictureCommand makes a
  // temporary one for each call.
  EventRunner& runner_;
  const ScriptArgs& args_;
};

}  // namespace

std::optional<bool> RunPictureCommand(EventRunner& runner, std::int32_t code,
                                      const ScriptArgs& args) {
  return PictureCommands(runner, args).Run(code);
}
