// A font file's copy reserves room in proportion to what the file holds,
// and a registered copy keeps no room it does not fill: every copy kept
// the room reserved for the largest character maps and loca tables a file
// may have (53.5 MB, and 256 KiB a face), so that 940 small fonts held
// 47.5 GB of address space.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/gdi/Font.h"
#include "platform/gdi/PrivateFonts.h"
#include "platform/gdi/fontfile/FontFileWeigher.h"
#include "support/CffFiles.h"
#include "support/TempDir.h"
#include "support/TrueTypeFiles.h"

namespace platform {
namespace {

using testsupport::PlainFace;

constexpr std::uint32_t kLastMapped = 0x3FFFF;

std::uint32_t Be32At(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// The font file (not a collection) with its table of the tag put in place.
std::string WithTable(const std::string& file, const std::string& tag, const std::string& table) {
  std::map<std::string, std::string> tables;
  const std::uint32_t count = Be32At(file, 4) >> 16;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t record = 12 + 16 * i;
    tables[file.substr(record, 4)] =
        file.substr(Be32At(file, record + 8), Be32At(file, record + 12));
  }
  tables[tag] = table;
  return testsupport::SfntFile(Be32At(file, 0), tables);
}

// A format 13 character map of one group: the characters of the first four
// planes shown by glyph 1, which a map written anew holds as a group a
// character (a map of every character would make the font library hold
// more than a face may).
std::string WideCharacterMap() {
  std::string t;
  const auto put = [&t](std::uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
      t.push_back(static_cast<char>(value >> shift));
  };
  put(0, 2);
  put(1, 2);
  put(3, 2);
  put(10, 2);
  put(12, 4);
  put(13, 2);
  put(0, 2);
  put(28, 4);
  put(0, 4);
  put(1, 4);
  put(0, 4);
  put(kLastMapped, 4);
  put(1, 4);
  return t;
}

struct Case {
  const char* name;
  std::string bytes;
  std::size_t drawnAtLeast = 0;
};

std::vector<Case> Cases() {
  testsupport::CffFont cff;
  cff.charstrings = {testsupport::Charstring("endchar"),
                     testsupport::Charstring("0 0 rmoveto 100 0 rlineto 0 100 rlineto endchar")};
  const std::string otf = testsupport::OpenTypeCffFont(cff);
  return {
      {"plain.ttf", testsupport::TrueTypeFont(PlainFace("Probe Sans"))},
      {"pair.ttc",
       testsupport::TrueTypeCollection({PlainFace("Probe A"), PlainFace("Probe B")}, 2)},
      {"plain.woff", testsupport::WoffFont(testsupport::TrueTypeFont(PlainFace("Probe Woff")))},
      {"plain.otf", otf},
      // Its character map written anew holds some 3 MB, more than the
      // room its file's map was given.
      {"wide.otf", WithTable(otf, "cmap", WideCharacterMap()), 12 * kLastMapped},
  };
}

FontBytes AsBytes(const std::string& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

TEST(FontCopyRoomTest, TheWeighingReservesInProportionToTheFile) {
  for (const Case& c : Cases()) {
    const WeighedFontFile weighed = WeighFontFile(AsBytes(c.bytes));
    ASSERT_EQ(weighed.outcome, FontFileOutcome::Registered) << c.name;
    EXPECT_GE(weighed.drawn.size(), c.drawnAtLeast) << c.name;
    EXPECT_LE(weighed.drawn.capacity(), weighed.drawn.size() + 4 * c.bytes.size()) << c.name;
  }
}

TEST(FontCopyRoomTest, ARegisteredCopyHoldsNoRoomItDoesNotFill) {
  testsupport::TempDir dir;
  for (const Case& c : Cases()) {
    const std::filesystem::path file = dir.Write(c.name, c.bytes);
    ASSERT_EQ(RegisterPrivateFontFile(file.string()), FontFileOutcome::Registered) << c.name;
    for (const std::string& family : PrivateFontFamilies()) {
      const std::optional<PrivateFont> font = FindPrivateFont(family);
      ASSERT_TRUE(font) << family;
      EXPECT_EQ(font->bytes->capacity(), font->bytes->size()) << c.name;
    }
    ClearPrivateFontFiles();
  }
}

}  // namespace
}  // namespace platform
