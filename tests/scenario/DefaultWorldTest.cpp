// The bundled default scenario as a game: a new game builds its world, and
// that world saved, loaded and saved again gives the same file.

#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "ScenarioCheck.h"
#include "core/Random.h"
#include "core/files/Scramble.h"
#include "core/loop/Options.h"
#include "platform/sys/Files.h"
#include "script/GameData.h"
#include "script/save/SaveStream.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"
#include "world/power/PowerData.h"
#include "world/unit/UnitData.h"

namespace {

namespace fs = std::filesystem;

// Undoes the scrambling in the buffer itself and cuts it to the length DescrambleData returns, so
// that saves are compared by their plain content. A failed read is recorded without ending the
// test.
std::string Payload(const fs::path& file) {
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(platform::ReadFile(file.string(), bytes, SIZE_MAX));
  bytes.resize(DescrambleData(bytes.data(), bytes.size()));
  return std::string(bytes.begin(), bytes.end());
}

using namespace scenariotest;

TEST(DefaultWorldTest, NewGameSaveAndLoad) {
  testsupport::TempDir saves;
  std::unique_ptr<GameData> data;
  {
    // The scenario folders are relative paths, so the source directory has to be the current one
    // while the scripts load.
    testsupport::ScopedCurrentDir cwd(testsupport::SourceDir());
    ResetOptions();
    ScenarioFolder = "a_default/";
    DefaultFolder = "a_default/";
    data = LoadScenarioScripts();
  }
  ASSERT_TRUE(data);
  SetCurrentGameData(data.get());
  // A fixed seed keeps the random choices the same from run to run.
  SeedRand(3);
  data->Init();
  data->SetGameMode(1);
  data->NewGame("frontier");
  data->StartGame(nullptr, data->FindPower("altea"));
  EXPECT_EQ(data->powers.size(), 5u);
  // Thirteen territories on the map and the guild of politics and camps;
  // the roaming persons ロウ, シオン, エリン and エリク.
  EXPECT_EQ(data->spots.size(), 14u);
  EXPECT_EQ(data->roamers.size(), 4u);
  ASSERT_NE(data->hero, nullptr);
  EXPECT_EQ(data->hero->id, "lisette");
  EXPECT_EQ(data->spot_capacity, 8);
  EXPECT_EQ(data->max_unit, 800);

  const fs::path first = saves.Path() / "first.sav", second = saves.Path() / "second.sav";
  std::ostringstream header;
  WriteSaveHeader(header, 1, "frontier", "altea", 0, SaveTime{});
  data->SaveGame(first.string(), header.str());
  data->CheckSaveFile(first.string());
  // Starting afresh first means that the state checked below has to come from the load.
  data->NewGame("frontier");
  data->LoadGame(first.string());
  EXPECT_EQ(data->playerPower, data->FindPower("altea"));
  EXPECT_EQ(data->roamers.size(), 4u);
  data->SaveGame(second.string(), header.str());
  const std::string a = Payload(first), b = Payload(second);
  // Ends as the length of the common start. A difference at 100 is shown after bytes 20 to 99, one
  // at 10 after the first 10 bytes.
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  EXPECT_EQ(a.size(), b.size());
  EXPECT_EQ(at, a.size()) << "first difference at " << at << ": «" << a.substr(at, 60) << "» / «"
                          << b.substr(at, 60) << "» after «"
                          << a.substr(at < 80 ? 0 : at - 80, at < 80 ? at : 80) << "»";
  // Cleared while data still lives, since the object is destroyed when the test returns.
  SetCurrentGameData(nullptr);
  ResetOptions();
}

}  // namespace
