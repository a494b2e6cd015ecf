#include "support/DeflateStreams.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstddef>

namespace testsupport {

namespace {

// Bits least significant first, as deflate packs them; Huffman codes are
// given most significant bit first and put reversed.
class Bits {
 public:
  explicit Bits(std::vector<std::uint8_t>& out) : out_(out) {}
  void Put(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) PutBit((value >> i) & 1);
  }
  void PutCode(std::uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) PutBit((code >> i) & 1);
  }
  void Align() {
    while (filled_ != 0) PutBit(0);
  }

 private:
  void PutBit(std::uint32_t bit) {
    current_ = static_cast<std::uint8_t>(current_ | (bit << filled_));
    if (++filled_ == 8) {
      out_.push_back(current_);
      current_ = 0;
      filled_ = 0;
    }
  }
  std::vector<std::uint8_t>& out_;
  std::uint8_t current_ = 0;
  int filled_ = 0;
};

// The order in which a dynamic block gives its code length code's lengths.
constexpr std::array<int, 19> kLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                              11, 4,  12, 3, 13, 2, 14, 1, 15};

// A block header of the fewest codes: symbol 256 alone (the end of the
// block) in one bit, one distance code; the 256 zero lengths before it in
// two runs.
void PutSmallestDynamic(Bits& bits) {
  bits.Put(0, 1);   // not the last block
  bits.Put(2, 2);   // dynamic codes
  bits.Put(0, 5);   // 257 length codes
  bits.Put(0, 5);   // 1 distance code
  bits.Put(14, 4);  // 18 code length codes
  // Code lengths 18 (a run of zeros) in 1 bit: code 0; 0 and 1 in 2 bits:
  // codes 10 and 11.
  for (int i = 0; i < 18; ++i) {
    const int symbol = kLengthOrder[i];
    bits.Put(symbol == 18 ? 1 : symbol == 0 || symbol == 1 ? 2 : 0, 3);
  }
  bits.PutCode(0, 1), bits.Put(138 - 11, 7);  // 138 zeros
  bits.PutCode(0, 1), bits.Put(118 - 11, 7);  // 118 zeros
  bits.PutCode(3, 2);                         // symbol 256: length 1
  bits.PutCode(2, 2);                         // the distance code: length 0
  bits.PutCode(0, 1);                         // the end of the block
}

// The canonical codes of the lengths (0: no code).
std::vector<std::uint32_t> CanonicalCodes(const std::vector<int>& lengths) {
  std::array<std::uint32_t, 17> count{};
  for (int length : lengths) ++count[length];
  count[0] = 0;
  std::array<std::uint32_t, 17> next{};
  for (int length = 1; length <= 16; ++length)
    next[length] = (next[length - 1] + count[length - 1]) << 1;
  std::vector<std::uint32_t> codes(lengths.size());
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    if (lengths[i] != 0) codes[i] = next[lengths[i]]++;
  }
  return codes;
}

// A block header of every code a block may have, the longest ones most of
// them, so that the tables zlib builds have the most entries: 286 length
// codes (one each of 1 to 6 bits, 232 of 14, 48 of 15) and 30 distance
// codes (one each of 1 to 10 bits, 12 of 14, 8 of 15), complete codes; their
// lengths given one by one (length 1 in 3 bits, 2 to 15 in 4).
void PutFullDynamic(Bits& bits) {
  std::vector<int> lengths;
  for (int length = 1; length <= 6; ++length) lengths.push_back(length);
  lengths.insert(lengths.end(), 232, 14);
  lengths.insert(lengths.end(), 48, 15);
  for (int length = 1; length <= 10; ++length) lengths.push_back(length);
  lengths.insert(lengths.end(), 12, 14);
  lengths.insert(lengths.end(), 8, 15);
  std::vector<int> lengthCode(19, 4);
  lengthCode[0] = 0;
  lengthCode[1] = 3;
  lengthCode[16] = lengthCode[17] = lengthCode[18] = 0;
  const std::vector<std::uint32_t> codes = CanonicalCodes(lengthCode);
  bits.Put(0, 1);
  bits.Put(2, 2);
  bits.Put(286 - 257, 5);
  bits.Put(30 - 1, 5);
  bits.Put(19 - 4, 4);
  for (int symbol : kLengthOrder) bits.Put(static_cast<std::uint32_t>(lengthCode[symbol]), 3);
  for (int length : lengths) bits.PutCode(codes[length], lengthCode[length]);
  const std::vector<int> literals(lengths.begin(), lengths.begin() + 286);
  bits.PutCode(CanonicalCodes(literals)[256], literals[256]);
}

void PutEmpty(Bits& bits, EmptyBlock kind) {
  switch (kind) {
    case EmptyBlock::Dynamic:
      PutSmallestDynamic(bits);
      break;
    case EmptyBlock::DynamicFull:
      PutFullDynamic(bits);
      break;
    case EmptyBlock::Fixed:
      bits.Put(0, 1);
      bits.Put(1, 2);
      bits.PutCode(0, 7);  // symbol 256 is the fixed code 0000000
      break;
    case EmptyBlock::Stored:
      bits.Put(0, 1);
      bits.Put(0, 2);
      bits.Align();
      bits.Put(0, 16);
      bits.Put(0xFFFF, 16);
      break;
  }
}

// The data deflated by zlib alone, with no header or checksum.
std::vector<std::uint8_t> RawDeflate(const std::vector<std::uint8_t>& data) {
  z_stream stream{};
  deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(data.size())));
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace

std::vector<std::uint8_t> ZlibWithEmptyBlocks(const std::vector<std::uint8_t>& data,
                                              EmptyBlock kind, std::int64_t blocks,
                                              bool compressed) {
  std::vector<std::uint8_t> out = {0x78, 0x01};
  // Blocks of a whole number of bytes are written once and copied.
  std::vector<std::uint8_t> unit;
  std::int64_t perUnit = 0;
  {
    Bits bits(unit);
    do {
      PutEmpty(bits, kind);
      ++perUnit;
    } while (perUnit % 8 != 0 && kind != EmptyBlock::Stored);
  }
  std::int64_t left = blocks;
  out.reserve(out.size() + static_cast<std::size_t>(blocks / perUnit + 1) * unit.size() +
              data.size() + data.size() / 65535 * 5 + 16);
  for (; left >= perUnit; left -= perUnit) out.insert(out.end(), unit.begin(), unit.end());
  Bits bits(out);
  for (; left > 0; --left) PutEmpty(bits, kind);
  if (compressed) {
    PutEmpty(bits, EmptyBlock::Stored);
    const std::vector<std::uint8_t> deflated = RawDeflate(data);
    out.insert(out.end(), deflated.begin(), deflated.end());
  }
  std::size_t at = 0;
  while (!compressed) {
    const std::size_t piece = std::min<std::size_t>(data.size() - at, 65535);
    const bool last = at + piece == data.size();
    bits.Put(last ? 1 : 0, 1);
    bits.Put(0, 2);
    bits.Align();
    bits.Put(static_cast<std::uint32_t>(piece), 16);
    bits.Put(static_cast<std::uint32_t>(piece ^ 0xFFFF), 16);
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
               data.begin() + static_cast<std::ptrdiff_t>(at + piece));
    at += piece;
    if (at >= data.size()) break;
  }
  const uLong check = adler32(adler32(0, nullptr, 0), data.data(), static_cast<uInt>(data.size()));
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(check >> (8 * i)));
  return out;
}

}  // namespace testsupport
