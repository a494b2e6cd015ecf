#include "platform/audio/OggPageReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/AudioProbe.h"
#include "support/Fixtures.h"
#include "support/OggPages.h"
#include "support/TempDir.h"

namespace {

using platform::OggPage;
using platform::OggPageReader;
using testsupport::FalseOggPages;
using testsupport::MakeOggPage;
using testsupport::OggPageBytes;

// (serial, sequence) of every page the reader finds in the bytes.
std::vector<std::pair<std::uint32_t, std::uint32_t>> PagesFound(const std::string& bytes) {
  testsupport::TempDir dir;
  const auto path = dir.Write("pages.ogg", bytes);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> found;
  for (const auto& page : testsupport::ReadOggPages(path)) {
    found.emplace_back(page.serial, page.sequence);
  }
  return found;
}

TEST(OggPageReaderTest, AFixtureReadsBackToTheSameBytes) {
  // Every page found, with its fields and checksum, and nothing else.
  for (const char* name : {"tone_300ms.ogg", "stereo_22k.ogg", "noise_2s.ogg", "empty.ogg"}) {
    const auto path = testsupport::SoundFixture(name);
    const auto pages = testsupport::ReadOggPages(path);
    EXPECT_GE(pages.size(), 2u) << name;
    EXPECT_EQ(testsupport::OggFileBytes(pages), testsupport::ReadBytes(path)) << name;
    EXPECT_TRUE(pages.front().IsFirst()) << name;
    EXPECT_TRUE(pages.back().IsLast()) << name;
  }
}

TEST(OggPageReaderTest, DamagedPagesArePassedOverAndTheRestIsFound) {
  const std::string first = OggPageBytes(MakeOggPage(7, 0, {30}, OggPage::kFirst, 0));
  const OggPage middlePage = MakeOggPage(7, 1, {100, 600, 20});
  const std::string middle = OggPageBytes(middlePage);
  const std::string last = OggPageBytes(MakeOggPage(7, 2, {40}, OggPage::kLast, 500));

  std::string badChecksum = middle;
  badChecksum[middle.size() / 2] ^= 0x20;
  std::string badVersion = middle;
  badVersion[4] = 1;
  // Segment sizes that claim more body than there is: the claim runs into
  // the next page, and the checksum (made over what is there) fails.
  OggPage longLacing = middlePage;
  longLacing.lacing.back() = 200;
  // A flag that no page has, under a checksum that holds.
  OggPage unknownFlag = middlePage;
  unknownFlag.headerType = 0x08;
  // More segment sizes than the file has bytes, at its very end.
  const std::string cutHeader = std::string("OggS\0\0", 6) + std::string(20, '\0') + "\xFF";

  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> expected;
  };
  const Case cases[] = {
      {"whole", first + middle + last, {{7, 0}, {7, 1}, {7, 2}}},
      {"bad checksum", first + badChecksum + last, {{7, 0}, {7, 2}}},
      {"version not 0", first + badVersion + last, {{7, 0}, {7, 2}}},
      {"a flag no page has", first + OggPageBytes(unknownFlag) + last, {{7, 0}, {7, 2}}},
      {"segments past the body", first + OggPageBytes(longLacing) + last, {{7, 0}, {7, 2}}},
      {"truncated last page", first + middle + last.substr(0, last.size() - 5), {{7, 0}, {7, 1}}},
      {"truncated in its header", first + middle.substr(0, 20), {{7, 0}}},
      {"header cut at the end", first + cutHeader, {{7, 0}}},
      {"bytes between pages",
       "junk" + first + "OggSOgg" + middle + std::string(3000, 'x') + last,
       {{7, 0}, {7, 1}, {7, 2}}},
      {"a false pattern claiming a long body",
       first + "OggS" + std::string(22, '\0') + std::string(1, '\xFF') + std::string(255, '\xFF') +
           middle + last,
       {{7, 0}, {7, 1}, {7, 2}}},
      {"no page at all", std::string(100000, 'O'), {}},
      {"empty file", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(PagesFound(c.bytes), c.expected) << c.what;
}

TEST(OggPageReaderTest, TheLargestPageIsRead) {
  OggPage page = MakeOggPage(3, 0, {});
  page.lacing.assign(255, 255);
  page.body.assign(255 * 255, 0x5A);
  page.headerType = OggPage::kContinued;
  const std::string bytes = OggPageBytes(page) + OggPageBytes(MakeOggPage(3, 1, {10}));
  ASSERT_EQ(bytes.size() - OggPageBytes(MakeOggPage(3, 1, {10})).size(),
            OggPageReader::kMaxPageBytes);
  testsupport::TempDir dir;
  const auto pages = testsupport::ReadOggPages(dir.Write("big.ogg", bytes));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].body, page.body);
  EXPECT_TRUE(pages[0].IsContinued());
}

TEST(OggPageReaderTest, TheSearchForAPageGivesUpPastItsBound) {
  const std::string page = OggPageBytes(MakeOggPage(7, 0, {30}, OggPage::kFirst, 0));
  // False capture patterns, then the page 5000 bytes from the start; a
  // second page 300 bytes after the first.
  std::string junk;
  while (junk.size() < 5000) junk += "OggS\0\xFF";
  junk.resize(5000);
  const std::string bytes =
      junk + page + std::string(300, 'x') + OggPageBytes(MakeOggPage(7, 1, {9}));
  testsupport::TempDir dir;
  const auto path = dir.Write("late.ogg", bytes).string();
  struct Case {
    std::uint64_t firstLimit, secondLimit;
    std::vector<std::uint32_t> found;
  };
  const Case cases[] = {{5001, 301, {0, 1}}, {5000, 301, {}}, {5001, 300, {0}}};
  for (const auto& c : cases) {
    OggPageReader reader;
    ASSERT_TRUE(reader.Open(path));
    std::vector<std::uint32_t> found;
    OggPage got;
    if (reader.Next(&got, c.firstLimit)) {
      found.push_back(got.sequence);
      EXPECT_EQ(reader.Tell(), junk.size() + page.size());
      if (reader.Next(&got, c.secondLimit)) found.push_back(got.sequence);
    }
    EXPECT_EQ(found, c.found) << c.firstLimit << ", " << c.secondLimit;
  }
}

TEST(OggPageReaderTest, ASearchChecksAtMostTwiceTheBytesItPassesBesidesItsAllowance) {
  // A page, a stretch of false pages, then eight pages of a stream. The
  // flags 0xFF cannot be a page's; 0 can, and only the checksum tells.
  const std::string first = OggPageBytes(MakeOggPage(7, 0, {30}, OggPage::kFirst, 0));
  std::string rest;
  for (std::uint32_t sequence = 1; sequence <= 8; ++sequence) {
    rest += OggPageBytes(MakeOggPage(7, sequence, {700, 1200}));
  }
  const std::uint64_t pageBytes = rest.size() / 8;
  struct Case {
    std::size_t falseBytes;
    char flags;
    bool allFound;       // the first page after the stretch too
    bool onlyPageCheck;  // no checksum but the page's
  };
  const Case cases[] = {{0, 0, true, true},
                        {100, 0, true, false},
                        {40000, 0, false, false},
                        {256 << 10, 0, false, false},
                        {256 << 10, '\xFF', true, true}};
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.falseBytes) + " bytes, flags " +
                             std::to_string(static_cast<unsigned char>(c.flags));
    testsupport::TempDir dir;
    const auto path =
        dir.Write("false.ogg", first + FalseOggPages(c.falseBytes, c.flags) + rest).string();
    OggPageReader reader;
    ASSERT_TRUE(reader.Open(path));
    OggPage page;
    ASSERT_TRUE(reader.Next(&page)) << what;
    const std::uint64_t from = reader.Tell();
    const std::uint64_t checked = reader.CheckedBytes();
    ASSERT_TRUE(reader.Next(&page)) << what;
    const std::uint64_t passed = reader.Tell() - from;
    EXPECT_LE(reader.CheckedBytes() - checked, OggPageReader::kCheckAllowance + 2 * passed) << what;
    if (c.onlyPageCheck) {
      EXPECT_EQ(reader.CheckedBytes() - checked, pageBytes) << what;
    }
    // The pages after the stretch are found; the first of them may be
    // passed over unchecked when the false pages have used the allowance.
    std::vector<std::uint32_t> found = {page.sequence};
    while (reader.Next(&page)) found.push_back(page.sequence);
    EXPECT_TRUE(!c.allFound || found.front() == 1) << what;
    if (found.front() == 1) found.erase(found.begin());
    EXPECT_EQ(found, (std::vector<std::uint32_t>{2, 3, 4, 5, 6, 7, 8})) << what;
  }
}

TEST(OggPageReaderTest, RestartReadsFromTheFirstPageAgain) {
  OggPageReader reader;
  ASSERT_TRUE(reader.Open(testsupport::SoundFixture("noise_2s.ogg").string()));
  OggPage page;
  std::vector<std::uint32_t> firstPass;
  while (reader.Next(&page)) firstPass.push_back(page.sequence);
  ASSERT_GE(firstPass.size(), 5u);
  ASSERT_TRUE(reader.Restart());
  std::vector<std::uint32_t> again;
  while (reader.Next(&page)) again.push_back(page.sequence);
  EXPECT_EQ(again, firstPass);
  reader.Close();
  EXPECT_FALSE(reader.Restart());
  EXPECT_FALSE(reader.Next(&page));
}

}  // namespace
