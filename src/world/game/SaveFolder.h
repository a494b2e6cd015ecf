#pragma once

#include <string>

// False when the save of that path (as GameData::SavePath gives it) lies in
// the scenario's folder by its name but leads out of it through a link (to
// another folder's save, to a system file): it is read as a missing save,
// and debug mode names it. A save the player has not written yet, and a
// whole path a tool names, pass.
bool SaveStaysInFolder(const std::string& path);
