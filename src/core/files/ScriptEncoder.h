#pragma once

// The debug option "encode": rewrites every script file of the chosen
// scenario in the scrambled form, so that a scenario can be shipped without
// readable scripts.

#include <string>
#include <vector>

// The folder whose files are encoded: ScenarioFolder + "script2/" when that
// is a folder, else ScenarioFolder + "script/".
std::string ScriptRootFolder();

// Every "*.dat" file (not a folder) below root, root itself first, subfolders
// taken from a stack (the last one found is walked next). Links that lead out
// of root, to a folder or a file, are not followed.
std::vector<std::string> CollectScriptFiles(const std::string& root);

// Scrambles one file in place unless it is scrambled already. The new bytes go
// through a temporary file that replaces the old one, so a failed write keeps
// the old file. Returns false when the file could not be read or written.
bool EncodeScriptFile(const std::string& path);

// Encodes every collected file; files that cannot be read or written are
// skipped.
void EncodeScriptFiles();
