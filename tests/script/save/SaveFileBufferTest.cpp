// A save file read through a stream a piece at a time: the bytes it gives
// are the descrambled file's, whichever pieces they lie in and wherever the
// reader seeks; it reads the file only as far as the reader goes and
// refuses a file past the bound from its size.

#include <gtest/gtest.h>

#include <filesystem>
#include <istream>
#include <iterator>
#include <string>
#include <vector>

#include "core/Random.h"
#include "core/files/Scramble.h"
#include "script/save/SaveFileBuffer.h"
#include "support/Fifo.h"
#include "support/TempDir.h"

namespace {

constexpr std::size_t kPiece = SaveFileBuffer::kPieceBytes;

// Payload bytes that differ from piece to piece and within a key's length.
std::string Payload(std::size_t length) {
  std::string bytes(length, '\0');
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

std::string Scrambled(const std::string& payload) {
  std::string file = std::string(ScrambleHeaderSize, '\0') + payload;
  SeedRand(5);
  ScrambleData(reinterpret_cast<std::uint8_t*>(file.data()), file.size());
  return file;
}

std::string ReadAll(std::istream& in) {
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SaveFileBufferTest, GivesTheDescrambledBytesAcrossPieces) {
  testsupport::TempDir dir;
  const std::string payload = Payload(2 * kPiece + 1000);
  struct Case {
    const char* what;
    std::string file;
    std::string expected;
  };
  const Case cases[] = {
      {"scrambled", Scrambled(payload), payload},
      {"plain", payload, payload},
      {"plain and shorter than the scramble's header", "abc", "abc"},
      {"the scramble's header alone", Scrambled(""), ""},
  };
  for (const Case& c : cases) {
    SaveFileBuffer file;
    ASSERT_EQ(file.Open(dir.Write("a.sav", c.file).string(), 1 << 30),
              SaveFileBuffer::Opened::Ready)
        << c.what;
    std::istream in(&file);
    EXPECT_EQ(ReadAll(in), c.expected) << c.what;
    // A plain file's first bytes are read twice: as a possible header too.
    EXPECT_GE(file.BytesRead(), c.file.size()) << c.what;
    EXPECT_LE(file.BytesRead(), c.file.size() + ScrambleHeaderSize) << c.what;
  }
}

TEST(SaveFileBufferTest, SeekingGivesTheSameBytesInAnyPiece) {
  testsupport::TempDir dir;
  const std::string payload = Payload(3 * kPiece);
  SaveFileBuffer file;
  ASSERT_EQ(file.Open(dir.Write("a.sav", Scrambled(payload)).string(), 1 << 30),
            SaveFileBuffer::Opened::Ready);
  std::istream in(&file);
  std::string part(100, '\0');
  in.read(part.data(), 100);
  EXPECT_EQ(in.tellg(), std::streampos(100));
  // Forward into the last piece, back into the first and within a piece.
  for (const std::size_t at : {2 * kPiece + 5, std::size_t{3}, kPiece - 50, kPiece - 20}) {
    in.seekg(static_cast<std::streamoff>(at));
    in.read(part.data(), 100);
    ASSERT_TRUE(in) << at;
    EXPECT_EQ(part, payload.substr(at, 100)) << at;
    EXPECT_EQ(in.tellg(), std::streampos(static_cast<std::streamoff>(at + 100)));
  }
  in.seekg(static_cast<std::streamoff>(payload.size() + 1));
  EXPECT_TRUE(in.fail());
}

TEST(SaveFileBufferTest, ReadsTheFileOnlyAsFarAsTheReaderGoes) {
  testsupport::TempDir dir;
  const auto path = dir.Write("big.sav", Scrambled(Payload(1000)));
  std::filesystem::resize_file(path, std::uint64_t{1} << 30);  // sparse
  SaveFileBuffer file;
  ASSERT_EQ(file.Open(path.string(), std::uint64_t{1} << 30), SaveFileBuffer::Opened::Ready);
  std::istream in(&file);
  std::string start(1000, '\0');
  in.read(start.data(), 1000);
  EXPECT_EQ(start, Payload(1000));
  EXPECT_EQ(file.BytesRead(), ScrambleHeaderSize + kPiece);
}

TEST(SaveFileBufferTest, RefusesWhatIsNoSaveOrTooLargeWithoutReadingIt) {
  testsupport::TempDir dir;
  const auto path = dir.Write("big.sav", Scrambled(Payload(10)));
  std::filesystem::resize_file(path, 4096);
  const auto fifo = dir.Path() / "pipe.sav";
  testsupport::MakeFifo(fifo);
  SaveFileBuffer file;
  EXPECT_EQ(file.Open(path.string(), 4095), SaveFileBuffer::Opened::TooLarge);
  EXPECT_EQ(file.BytesRead(), 0u);
  EXPECT_EQ(file.Open(path.string(), 4096), SaveFileBuffer::Opened::Ready);
  EXPECT_EQ(file.Open((dir.Path() / "none.sav").string(), 4096), SaveFileBuffer::Opened::Missing);
  EXPECT_EQ(file.Open(dir.Path().string(), 4096), SaveFileBuffer::Opened::Missing);
  EXPECT_TRUE(testsupport::FinishesWithoutWaitingOn(
      {fifo}, [&] { EXPECT_EQ(file.Open(fifo.string(), 4096), SaveFileBuffer::Opened::Missing); }));
  // A refused file gives nothing.
  std::istream in(&file);
  EXPECT_EQ(ReadAll(in), "");
}

}  // namespace
