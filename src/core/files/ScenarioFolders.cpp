/*
 * Lists the scenario folders and turns their names into chooser lines, picked lines back into
 * folder paths, and paths into the confirmation question. One display name stands for "a_default"
 * in both directions, so ScenarioListLine and ScenarioFolderFromListLine must change together.
 */
#include "core/files/ScenarioFolders.h"

#include "core/Sjis.h"
#include "platform/sys/Files.h"

std::vector<std::string> FindScenarioFolderNames() {
  std::vector<std::string> names;
  for (const platform::DirEntry& entry : platform::ListDirectory(".")) {
    if (!entry.isDirectory) continue;
    if (entry.name == "a_system") continue;
    if (platform::PathExists(entry.name + "/script") ||
        platform::PathExists(entry.name + "/script2")) {
      names.push_back(entry.name);
    }
  }
  return names;
}

std::string ScenarioListLine(const std::string& folderName) {
  if (folderName == "a_default") return Sjis("ブリソルミナーテン");
  return folderName;
}

std::string ScenarioFolderFromListLine(const std::string& line) {
  if (line == Sjis("ブリソルミナーテン")) return "a_default/";
  return line + "/";
}

std::string ScenarioConfirmText(const std::string& scenarioFolder) {
  // The trailing "/" goes first, so that "a_default/" becomes "a_default" and matches the
  // comparison below; an empty path stays empty.
  std::string shown =
      scenarioFolder.empty() ? scenarioFolder : scenarioFolder.substr(0, scenarioFolder.size() - 1);
  if (shown == "a_default") shown = Sjis("ブリソルミナーテン（標準シナリオ）");
  return shown + Sjis("でよろしいですか？");
}

const std::string& ScenarioConfirmCaption() {
  return Sjis("選択シナリオの確認");
}

const std::string& ScenarioChooserLabel() {
  return Sjis("シナリオを選択してください（ﾀﾞﾌﾞﾙｸﾘｯｸで決定）");
}
