// The commands that talk to the player and play sound: talks and messages
// with faces, the message font and colour, notices and questions, choice
// menus, title cards, sound effects and music.

#include <algorithm>
#include <string>
#include <vector>

#include "core/Unset.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/Options.h"
#include "event/EventRunner.h"
#include "event/ScriptArgs.h"
#include "event/ScriptErrors.h"
#include "event/ScriptStop.h"
#include "event/StatementBudget.h"
#include "event/commands/CommandGroups.h"
#include "event/services/MusicOutput.h"
#include "event/services/ScreenServices.h"
#include "ui/sheet/MessageSheet.h"
#include "ui/talk/ChoiceWnd.h"
#include "ui/talk/MessageWnd.h"

namespace {

// Carries out the event commands for talk, dialogs and sound by mapping a numeric code to a call
// on the message window, the screen services, the music output or the runner. RunTalkCommand
// builds a short-lived TalkCommands for a single statement, and Run picks the handler. The result
// steers the script: true holds it until the player or the display is done, false lets it go on,
// and nullopt means the code belongs to another group. Handlers read their arguments by position,
// and the music handlers share two flags kept outside the class.
constexpr std::int32_t kNoticeFrames = 250;
constexpr std::int32_t kTalkTitleFrames = 50;
constexpr std::int32_t kTitleFontHeight = 40;

// Command names ending in "2" are variants: Talk moves the window to the top for them, and Title
// does not wait. The empty check must come first, since back() on an empty view is undefined.
bool EndsWith2(std::string_view name) {
  return !name.empty() && name.back() == '2';
}

// Holds only references, so the runner and the arguments must outlive it.
class TalkCommands {
 public:
  TalkCommands(EventRunner& runner, const ScriptArgs& args) : runner_(runner), args_(args) {}

  // The charge is made before the switch, so the budget is asked before a file is read or a card
  // is built.
  std::optional<bool> Run(std::int32_t code) {
    // A title card, a sound or music read and started.
    if (code == 19 || code == 33 || code == 34 || code == 37 || code == 38 || code == 39)
      runner_.statementBudget.Charge(StatementBudget::kFileOrPicture);
    switch (code) {
      case 11:
        return Talk();
      case 12:
        Font();
        return false;
      case 13:
        FontColour();
        return false;
      case 14:
        runner_.Screen().OpenSelectDialog(args_.Literal(0), args_.Literal(1));
        return true;
      case 15:
        return Choice();
      case 16:
        runner_.Screen().EndMessage(false);
        return false;
      case 17:
        return Dialog();
      case 19:
        return Title();
      case 33:
        if (GameMngBase* root = runner_.root) root->PlaySe(args_.Literal(0), nullptr);
        return false;
      case 34:
        PlayMusic();
        return false;
      case 35:
        runner_.Music().StopAll(false);
        return false;
      case 36:
        runner_.Music().SetVolume(args_.Number(0), false);
        return false;
      case 37:
        LoopMusic();
        return false;
      case 38:
        runner_.SelectWorldBgm();
        return false;
      case 39:
        runner_.SelectBgm();
        return false;
      // This code and the next only set the flag; neither starts or stops any music.
      case 40:
        runner_.worldMusicStarted = true;
        return false;
      case 41:
        runner_.worldMusicStarted = false;
        return false;
      default:
        return std::nullopt;
    }
  }

 private:
  // One argument (or four and more): the text alone; two: the speaker and
  // the text; three: the speaker, a picture and the text.
  bool Talk() {
    // The position is set before ShowTalk, so the talk opens with it in place.
    if (EndsWith2(args_.Name())) TheMessageWnd().SetAtTop();
    const std::size_t count = args_.Count();
    if (count == 2) {
      runner_.Screen().ShowTalk(args_.Literal(1), std::string(), args_.Text(0));
    } else if (count == 3) {
      runner_.Screen().ShowTalk(args_.Literal(2), args_.Literal(1), args_.Text(0));
    } else {
      runner_.Screen().ShowTalk(args_.Literal(0), std::string(), std::string());
    }
    return true;
  }

  void Font() {
    if (args_.Count() == 0) {
      TheMessageWnd().SetFont(std::string(), false, 0, false);
      return;
    }
    std::string face = args_.Literal(0);
    // Only the first '#' becomes a space: "A#B" gives "A B", while "A#B#C" gives "A B#C".
    if (const auto hash = face.find('#'); hash != std::string::npos) face[hash] = ' ';
    const std::int32_t height = args_.Count() > 1 ? args_.Number(1) : 26;
    // A bit mask: bit 2 feeds the second parameter of SetFont and bit 1 the last, so 3 turns on
    // both and 0 neither.
    const std::int32_t style = args_.Count() > 2 ? args_.Number(2) : 0;
    TheMessageWnd().SetFont(face, (style & 2) != 0, height, (style & 1) != 0);
  }

  void FontColour() {
    if (args_.Count() == 0) {
      TheMessageWnd().ResetColour();
      return;
    }
    std::uint32_t channel[3] = {0, 0, 0};
    // Missing channels stay 0, and each value keeps only its low byte: 256 becomes 0 and -1
    // becomes 255.
    for (std::size_t i = 0; i < 3 && i < args_.Count(); ++i)
      channel[i] = static_cast<std::uint32_t>(args_.Number(i)) & 0xFF;
    // The first argument lands in the lowest byte: 255, 128, 0 gives 255 + 128 * 256 = 33023.
    TheMessageWnd().SetColour(channel[0] | (channel[1] << 8) | (channel[2] << 16));
  }

  // At most 50 options; the rest are cut. A menu without options could
  // never be answered and would hold the script for good: in debug mode it
  // is a script error at its line; otherwise it is passed over as a wrong
  // command is, and the variable stays as it was.
  bool Choice() {
    const std::string& variable = args_.Literal(0);
    std::vector<std::string> options;
    // The extra 1 is for the variable name at index 0. With 60 arguments the count is 51, so
    // indexes 1 to 50 become options.
    const std::size_t count =
        std::min<std::size_t>(args_.Count(), 1 + static_cast<std::size_t>(ChoiceWnd::kMaxOptions));
    for (std::size_t i = 1; i < count; ++i) options.push_back(args_.Literal(i));
    if (options.empty()) {
      if (!DebugMode) return false;
      ScriptErrorText::StatementPlace place;
      // With no statement running, the place keeps its default values and the error is still
      // thrown.
      if (const ScriptElement* running = runner_.statementBudget.Running())
        place = ScriptErrorText::PlaceOf(*running);
      throw ScriptStop(
          ScriptErrorText::NoOptions(std::string(args_.Name()), place.file, place.line));
    }
    TheChoiceWnd().Open(variable, options);
    return true;
  }

  // With two or more arguments the second takes the place the only one has otherwise, and the
  // first fills the fourth parameter, else left empty. Arguments past the second are ignored.
  bool Dialog() {
    if (args_.Count() >= 2) {
      runner_.Screen().OpenDialogEx(args_.Literal(1), std::string(), 1, args_.Literal(0),
                                    kNoticeFrames, std::string(), std::string());
    } else {
      runner_.Screen().OpenDialogEx(args_.Literal(0), std::string(), 1, std::string(),
                                    kNoticeFrames, std::string(), std::string());
    }
    return true;
  }

  bool Title() {
    const std::string& text = args_.Literal(0);
    std::int32_t y = args_.Number(1);
    // A negative y is a percentage of the screen height, rounded to the nearest pixel: -25 on a
    // height of 600 gives 150. Zero and above are passed on as they are.
    if (y < 0) y = static_cast<std::int32_t>(-static_cast<double>(y) * ScreenHeight / 100.0 + 0.5);
    if (GameMngBase* root = runner_.root) {
      auto* card =
          new FadeMessageSheet(nullptr, text, *root, y, kTalkTitleFrames, kTitleFontHeight);
      card->Start(0);
    }
    return !EndsWith2(args_.Name());
  }

  void ClearMusicFlags() {
    runner_.worldMusicStarted = false;
    runner_.Screen().SetHeroMusicOn(false);
  }

  // The flags are cleared before the music is chosen. Without a name the choice falls to the
  // runner, by play mode.
  void PlayMusic() {
    ClearMusicFlags();
    if (args_.Count() > 0) {
      runner_.Music().Play(args_.Literal(0), Unset);
    } else if (runner_.playMode == 1) {
      runner_.SelectWorldBgm();
    } else {
      runner_.SelectBgm();
    }
  }

  void LoopMusic() {
    // Returning here leaves both the current music and the flags untouched.
    if (args_.Count() == 0) return;
    std::vector<std::string> names;
    // Arguments that are not words are left out of the list.
    for (std::size_t i = 0; i < args_.Count(); ++i)
      if (args_.IsWord(i)) names.push_back(args_.Literal(i));
    runner_.Music().PlayShuffled(names);
    ClearMusicFlags();
  }

  EventRunner& runner_;
  const ScriptArgs& args_;
};

}  // namespace

std::optional<bool> RunTalkCommand(EventRunner& runner, std::int32_t code, const ScriptArgs& args) {
  return TalkCommands(runner, args).Run(code);
}
