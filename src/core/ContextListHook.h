#pragma once

// The few context lists that core code reads itself ("face_colorkey") come
// from the game data, which lies above the core. The application installs a
// reader at start-up; without one every list is empty.

#include <functional>
#include <string>
#include <vector>

// The texts of the items of the context list under key, in order.
using ContextListReader = std::function<std::vector<std::string>(const std::string& key)>;

void SetContextListReader(ContextListReader reader);
std::vector<std::string> ReadContextList(const std::string& key);
