#pragma once

// The DICTs of a CFF or CFF2 table (Top, Font and Private), parsed as the
// font library parses them, for the entries the charstrings depend on.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/gdi/fontfile/CffIndexReader.h"
#include "platform/gdi/fontfile/CffTables.h"

namespace platform::cff {

// A missing ROS registry.
constexpr std::uint32_t kNoRegistry = 0xFFFF;

enum class DictKind : std::uint8_t { Top, Private, Cff2Top, Cff2Font, Cff2Private };

// What the DICT parser keeps of the entries the charstrings depend on.
struct DictValues {
  std::int32_t charstringType = 2;
  std::uint64_t charset = 0;
  std::uint64_t encoding = 0;
  std::uint64_t charstrings = 0;
  std::uint64_t privateSize = 0;
  std::uint64_t privateOffset = 0;
  std::uint32_t registry = kNoRegistry;
  std::uint64_t fdArray = 0;
  std::uint64_t fdSelect = 0;
  std::uint64_t variationStore = 0;
  std::uint64_t subrs = 0;
  std::uint32_t vsindex = 0;
  // The FontMatrix's linear part (xx, yx, xy, yy), when the DICT has one.
  bool hasFontMatrix = false;
  std::array<double, 4> fontMatrix{};
};

// Parses the DICT's bytes into values. False when the library refuses the
// DICT, or when an entry the charstrings depend on is written in a way
// this reading does not follow. variations: a CFF2 Private DICT's blends.
bool ParseDict(const TableReader& reader, std::span<const std::uint8_t> table, DictKind kind,
               const std::vector<CffVariationData>* variations, CffBytes dict, DictValues& values);

}  // namespace platform::cff
