#pragma once

// How the world's records are measured against kMostRecordBytes
// (src/core/ScriptLimitError.h): the texts and lists that scripts can write
// into, whoever wrote what they hold now. A text counts its bytes; an entry
// of a list the room of its string besides, and an entry of a set or map
// the room of its node, so that a list of a million one-letter names counts
// about what it takes. The game data keeps the world's total
// (GameData::RecordBytes); a script's write reserves what it adds before it
// writes and counts what it changed after.

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class PowerData;
class SpotData;
class UnitData;

namespace recordbytes {

// A string's own bytes, which a list entry takes besides its text.
inline constexpr std::size_t kListRoom = 32;
// A set's or map's node with its string and the allocator's header.
inline constexpr std::size_t kSetRoom = 80;

inline std::size_t Text(std::string_view text) {
  return text.size();
}
inline std::size_t ListEntry(std::string_view text) {
  return text.size() + kListRoom;
}
inline std::size_t SetEntry(std::string_view text) {
  return text.size() + kSetRoom;
}
std::size_t List(const std::vector<std::string>& list);
std::size_t Set(const std::set<std::string>& set);
template <class Value>
std::size_t Map(const std::map<std::string, Value>& map) {
  std::size_t bytes = 0;
  for (const auto& [key, value] : map) bytes += SetEntry(key);
  return bytes;
}

// A record's texts and lists; `entries` gains the texts looked at (what a
// count walks).
std::size_t Of(const UnitData& unit, std::size_t& entries);
std::size_t Of(const PowerData& power, std::size_t& entries);
std::size_t Of(const SpotData& spot, std::size_t& entries);
// A compiled skill kept for the name, with its place in the skill table.
std::size_t OfSkill(std::string_view name);

}  // namespace recordbytes
