#include "platform/audio/VorbisHeaders.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform {

namespace {

// The bits of a packet as the library's bit reader hands them out: least
// significant first, at most 32 at a time, and -1 for a read past the end,
// after which every read is -1.
class PacketBits {
 public:
  explicit PacketBits(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::int64_t Read(int count) {
    if (over_ || count > 32 || bit_ + static_cast<std::uint64_t>(count) > bytes_.size() * 8) {
      over_ = true;
      return -1;
    }
    std::uint64_t value = 0;
    for (int done = 0; done < count;) {
      const std::uint64_t at = bit_ >> 3;
      const int shift = static_cast<int>(bit_ & 7);
      const int take = std::min(8 - shift, count - done);
      const std::uint64_t bits = (bytes_[at] >> shift) & ((1u << take) - 1);
      value |= bits << done;
      done += take;
      bit_ += static_cast<std::uint64_t>(take);
    }
    return static_cast<std::int64_t>(value);
  }
  // Passes over bits already known to lie within the packet.
  void Skip(std::uint64_t count) { bit_ += count; }
  // The bytes read so far, a part byte counted whole (one past the end
  // once a read has gone past it), as the library counts them.
  std::uint64_t BytesTaken() const { return over_ ? bytes_.size() + 1 : (bit_ + 7) / 8; }
  std::uint64_t BytesLeft() const {
    const std::uint64_t taken = BytesTaken();
    return taken >= bytes_.size() ? 0 : bytes_.size() - taken;
  }
  // Signed, as the library's checks compare it.
  std::int64_t StorageLessTaken() const {
    return static_cast<std::int64_t>(bytes_.size()) - static_cast<std::int64_t>(BytesTaken());
  }
  bool Over() const { return over_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::uint64_t bit_ = 0;
  bool over_ = false;
};

// Bits needed for value (0 for 0).
int BitsOf(std::uint64_t value) {
  return static_cast<int>(std::bit_width(value));
}

bool StartsAs(PacketBits& bits, int type) {
  if (bits.Read(8) != type) return false;
  for (char letter : {'v', 'o', 'r', 'b', 'i', 's'}) {
    if (bits.Read(8) != letter) return false;
  }
  return true;
}

// What a codebook holds, as far as the weight needs it.
struct Book {
  std::uint64_t entries = 0;
  std::uint64_t dimensions = 0;
  int lookup = 0;
};

// The largest value v with v^dimensions <= entries (the values of each
// dimension of a lookup table of type 1).
std::uint64_t LatticeValues(std::uint64_t entries, std::uint64_t dimensions) {
  if (entries < 1 || dimensions == 0) return 0;
  if (dimensions == 1) return entries;
  auto fits = [&](std::uint64_t v) {
    std::uint64_t product = 1;
    for (std::uint64_t i = 0; i < dimensions; ++i) {
      if (product > entries / v) return false;
      product *= v;
    }
    return product <= entries;
  };
  std::uint64_t low = 1;
  std::uint64_t high = std::min<std::uint64_t>(entries, 1u << 12) + 1;
  while (high - low > 1) {
    const std::uint64_t middle = (low + high) / 2;
    (fits(middle) ? low : high) = middle;
  }
  return low;
}

// The weight's terms, in steps of about a nanosecond at the costliest and
// in bytes, calibrated by bench_SoundWeightBench.
// Every entry of a book: its length read and kept, and the library's walks
// over all of them while it makes the decode tables.
constexpr std::uint64_t kStepsPerEntry = 12;
constexpr std::uint64_t kBytesPerEntry = 1;
// Every entry a book uses: its code made, sorted and kept in four tables.
constexpr std::uint64_t kStepsPerUsedEntry = 64;
constexpr std::uint64_t kBytesPerUsedEntry = 17;
// Each value of a lookup table as the library unpacks it for decoding
// (used entries × dimensions), and each quantized value as it is read.
constexpr std::uint64_t kStepsPerValue = 12;
constexpr std::uint64_t kBytesPerValue = 4;
constexpr std::uint64_t kStepsPerQuantValue = 4;
constexpr std::uint64_t kBytesPerQuantValue = 8;
// What any book, floor, residue, mapping or mode costs besides (its
// records, its first decode table, the allocations).
constexpr std::uint64_t kStepsPerPart = 4096;
constexpr std::uint64_t kBytesPerPart = 4096;
// A residue's map of partition words: one allocation a word and its digits.
constexpr std::uint64_t kStepsPerPartitionWord = 40;
constexpr std::uint64_t kBytesPerPartitionWord = 40;
constexpr std::uint64_t kStepsPerPartitionDigit = 4;
constexpr std::uint64_t kBytesPerPartitionDigit = 4;
// The transforms and windows of the two block sizes, and the decoder's
// buffers of each channel (its samples and the block's work areas).
constexpr std::uint64_t kStepsPerBlockSample = 48;
constexpr std::uint64_t kBytesPerBlockSample = 8;
constexpr std::uint64_t kBytesPerChannelSample = 24;
// A floor of type 0 keeps a map of each block size's half.
constexpr std::uint64_t kBytesPerFloorSample = 4;
// A decoded sample: the transform, the window, the residue's first stage
// and the conversion; each further residue stage and coupling step, and a
// floor of type 0 its order.
constexpr std::uint64_t kStepsPerSample = 24;
constexpr std::uint64_t kStepsPerStage = 4;

class Weigher {
 public:
  Weigher(const VorbisSetupBounds& bounds, VorbisSetupWeight* weight)
      : bounds_(bounds), weight_(*weight) {}

  // False once a bound is passed.
  bool Add(std::uint64_t steps, std::uint64_t bytes) {
    weight_.steps = Saturated(weight_.steps, steps);
    weight_.bytes = Saturated(weight_.bytes, bytes);
    return WithinBounds();
  }
  bool WithinBounds() const {
    return weight_.steps <= bounds_.mostSteps && weight_.bytes <= bounds_.mostBytes &&
           weight_.largestBookEntries <= bounds_.mostBookEntries;
  }
  VorbisSetupWeight& Weight() { return weight_; }

  static std::uint64_t Times(std::uint64_t a, std::uint64_t b) {
    if (a != 0 && b > UINT64_MAX / a) return UINT64_MAX;
    return a * b;
  }

 private:
  static std::uint64_t Saturated(std::uint64_t a, std::uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
  }

  const VorbisSetupBounds& bounds_;
  VorbisSetupWeight& weight_;
};

enum class Step : std::uint8_t { kOn, kUnreadable, kTooCostly };

// One codebook, read as the library reads it.
Step ReadBook(PacketBits& bits, Weigher& weigher, Book* book) {
  if (bits.Read(24) != 0x564342) return Step::kUnreadable;
  const std::int64_t dimensions = bits.Read(16);
  const std::int64_t entries = bits.Read(24);
  if (dimensions < 0 || entries < 0) return Step::kUnreadable;
  if (BitsOf(static_cast<std::uint64_t>(dimensions)) + BitsOf(static_cast<std::uint64_t>(entries)) >
      24)
    return Step::kUnreadable;
  book->entries = static_cast<std::uint64_t>(entries);
  book->dimensions = static_cast<std::uint64_t>(dimensions);
  std::uint64_t used = 0;
  const std::int64_t ordered = bits.Read(1);
  if (ordered == 0) {
    const std::int64_t sparse = bits.Read(1);
    if (sparse < 0) return Step::kUnreadable;
    if ((entries * (sparse != 0 ? 1 : 5) + 7) >> 3 > bits.StorageLessTaken())
      return Step::kUnreadable;
    // The bits are there: a book that would pass a bound is refused
    // before they are walked.
    if (!weigher.Add(Weigher::Times(book->entries, kStepsPerEntry),
                     Weigher::Times(book->entries, kBytesPerEntry)))
      return Step::kTooCostly;
    if (sparse == 0) {
      used = book->entries;
      bits.Skip(book->entries * 5);
    } else {
      for (std::uint64_t i = 0; i < book->entries; ++i) {
        const std::int64_t flag = bits.Read(1);
        if (flag < 0) return Step::kUnreadable;
        if (flag == 0) continue;
        if (bits.Read(5) < 0) return Step::kUnreadable;
        ++used;
      }
    }
  } else if (ordered == 1) {
    std::int64_t length = bits.Read(5) + 1;
    if (length == 0) return Step::kUnreadable;
    for (std::int64_t i = 0; i < entries;) {
      const std::int64_t count = bits.Read(BitsOf(static_cast<std::uint64_t>(entries - i)));
      if (count < 0) return Step::kUnreadable;
      if (length > 32 || count > entries - i || (count > 0 && ((count - 1) >> (length - 1)) > 1))
        return Step::kUnreadable;
      i += count;
      ++length;
    }
    used = book->entries;
    if (!weigher.Add(Weigher::Times(book->entries, kStepsPerEntry),
                     Weigher::Times(book->entries, kBytesPerEntry)))
      return Step::kTooCostly;
  } else {
    return Step::kUnreadable;
  }
  weigher.Weight().largestBookEntries = std::max(weigher.Weight().largestBookEntries, used);
  if (!weigher.Add(Weigher::Times(used, kStepsPerUsedEntry) + kStepsPerPart,
                   Weigher::Times(used, kBytesPerUsedEntry) + kBytesPerPart))
    return Step::kTooCostly;

  const std::int64_t lookup = bits.Read(4);
  if (lookup < 0) return Step::kUnreadable;
  book->lookup = static_cast<int>(lookup);
  if (lookup == 0) return Step::kOn;
  if (lookup > 2) return Step::kUnreadable;
  bits.Read(32);  // the least value
  bits.Read(32);  // the step
  const std::int64_t quantBits = bits.Read(4) + 1;
  if (bits.Read(1) < 0) return Step::kUnreadable;
  const std::uint64_t quantValues = lookup == 1 ? LatticeValues(book->entries, book->dimensions)
                                                : book->entries * book->dimensions;
  if (static_cast<std::int64_t>((quantValues * static_cast<std::uint64_t>(quantBits) + 7) >> 3) >
      bits.StorageLessTaken())
    return Step::kUnreadable;
  bits.Skip(quantValues * static_cast<std::uint64_t>(quantBits));
  // The lookup table unpacked for every entry used, each of its values.
  const std::uint64_t values = Weigher::Times(used, book->dimensions);
  if (!weigher.Add(Weigher::Times(quantValues, kStepsPerQuantValue) +
                       Weigher::Times(values, kStepsPerValue) +
                       (lookup == 1 ? Weigher::Times(book->entries, 2) : 0),
                   Weigher::Times(quantValues, kBytesPerQuantValue) +
                       Weigher::Times(values, kBytesPerValue)))
    return Step::kTooCostly;
  return Step::kOn;
}

struct Setup {
  std::vector<Book> books;
  std::uint64_t floors = 0;
  std::uint64_t residues = 0;
  std::uint64_t mostFloorOrder = 0;
  std::uint64_t floorZeroes = 0;
  std::uint64_t mostStages = 0;
  std::uint64_t mostCouplingSteps = 0;
};

Step ReadFloor(PacketBits& bits, Setup& setup, Weigher& weigher) {
  const std::int64_t type = bits.Read(16);
  const auto books = static_cast<std::int64_t>(setup.books.size());
  if (type == 0) {
    const std::int64_t order = bits.Read(8);
    const std::int64_t rate = bits.Read(16);
    const std::int64_t barkMap = bits.Read(16);
    bits.Read(6);
    bits.Read(8);
    const std::int64_t bookCount = bits.Read(4) + 1;
    if (order < 1 || rate < 1 || barkMap < 1 || bookCount < 1) return Step::kUnreadable;
    for (std::int64_t j = 0; j < bookCount; ++j) {
      const std::int64_t book = bits.Read(8);
      if (book < 0 || book >= books) return Step::kUnreadable;
      const Book& b = setup.books[static_cast<std::size_t>(book)];
      if (b.lookup == 0 || b.dimensions < 1) return Step::kUnreadable;
    }
    setup.mostFloorOrder = std::max(setup.mostFloorOrder, static_cast<std::uint64_t>(order));
    ++setup.floorZeroes;
  } else if (type == 1) {
    const std::int64_t partitions = bits.Read(5);
    if (partitions < 0) return Step::kUnreadable;
    std::int64_t classes[32] = {};
    std::int64_t mostClass = -1;
    for (std::int64_t j = 0; j < partitions; ++j) {
      classes[j] = bits.Read(4);
      if (classes[j] < 0) return Step::kUnreadable;
      mostClass = std::max(mostClass, classes[j]);
    }
    std::int64_t dimensions[16] = {};
    for (std::int64_t j = 0; j <= mostClass; ++j) {
      dimensions[j] = bits.Read(3) + 1;
      const std::int64_t subclasses = bits.Read(2);
      if (subclasses < 0) return Step::kUnreadable;
      std::int64_t master = 0;
      if (subclasses != 0) master = bits.Read(8);
      if (master < 0 || master >= books) return Step::kUnreadable;
      for (std::int64_t k = 0; k < (std::int64_t{1} << subclasses); ++k) {
        const std::int64_t sub = bits.Read(8) - 1;
        if (sub < -1 || sub >= books) return Step::kUnreadable;
      }
    }
    bits.Read(2);
    const std::int64_t rangeBits = bits.Read(4);
    if (rangeBits < 0) return Step::kUnreadable;
    std::int64_t count = 0;
    for (std::int64_t j = 0; j < partitions; ++j) {
      count += dimensions[classes[j]];
      // The library's most posts of a floor.
      if (count > 63) return Step::kUnreadable;
    }
    for (std::int64_t k = 0; k < count; ++k) {
      const std::int64_t post = bits.Read(static_cast<int>(rangeBits));
      if (post < 0 || post >= (std::int64_t{1} << rangeBits)) return Step::kUnreadable;
    }
  } else {
    return Step::kUnreadable;
  }
  ++setup.floors;
  return weigher.Add(kStepsPerPart, kBytesPerPart) ? Step::kOn : Step::kTooCostly;
}

Step ReadResidue(PacketBits& bits, Setup& setup, Weigher& weigher) {
  const std::int64_t type = bits.Read(16);
  if (type < 0 || type > 2) return Step::kUnreadable;
  bits.Read(24);
  bits.Read(24);
  bits.Read(24);
  const std::int64_t partitions = bits.Read(6) + 1;
  const std::int64_t groupBook = bits.Read(8);
  if (groupBook < 0) return Step::kUnreadable;
  std::int64_t stageBooks = 0;
  std::uint64_t stages = 0;
  for (std::int64_t j = 0; j < partitions; ++j) {
    std::int64_t cascade = bits.Read(3);
    const std::int64_t more = bits.Read(1);
    if (more < 0) return Step::kUnreadable;
    if (more != 0) {
      const std::int64_t high = bits.Read(5);
      if (high < 0) return Step::kUnreadable;
      cascade |= high << 3;
    }
    stageBooks += std::popcount(static_cast<std::uint64_t>(cascade) & 0xFF);
    stages = std::max<std::uint64_t>(stages, static_cast<std::uint64_t>(BitsOf(cascade & 0xFF)));
  }
  const auto books = static_cast<std::int64_t>(setup.books.size());
  std::vector<std::int64_t> stageBookList;
  for (std::int64_t j = 0; j < stageBooks; ++j) {
    const std::int64_t book = bits.Read(8);
    if (book < 0) return Step::kUnreadable;
    stageBookList.push_back(book);
  }
  if (groupBook >= books) return Step::kUnreadable;
  for (std::int64_t book : stageBookList) {
    if (book >= books || setup.books[static_cast<std::size_t>(book)].lookup == 0)
      return Step::kUnreadable;
  }
  // The words of partitions the group book can name, each a digit a
  // dimension: the library makes a map of all of them.
  const Book& group = setup.books[static_cast<std::size_t>(groupBook)];
  if (group.dimensions < 1) return Step::kUnreadable;
  std::uint64_t words = 1;
  for (std::uint64_t d = 0; d < group.dimensions; ++d) {
    words *= static_cast<std::uint64_t>(partitions);
    if (words > group.entries) return Step::kUnreadable;
  }
  setup.mostStages = std::max(setup.mostStages, stages);
  ++setup.residues;
  const std::uint64_t digits = Weigher::Times(words, group.dimensions);
  const bool within =
      weigher.Add(Weigher::Times(words, kStepsPerPartitionWord) +
                      Weigher::Times(digits, kStepsPerPartitionDigit) + kStepsPerPart,
                  Weigher::Times(words, kBytesPerPartitionWord) +
                      Weigher::Times(digits, kBytesPerPartitionDigit) + kBytesPerPart);
  return within ? Step::kOn : Step::kTooCostly;
}

Step ReadMapping(PacketBits& bits, int channels, Setup& setup, Weigher& weigher) {
  if (bits.Read(16) != 0 || channels <= 0) return Step::kUnreadable;
  std::int64_t submaps = 1;
  const std::int64_t hasSubmaps = bits.Read(1);
  if (hasSubmaps < 0) return Step::kUnreadable;
  if (hasSubmaps != 0) submaps = bits.Read(4) + 1;
  if (submaps <= 0) return Step::kUnreadable;
  const std::int64_t coupled = bits.Read(1);
  if (coupled < 0) return Step::kUnreadable;
  if (coupled != 0) {
    const std::int64_t steps = bits.Read(8) + 1;
    if (steps <= 0) return Step::kUnreadable;
    const int width = BitsOf(static_cast<std::uint64_t>(channels - 1));
    for (std::int64_t i = 0; i < steps; ++i) {
      const std::int64_t magnitude = bits.Read(width);
      const std::int64_t angle = bits.Read(width);
      if (magnitude < 0 || angle < 0 || magnitude == angle || magnitude >= channels ||
          angle >= channels)
        return Step::kUnreadable;
    }
    setup.mostCouplingSteps = std::max(setup.mostCouplingSteps, static_cast<std::uint64_t>(steps));
  }
  if (bits.Read(2) != 0) return Step::kUnreadable;
  if (submaps > 1) {
    for (int i = 0; i < channels; ++i) {
      const std::int64_t submap = bits.Read(4);
      if (submap < 0 || submap >= submaps) return Step::kUnreadable;
    }
  }
  for (std::int64_t i = 0; i < submaps; ++i) {
    bits.Read(8);
    const std::int64_t floor = bits.Read(8);
    if (floor < 0 || floor >= static_cast<std::int64_t>(setup.floors)) return Step::kUnreadable;
    const std::int64_t residue = bits.Read(8);
    if (residue < 0 || residue >= static_cast<std::int64_t>(setup.residues))
      return Step::kUnreadable;
  }
  return weigher.Add(kStepsPerPart, kBytesPerPart) ? Step::kOn : Step::kTooCostly;
}

VorbisSetupVerdict Verdict(Step step) {
  return step == Step::kTooCostly ? VorbisSetupVerdict::kTooCostly
                                  : VorbisSetupVerdict::kUnreadable;
}

}  // namespace

VorbisSetupVerdict WeighVorbisSetup(std::span<const std::uint8_t> packet, int channels,
                                    int shortBlock, int longBlock, const VorbisSetupBounds& bounds,
                                    VorbisSetupWeight* weight) {
  *weight = VorbisSetupWeight{};
  Weigher weigher(bounds, weight);
  PacketBits bits(packet);
  if (!StartsAs(bits, 5) || channels < 1 || shortBlock < 1 || longBlock < shortBlock)
    return VorbisSetupVerdict::kUnreadable;
  // The decoder's buffers and transforms, whatever the header says.
  const auto blocks =
      static_cast<std::uint64_t>(shortBlock) + static_cast<std::uint64_t>(longBlock);
  if (!weigher.Add(blocks * kStepsPerBlockSample,
                   blocks * kBytesPerBlockSample + static_cast<std::uint64_t>(channels) *
                                                       static_cast<std::uint64_t>(longBlock) *
                                                       kBytesPerChannelSample))
    return VorbisSetupVerdict::kTooCostly;

  Setup setup;
  const std::int64_t books = bits.Read(8) + 1;
  if (books <= 0) return VorbisSetupVerdict::kUnreadable;
  for (std::int64_t i = 0; i < books; ++i) {
    Book book;
    const Step step = ReadBook(bits, weigher, &book);
    if (step != Step::kOn) return Verdict(step);
    setup.books.push_back(book);
  }
  const std::int64_t times = bits.Read(6) + 1;
  if (times <= 0) return VorbisSetupVerdict::kUnreadable;
  for (std::int64_t i = 0; i < times; ++i) {
    if (bits.Read(16) != 0) return VorbisSetupVerdict::kUnreadable;
  }
  const std::int64_t floors = bits.Read(6) + 1;
  if (floors <= 0) return VorbisSetupVerdict::kUnreadable;
  for (std::int64_t i = 0; i < floors; ++i) {
    const Step step = ReadFloor(bits, setup, weigher);
    if (step != Step::kOn) return Verdict(step);
  }
  // A floor of type 0 keeps a map of each block size's half samples.
  if (!weigher.Add(0, setup.floorZeroes * blocks / 2 * kBytesPerFloorSample))
    return VorbisSetupVerdict::kTooCostly;
  const std::int64_t residues = bits.Read(6) + 1;
  if (residues <= 0) return VorbisSetupVerdict::kUnreadable;
  for (std::int64_t i = 0; i < residues; ++i) {
    const Step step = ReadResidue(bits, setup, weigher);
    if (step != Step::kOn) return Verdict(step);
  }
  const std::int64_t mappings = bits.Read(6) + 1;
  if (mappings <= 0) return VorbisSetupVerdict::kUnreadable;
  for (std::int64_t i = 0; i < mappings; ++i) {
    const Step step = ReadMapping(bits, channels, setup, weigher);
    if (step != Step::kOn) return Verdict(step);
  }
  const std::int64_t modes = bits.Read(6) + 1;
  if (modes <= 0) return VorbisSetupVerdict::kUnreadable;
  for (std::int64_t i = 0; i < modes; ++i) {
    bits.Read(1);
    const std::int64_t window = bits.Read(16);
    const std::int64_t transform = bits.Read(16);
    const std::int64_t mapping = bits.Read(8);
    if (window != 0 || transform != 0 || mapping < 0 || mapping >= mappings)
      return VorbisSetupVerdict::kUnreadable;
  }
  if (bits.Read(1) != 1) return VorbisSetupVerdict::kUnreadable;
  if (!weigher.Add(static_cast<std::uint64_t>(modes) * kStepsPerPart,
                   static_cast<std::uint64_t>(modes) * kBytesPerPart))
    return VorbisSetupVerdict::kTooCostly;
  weight->stepsPerSample = kStepsPerSample + setup.mostStages * kStepsPerStage +
                           setup.mostFloorOrder +
                           setup.mostCouplingSteps / static_cast<std::uint64_t>(channels);
  return VorbisSetupVerdict::kWeighed;
}

bool IsReadableVorbisComment(std::span<const std::uint8_t> packet) {
  PacketBits bits(packet);
  if (!StartsAs(bits, 3)) return false;
  // The library's reads as it makes them: 32-bit counts taken as signed
  // ints, each length no longer than the bytes of the packet.
  const auto size = static_cast<std::int64_t>(packet.size());
  auto readInt = [&bits]() -> std::int64_t {
    const std::int64_t value = bits.Read(32);
    return value < 0 ? -1 : static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  };
  const std::int64_t vendor = readInt();
  if (vendor < 0 || vendor > size - 8) return false;
  // The library reads a string byte by byte, past the end as well (each
  // such read is -1 and stays so).
  auto passString = [&bits](std::int64_t length) {
    const std::uint64_t within =
        std::min<std::uint64_t>(static_cast<std::uint64_t>(length), bits.BytesLeft());
    bits.Skip(within * 8);
    if (within < static_cast<std::uint64_t>(length)) bits.Read(8);
  };
  passString(vendor);
  const std::int64_t comments = readInt();
  if (comments < 0 || comments > (bits.StorageLessTaken() >> 2)) return false;
  for (std::int64_t i = 0; i < comments; ++i) {
    const std::int64_t length = readInt();
    if (length < 0 || length > bits.StorageLessTaken()) return false;
    passString(length);
  }
  return bits.Read(1) == 1;
}

const std::vector<std::uint8_t>& EmptyVorbisComment() {
  static const std::vector<std::uint8_t> packet = {3, 'v', 'o', 'r', 'b', 'i', 's', 0,
                                                   0, 0,   0,   0,   0,   0,   0,   1};
  return packet;
}

}  // namespace platform
