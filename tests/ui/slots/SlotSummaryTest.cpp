// What a save slot's row shows of its file's header: the difficulty label,
// the scenario's and the leader's names, the turn counted from 1 and the
// date; headers cut short, scrambled or not, are damaged.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <sstream>
#include <vector>

#include "../system/SystemWindowsSupport.h"
#include "core/files/Scramble.h"
#include "script/GameData.h"
#include "support/BytesRead.h"
#include "support/TempDir.h"
#include "ui/slots/SlotSummary.h"

namespace {

using systemtest::SystemWindowTest;
using uitest::Cp;

class SlotSummaryTest : public SystemWindowTest {
 protected:
  // A header as the save routine writes it, behind the scramble head.
  static std::vector<std::uint8_t> HeaderBytes(std::int32_t difficulty, const std::string& scenario,
                                               const std::string& leader, std::int32_t turn,
                                               bool scrambled) {
    std::ostringstream out;
    if (scrambled) out << std::string(ScrambleHeaderSize, '\0');
    SaveTime time;
    time.month = 3;
    time.day = 14;
    time.hour = 9;
    time.minute = 5;
    WriteSaveHeader(out, difficulty, scenario, leader, turn, time);
    const std::string text = out.str();
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    if (scrambled) ScrambleData(bytes.data(), bytes.size());
    return bytes;
  }
};

TEST_F(SlotSummaryTest, DifficultyLabels) {
  const std::pair<std::int32_t, const char*> cases[] = {{0, "[EASY] "}, {1, "[NRML] "},
                                                        {2, "[HARD] "}, {3, "[LUNA]"},
                                                        {4, "[????] "}, {-1, "[????] "}};
  for (const auto& [difficulty, label] : cases) EXPECT_EQ(DifficultyLabel(difficulty), label);
}

TEST_F(SlotSummaryTest, LeaderNames) {
  // A power raised by a lone person carries the person's id and "@np";
  // gone from the world, it is named after the person.
  const std::pair<std::string, std::string> cases[] = {
      {"", Cp("観戦")},
      {"altea", Cp("アルテア")},
      {"alnos@np", Cp("アルノス")},
      {"nobody@np", ""},
  };
  for (const auto& [tag, name] : cases) EXPECT_EQ(LeaderDisplayName(*data_, tag), name) << tag;
}

TEST_F(SlotSummaryTest, TheRowTellsTheGameAndWhenItWasSaved) {
  const auto bytes = HeaderBytes(1, "w", "altea", 0, true);
  const SlotRowText text = SummariseSlot(*data_, ParseSlotHeader(bytes.data(), bytes.size()));
  EXPECT_EQ(text.summary, Cp("[NRML] 辺境  アルテア (1ターン)  "));
  EXPECT_EQ(text.date, Cp("3月14日9：5"));
  // A scenario that no definition names leaves its place empty.
  const auto unknown = HeaderBytes(2, "gone", "", INT_MAX, false);
  EXPECT_EQ(SummariseSlot(*data_, ParseSlotHeader(unknown.data(), unknown.size())).summary,
            Cp("[HARD]   観戦 (2147483648ターン)  "));
}

TEST_F(SlotSummaryTest, AHeaderCutShortIsDamaged) {
  for (const bool scrambled : {false, true}) {
    const auto whole = HeaderBytes(2, "w", "altea", 7, scrambled);
    EXPECT_FALSE(ParseSlotHeader(whole.data(), whole.size()).damaged) << scrambled;
    // Empty; the difficulty alone; half of the leader; all but the last
    // byte. A scrambled file cut short stays scrambled up to the cut.
    const std::size_t head = scrambled ? ScrambleHeaderSize : 0;
    for (const std::size_t length :
         {std::size_t{0}, head + 4, head + 4 + 2 + 3, whole.size() - 1}) {
      auto bytes = whole;
      bytes.resize(length);
      const SlotHeader header = ParseSlotHeader(bytes.data(), bytes.size());
      EXPECT_TRUE(header.damaged) << scrambled << " " << length;
    }
  }
}

// A row reads the file's first bytes only, however large the file, and a
// header whose texts run on without their 0 bytes gives texts of a save's
// longest: the window's rows stay short.
TEST_F(SlotSummaryTest, AHostileHeaderIsReadFromTheFilesFirstBytesOnly) {
  testsupport::TempDir dir;
  std::string bytes(ScrambleHeaderSize, '\0');
  bytes += std::string(4, '\0') + std::string(2 * kSlotHeaderBytes, 'x');
  ScrambleData(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
  const auto path = dir.Write("save1.sav", bytes);
  std::filesystem::resize_file(path, std::uint64_t{3} << 30);  // sparse
  const std::uint64_t readBefore = testsupport::BytesReadByProcess();
  const std::optional<SlotHeader> header = ReadSlotHeader(path.string());
  EXPECT_LE(testsupport::BytesReadByProcess() - readBefore, kSlotHeaderBytes + 1024);
  ASSERT_TRUE(header.has_value());
  EXPECT_FALSE(header->damaged);
  EXPECT_EQ(header->scenario, std::string(kSaveStringMax, 'x'));
  EXPECT_EQ(header->leader, std::string(kSaveStringMax, 'x'));
  EXPECT_LT(SummariseSlot(*data_, *header).summary.size(), 2 * kSaveStringMax);
}

}  // namespace
