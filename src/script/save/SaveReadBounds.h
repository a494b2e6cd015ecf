#pragma once

// What one reading of a save may take, kind by kind. The bounds are attached
// to the stream the save is read from for as long as a SaveReadBounds lives;
// every section's reader takes from them for each entry before it keeps it,
// so that a save past them is refused after reading about as much as the
// bound allows, whatever the file holds, and what the reading keeps grows
// only with what the bounds admit. A stream without bounds (a record read on
// its own) is read without them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <utility>

#include "script/save/LoadException.h"

enum class SaveBound : std::uint8_t {
  VariableBytes,  // the variables' values, as the variable table counts them
  RecordBytes,    // the entries of the records' lists: text and room of each
  Units,          // the unit records
  Spots,          // the spot records
  Powers,         // the power records
  TurnOrder,      // the names of the turn controller's order
  MapObjects,     // the strategy map's objects
};
inline constexpr std::size_t kSaveBoundKinds = 7;

// A save past one of its bounds: refused as a damaged one is, with no
// message of its own ("このデータは不正です" for the player); the reason
// says which bound (code page 932), for debug mode to name the file with.
class SaveBoundExceeded : public LoadException {
 public:
  explicit SaveBoundExceeded(std::string reasonCp932)
      : LoadException(""), reason_(std::move(reasonCp932)) {}
  const std::string& Reason() const { return reason_; }

 private:
  std::string reason_;
};

// The message of a save past the bound of that kind.
std::string SaveBoundReason(SaveBound bound);

class SaveReadBounds {
 public:
  using Amounts = std::array<std::uint64_t, kSaveBoundKinds>;

  // Attaches the bounds to the stream until destroyed (the bounds attached
  // before come back then).
  SaveReadBounds(std::istream& in, const Amounts& most);
  ~SaveReadBounds();
  SaveReadBounds(const SaveReadBounds&) = delete;
  SaveReadBounds& operator=(const SaveReadBounds&) = delete;

  // What the reading has taken of a bound so far.
  std::uint64_t Taken(SaveBound bound) const;

 private:
  friend void TakeSaveBound(std::istream& in, SaveBound bound, std::uint64_t amount);

  std::istream& in_;
  void* previous_;
  Amounts most_;
  Amounts taken_{};
};

// Takes amount from the stream's bound of that kind; SaveBoundExceeded when
// that would take more than the bound, before the entry is kept. Nothing
// when the stream has no bounds attached.
void TakeSaveBound(std::istream& in, SaveBound bound, std::uint64_t amount);

// A record's list that the game keeps to a world limit (a power's
// mercenaries, a unit's friends): SaveBoundExceeded when one more entry
// would take a list already holding `held` past `most`. `whatUtf8` names
// the list in the reason ("傭兵のリスト": "セーブデータの傭兵のリストが長すぎます").
void TakeSaveListEntry(std::size_t held, std::size_t most, std::string_view whatUtf8);
