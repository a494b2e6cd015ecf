#pragma once

// The three objects of a dungeon floor, made one by one by the map loader:
// the exit (DGoal), hidden until the monsters are beaten, which ends the
// floor when a party unit reaches it; the entrance (DStart), through which
// retreating units leave; and the treasure boxes (DItem), which give what
// they hold to the party unit that touches them. They act every 8 frames
// while the battle runs.

#include <cstdint>
#include <string>

#include "battle/field/objects/Block.h"

class GameData;
class UnitData;
struct DungeonFloor;

class DGoal : public Block {
 public:
  // Stands at the stage point like a map object without flags; closed.
  DGoal(GameWindow* owner, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
        const std::string& image, bool quarterView);

  bool NeedsAct() override { return true; }
  void Act() override;
  // Nothing while closed.
  std::int32_t BuildVertices(platform::CharaVertex* out) override;

  bool open = false;
  std::int32_t counter = 0;

 protected:
  // True once every 8 frames of a running battle.
  bool Tick();
};

class DStart : public DGoal {
 public:
  DStart(GameWindow* owner, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
         const std::string& image, bool quarterView);
  void Act() override;
};

// What a treasure box holds and the variable that counts its openings.
struct BoxRecord {
  std::string contents;
  std::string flagVariable;
  // The box object's name for a box with contents of its own; empty for an
  // ordinary box, which holds the floor's box entry of its number.
  std::string objectName;
};

// The record of a box of the object chip: fixed contents from the object's
// "skill" list, else the floor's box entry of the number (empty beyond the
// list). The flag variable is "@box_" + dungeon + floor index + "_" + the
// object's name or the box number.
BoxRecord GetBoxRecord(GameData& data, const DungeonFloor& floor, const std::string& objectName,
                       std::int32_t number);

class DItem : public DGoal {
 public:
  // number -1: opened already.
  DItem(GameWindow* owner, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
        const std::string& image, bool quarterView, const std::string& objectName,
        const std::string& contents, std::int32_t number);

  void Act() override;
  // Shown open or closed.
  std::int32_t BuildVertices(platform::CharaVertex* out) override;

  // The help text of a closed box: what it holds; empty once opened.
  std::string GetDescription() const;
  // Gives the contents to the unit and shows the box open.
  void Open(UnitData& receiver);

  std::string objectName;
  std::string contents;
  std::int32_t number = 0;
  // An ordinary box (numbered on its map), not one with contents of its own.
  bool ordinary = true;
  ChipUV openedChip;
};
