#include "platform/gdi/fontfile/FaceCheck.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/gdi/fontfile/FontFileBounds.h"

namespace platform {

namespace {

// The height the face is set to: what a size keeps hardly depends on it.
constexpr FT_UInt kCheckPixels = 26;

// The check library's memory, counted: what it holds now, the most it may
// hold (past it an allocation fails, and the library gives up the face),
// and what it allocated in all since the count was last reset.
struct CheckMemory {
  std::uint64_t live = 0;
  std::uint64_t most = UINT64_MAX;
  std::uint64_t allocated = 0;
  bool refused = false;
};

CheckMemory& CheckMemoryCount() {
  static CheckMemory counted;
  return counted;
}

// Each block carries its size before it, for the count when it is freed.
constexpr std::size_t kCheckBlockHeader = alignof(std::max_align_t);

std::size_t& CheckBlockSize(void* block) {
  return *reinterpret_cast<std::size_t*>(static_cast<char*>(block) - kCheckBlockHeader);
}

void* CheckAllocate(FT_Memory, long size) {
  CheckMemory& counted = CheckMemoryCount();
  const auto bytes = static_cast<std::size_t>(size);
  if (counted.live + bytes > counted.most) {
    counted.refused = true;
    return nullptr;
  }
  char* start = static_cast<char*>(std::malloc(bytes + kCheckBlockHeader));
  if (!start) return nullptr;
  counted.live += bytes;
  counted.allocated += bytes;
  void* block = start + kCheckBlockHeader;
  CheckBlockSize(block) = bytes;
  return block;
}

void CheckFree(FT_Memory, void* block) {
  if (!block) return;
  CheckMemoryCount().live -= CheckBlockSize(block);
  std::free(static_cast<char*>(block) - kCheckBlockHeader);
}

void* CheckReallocate(FT_Memory memory, long, long size, void* block) {
  void* moved = CheckAllocate(memory, size);
  if (!moved || !block) return moved;
  std::memcpy(moved, block, std::min(CheckBlockSize(block), static_cast<std::size_t>(size)));
  CheckFree(memory, block);
  return moved;
}

// One library for the checks, never closed; a face is opened and closed
// within one check, under the lock.
std::mutex& CheckMutex() {
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

FT_Library CheckLibrary() {
  static FT_MemoryRec_ memory{nullptr, CheckAllocate, CheckFree, CheckReallocate};
  static FT_Library library = [] {
    FT_Library made = nullptr;
    if (FT_New_Library(&memory, &made) != 0) return static_cast<FT_Library>(nullptr);
    FT_Add_Default_Modules(made);
    FT_Set_Default_Properties(made);
    return made;
  }();
  return library;
}

// The copy read as the text library reads a font it opens from memory:
// through a read function, so that the font library copies what it keeps.
struct CheckedCopy {
  FontBytes bytes;
  std::uint64_t read = 0;
};

unsigned long ReadCopy(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                       unsigned long count) {
  auto* copy = static_cast<CheckedCopy*>(stream->descriptor.pointer);
  if (offset > copy->bytes.size()) return 0;
  count = std::min<unsigned long>(count, copy->bytes.size() - offset);
  if (count > 0) std::memcpy(buffer, copy->bytes.data() + offset, count);
  copy->read += count;
  return count;
}

}  // namespace

CheckedFace CheckFace(FontBytes drawn, std::uint32_t face) {
  std::lock_guard lock(CheckMutex());
  CheckedFace checked;
  FT_Library library = CheckLibrary();
  if (!library) return checked;
  CheckedCopy copy{drawn};
  FT_StreamRec stream{};
  stream.size = static_cast<unsigned long>(drawn.size());
  stream.read = ReadCopy;
  stream.descriptor.pointer = &copy;
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = &stream;
  CheckMemory& counted = CheckMemoryCount();
  const std::uint64_t before = counted.live;
  counted.most = before + kMostFaceHeldBytes;
  counted.allocated = 0;
  counted.refused = false;
  FT_Face opened = nullptr;
  if (FT_Open_Face(library, &args, static_cast<FT_Long>(face), &opened) == 0) {
    const std::int64_t cell = std::int64_t{opened->ascender} - opened->descender;
    if (FT_IS_TRICKY(opened)) {
      checked.verdict = FaceVerdict::NeedsHinting;
    } else if (cell <= 0 || opened->units_per_EM > kMostEmCells * cell) {
      checked.verdict = FaceVerdict::CellTooSmall;
    } else {
      FT_Set_Pixel_Sizes(opened, 0, kCheckPixels);
      checked.verdict = FaceVerdict::Opens;
    }
    checked.heldBytes = counted.live - before + kFontRecordBytes;
    FT_Done_Face(opened);
  }
  if (counted.refused) checked.verdict = FaceVerdict::HoldsTooMuch;
  checked.openingBytes = copy.read + counted.allocated;
  counted.most = UINT64_MAX;
  return checked;
}

}  // namespace platform
