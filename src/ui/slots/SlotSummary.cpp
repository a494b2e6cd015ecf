/*
 * Turns the start of a save file into the two texts of a slot row. ReadSlotHeader fetches the
 * bytes, ParseSlotHeader descrambles and parses them, and SummariseSlot looks up the names behind
 * the stored tags in the game data. An empty optional means the bytes could not be had at all,
 * while the damaged flag means they were read but did not parse.
 */
#include "ui/slots/SlotSummary.h"

#include <array>
#include <exception>
#include <sstream>
#include <vector>

#include "core/Sjis.h"
#include "core/files/Scramble.h"
#include "platform/sys/Files.h"
#include "script/GameData.h"
#include "world/game/SaveFolder.h"
#include "world/power/PowerData.h"

std::optional<SlotHeader> ReadSlotHeader(const std::string& fileName) {
  std::vector<std::uint8_t> bytes;
  const std::string path = GameData::SavePath(fileName);
  // The folder test comes first, so a path that fails it is never opened.
  if (!SaveStaysInFolder(path) || !platform::ReadFile(path, bytes, kSlotHeaderBytes)) {
    return std::nullopt;
  }
  return ParseSlotHeader(bytes.data(), bytes.size());
}

SlotHeader ParseSlotHeader(const std::uint8_t* bytes, std::size_t length) {
  // Descrambling works in place, so it gets a copy and the caller's bytes stay untouched.
  std::vector<std::uint8_t> copy(bytes, bytes + length);
  const std::size_t plain = DescrambleData(copy.data(), copy.size());
  std::istringstream in(
      std::string(copy.begin(), copy.begin() + static_cast<std::ptrdiff_t>(plain)));
  SlotHeader header;
  try {
    ReadSaveHeader(in, header.difficulty, header.scenario, header.leader, header.turn, header.time);
  } catch (const std::exception&) {
    // The parser may have filled some fields before it threw; starting afresh leaves no half-read
    // header.
    header = SlotHeader{};
    header.damaged = true;
  }
  return header;
}

std::string DifficultyLabel(std::int32_t difficulty) {
  static const std::array<const char*, 4> labels{"[EASY] ", "[NRML] ", "[HARD] ", "[LUNA]"};
  // The number comes from a file, so it is checked before it becomes an index; 4 gives the unknown
  // label.
  if (difficulty < 0 || difficulty >= static_cast<std::int32_t>(labels.size())) return "[????] ";
  return labels[static_cast<std::size_t>(difficulty)];
}

std::string LeaderDisplayName(const GameData& data, const std::string& leader) {
  if (leader.empty()) return Sjis("観戦");
  std::string name = data.GetScenarioProperty(leader, "name", "power").text;
  if (!name.empty()) return name;
  if (PowerData* power = data.FindPower(leader)) return power->GetName();
  // "X@np" gives "X". Without the marker, find returns npos and substr keeps the whole tag.
  const std::string unit = leader.substr(0, leader.find("@np"));
  return data.GetProperty(unit, "name", "unit").text;
}

SlotRowText SummariseSlot(const GameData& data, const SlotHeader& header) {
  const std::string scenario = data.GetProperty(header.scenario, "name", "scenario").text;
  // A turn read from a damaged file may be the largest integer.
  const std::int64_t shownTurn = static_cast<std::int64_t>(header.turn) + 1;
  SlotRowText text;
  text.summary = DifficultyLabel(header.difficulty) + scenario + "  " +
                 LeaderDisplayName(data, header.leader) + " (" + std::to_string(shownTurn) +
                 Sjis("ターン)  ");
  text.date = std::to_string(header.time.month) + Sjis("月") + std::to_string(header.time.day) +
              Sjis("日") + std::to_string(header.time.hour) + Sjis("：") +
              std::to_string(header.time.minute);
  return text;
}
