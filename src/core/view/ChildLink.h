#pragma once

// The pooled link of a child sprite to the ChildOwner that carries it. Links
// live in one global pool from their first use to shutdown and are
// recycled scene by scene.

#include <cstdint>
#include <vector>

class Chara;

struct ChildLink {
  std::uint8_t inUse = 0;
  Chara* child = nullptr;
  // The child's top-left relative to the owner's top-left.
  std::int32_t dx = 0;
  std::int32_t dy = 0;
};

// The first free link of the pool (a new one when all are taken), filled
// and marked in use.
ChildLink* AcquireChildLink(Chara* child, std::int32_t dx, std::int32_t dy);
// At the end of a scene: frees every link that no living carrier still
// holds. Nothing is deleted.
void ResetChildLinkPool();
// Shutdown: deletes every link and empties the pool.
void FreeChildLinkPool();
// The pool in allocation order (for the renderer's and the tests' eyes).
const std::vector<ChildLink*>& ChildLinkPool();
