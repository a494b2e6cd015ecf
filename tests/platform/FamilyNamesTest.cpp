// A face is known by the family names its name table gives, in every
// platform's text the engine reads.

#include "platform/gdi/fontfile/FamilyNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/TextCodec.h"
#include "support/TrueTypeFiles.h"

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Name {
  std::uint16_t platform, encoding, language, id;
  Bytes text;  // as stored
};

void Put16(Bytes& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

Bytes NameTable(const std::vector<Name>& names) {
  Bytes t, strings;
  Put16(t, 0);
  Put16(t, static_cast<std::uint32_t>(names.size()));
  Put16(t, static_cast<std::uint32_t>(6 + 12 * names.size()));
  for (const Name& n : names) {
    for (std::uint32_t field : {n.platform, n.encoding, n.language, n.id}) Put16(t, field);
    Put16(t, static_cast<std::uint32_t>(n.text.size()));
    Put16(t, static_cast<std::uint32_t>(strings.size()));
    strings.insert(strings.end(), n.text.begin(), n.text.end());
  }
  t.insert(t.end(), strings.begin(), strings.end());
  return t;
}

// The names, read within a budget that does not run out.
std::vector<std::string> Read(const Bytes& table) {
  WeighingBudget budget(UINT64_MAX);
  return ReadFamilyNames(table, budget).value();
}

Bytes Utf16(const std::u16string& text) {
  Bytes out;
  for (char16_t c : text) Put16(out, c);
  return out;
}

Bytes Ascii(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// Shift JIS in 16-bit units: a one-byte character's high byte zero.
Bytes ShiftJisUnits(const std::string& utf8) {
  const std::string sjis = Utf8ToCp932(utf8);
  Bytes out;
  for (std::size_t i = 0; i < sjis.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(sjis[i]);
    if (IsCp932LeadByte(c)) {
      out.push_back(c);
      out.push_back(static_cast<std::uint8_t>(sjis[++i]));
    } else {
      out.push_back(0);
      out.push_back(c);
    }
  }
  return out;
}

TEST(FamilyNamesTest, EveryFamilyNameInATextTheEngineReads) {
  const Bytes table = NameTable({
      {3, 1, 0x409, 1, Utf16(u"Probe Gothic")},
      {3, 1, 0x411, 1, Utf16(u"プローブ ゴシック")},
      {3, 1, 0x409, 2, Utf16(u"Regular")},            // not a family name
      {3, 1, 0x409, 4, Utf16(u"Probe Gothic Bold")},  // nor the full name
      {3, 1, 0x409, 16, Utf16(u"Probe Family")},
      {3, 10, 0x409, 21, Utf16(u"Probe \xD83D\xDE00 Plane")},  // a surrogate pair
      {3, 2, 0x411, 1, ShiftJisUnits("ＭＳ プローブ")},
      {1, 1, 11, 1, Ascii(Utf8ToCp932("まっく"))},
      {1, 0, 0, 1, Ascii("Probe Gothic")},   // again: once only
      {1, 0, 0, 16, Bytes{'C', 0xA5, 'f'}},  // Mac Roman beyond ASCII: not read
      {3, 4, 0x404, 1, Ascii("big five")},   // an encoding not read
      {3, 1, 0x409, 1, Utf16(u"Cut \xD800 here")},
  });
  EXPECT_EQ(Read(table), (std::vector<std::string>{"Probe Gothic", "プローブ ゴシック",
                                                   "Probe Family", "Probe \xF0\x9F\x98\x80 Plane",
                                                   "ＭＳ プローブ", "まっく", "Cut "}));
}

TEST(FamilyNamesTest, DamagedTablesGiveWhatLiesWithin) {
  Bytes table = NameTable({{3, 1, 0x409, 1, Utf16(u"Whole")}, {3, 1, 0x409, 1, Utf16(u"Cut")}});
  table.resize(table.size() - 2);  // the second name's last character is gone
  EXPECT_EQ(Read(table), std::vector<std::string>{"Whole"});
  Bytes claims = table;
  claims[3] = 0xFF;  // 255 records claimed, two held
  EXPECT_EQ(Read(claims), std::vector<std::string>{"Whole"});
  EXPECT_TRUE(Read(Bytes{0, 0}).empty());
  // Names past the bound are passed over.
  std::vector<Name> many;
  for (int i = 0; i < 100; ++i)
    many.push_back(
        {3, 1, 0x409, 1,
         Utf16(u"N" + std::u16string(1, u'A' + i % 26) + std::u16string(1, u'a' + i / 26))});
  EXPECT_EQ(Read(NameTable(many)).size(), kMostFamilyNames);
}

int stopAsks = 0;
bool StopFromTheTenthAsk() {
  return ++stopAsks >= 10;
}

// Every record of a table may give one text: 65,535 records of a name of
// 255 letters decode 33 MB of text from a table of 786 KB. Each record is
// charged for the text it decodes, so that the table costs what reading
// it does: past what is left of the budget, or once the weighing is asked
// to stop, it is read no further.
TEST(FamilyNamesTest, EachRecordIsChargedForTheTextItDecodes) {
  const std::string written = testsupport::NameRecordsTable(65535, 2 * 150);
  const Bytes table(written.begin(), written.end());
  const std::uint64_t each = kStepsPerFamilyRecord + 2 * 150 * kStepsPerNameByteDecoded;
  WeighingBudget enough(65535 * each);
  const std::optional<std::vector<std::string>> names = ReadFamilyNames(table, enough);
  ASSERT_TRUE(names);
  ASSERT_EQ(names->size(), 1u);
  EXPECT_EQ(names->front().substr(0, 5), "\x01\xE4\xB9\x8E\x01");
  EXPECT_EQ(enough.Left(), 0u);
  WeighingBudget short_(65535 * each - 1);
  EXPECT_FALSE(ReadFamilyNames(table, short_));

  stopAsks = 0;
  WeighingBudget stopped(UINT64_MAX, &StopFromTheTenthAsk);
  EXPECT_FALSE(ReadFamilyNames(table, stopped));
  EXPECT_EQ(stopAsks, 10);
  EXPECT_EQ(stopped.Left(), 0u);
}

}  // namespace
}  // namespace platform
