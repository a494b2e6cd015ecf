/*
 * Keeps a list of the living owners, in order of construction: each enters itself when constructed
 * and leaves when destroyed.
 */
#include "core/ChildOwner.h"

#include <algorithm>

#include "core/ChildLink.h"

namespace {

std::vector<ChildOwner*>& Living() {
  static std::vector<ChildOwner*> living;
  return living;
}

}  // namespace

ChildOwner::ChildOwner() {
  Living().push_back(this);
}

ChildOwner::~ChildOwner() {
  auto& living = Living();
  living.erase(std::remove(living.begin(), living.end(), this), living.end());
}

const std::vector<ChildOwner*>& LivingChildOwners() {
  return Living();
}
