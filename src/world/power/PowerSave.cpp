// A power record's part of the save file: the fixed fields, the
// territories, mercenaries and staff each ended by an empty text, then a
// tagged part (the diplomacy turn marks without a tag, then the fix type,
// the training fields, the base level and the home spots) ended by an empty
// text.

#include <array>
#include <string>

#include "core/WorldLimits.h"
#include "script/save/SaveStream.h"
#include "world/power/PowerData.h"
#include "world/tables/RecordBytes.h"

namespace {

constexpr std::array<std::string_view, 5> kTags = {"fixtype", "train_max", "train_up", "base_level",
                                                   "home_spot"};

// A turn-mark key that reads back as itself: not empty (which ends the
// record), not a tag (which would be read as that tag), written as itself.
bool CanWriteTurnMark(const std::string& key) {
  if (key.empty() || !IsSaveableText(key)) return false;
  for (std::string_view tag : kTags) {
    if (key == tag) return false;
  }
  return true;
}

}  // namespace

void PowerData::Save(std::ostream& out, const PowerData& power) {
  WriteSaveString(out, power.id);
  WriteSaveByte(out, power.alive ? 1 : 0);
  WriteSaveByte(out, power.player ? 1 : 0);
  WriteSaveInt(out, power.money);
  WriteSaveString(out, power.master);
  WriteSaveString(out, power.flag);
  WriteSaveInt(out, power.stance);
  WriteSaveInt(out, power.joinTurn);
  WriteSaveString(out, power.nameKey);
  WriteSaveList(out, power.territories);
  WriteSaveList(out, power.mercenaries);
  WriteSaveList(out, power.staff);
  for (const auto& [key, turn] : power.turnMarks) {
    if (CanWriteTurnMark(key)) WriteSaveTagged(out, key, turn);
  }
  WriteSaveTagged(out, "fixtype", power.fixType);
  WriteSaveTagged(out, "train_max", power.trainingAverage);
  WriteSaveTagged(out, "train_up", power.trainingStep);
  WriteSaveTagged(out, "base_level", power.baseLevel);
  WriteSaveString(out, "home_spot");
  WriteSaveList(out, power.homeSpots);
  WriteSaveString(out, "");
}

void PowerData::Load(std::istream& in, PowerData& power) {
  ReadSaveString(in, power.id);
  ReadSaveFlag(in, power.alive);
  ReadSaveFlag(in, power.player);
  ReadSaveInt(in, power.money);
  ReadSaveString(in, power.master);
  ReadSaveString(in, power.flag);
  ReadSaveInt(in, power.stance);
  ReadSaveInt(in, power.joinTurn);
  ReadSaveString(in, power.nameKey);
  using recordbytes::kListRoom;
  using recordbytes::kSetRoom;
  power.territories.clear();
  ReadSaveList(in, kSetRoom, [&](const std::string& text) { power.territories.insert(text); });
  power.mercenaries.clear();
  // The lists the game keeps to the world's limits: a longer one no game
  // could make is refused.
  ReadSaveList(in, kListRoom, [&](const std::string& text) {
    TakeSaveListEntry(power.mercenaries.size(), kMostMercenaries, "傭兵のリスト");
    power.mercenaries.push_back(text);
  });
  power.staff.clear();
  ReadSaveList(in, kSetRoom, [&](const std::string& text) {
    if (power.staff.count(text) == 0) {
      TakeSaveListEntry(power.staff.size(), kMostStaff, "リーダーにできる種族とクラスのリスト");
    }
    power.staff.insert(text);
  });
  power.turnMarks.clear();
  bool hasBaseLevel = false;
  std::string tag;
  for (ReadSaveString(in, tag); !tag.empty(); ReadSaveString(in, tag)) {
    if (tag == "fixtype") {
      ReadSaveInt(in, power.fixType);
    } else if (tag == "train_max") {
      ReadSaveInt(in, power.trainingAverage);
    } else if (tag == "train_up") {
      ReadSaveInt(in, power.trainingStep);
    } else if (tag == "base_level") {
      ReadSaveInt(in, power.baseLevel);
      hasBaseLevel = true;
    } else if (tag == "home_spot") {
      ReadSaveList(in, kListRoom,
                   [&](const std::string& text) { power.homeSpots.push_back(text); });
    } else {
      std::int32_t turn = 0;
      ReadSaveInt(in, turn);
      TakeSaveBound(in, SaveBound::RecordBytes, recordbytes::SetEntry(tag));
      power.turnMarks.emplace(tag, turn);
    }
  }
  if (!hasBaseLevel) power.baseLevel = Unset;
}
