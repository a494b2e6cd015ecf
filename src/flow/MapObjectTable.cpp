/*
 * Writes, checks and reloads the strategy map's named objects, and files or looks up single ones.
 * Saving and loading share one layout: an opening marker, then the groups in the order of kGroups,
 * each closed by the next marker. A checking load runs the records through reusable placeholders,
 * while a real load files a fresh object for each record. Territories come first, so that a road's
 * ends can be tested against names already read.
 */
#include "flow/MapObjectTable.h"

#include <array>
#include <bit>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "core/WorkMeter.h"
#include "flow/GameEvent.h"
#include "script/save/LoadException.h"
#include "script/save/SaveStream.h"

namespace {

// Entry 0 opens the section and entry g + 1 closes group g, hence one marker more than there are
// groups.
constexpr std::array<std::string_view, 4> kMarkers = {"00000000", "11111111", "22222222",
                                                      "33333333"};
constexpr std::array<SpotElm::Kind, 3> kGroups = {SpotElm::Kind::Territory, SpotElm::Kind::Road,
                                                  SpotElm::Kind::EscapeRoad};

}  // namespace

SpotElm* FindSpotIcon(const MapObjectMap& objects, const std::string& name) {
  // A running script pays for the name it looks up by its length, and for
  // each level of the table's tree it descends.
  WorkMeter::ChargeText(name);
  // The bit width grows by one per doubling: 0 for an empty table, 3 for 5 objects, 7 for 100.
  WorkMeter::Charge(static_cast<std::int64_t>(std::bit_width(objects.size())));
  auto it = objects.find(name);
  if (it == objects.end() || !it->second || !it->second->IsTerritory()) return nullptr;
  return it->second.get();
}

SpotElm* FileMapObject(MapObjectMap& objects, std::unique_ptr<SpotElm> object,
                       const std::string& name) {
  // A new name gets an empty slot here, which the move below fills.
  std::unique_ptr<SpotElm>& slot = objects[name];
  if (slot.get() == object.get()) {
    object.release();  // already owned by the slot
  } else {
    slot = std::move(object);
  }
  return slot.get();
}

void SaveMapObjects(const MapObjectMap& objects, std::ostream& out) {
  WriteSaveString(out, kMarkers[0]);
  for (std::size_t group = 0; group < kGroups.size(); ++group) {
    // The table is sorted by name, not kind, so each group takes a full pass that skips the other
    // kinds.
    for (const auto& [name, object] : objects) {
      if (!object || object->GetKind() != kGroups[group]) continue;
      WriteSaveString(out, name);
      object->Save(out);
    }
    WriteSaveString(out, kMarkers[group + 1]);
  }
}

bool LoadMapObjects(MapObjectMap& objects, std::istream& in, bool checkOnly,
                    MapObjectFactory& factory, GameWindow* window, const KnownSpotCheck& known) {
  std::string text;
  try {
    ReadSaveString(in, text);
  } catch (const LoadException&) {
    // Only a failure to read the opening marker counts as a missing section; later LoadExceptions
    // reach the caller.
    return false;
  }
  if (text != kMarkers[0]) return false;

  if (checkOnly) {
    // The placeholders live as long as the program, as the checking pass
    // may run many times.
    static std::array<std::unique_ptr<SpotElm>, 3> placeholders;
    // The names filed as territory icons so far, as the real load files
    // them (a later object of the same name replaces the icon).
    std::set<std::string, std::less<>> territories;
    for (std::size_t group = 0; group < kGroups.size(); ++group) {
      if (!placeholders[group]) placeholders[group] = factory.MakeEmpty(kGroups[group]);
      SpotElm& placeholder = *placeholders[group];
      for (ReadSaveString(in, text); text != kMarkers[group + 1]; ReadSaveString(in, text)) {
        TakeSaveBound(in, SaveBound::MapObjects, 1);
        placeholder.Load(in, window, true);
        if (!known) continue;
        if (placeholder.IsTerritory()) {
          if (!known(placeholder.id)) throw LoadException("unknown territory " + placeholder.id);
          territories.insert(text);
          continue;
        }
        for (const std::string& end : placeholder.EndNames()) {
          if (!territories.contains(end)) throw LoadException("road end missing " + placeholder.id);
        }
        // Erased only after this road's own ends were tested, as the real load files an object
        // after loading it. If a road is filed as "A", later roads ending at "A" fail.
        territories.erase(text);
      }
    }
    return true;
  }

  // The old objects go only once the opening marker has matched.
  objects.clear();
  for (std::size_t group = 0; group < kGroups.size(); ++group) {
    for (ReadSaveString(in, text); text != kMarkers[group + 1]; ReadSaveString(in, text)) {
      TakeSaveBound(in, SaveBound::MapObjects, 1);
      std::unique_ptr<SpotElm> object = factory.MakeEmpty(kGroups[group]);
      const std::string name = text;
      object->Load(in, window, false);
      // Filed after Load, so an object whose record throws never enters the table.
      FileMapObject(objects, std::move(object), name);
    }
  }
  return true;
}

void LoadMapObjects(GameEvent& flow, std::istream& in, bool checkOnly, MapObjectFactory& factory,
                    const KnownSpotCheck& known) {
  const bool present = LoadMapObjects(flow.mapObjects, in, checkOnly, factory, flow.facade, known);
  if (!checkOnly) flow.mapObjectsMissing = !present;
}
