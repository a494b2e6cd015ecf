/*
 * Parses both saves in full before comparing anything, then reports only the first difference
 * found, cheapest fields first and the world last. A header that fails to parse becomes a flag
 * instead of an exception, so that flag must be checked before the other fields are used.
 */
#include "SaveCompare.h"

#include <algorithm>
#include <cstddef>
#include <sstream>

#include "core/files/Scramble.h"
#include "script/save/LoadException.h"
#include "script/save/SaveStream.h"

namespace {

// A save descrambled and its header read; the world is what follows it.
struct ReadSave {
  bool readable = false;
  std::int32_t difficulty = 0;
  std::string scenario;
  std::string leader;
  std::int32_t turn = 0;
  std::string world;
};

ReadSave Read(std::string_view file) {
  ReadSave save;
  // Turned back in place: the key each save draws afresh is not compared.
  std::string bytes(file);
  const std::size_t length =
      DescrambleData(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
  // Cut to the returned length, or leftover tail bytes would count as world.
  bytes.resize(length);
  std::istringstream in(std::move(bytes));
  try {
    // Read only to move the stream past it, then dropped.
    SaveTime time;
    ReadSaveHeader(in, save.difficulty, save.scenario, save.leader, save.turn, time);
  } catch (const LoadException&) {
    return save;
  }
  save.readable = true;
  // Taken before the text is moved out of the stream, which the position belongs to.
  const auto headerEnd = static_cast<std::size_t>(in.tellg());
  save.world = std::move(in).str();
  save.world.erase(0, headerEnd);
  return save;
}

SaveComparison Differ(std::string what) {
  return SaveComparison{false, std::move(what)};
}

}  // namespace

SaveComparison CompareSaves(std::string_view first, std::string_view second) {
  const ReadSave a = Read(first);
  const ReadSave b = Read(second);
  if (!a.readable || !b.readable) {
    // When both fail, the first is named.
    return Differ(std::string("the header of the ") + (a.readable ? "second" : "first") +
                  " save cannot be read");
  }
  if (a.difficulty != b.difficulty) return Differ("the difficulty differs");
  if (a.scenario != b.scenario) return Differ("the scenario differs");
  if (a.leader != b.leader) return Differ("the leader differs");
  if (a.turn != b.turn) return Differ("the turn differs");
  const auto mismatch =
      std::mismatch(a.world.begin(), a.world.end(), b.world.begin(), b.world.end());
  // Both ends are checked because one world may be a prefix of the other: "abc" against "abcd"
  // stops at byte 3, counted from 0, with sizes 3 and 4.
  if (mismatch.first != a.world.end() || mismatch.second != b.world.end()) {
    const auto at = static_cast<std::size_t>(mismatch.first - a.world.begin());
    return Differ("the world after the header differs from its byte " + std::to_string(at) +
                  " on (" + std::to_string(a.world.size()) + " and " +
                  std::to_string(b.world.size()) + " bytes)");
  }
  return SaveComparison{true, {}};
}
