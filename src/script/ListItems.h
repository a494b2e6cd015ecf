#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "script/tree/ScriptElement.h"

// The texts of a list's items, in order (items that are no value give "").
std::vector<std::string> ListTexts(const ScriptBlock& list);
// Item i of a list as a value; the empty value when there is none.
ScriptData ListItem(const ScriptBlock& list, std::size_t index);
// The text of a list's item read in place, charged as read ("" for an item
// that is no value).
const std::string& ListItemText(const ScriptElement* item);
