/*
 * Serves a save file's payload as a seekable input stream that holds one piece at a time. Open has
 * to come first: it sets where the payload starts, its length and the key. underflow then loads
 * and descrambles the piece at the current position, and the seeks either move within that piece
 * or drop it so that the next read loads another.
 */
#include "script/save/SaveFileBuffer.h"

#include <algorithm>
#include <cstring>

SaveFileBuffer::Opened SaveFileBuffer::Open(const std::string& path, std::uint64_t maxBytes) {
  EmptyAt(0);
  bytesRead_ = 0;
  scrambled_ = false;
  // With the length at zero, reading after a failed Open gives the end of the file at once.
  start_ = length_ = 0;
  if (!file_.Open(path)) return Opened::Missing;
  const std::uint64_t size = file_.Size();
  if (size > maxBytes) return Opened::TooLarge;
  std::uint8_t head[ScrambleHeaderSize] = {};
  if (size >= ScrambleHeaderSize) {
    const std::int64_t got = file_.ReadAt(0, head, sizeof head);
    if (got != static_cast<std::int64_t>(sizeof head)) return Opened::Missing;
    bytesRead_ += sizeof head;
    scrambled_ = IsScrambled(head, sizeof head);
  }
  if (scrambled_) {
    std::memcpy(key_.data(), head + (ScrambleHeaderSize - ScrambleKeySize), ScrambleKeySize);
    start_ = ScrambleHeaderSize;
  }
  // A plain file starts at 0, so the bytes looked at above are read again as contents. A file
  // shorter than the header counts as plain, which keeps this subtraction from wrapping.
  length_ = size - start_;
  return Opened::Ready;
}

std::uint64_t SaveFileBuffer::Position() const {
  // At the end of a piece this is the offset of the next one; with no piece held the difference is
  // 0.
  return pieceAt_ + static_cast<std::uint64_t>(gptr() - eback());
}

void SaveFileBuffer::EmptyAt(std::uint64_t position) {
  pieceAt_ = position;
  setg(nullptr, nullptr, nullptr);
}

SaveFileBuffer::int_type SaveFileBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  const std::uint64_t position = Position();
  if (position >= length_) return traits_type::eof();
  // Never past the size the file had when it was opened: a file that grows
  // while it is read adds nothing.
  const auto want =
      static_cast<std::size_t>(std::min<std::uint64_t>(kPieceBytes, length_ - position));
  piece_.resize(kPieceBytes);
  // A payload of 100000 bytes is asked for as 65536 and then 34464. A short read does no harm, as
  // the next call goes on from the bytes that arrived.
  const std::int64_t got = file_.ReadAt(start_ + position, piece_.data(), want);
  if (got <= 0) return traits_type::eof();
  const auto count = static_cast<std::size_t>(got);
  bytesRead_ += count;
  if (scrambled_) {
    DescramblePiece(key_, start_ + position, reinterpret_cast<std::uint8_t*>(piece_.data()), count);
  }
  pieceAt_ = position;
  setg(piece_.data(), piece_.data(), piece_.data() + count);
  return traits_type::to_int_type(*gptr());
}

SaveFileBuffer::pos_type SaveFileBuffer::seekoff(off_type offset, std::ios_base::seekdir from,
                                                 std::ios_base::openmode which) {
  const pos_type failed(off_type(-1));
  if ((which & std::ios_base::in) == 0) return failed;
  std::int64_t base = 0;
  if (from == std::ios_base::cur) base = static_cast<std::int64_t>(Position());
  if (from == std::ios_base::end) base = static_cast<std::int64_t>(length_);
  const std::int64_t target = base + static_cast<std::int64_t>(offset);
  // The length itself is a valid target, so seeking to the end works.
  if (target < 0 || static_cast<std::uint64_t>(target) > length_) return failed;
  const auto to = static_cast<std::uint64_t>(target);
  const auto held = static_cast<std::uint64_t>(egptr() - eback());
  // A target just past the piece is accepted too: the pointers then meet and the next read calls
  // underflow. tellg, a seek by 0, thus keeps the piece.
  if (eback() != nullptr && to >= pieceAt_ && to <= pieceAt_ + held) {
    setg(eback(), eback() + static_cast<std::ptrdiff_t>(to - pieceAt_), egptr());
  } else {
    EmptyAt(to);
  }
  return pos_type(static_cast<off_type>(to));
}

SaveFileBuffer::pos_type SaveFileBuffer::seekpos(pos_type position, std::ios_base::openmode which) {
  return seekoff(off_type(position), std::ios_base::beg, which);
}
