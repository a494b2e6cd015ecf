/*
 * Settles which scenario folder the program uses. A lone folder is taken at once; several fill a
 * list, and ChooseScenario pumps messages until one is picked and confirmed. ScenarioFolder is the
 * shared state: empty means that no choice has been made yet.
 */
#include "app/ScenarioChooser.h"

#include "core/Sjis.h"
#include "core/files/ScenarioFolders.h"
#include "core/loop/Options.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Messages.h"
#include "platform/window/ScenarioList.h"

bool FindScenarioFolders() {
  const std::vector<std::string> names = FindScenarioFolderNames();
  if (names.empty()) return false;
  if (names.size() == 1) {
    ScenarioFolder = names.front() + "/";
    return false;
  }
  std::vector<std::string> lines;
  for (const std::string& name : names) lines.push_back(ScenarioListLine(name));
  platform::ScenarioList& list = platform::TheScenarioList();
  if (!list.Create(lines, ScenarioChooserLabel(), ScreenWidth, ScreenHeight)) {
    platform::ShowMessage(Sjis("ウィンドウの初期化に失敗しました"));
    return false;
  }
  return true;
}

void OnScenarioListDoubleClick() {
  const std::optional<std::string> line = platform::TheScenarioList().SelectedText();
  if (!line) return;
  // At most the first 1023 bytes of the row are used.
  ScenarioFolder = ScenarioFolderFromListLine(line->substr(0, 1023));
}

bool ChooseScenario(const std::function<void()>& whenIdle) {
  bool chosen = true;
  while (ScenarioFolder.empty()) {
    if (whenIdle && !platform::PeekNextMessage()) whenIdle();
    platform::Message message;
    if (!platform::TakeNextMessage(message)) {
      chosen = false;
      break;
    }
    platform::DispatchToWindow(message);
    // Most messages leave the folder empty; the question is asked only after one that has filled
    // it in.
    if (ScenarioFolder.empty()) continue;
    if (!platform::AskYesNo(ScenarioConfirmText(ScenarioFolder), ScenarioConfirmCaption())) {
      // A refusal empties the choice again, which keeps the loop running with the list still
      // shown.
      ScenarioFolder.clear();
    }
  }
  platform::TheScenarioList().Destroy();
  return chosen;
}
