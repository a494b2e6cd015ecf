#pragma once

// Where the engine finds an asset: in the chosen scenario folder, else in the
// default folder (ScenarioFolder and DefaultFolder, both ending in "/").
// Results are engine paths (code page 932, spelled as asked for); the
// platform/sys file functions resolve them on disk, and code that hands a
// path to a library opens platform::ResolvePath(path) instead.
//
// A scenario's names stay in its folders. A name with a ".." part or an
// absolute one ("/etc/passwd", "\x") names no file, and neither does a file
// that, its links resolved, lies outside the scenario folder, the default
// folder and "a_system" (those folders themselves may be links: they count
// as the folders they lead to). Such a name is looked up as a missing one
// (the scenario's file that leads out does not hide the default folder's);
// where the lookups below would return it, they return an empty path, which
// names no file. Debug mode names each once (ReportRefusedFile).

#include <cstddef>
#include <string>
#include <vector>

// The longest name a file can have on the systems the game runs on. A name
// a scenario or a script gives that is longer names no file: code that
// looks for files by such names on every frame (flags, icons) does not
// look.
inline constexpr std::size_t kLongestFileName = 255;

// Scenario folder + name when that file or folder exists, else default
// folder + name (whether or not it exists). For assets named with their
// extension.
std::string ResolveDataPath(const std::string& name);

// For image-like assets: a name with a "." anywhere goes to ResolveDataPath
// unchanged; otherwise ".png", ".jpg", ".bmp" are tried in the scenario
// folder, then in the default folder; when none exists, ResolveDataPath(name).
std::string FindDataFile(const std::string& name);

// Breadth-first search for name below folder (for example "stage/"), first in
// the scenario folder's tree, then in the default folder's; when no tree holds
// it, ResolveDataPath(folder + name). Links that lead back into the tree are
// not followed again, and links out of the scenario's folders not at all.
// Each tree is walked once and kept until one of its folders changes, within
// the bounds of platform/sys/FolderTree.h (a name beyond them is not found).
std::string FindDataFileInTree(const std::string& name, const std::string& folder);

// False, and debug mode names it, when a name a scenario gives leaves the
// folder it is looked up in by its spelling: a ".." part (separators "/" and
// "\", a "\" that is the trail byte of a two-byte character is none) or
// an absolute name. Checked from the name alone, without the disk.
bool NameStaysInFolder(const std::string& name);

// True when path (a scenario's or the default folder's) exists and lies,
// links resolved, inside the scenario, default or system folder. One that
// leads outside counts as absent, and debug mode names it.
bool DataFileExists(const std::string& path);

// Every file scenario folder + folder + pattern + extension for ".png", ".jpg",
// ".bmp" in this order; when that finds nothing, the same in the default folder.
// Files that lead out of the folders are left out.
std::vector<std::string> ListImageFiles(const std::string& folder, const std::string& pattern);
