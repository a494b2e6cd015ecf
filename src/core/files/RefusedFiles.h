#pragma once

// A file of a scenario, the system folder or a save that the engine will not
// read (larger than the bound of its kind, a picture too large to decode, a
// name that leads out of the scenario's folders) is treated like a missing or
// damaged file of its kind. In debug mode the author is told which file and
// why, once per file, so that a scenario that silently lacks a picture can be
// mended.

#include <string>
#include <vector>

// path: the file as the engine named it (code page 932); whyCp932: the
// reason, for example "大きすぎます（64MBまで）". Does nothing outside debug
// mode.
void ReportRefusedFile(const std::string& path, const std::string& whyCp932);

// The same for several files of one reason, named together in one box;
// the files reported already are left out, and nothing is shown when none
// is left.
void ReportRefusedFiles(const std::vector<std::string>& paths, const std::string& whyCp932);

// Forgets which files were reported (a test's reset, a new scenario).
void ResetRefusedFiles();
