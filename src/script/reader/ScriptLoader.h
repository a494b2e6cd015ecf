#pragma once

// Finds the script files of the chosen scenario and reads them in the
// engine's order into the script database.
//
// A scenario with a "script2" folder reads it first and then the default
// folder's "script" folder (the scenario's definitions win; scenarios the
// default folder adds are switched off with "enable" = "off"); otherwise its
// "script" folder alone. Folders are read breadth first, each folder's files
// in byte order of their names, the subfolder "main" before the others.

#include <cstdint>
#include <string>
#include <vector>

class ScriptDatabase;

// Reads every script file of ScenarioFolder. On a syntax error, a pass
// without any script file, or a script folder that leads out of the folder
// that holds it (named, with the reason, as a refused file), shows the error
// box and raises ParseException.
// Afterwards the attribute definition (when the scripts have one) receives
// the built-in attribute names it lacks.
void LoadAllScripts(ScriptDatabase& database);

// Reads the database's reparse file list again (debug mode); shows the
// outcome in message boxes and raises nothing.
void ReparseScripts(ScriptDatabase& database);

// The script files (names ending in ".dat", any letter case) below a folder
// path ending in "/", in reading order. Links that lead out of the folder,
// to a folder or a file, are not followed.
std::vector<std::string> ListScriptFiles(const std::string& folder);

// Byte-wise "less than" (unsigned bytes, a proper prefix first).
bool ComparePaths(const std::string& a, const std::string& b);

// The syntax-error box text: header, file, line and message.
std::string FormatScriptSyntaxError(const std::string& file, std::int32_t line,
                                    const std::string& message);
// Shows that box.
void ShowScriptSyntaxError(const std::string& file, std::int32_t line, const std::string& message);
