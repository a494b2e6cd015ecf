#include "core/Installed.h"

#include <algorithm>

namespace {

std::vector<const InstalledSlot*>& Registry() {
  static std::vector<const InstalledSlot*> slots;
  return slots;
}

}  // namespace

InstalledSlot::InstalledSlot(const char* name) : name_(name) {
  if (name_ != nullptr) Registry().push_back(this);
}

InstalledSlot::~InstalledSlot() {
  if (name_ == nullptr) return;
  auto& slots = Registry();
  slots.erase(std::remove(slots.begin(), slots.end(), this), slots.end());
}

std::vector<std::string> SlotsAtDefault() {
  std::vector<std::string> names;
  for (const InstalledSlot* slot : Registry())
    if (slot->AtDefault()) names.emplace_back(slot->Name());
  return names;
}
