#pragma once

// Zones: groups of territories that the strategy map colours and that moves
// and the computer powers treat as regions. Each zone is a set of spot names
// in byte order; zones are numbered by their place in the list. With no zone
// at all the zones are off, and every zone question answers as if there were
// one zone for everything.

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using Zone = std::set<std::string, std::less<>>;

// The zone colours (0xRRGGBB) in the order zones take them, round and round.
inline constexpr std::array<std::uint32_t, 19> ZoneColours = {
    0xFFFFFF, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00,
    0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x00FF80,
    0xFF0080, 0xFF8000, 0x0080FF, 0x8000FF, 0x80FF00};

// The colour of the zone numbered index.
std::uint32_t ZoneColour(std::size_t index);

class ZoneList {
 public:
  // The texts of the list stored under a key; empty when there is none.
  using ListReader = std::function<std::vector<std::string>(const std::string& key)>;

  // Rebuilds the zones from the lists prefix + "0" .. prefix + "99" of the
  // first reader, or, when that gives no zone, of the second; empty lists
  // are skipped without leaving a gap. The zones are off when none is found.
  void Load(const std::string& prefix, const ListReader& first, const ListReader& second);

  // Zones off: true. Otherwise whether the first zone holding b holds a as
  // well (false when no zone holds b).
  bool IsSameZone(std::string_view a, std::string_view b) const;
  // The first zone holding the name; null when none does or zones are off.
  const Zone* FindZone(std::string_view name) const;

  bool IsOff() const { return off_; }
  // The new-game and load steps may switch zones off afterwards.
  void SetOff(bool off) { off_ = off; }
  const std::vector<Zone>& Zones() const { return zones_; }
  void Clear();

 private:
  std::vector<Zone> zones_;
  bool off_ = true;
};
