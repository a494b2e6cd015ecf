#pragma once

// What the process's threads reserve of its address space, bounded before
// the first thread starts (the game program and the headless driver call
// it first thing). Most of a game's address space went to threads that
// hold little: each thread that allocates gets a heap of its own from the
// C library (64 MiB reserved each, up to eight a processor core), and
// Mesa's software renderer starts two threads a core, each with such a
// heap and a stack of the process default. On a machine of 16 cores that
// was 2.1 GB of heaps and 270 MB of stacks for 0.5 GB held.
//
// A setting made beforehand in the environment (MALLOC_ARENA_MAX,
// LP_NUM_THREADS) is kept.

namespace platform {

// The C library's heaps: the main one, and one that every other thread
// shares. The engine allocates on its main thread; the others (sound, the
// renderer's) allocate little, and each keeps a cache of its own for small
// blocks.
inline constexpr int kMostMallocArenas = 2;
// The software renderer's threads of each kind, at most as many as there
// are cores: the game draws every frame at 25 frames a second in a window
// with two.
inline constexpr unsigned kMostRendererThreads = 2;

void BoundThreadReservations();

}  // namespace platform
