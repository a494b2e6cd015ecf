/*
 * Fills a floor record in layers: it is reset to its defaults, the dungeon's plain keys overwrite
 * what they name, and the floor's own keys overwrite that again. FloorKeys does the lookups and
 * builds the suffixed names. The random cut comes last, so it works on whichever list won, and the
 * box contents are copied from the cut item list. The floor being explored lives in a single
 * shared record.
 */
#include "battle/field/dungeon/DungeonFloor.h"

#include <algorithm>

#include "core/Random.h"
#include "script/GameData.h"

namespace {

constexpr const char* kKind = "dungeon";

// Reads one dungeon's keys, the floor's own form ("key@n") first.
class FloorKeys {
 public:
  // The index counts from 0 and the keys from 1, so index 0 reads "home@1". The name is kept by
  // reference and must outlive this object.
  FloorKeys(GameData& data, const std::string& name, std::int32_t index)
      : data_(data), name_(name), suffix_("@" + std::to_string(index + 1)) {}

  bool Has(const std::string& key) const {
    return data_.HasProperty(kKind, std::string_view(key), name_);
  }
  bool HasPlain(const std::string& key) const { return Has(key); }
  bool HasFloor(const std::string& key) const { return Has(key + suffix_); }
  std::string FloorKey(const std::string& key) const { return key + suffix_; }

  ScriptData Value(const std::string& key) const { return data_.GetProperty(name_, key, kKind); }
  ScriptBlock List(const std::string& key) const {
    return data_.GetPropertyList(key, kKind, name_, ListMode::FirstHolder);
  }

  // Up to count numbers of the list into the targets, in order.
  void Numbers(const std::string& key, std::int32_t* const* targets, std::size_t count) const {
    const ScriptBlock list = List(key);
    // A short list leaves the remaining targets as they were: a "home@2" of 30, 25 changes width
    // and height but keeps the scale read before.
    for (std::size_t i = 0; i < count && i < list.items.size(); ++i)
      *targets[i] = ListItem(list, i).number;
  }
  std::vector<std::string> Texts(const std::string& key) const { return ListTexts(List(key)); }
  std::vector<std::int32_t> AllNumbers(const std::string& key) const {
    const ScriptBlock list = List(key);
    std::vector<std::int32_t> numbers;
    for (std::size_t i = 0; i < list.items.size(); ++i) numbers.push_back(ListItem(list, i).number);
    return numbers;
  }

 private:
  GameData& data_;
  const std::string& name_;
  std::string suffix_;
};

// The list shuffled and cut to count entries when count lies between 0 and
// its length.
void CutAtRandom(std::vector<std::string>& list, std::int32_t count) {
  // A count of 0 or less, or one not below the length, leaves the list whole, in its written order
  // and without drawing random numbers.
  if (count <= 0 || static_cast<std::size_t>(count) >= list.size()) return;
  ShuffleWithRand(list);
  list.resize(static_cast<std::size_t>(count));
}

}  // namespace

void ReadDungeonFloor(GameData& data, std::int32_t index, DungeonFloor& floor,
                      const std::string& name) {
  // Clears what the previous floor left behind. The name must not be a reference to this floor's
  // own dungeonName, which is emptied here before it is read.
  floor = DungeonFloor{};
  floor.dungeonName = name;
  floor.floorIndex = index;
  const std::int32_t battleLimit = data.GetContextInt("btl_limit", 500);
  floor.timeLimit = battleLimit;
  const FloorKeys keys(data, name, index);

  // The order of the targets fixes what each position in the "home" and "ray" lists means.
  std::int32_t* home[] = {&floor.mazeWidth, &floor.mazeHeight, &floor.cellScale, &floor.seed};
  std::int32_t* ray[] = {&floor.maxPasses, &floor.straightWeight, &floor.turnWeight,
                         &floor.crossingWeight};
  struct Text {
    const char* key;
    std::string* target;
  };
  const Text texts[] = {{"map", &floor.map},     {"floor", &floor.floor}, {"wall", &floor.wall},
                        {"start", &floor.start}, {"goal", &floor.goal},   {"box", &floor.box}};

  // The plain keys: a seed only from a floor's own "home".
  if (keys.HasPlain("home")) keys.Numbers("home", home, 3);
  if (keys.HasPlain("ray")) keys.Numbers("ray", ray, 4);
  if (keys.HasPlain("limit")) {
    const std::int32_t limit = keys.Value("limit").number;
    // A plain limit of 0 falls back to the battle's own limit.
    floor.timeLimit = limit != 0 ? limit : battleLimit;
  }
  for (const Text& text : texts) {
    if (keys.HasPlain(text.key)) *text.target = keys.Value(text.key).text;
  }
  if (keys.HasPlain("blind")) floor.blind = keys.Value("blind").number;
  if (keys.HasPlain("monster")) floor.monsters = keys.Texts("monster");
  if (keys.HasPlain("item")) floor.items = keys.Texts("item");
  if (keys.HasPlain("color")) floor.colours = keys.AllNumbers("color");

  // The floor's own keys replace them.
  if (keys.HasFloor("home")) keys.Numbers(keys.FloorKey("home"), home, 4);
  if (keys.HasFloor("ray")) keys.Numbers(keys.FloorKey("ray"), ray, 4);
  // Taken as it stands, 0 included, unlike the plain limit.
  if (keys.HasFloor("limit")) floor.timeLimit = keys.Value(keys.FloorKey("limit")).number;
  for (const Text& text : texts) {
    if (keys.HasFloor(text.key)) *text.target = keys.Value(keys.FloorKey(text.key)).text;
  }
  if (keys.HasFloor("blind")) floor.blind = keys.Value(keys.FloorKey("blind")).number;
  if (keys.HasFloor("monster")) floor.monsters = keys.Texts(keys.FloorKey("monster"));
  if (keys.HasFloor("item")) floor.items = keys.Texts(keys.FloorKey("item"));
  if (keys.HasFloor("color")) floor.colours = keys.AllNumbers(keys.FloorKey("color"));

  const auto count = [&](const std::string& key) {
    // The count is chosen apart from its list, so a floor's own "monster_num" can cut the plain
    // monster list.
    return keys.Value(keys.HasFloor(key) ? keys.FloorKey(key) : key).number;
  };
  CutAtRandom(floor.monsters, count("monster_num"));
  CutAtRandom(floor.items, count("item_num"));
  // Copied after the cut, so that box numbers run over the items that remain.
  floor.boxContents = floor.items;
}

DungeonFloor& CurrentDungeonFloor() {
  // Built on the first call and shared from then on; a reference kept across floors shows the next
  // floor's values.
  static DungeonFloor floor;
  return floor;
}
