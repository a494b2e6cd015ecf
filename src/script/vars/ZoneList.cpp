/*
 * Builds numbered sets of names from keyed lists and answers which set holds a name and whether
 * two names share one.
 */
#include "script/vars/ZoneList.h"

#include "core/TextHelpers.h"

std::uint32_t ZoneColour(std::size_t index) {
  return ZoneColours[index % ZoneColours.size()];
}

void ZoneList::Load(const std::string& prefix, const ListReader& first, const ListReader& second) {
  zones_.clear();
  for (const ListReader* reader : {&first, &second}) {
    if (!*reader) continue;
    for (std::int32_t i = 0; i < 100; ++i) {
      std::vector<std::string> names = (*reader)(prefix + IntToStr(i));
      // With only lists 0 and 2 filled, list 2 becomes zone 1.
      if (!names.empty()) zones_.emplace_back(names.begin(), names.end());
    }
    if (!zones_.empty()) break;
  }
  off_ = zones_.empty();
}

const Zone* ZoneList::FindZone(std::string_view name) const {
  if (off_) return nullptr;
  for (const Zone& zone : zones_) {
    if (zone.count(name) != 0) return &zone;
  }
  return nullptr;
}

bool ZoneList::IsSameZone(std::string_view a, std::string_view b) const {
  if (off_) return true;
  // The search starts from b, so overlapping zones can make the answer change when a and b are
  // swapped.
  const Zone* zone = FindZone(b);
  return zone && zone->count(a) != 0;
}

void ZoneList::Clear() {
  zones_.clear();
  off_ = true;
}
