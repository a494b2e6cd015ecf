// A unit record's part of the save file: the fixed fields, the lists each
// ended by an empty text, the resistance pairs and the tagged group each
// ended by "@@@@", then the movetype, the level, the experience and the
// stats (movement last).

#include <string>

#include "core/WorldLimits.h"
#include "script/save/SaveStream.h"
#include "world/tables/RecordBytes.h"
#include "world/unit/UnitData.h"

namespace {

// Ends both the resistance pairs and the tagged group, so it appears twice in each record that
// Save writes.
constexpr std::string_view kGroupEnd = "@@@@";

void WriteFlag(std::ostream& out, bool value) {
  WriteSaveByte(out, value ? 1 : 0);
}

// A resistance name that reads back as itself: not empty (which ends the
// pairs), not the group end, written as itself.
bool CanWriteResistance(const std::string& name) {
  return !name.empty() && name != kGroupEnd && IsSaveableText(name);
}

// A template so that it takes a set as well as a vector. It returns a filtered copy in the same
// order and leaves the record unchanged.
template <class Text>
std::vector<std::string> WithoutGroupEnd(const Text& texts) {
  std::vector<std::string> kept;
  for (const std::string& text : texts) {
    if (text != kGroupEnd) kept.push_back(text);
  }
  return kept;
}

void ReadList(std::istream& in, std::vector<std::string>& list) {
  // Cleared first, so the saved list replaces what the record held instead of adding to it.
  list.clear();
  ReadSaveList(in, recordbytes::kListRoom, [&](const std::string& text) { list.push_back(text); });
}

}  // namespace

// The fixed fields carry no names, so their order is the format. A field added, dropped or moved
// here needs the same change in Load, or every field after it is read from the wrong place.
void UnitData::Save(std::ostream& out, const UnitData& unit) {
  WriteSaveString(out, unit.id);
  WriteSaveString(out, unit.definition);
  WriteSaveInt(out, unit.sex);
  WriteSaveString(out, unit.race);
  WriteSaveString(out, unit.unitClass);
  for (bool flag : {unit.hero, unit.talent, unit.actor, unit.master, unit.troopLeader,
                    unit.heroInWar, unit.retainer}) {
    WriteFlag(out, flag);
  }
  WriteSaveInt(out, unit.rank);
  WriteSaveString(out, unit.roamingSpot);
  for (std::int32_t value : {unit.actedTurn, unit.enableTurn, unit.money, unit.merits, unit.loyalty,
                             unit.trust, unit.leftTurn}) {
    WriteSaveInt(out, value);
  }
  WriteSaveList(out, unit.members);
  WriteSaveInt(out, unit.troopOrder);
  WriteFlag(out, unit.frontLine);
  WriteSaveList(out, unit.skills);
  WriteSaveList(out, unit.backItems);
  WriteSaveList(out, unit.frontItems);
  for (const auto& [name, count] : unit.resistances) {
    // A name that fails the test is left out together with its number, since a number without its
    // name would put the reader out of step.
    if (CanWriteResistance(name)) WriteSaveTagged(out, name, count);
  }
  // Closes the resistance pairs and also tells Load that a tagged group follows.
  WriteSaveString(out, kGroupEnd);
  WriteSaveTagged(out, "arbeit", unit.arbeit);
  WriteSaveString(out, "arbeit_user");
  WriteSaveString(out, unit.employer);
  WriteSaveString(out, "item_skill");
  WriteSaveList(out, unit.itemSkills);
  WriteSaveString(out, "friend");
  // A friend named like the group end would end the group inside the list.
  WriteSaveList(out, WithoutGroupEnd(unit.friends));
  WriteSaveString(out, kGroupEnd);
  WriteSaveString(out, unit.movetype);
  WriteSaveInt(out, unit.level);
  // The cast keeps the 32 bits: an experience of 3000000000 is written as -1294967296, and Load
  // reads it into the unsigned field again.
  WriteSaveInt(out, static_cast<std::int32_t>(unit.exp));
  WriteSaveInt(out, static_cast<std::int32_t>(unit.nextExp));
  for (std::int32_t stat : {unit.hp, unit.mp, unit.attack, unit.defense, unit.magic, unit.magdef,
                            unit.speed, unit.dext, unit.hprec, unit.mprec, unit.move}) {
    WriteSaveInt(out, stat);
  }
}

// Each tag decides how the text after it is read, so the tags may come in any order and a missing
// one leaves its field alone. A new tag needs a branch here: after an unknown one, the next text
// is taken as a tag.
void UnitData::LoadTaggedFields(std::istream& in, UnitData& unit) {
  std::string tag;
  for (ReadSaveString(in, tag); tag != kGroupEnd; ReadSaveString(in, tag)) {
    if (tag == "arbeit") {
      ReadSaveInt(in, unit.arbeit);
    } else if (tag == "arbeit_user") {
      ReadSaveString(in, unit.employer);
    } else if (tag == "item_skill") {
      ReadList(in, unit.itemSkills);
    } else if (tag == "friend") {
      unit.friends.clear();
      ReadSaveList(in, recordbytes::kSetRoom, [&](const std::string& text) {
        // Only a name not yet in the set is counted against the limit, since a repeated one does
        // not make the set grow. The size passed is the one before the insertion.
        if (unit.friends.count(text) == 0) {
          TakeSaveListEntry(unit.friends.size(), kMostFriends, "仲間のリスト");
        }
        unit.friends.insert(text);
      });
    }
  }
}

// Reads the fields in the exact order in which Save writes them.
void UnitData::Load(std::istream& in, UnitData& unit) {
  ReadSaveString(in, unit.id);
  ReadSaveString(in, unit.definition);
  ReadSaveInt(in, unit.sex);
  ReadSaveString(in, unit.race);
  ReadSaveString(in, unit.unitClass);
  // Pointers, so that the loop fills the record's own fields; their order must match the flags in
  // Save.
  for (bool* flag : {&unit.hero, &unit.talent, &unit.actor, &unit.master, &unit.troopLeader,
                     &unit.heroInWar, &unit.retainer}) {
    ReadSaveFlag(in, *flag);
  }
  ReadSaveInt(in, unit.rank);
  ReadSaveString(in, unit.roamingSpot);
  for (std::int32_t* value : {&unit.actedTurn, &unit.enableTurn, &unit.money, &unit.merits,
                              &unit.loyalty, &unit.trust, &unit.leftTurn}) {
    ReadSaveInt(in, *value);
  }
  ReadList(in, unit.members);
  ReadSaveInt(in, unit.troopOrder);
  ReadSaveFlag(in, unit.frontLine);
  ReadList(in, unit.skills);
  ReadList(in, unit.backItems);
  ReadList(in, unit.frontItems);
  unit.resistances.clear();
  std::string name;
  // The pairs can end in two ways. The group end leads into the tagged fields; an empty name ends
  // them with no group, and the employer, item skills, friends and arbeit then keep the values the
  // record had.
  for (ReadSaveString(in, name); !name.empty(); ReadSaveString(in, name)) {
    if (name == kGroupEnd) {
      LoadTaggedFields(in, unit);
      break;
    }
    std::int32_t count = 0;
    ReadSaveInt(in, count);
    // Taken before the entry is stored, and for each pair read, even one whose name is already
    // there.
    TakeSaveBound(in, SaveBound::RecordBytes, recordbytes::SetEntry(name));
    // emplace keeps the first number when a name comes twice.
    unit.resistances.emplace(name, count);
  }
  // Both endings of the pairs meet here, so the movetype follows with or without a tagged group.
  ReadSaveString(in, unit.movetype);
  ReadSaveInt(in, unit.level);
  ReadSaveDword(in, unit.exp);
  ReadSaveDword(in, unit.nextExp);
  // The same order as in Save, which is not that of the declarations: move comes last, after hprec
  // and mprec.
  for (std::int32_t* stat :
       {&unit.hp, &unit.mp, &unit.attack, &unit.defense, &unit.magic, &unit.magdef, &unit.speed,
        &unit.dext, &unit.hprec, &unit.mprec, &unit.move}) {
    ReadSaveInt(in, *stat);
  }
}
