/*
 * Fills a buffer the caller has sized from an open font file, repeating short reads until it is
 * full or one fails.
 */
#include "platform/gdi/FontFileBytes.h"

namespace platform {

bool ReadExactly(OpenedFile& file, std::uint64_t offset, std::vector<std::uint8_t>& out) {
  // Subtracting only after the first test keeps the size from wrapping.
  if (offset > file.Size() || out.size() > file.Size() - offset) return false;
  std::size_t done = 0;
  while (done < out.size()) {
    const std::int64_t got = file.ReadAt(offset + done, out.data() + done, out.size() - done);
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace platform
