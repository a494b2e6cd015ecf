#include "MapNotices.h"

#include <cstdio>
#include <string>

#include "battle/sides/player/WindowTable.h"
#include "battle/ui/screen/Cutin.h"
#include "campaign/windows/MenuWnd.h"
#include "platform/sys/TerminalText.h"
#include "ui/system/ToolWnd.h"
#include "ui/talk/DialogWnd.h"
#include "ui/talk/MessageWnd.h"
#include "ui/talk/NameLabelWnd.h"
#include "ui/talk/TalkHooks.h"

void TellMapNotices(std::int32_t frame) {
  static std::string status;
  static bool picture = false;
  const std::string& line = TheWindowTable().powerPanel.statusLine;
  if (line != status) {
    status = line;
    std::fprintf(stderr, "driver: power panel status at frame %d: %s\n", static_cast<int>(frame),
                 platform::TerminalTextFromCp932(line).c_str());
  }
  const bool shown = Cutin::Standing() != nullptr || Cutin::Entering() != nullptr;
  if (shown && !picture) {
    std::fprintf(stderr, "driver: a picture cut-in at frame %d\n", static_cast<int>(frame));
  }
  picture = shown;

  // The notice or question in front, once as it comes: a run can see which
  // questions the flow asks (the offer to watch a battle, for one).
  static std::string dialog;
  const DialogWnd& box = TheDialogWnd();
  const std::string front =
      box.IsPending() && !box.Queue().empty() ? box.Queue().front().text : std::string();
  if (front != dialog) {
    dialog = front;
    std::string shown = platform::TerminalTextFromCp932(front);
    for (char& c : shown) {
      if (c == '\n') c = ' ';
    }
    if (!front.empty()) {
      std::fprintf(stderr, "driver: dialog at frame %d: %s\n", static_cast<int>(frame),
                   shown.c_str());
    }
  }
  // A talk as it opens: its speaker, and the face and the name that the
  // talk windows find for that speaker's unit record. The name label keeps
  // the last name it drew after it closes, so a message without a speaker
  // (its label closed or closing) is told without one.
  static std::string talk;
  MessageWnd& message = TheMessageWnd();
  const std::string said = message.IsOpen() ? message.text : std::string();
  if (said != talk) {
    talk = said;
    if (!said.empty()) {
      const TalkHooks& hooks = TheTalkHooks();
      NameLabelWnd& nameLabel = TheNameLabelWnd();
      const std::string speaker = nameLabel.IsOpen(true) ? nameLabel.labelName : std::string();
      std::optional<std::string> face;
      std::optional<UnitLabel> label;
      if (hooks.unitFace) face = hooks.unitFace(speaker);
      if (hooks.unitLabel) label = hooks.unitLabel(speaker);
      std::fprintf(stderr, "driver: talk at frame %d by %s: face \"%s\", name \"%s\": %s\n",
                   static_cast<int>(frame), platform::TerminalTextFromCp932(speaker).c_str(),
                   platform::TerminalTextFromCp932(face.value_or("")).c_str(),
                   platform::TerminalTextFromCp932(label ? label->name : "").c_str(),
                   platform::TerminalTextFromCp932(said).c_str());
    }
  }
  // The tool window's battle-watch choices whenever a click changes them.
  static int choices = -1;
  const ToolWnd& tool = TheToolWnd();
  const int now = (tool.watchOwnBattles ? 1 : 0) | (tool.askOtherBattles ? 2 : 0);
  if (now != choices) {
    if (choices != -1) {
      std::fprintf(stderr, "driver: watch choices at frame %d: own battles %s, others' %s\n",
                   static_cast<int>(frame), tool.watchOwnBattles ? "watched" : "asked",
                   tool.askOtherBattles ? "offered" : "never shown");
    }
    choices = now;
  }
}
