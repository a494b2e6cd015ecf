#pragma once

// A save file read through a stream a piece at a time: each piece is read
// from the file when the reader gets to it and turned back from the scramble
// in place, so that reading a save takes memory for one piece besides what
// the reader keeps, and reads the file only as far as the reader goes (a
// save's sections end where its format says; what lies after them is never
// read but for the rest of the piece they end in). A plain file (without the
// scramble's magic) is read as it is. Positions are the descrambled
// contents' (the payload's, after the scramble's header): tellg and seekg
// work on them, a piece read again when the reader goes back.

#include <cstdint>
#include <streambuf>
#include <string>
#include <vector>

#include "core/files/Scramble.h"
#include "platform/sys/Files.h"

class SaveFileBuffer : public std::streambuf {
 public:
  // The bytes read from the file at a time.
  static constexpr std::size_t kPieceBytes = std::size_t{64} << 10;

  enum class Opened : std::uint8_t {
    Ready,     // the file is open; reading starts at the payload's first byte
    Missing,   // no regular file there
    TooLarge,  // larger than the bound: refused from its size, nothing read
  };

  Opened Open(const std::string& path, std::uint64_t maxBytes);
  // The bytes read from the file so far, the scramble's header included.
  std::uint64_t BytesRead() const { return bytesRead_; }

 protected:
  int_type underflow() override;
  pos_type seekoff(off_type offset, std::ios_base::seekdir from,
                   std::ios_base::openmode which) override;
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

 private:
  // The payload's offset of the next byte the reader gets.
  std::uint64_t Position() const;
  // Makes the buffer empty, the next read to start at the payload's offset.
  void EmptyAt(std::uint64_t position);

  platform::OpenedFile file_;
  bool scrambled_ = false;
  ScrambleKey key_{};
  // Where the payload starts in the file, and its length.
  std::uint64_t start_ = 0;
  std::uint64_t length_ = 0;
  // The payload's offset of the buffer's first byte.
  std::uint64_t pieceAt_ = 0;
  std::vector<char> piece_;
  std::uint64_t bytesRead_ = 0;
};
