/*
 * Implements what the exit, entrance and boxes of a dungeon floor do during battle. Each Act
 * passes through Tick, which thins the per-frame calls, and then asks the floor's units whether
 * someone stands in the object's rectangle. The results go out through the dungeon links or the
 * box's Open. GetBoxRecord is used before a box exists, to settle its contents and the variable
 * that remembers its opening.
 */
#include "battle/field/dungeon/DungeonObjects.h"

#include "battle/field/FieldActors.h"
#include "battle/field/dungeon/DungeonFloor.h"
#include "battle/field/dungeon/DungeonLinks.h"
#include "core/Sjis.h"
#include "core/Unset.h"
#include "core/image/ImageAtlas.h"
#include "script/GameData.h"

namespace {

constexpr std::int32_t kActInterval = 8;

}  // namespace

DGoal::DGoal(GameWindow* owner, std::int32_t x, std::int32_t y, std::int32_t width,
             std::int32_t height, const std::string& image, bool quarterView) {
  // Keeps the foot on the cell's lower edge whatever the height: at y 48 with half 16, a 32-high
  // picture starts at 32 and a 64-high one at 0.
  const std::int32_t half = quarterView ? 17 : 16;
  Setup(owner, x - width / 2, y + half - height, width, height);
  for (auto& flag : battleFlags) flag = 0;
  battleFlags[BattleFlag::MapObject] = 1;
  alpha = 255;
  depth = rect.bottom;
  centreX = x;
  footY = y;
  hitRect = rect;
  landBase = Unset;
  chip = GetChipUV(image);
  RebuildVertices();
}

bool DGoal::Tick() {
  // The counter stands still while no battle runs and goes on from the same value afterwards.
  if (!TheDungeonObjectLinks().IsBattleRunning()) return false;
  if (++counter < kActInterval) return false;
  counter = 0;
  return true;
}

void DGoal::Act() {
  if (!Tick()) return;
  DungeonObjectLinks& links = TheDungeonObjectLinks();
  if (!open) {
    if (!TheDungeonFloorUnits().MonstersBeaten()) return;
    open = true;
    links.Notice(Sjis("出口が開きました"), 50);
    // Leaving here means a unit already standing on the exit is noticed at the next tick, not in
    // the one that opens it.
    return;
  }
  if (const auto unit = TheDungeonFloorUnits().PartyUnitIn(rect)) {
    links.ScrollToCentre(unit->centre);
    links.SetFloorCleared();
  }
}

std::int32_t DGoal::BuildVertices(platform::CharaVertex* out) {
  // Zero vertices hide the closed exit, while Act goes on checking.
  return open ? Block::BuildVertices(out) : 0;
}

DStart::DStart(GameWindow* owner, std::int32_t x, std::int32_t y, std::int32_t width,
               std::int32_t height, const std::string& image, bool quarterView)
    : DGoal(owner, x, y, width, height, image, quarterView) {
  // The base class draws nothing while closed, so the entrance is open from the start.
  open = true;
}

void DStart::Act() {
  if (Tick()) TheDungeonFloorUnits().WithdrawRetreatingIn(rect);
}

BoxRecord GetBoxRecord(GameData& data, const DungeonFloor& floor, const std::string& objectName,
                       std::int32_t number) {
  BoxRecord record;
  // Dungeon "Cave", floor index 2 and box 0 give "@box_Cave2_0".
  const std::string prefix = "@box_" + floor.dungeonName + std::to_string(floor.floorIndex) + "_";
  const ScriptBlock fixed =
      data.GetPropertyList("skill", "object", objectName, ListMode::FirstHolder);
  if (!fixed.items.empty()) {
    // Only the first list entry counts; a number is turned into text. The flag carries the
    // object's name, so boxes of one such object on a floor share it.
    const ScriptData first = ListItem(fixed, 0);
    record.contents = first.text.empty() ? std::to_string(first.number) : first.text;
    record.flagVariable = prefix + objectName;
    record.objectName = objectName;
    return record;
  }
  // The sign is tested first because a negative number would become a huge index when cast.
  if (number >= 0 && static_cast<std::size_t>(number) < floor.boxContents.size())
    record.contents = floor.boxContents[static_cast<std::size_t>(number)];
  record.flagVariable = prefix + std::to_string(number);
  return record;
}

DItem::DItem(GameWindow* owner, std::int32_t x, std::int32_t y, std::int32_t width,
             std::int32_t height, const std::string& image, bool quarterView,
             const std::string& objectName, const std::string& contents, std::int32_t number)
    : DGoal(owner, x, y, width, height, image, quarterView),
      objectName(objectName),
      contents(contents),
      number(number) {
  if (GameData* data = CurrentGameData())
    openedChip = GetChipUV(data->GetProperty(objectName, "image2", "object").text);
  open = number == -1;
  // The base constructor has already set the closed picture, so an opened box swaps the chip and
  // rebuilds.
  if (open) {
    chip = openedChip;
    RebuildVertices();
  }
}

std::int32_t DItem::BuildVertices(platform::CharaVertex* out) {
  return Block::BuildVertices(out);
}

void DItem::Act() {
  if (open || !Tick()) return;
  const auto unit = TheDungeonFloorUnits().PartyUnitIn(rect);
  // Without a record nobody can receive the contents, so the box stays closed for a later tick.
  if (!unit || unit->record == nullptr) return;
  Open(*unit->record);
}
