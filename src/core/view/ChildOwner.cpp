#include "core/view/ChildOwner.h"

#include <algorithm>

#include "core/loop/GameWindow.h"
#include "core/view/ChildLink.h"

namespace {

// Never destroyed: carriers held by objects of static storage (the game's
// manager and what it owns) leave the list while the program exits, after
// statics made later than their holder are gone.
std::vector<ChildOwner*>& Living() {
  static auto* living = new std::vector<ChildOwner*>();
  return *living;
}

}  // namespace

ChildOwner::ChildOwner() {
  Living().push_back(this);
}

ChildOwner::~ChildOwner() {
  auto& living = Living();
  living.erase(std::remove(living.begin(), living.end(), this), living.end());
}

std::int32_t ChildOwner::AttachChild(Chara* child, std::int32_t dx, std::int32_t dy) {
  links.push_back(AcquireChildLink(child, dx, dy));
  child->MoveTo(static_cast<std::int32_t>(static_cast<std::uint32_t>(rect.left) + dx),
                static_cast<std::int32_t>(static_cast<std::uint32_t>(rect.top) + dy));
  // Registered as the facade registers any sprite: without a window there
  // is nothing to register with.
  return owner != nullptr ? owner->AddChara(child) : 0;
}

void ChildOwner::DetachChild(Chara* child) {
  const auto it = std::find_if(links.begin(), links.end(),
                               [child](const ChildLink* link) { return link->child == child; });
  if (it == links.end()) return;
  (*it)->inUse = 0;
  *it = links.back();
  links.pop_back();
  if (owner != nullptr) owner->RemoveChara(child, false);
}

const std::vector<ChildOwner*>& LivingChildOwners() {
  return Living();
}
