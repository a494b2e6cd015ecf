#include "script/tree/ScriptArena.h"

#include <sys/mman.h>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// The blocks of arenas that ended, kept for the next arena. A scenario is
// read again into a new database when the old one is released; memory the
// process touched before is cheaper than fresh pages from the system, each
// of which costs a page fault on its first write. Holds at most
// kKeptBytes; blocks are taken back by exact size and alignment (an arena
// asks for the same sizes each time).
class BlockPool final : public std::pmr::memory_resource {
 public:
  static constexpr std::size_t kKeptBytes = std::size_t{96} << 20;

 private:
  struct Block {
    void* memory;
    std::size_t bytes;
    std::size_t alignment;
  };

  void* do_allocate(std::size_t bytes, std::size_t alignment) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (std::size_t i = blocks_.size(); i-- > 0;) {
        if (blocks_[i].bytes != bytes || blocks_[i].alignment != alignment) continue;
        void* memory = blocks_[i].memory;
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(i));
        kept_ -= bytes;
        return memory;
      }
    }
    if (IsLarge(bytes, alignment)) {
      void* memory = std::aligned_alloc(kLargePage, RoundedUp(bytes));
      if (memory == nullptr) throw std::bad_alloc();
      // Large pages: the arena's first writes fault once per 2 MB instead
      // of once per 4 KB (a hint; the system may ignore it).
      madvise(memory, RoundedUp(bytes), MADV_HUGEPAGE);
      return memory;
    }
    return ::operator new(bytes, std::align_val_t(alignment));
  }

  void do_deallocate(void* memory, std::size_t bytes, std::size_t alignment) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (kept_ + bytes <= kKeptBytes) {
        blocks_.push_back({memory, bytes, alignment});
        kept_ += bytes;
        return;
      }
    }
    if (IsLarge(bytes, alignment)) {
      std::free(memory);
      return;
    }
    // The unsized form: the sized one is left out by compilers that do not
    // turn on sized deallocation by default.
    ::operator delete(memory, std::align_val_t(alignment));
  }

  static constexpr std::size_t kLargePage = std::size_t{2} << 20;
  static bool IsLarge(std::size_t bytes, std::size_t alignment) {
    return bytes >= kLargePage / 2 && alignment <= kLargePage;
  }
  static std::size_t RoundedUp(std::size_t bytes) {
    return (bytes + kLargePage - 1) / kLargePage * kLargePage;
  }

  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
    return this == &other;
  }

  std::mutex mutex_;
  std::vector<Block> blocks_;
  std::size_t kept_ = 0;
};

// Never destroyed: an arena may end during the program's exit, after the
// static objects.
BlockPool& Pool() {
  static BlockPool* const pool = new BlockPool();
  return *pool;
}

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

ScriptArena::ScriptArena() : memory_(kFirstBlock, &Pool()) {}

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
