#pragma once

// Scenario folders: every folder of the current folder (other than
// "a_system") that holds a "script" or "script2" entry. The chooser that lets
// the user pick one lives in the application shell; the rules of names and
// texts are here.

#include <string>
#include <vector>

// The scenario folders' names, in the order the folder listing gives them.
std::vector<std::string> FindScenarioFolderNames();

// The line that stands for a folder in the chooser list: the folder's name,
// except that "a_default" is shown as "ブリソルミナーテン".
std::string ScenarioListLine(const std::string& folderName);

// The ScenarioFolder value for a picked line: the line (the default
// scenario's line turned back into "a_default") followed by "/".
std::string ScenarioFolderFromListLine(const std::string& line);

// The question asked before a picked folder is taken: the folder (ScenarioFolder
// without its last character; "a_default" shown as
// "ブリソルミナーテン（標準シナリオ）") followed by "でよろしいですか？".
std::string ScenarioConfirmText(const std::string& scenarioFolder);
const std::string& ScenarioConfirmCaption();  // "選択シナリオの確認"
const std::string& ScenarioChooserLabel();    // the label above the list
