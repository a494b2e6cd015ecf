// A spot record's part of the save file: fixed fields, the member ids, then
// tagged items, ended by an empty text.

#include <array>

#include "script/save/SaveStream.h"
#include "world/spot/SpotData.h"
#include "world/tables/RecordBytes.h"

namespace {

constexpr std::array<std::string_view, 4> kSpotTags = {"capacity", "castlebattle", "fightvalue",
                                                       "dunname"};

// A member id that the layout can carry: one that is not written as the
// empty text (which would end the record early) and that no tag equals
// (which would be read as that tag). Ids that fail cannot come back from a
// save and are left out of it.
bool CanWriteMemberId(const std::string& id) {
  if (id.empty() || !IsSaveableText(id)) return false;
  for (std::string_view tag : kSpotTags) {
    if (id == tag) return false;
  }
  return true;
}

}  // namespace

void SpotData::Save(std::ostream& out, const SpotData& spot) {
  WriteSaveString(out, spot.id);
  WriteSaveString(out, spot.map);
  WriteSaveString(out, spot.image);
  WriteSaveInt(out, spot.gain);
  WriteSaveInt(out, spot.castle);
  for (const std::string& member : spot.members) {
    if (CanWriteMemberId(member)) WriteSaveString(out, member);
  }
  WriteSaveString(out, "capacity");
  WriteSaveInt(out, spot.capacity);
  WriteSaveString(out, "castlebattle");
  WriteSaveInt(out, spot.castleBattle);
  WriteSaveString(out, "fightvalue");
  WriteSaveInt(out, spot.value);
  WriteSaveString(out, "dunname");
  WriteSaveString(out, spot.dungeon);
  WriteSaveString(out, "");
}

void SpotData::Load(std::istream& in, SpotData& spot) {
  ReadSaveString(in, spot.id);
  ReadSaveString(in, spot.map);
  ReadSaveString(in, spot.image);
  ReadSaveInt(in, spot.gain);
  ReadSaveInt(in, spot.castle);
  spot.members.clear();
  std::string item;
  for (ReadSaveString(in, item); !item.empty(); ReadSaveString(in, item)) {
    if (item == "capacity") {
      ReadSaveInt(in, spot.capacity);
    } else if (item == "castlebattle") {
      ReadSaveInt(in, spot.castleBattle);
    } else if (item == "fightvalue") {
      ReadSaveInt(in, spot.value);
    } else if (item == "dunname") {
      ReadSaveString(in, spot.dungeon);
    } else {
      TakeSaveBound(in, SaveBound::RecordBytes, recordbytes::SetEntry(item));
      spot.members.insert(item);
    }
  }
}
