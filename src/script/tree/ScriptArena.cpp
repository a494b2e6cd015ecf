#include "script/tree/ScriptArena.h"

namespace {

// Every node made through ScriptArenaNode's new is preceded by this header,
// which keeps the alignment new guarantees.
struct alignas(std::max_align_t) NodeHeader {
  bool inArena;
};

constexpr std::size_t kFirstBlock = 64 * 1024;

void* Place(void* memory, bool inArena) {
  auto* header = ::new (memory) NodeHeader{inArena};
  return header + 1;
}

}  // namespace

ScriptArena::ScriptArena() : memory_(kFirstBlock) {}

ScriptArena::Ref ScriptArena::Create() {
  return Ref(new ScriptArena());
}

void* ScriptArenaNode::operator new(std::size_t size) {
  return Place(::operator new(sizeof(NodeHeader) + size), false);
}

void* ScriptArenaNode::operator new(std::size_t size, ScriptArena& arena) {
  return Place(arena.Allocate(sizeof(NodeHeader) + size, alignof(NodeHeader)), true);
}

void ScriptArenaNode::operator delete(void* node) noexcept {
  if (node == nullptr) return;
  NodeHeader* header = static_cast<NodeHeader*>(node) - 1;
  if (!header->inArena) ::operator delete(header);
}

void ScriptArenaNode::operator delete(void*, ScriptArena&) noexcept {}
