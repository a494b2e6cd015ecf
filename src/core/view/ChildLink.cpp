#include "core/view/ChildLink.h"

#include "core/view/ChildOwner.h"

namespace {

// The pool owns its links: those still in it when the program ends go with
// it.
struct LinkPool {
  std::vector<ChildLink*> links;
  ~LinkPool() {
    for (ChildLink* link : links) delete link;
  }
};

std::vector<ChildLink*>& Pool() {
  static LinkPool pool;
  return pool.links;
}

}  // namespace

ChildLink* AcquireChildLink(Chara* child, std::int32_t dx, std::int32_t dy) {
  ChildLink* link = nullptr;
  for (ChildLink* candidate : Pool()) {
    if (candidate->inUse == 0) {
      link = candidate;
      break;
    }
  }
  if (link == nullptr) {
    link = new ChildLink();
    Pool().push_back(link);
  }
  link->child = child;
  link->dx = dx;
  link->dy = dy;
  link->inUse = 1;
  return link;
}

void ResetChildLinkPool() {
  for (ChildLink* link : Pool()) link->inUse = 0;
  // A carrier that outlives the scene (a pooled or long-lived object) still
  // moves its children through its links; handing those links to other
  // children would tie two carriers to one link.
  for (ChildOwner* owner : LivingChildOwners()) {
    for (ChildLink* link : owner->links) link->inUse = 1;
  }
}

void FreeChildLinkPool() {
  for (ChildLink* link : Pool()) delete link;
  Pool().clear();
  // Carriers that survive shutdown must not reach freed links.
  for (ChildOwner* owner : LivingChildOwners()) owner->links.clear();
}

const std::vector<ChildLink*>& ChildLinkPool() {
  return Pool();
}
