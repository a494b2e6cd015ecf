#pragma once

// A sprite that carries child sprites (a unit's weapon and marks, a
// territory's labels): the facade's move operations take every child along
// to the owner's top-left plus the child's offset.

#include <cstdint>
#include <vector>

#include "core/view/Chara.h"

struct ChildLink;

class ChildOwner : public Chara {
 public:
  ChildOwner();
  // Frees the vector only: the links stay in their pool and the children
  // belong to whoever made them.
  ~ChildOwner() override;

  bool IsChildOwner() override { return true; }

  // Links the child at (dx, dy) from this object's top-left, places it
  // there and registers it with this object's window as the facade's
  // AddChara does. Returns the serial given by the model.
  std::int32_t AttachChild(Chara* child, std::int32_t dx, std::int32_t dy);
  // Unlinks the child and unregisters it from this object's window without
  // deleting it; nothing when the child is not attached here.
  void DetachChild(Chara* child);

  std::vector<ChildLink*> links;
};

// Every carrier alive now, in order of construction; the link pool's reset
// keeps their links.
const std::vector<ChildOwner*>& LivingChildOwners();
