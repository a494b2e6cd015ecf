#pragma once

// The world the save file tests save and load: two powers with their lords,
// three spots and a roamer, a started game with the player's power, in a
// folder of its own that is the scenario folder; with the world's snapshot
// (every variable and record as saved) and the files' payloads.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FakeFlowLinks.h"
#include "WorldTestSupport.h"
#include "core/files/Scramble.h"
#include "core/loop/Options.h"
#include "platform/sys/Files.h"
#include "script/save/LoadException.h"
#include "script/save/SaveFileBuffer.h"
#include "script/save/SaveReadBounds.h"
#include "script/save/SaveStream.h"
#include "support/BytesRead.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace savetest {

template <class Record>
std::string Saved(const Record& record) {
  std::ostringstream out;
  Record::Save(out, record);
  return out.str();
}

constexpr const char* kScript = R"(
scenario s1 {
  spot = a, b, c;
  power = red, blue;
  roam = wanderer;
  base_level = 4
}
scenario s2 : s1 {
}
spot a {
  member = red_lord, soldier
}
spot b {
  member = blue_lord
}
spot c {
}
class soldier {
}
unit red_lord {
  talent = on
}
unit blue_lord {
  talent = on
}
unit wanderer {
  talent = on
  home = c
}
power red {
  master = red_lord
  member = a
  diplo = blue*30
}
power blue {
  master = blue_lord
  member = b
}
)";

class SaveFileTest : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    SetGameFlowLinks(&links_);
    folder_ = std::filesystem::temp_directory_path() /
              ("save_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    ScenarioFolder = folder_.string() + "/";
    Load(kScript);
    data_.Init();
    data_.NewGame("s1");
    data_.StartGame(nullptr, data_.FindPower("red"));
    data_.SetVarString("@note", worldtest::Cp("日本語のメモ"), true);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    SetGameFlowLinks(nullptr);
    WorldTest::TearDown();
  }

  // Every variable and every record as saved, in table order.
  std::string Snapshot() {
    std::ostringstream out;
    for (const auto& [name, value] : data_.Variables().Entries()) {
      out << name << '=' << value->text << '#' << value->number << '\n';
    }
    for (const auto& [key, unit] : data_.units) out << key << ':' << Saved(*unit) << '\n';
    for (const auto& [key, spot] : data_.spots) out << key << ':' << Saved(*spot) << '\n';
    for (const auto& [key, power] : data_.powers) out << key << ':' << Saved(*power) << '\n';
    return out.str();
  }

  std::string Header() {
    std::ostringstream header;
    WriteSaveHeader(header, data_.difficulty, data_.ScenarioName(), "red", 3, SaveTime{});
    return header.str();
  }

  std::string Payload(const std::string& file) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(platform::ReadFile((folder_ / file).string(), bytes, SIZE_MAX));
    bytes.resize(DescrambleData(bytes.data(), bytes.size()));
    return std::string(bytes.begin(), bytes.end());
  }

  void WritePayload(const std::string& file, const std::string& payload) {
    std::string bytes = std::string(ScrambleHeaderSize, '\0') + payload;
    ScrambleData(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    std::ofstream(folder_ / file, std::ios::binary) << bytes;
  }

  // The file is refused by the check and by the load (with the reason, when
  // one is given), and the world stays. Each reads the file at most once
  // (and for the load the flow's sections again, within a piece).
  void ExpectRefused(const std::string& payload, const std::string& what,
                     const std::string& reason = {}) {
    WritePayload("bad.sav", payload);
    const std::string before = Snapshot();
    const std::uint64_t most =
        ScrambleHeaderSize + payload.size() + 2 * SaveFileBuffer::kPieceBytes;
    for (const bool load : {false, true}) {
      const std::uint64_t readBefore = testsupport::BytesReadByProcess();
      try {
        load ? data_.LoadGame("bad.sav") : data_.CheckSaveFile("bad.sav");
        ADD_FAILURE() << what << ": not refused";
      } catch (const SaveBoundExceeded& refused) {
        EXPECT_EQ(refused.Reason(), reason) << what;
        EXPECT_STREQ(refused.what(), "") << what;
      } catch (const LoadException&) {
        EXPECT_EQ(reason, "") << what << ": refused as damaged, not past its bound";
      }
      EXPECT_LE(testsupport::BytesReadByProcess() - readBefore, most) << what;
    }
    EXPECT_EQ(Snapshot(), before) << what;
    EXPECT_EQ(data_.playerPower, data_.FindPower("red")) << what;
  }

  worldtest::FakeFlowLinks links_;
  std::filesystem::path folder_;
};

}  // namespace savetest
