#pragma once

// What a save slot's row shows of its file: the header read from the
// file's first bytes and turned into a summary line ("[NRML] " scenario
// "  " leader " (" turn + 1 "ターン)  ") and a date ("月", "日", "："). A
// file whose first bytes hold no whole header (an empty or a damaged one)
// is marked damaged: its row says so instead of summing up the defaults of
// the fields it lacks.

#include <cstdint>
#include <optional>
#include <string>

#include "script/save/SaveStream.h"

class GameData;

// The bytes of a file a slot row reads at most.
inline constexpr std::size_t kSlotHeaderBytes = 1024;

struct SlotHeader {
  std::int32_t difficulty = 0;
  std::string scenario;
  std::string leader;
  std::int32_t turn = 0;
  SaveTime time;
  bool damaged = false;
};

struct SlotRowText {
  std::string summary;
  std::string date;
};

// The header of the save file (a bare name in the scenario folder); none
// when the file cannot be read.
std::optional<SlotHeader> ReadSlotHeader(const std::string& fileName);
// The header read from a file's first bytes (scrambled or plain).
SlotHeader ParseSlotHeader(const std::uint8_t* bytes, std::size_t length);

// "[EASY] ", "[NRML] ", "[HARD] ", "[LUNA]"; "[????] " for any other
// difficulty (a file from elsewhere or a damaged one).
std::string DifficultyLabel(std::int32_t difficulty);
// The name the row shows for the leader tag: "観戦" for none, the power
// definition's name, the loaded power's name, else the name of the unit
// whose raised power the tag names ("X@np").
std::string LeaderDisplayName(const GameData& data, const std::string& leader);
SlotRowText SummariseSlot(const GameData& data, const SlotHeader& header);
