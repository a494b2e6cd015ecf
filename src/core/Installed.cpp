/*
 * Registers each slot for its lifetime in one mutex-guarded list, and reports the names of those
 * still at their default.
 */
#include "core/Installed.h"

#include <algorithm>
#include <mutex>

namespace {

// Slots are made on the loading thread as well as the main thread.
struct Registry {
  std::mutex lock;
  std::vector<const InstalledSlot*> slots;
};

Registry& TheRegistry() {
  // Built on first use, so slots constructed during static initialisation in other files find it
  // ready.
  static Registry registry;
  return registry;
}

}  // namespace

InstalledSlot::InstalledSlot(const char* name) : name_(name) {
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  registry.slots.push_back(this);
}

InstalledSlot::~InstalledSlot() {
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  auto& slots = registry.slots;
  slots.erase(std::remove(slots.begin(), slots.end(), this), slots.end());
}

// AtDefault runs under the lock, which is not recursive: it must not create or destroy a slot.
std::vector<std::string> SlotsAtDefault() {
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  std::vector<std::string> names;
  for (const InstalledSlot* slot : registry.slots)
    if (slot->AtDefault()) names.emplace_back(slot->Name());
  return names;
}
