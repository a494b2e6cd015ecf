#pragma once

// Where a database keeps what the script files define. Reading a large
// scenario makes some hundred thousand small objects (map entries, values,
// statements, expression nodes); taking each from the heap, and giving each
// back one by one, cost more than the reading itself. An arena hands out
// memory from large blocks and frees the blocks all at once, when the
// database that owns it and the last value or statement handed out from it
// are gone.
//
// Tree nodes (ScriptElement, ExpresElement) derive from ScriptArenaNode:
// a node made with plain new (std::make_unique) lives on the heap as
// before; a node made with MakeInArena lives in the arena, and deleting it
// runs its destructor and leaves the memory to the arena. Shared values and
// statements (MakeSharedInArena) keep their own use counts, so each still
// ends with its last holder; the arena's memory stays until the last of
// them ends.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <new>
#include <utility>

class ScriptArena {
 public:
  ScriptArena(const ScriptArena&) = delete;
  ScriptArena& operator=(const ScriptArena&) = delete;

  // A new arena, held by the returned reference.
  class Ref;
  static Ref Create();

  void* Allocate(std::size_t size, std::size_t alignment) {
    handedOut_.fetch_add(size, std::memory_order_relaxed);
    return memory_.allocate(size, alignment);
  }
  // For containers that keep their entries here (freeing is a no-op).
  std::pmr::memory_resource* Resource() { return &counted_; }
  // The bytes handed out so far, to nodes and to containers: what the
  // arena holds for them, which is never given back while it lives.
  std::uint64_t BytesHandedOut() const { return handedOut_.load(std::memory_order_relaxed); }
  // Counts with them what a node of the arena holds on the heap beyond the
  // texts its reader counts (a name set's tree nodes).
  void CountHeld(std::uint64_t bytes) { handedOut_.fetch_add(bytes, std::memory_order_relaxed); }

  void Retain() noexcept { holders_.fetch_add(1, std::memory_order_relaxed); }
  void Release() noexcept {
    if (holders_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

 private:
  ScriptArena();
  ~ScriptArena() = default;

  // The containers' way to the memory, counted as Allocate counts.
  class Counted final : public std::pmr::memory_resource {
   public:
    explicit Counted(ScriptArena& arena) : arena_(arena) {}

   private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
      return arena_.Allocate(bytes, alignment);
    }
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
      return this == &other;
    }
    ScriptArena& arena_;
  };

  std::atomic<std::int64_t> holders_{0};
  std::atomic<std::uint64_t> handedOut_{0};
  std::pmr::monotonic_buffer_resource memory_;
  Counted counted_{*this};
};

// One counted hold on an arena.
class ScriptArena::Ref {
 public:
  Ref() = default;
  explicit Ref(ScriptArena* arena) noexcept : arena_(arena) {
    if (arena_) arena_->Retain();
  }
  Ref(const Ref& other) noexcept : Ref(other.arena_) {}
  Ref(Ref&& other) noexcept : arena_(std::exchange(other.arena_, nullptr)) {}
  Ref& operator=(Ref other) noexcept {
    std::swap(arena_, other.arena_);
    return *this;
  }
  ~Ref() {
    if (arena_) arena_->Release();
  }
  ScriptArena* get() const { return arena_; }
  ScriptArena& operator*() const { return *arena_; }
  ScriptArena* operator->() const { return arena_; }

 private:
  ScriptArena* arena_ = nullptr;
};

// An allocator for std::allocate_shared that takes memory from an arena.
// The arena is held from the allocation to its release; copies of the
// allocator itself hold nothing.
template <class T>
class ScriptArenaAllocator {
 public:
  using value_type = T;

  explicit ScriptArenaAllocator(ScriptArena& arena) noexcept : arena_(&arena) {}
  template <class U>
  ScriptArenaAllocator(const ScriptArenaAllocator<U>& other) noexcept : arena_(other.arena_) {}

  T* allocate(std::size_t count) {
    T* memory = static_cast<T*>(arena_->Allocate(count * sizeof(T), alignof(T)));
    arena_->Retain();
    return memory;
  }
  void deallocate(T*, std::size_t) noexcept { arena_->Release(); }

  template <class U>
  bool operator==(const ScriptArenaAllocator<U>& other) const noexcept {
    return arena_ == other.arena_;
  }

 private:
  template <class U>
  friend class ScriptArenaAllocator;
  ScriptArena* arena_;
};

// The base of the tree nodes: new and delete know whether a node came from
// an arena.
class ScriptArenaNode {
 public:
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, ScriptArena& arena);
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void* node) noexcept;
  static void operator delete(void* node, ScriptArena& arena) noexcept;
  static void operator delete(void*, void*) noexcept {}
};

// A node in the arena, owned like one from std::make_unique.
template <class T, class... Args>
std::unique_ptr<T> MakeInArena(ScriptArena& arena, Args&&... args) {
  return std::unique_ptr<T>(new (arena) T(std::forward<Args>(args)...));
}

// A shared value or statement in the arena.
template <class T, class... Args>
std::shared_ptr<T> MakeSharedInArena(ScriptArena& arena, Args&&... args) {
  return std::allocate_shared<T>(ScriptArenaAllocator<T>(arena), std::forward<Args>(args)...);
}

// A node in the arena when one is given, else on the heap.
template <class T, class... Args>
std::unique_ptr<T> MakeNode(ScriptArena* arena, Args&&... args) {
  return arena ? MakeInArena<T>(*arena, std::forward<Args>(args)...)
               : std::make_unique<T>(std::forward<Args>(args)...);
}
