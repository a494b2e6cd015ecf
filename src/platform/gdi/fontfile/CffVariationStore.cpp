/*
 * Gathers from a CFF2 variation store what weighing a blend takes: the number of axes, and how
 * many regions each data set names. The region coordinates are bounds-checked but not read. An
 * offset of 0 means no store and succeeds with the outputs untouched.
 */
#include "platform/gdi/fontfile/CffSubtables.h"

namespace platform::cff {

bool ReadVariationStore(TableReader& reader, std::uint64_t offset,
                        std::vector<CffVariationData>& data, std::uint32_t& axes) {
  if (offset == 0) return true;
  std::uint64_t at = 0;
  std::uint32_t format = 0, regionListOffset = 0, dataCount = 0, regionCount = 0;
  if (!TableOffset(0, offset, at) || !reader.Seek(at) || !reader.Skip(2)) return false;
  // The region list and data offsets count from here, past the two-byte length.
  const std::uint64_t store = reader.Position();
  if (!reader.Read(2, format) || format != 1 || !reader.Read(4, regionListOffset) ||
      !reader.Read(2, dataCount) || !reader.Fits(std::uint64_t{dataCount} * 4))
    return false;
  std::vector<std::uint32_t> dataOffsets(dataCount);
  for (std::uint32_t& dataOffset : dataOffsets) reader.Read(4, dataOffset);
  if (!reader.Seek(store + regionListOffset) || !reader.Read(2, axes) ||
      !reader.Read(2, regionCount) || !reader.Fits(std::uint64_t{regionCount} * axes * 6))
    return false;
  data.resize(dataCount);
  for (std::uint32_t i = 0; i < dataCount; ++i) {
    std::uint32_t indices = 0;
    if (!reader.Seek(store + dataOffsets[i]) || !reader.Skip(4) || !reader.Read(2, indices) ||
        !reader.Fits(std::uint64_t{indices} * 2))
      return false;
    data[i].regions = indices;
    for (std::uint32_t k = 0; k < indices; ++k) {
      std::uint32_t region = 0;
      reader.Read(2, region);
      // A bad index spoils this set alone; Blend raises the error if the set is selected.
      if (region >= regionCount) data[i].usable = false;
    }
  }
  return true;
}

}  // namespace platform::cff
