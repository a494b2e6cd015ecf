// The program reads the chosen scenario's scripts as the first loading step:
// a syntax error stops it with the error box (on standard error without a
// display) and a failure exit; plain and scrambled scripts start alike.

#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/GameManager.h"
#include "app/Shell.h"
#include "core/files/Scramble.h"
#include "platform/input/Inject.h"
#include "platform/sys/Clock.h"
#include "platform/sys/TextCodec.h"
#include "script/tree/ScriptDatabase.h"
#include "support/TempDir.h"

namespace {

using testsupport::ScopedCurrentDir;
using testsupport::TempDir;

std::string Cp(const std::string& utf8) {
  return platform::Utf8ToCp932(utf8);
}

class ScriptLoadingStepTest : public ::testing::Test {
 protected:
  // Starts the engine in the temporary folder; runs one frame when the
  // loading succeeds. mainLoopReached tells whether it did.
  int RunOnce() {
    ScopedCurrentDir cwd(dir_.Path());
    platform::ManualClock clock;
    platform::SetClock(&clock);
    EngineStart start;
    start.endOtherInstances = false;
    start.beforeMainLoop = [this] {
      mainLoopReached_ = true;
      auto* name = dynamic_cast<const ScriptData*>(
          TheGameManager().gameData.Database().FindElement("unit", "taro", "name"));
      taroName_ = name ? name->text : "<none>";
      auto* member = dynamic_cast<const ScriptBlock*>(
          TheGameManager().gameData.Database().FindElement("unit", "taro", "member"));
      memberCount_ = member ? static_cast<int>(member->items.size()) : -1;
    };
    start.afterFrame = [](std::int32_t) { platform::InjectWindowClose(); };
    const int result = RunEngine(start);
    platform::SetClock(nullptr);
    return result;
  }

  TempDir dir_;
  bool mainLoopReached_ = false;
  std::string taroName_;
  int memberCount_ = 0;
};

const char* const kUnits = "unit taro {\n name = 太郎\n member = a*2, b\n}\n";

TEST_F(ScriptLoadingStepTest, SyntaxErrorStopsTheProgramWithFileAndLine) {
  dir_.Write("scen/script/a.dat", Cp(kUnits));
  dir_.Write("scen/script/main/unit.dat", Cp("unit b {\n x = 1\n y = 2\n\n z w\n}\n"));
  testing::internal::CaptureStderr();
  const int result = RunOnce();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(result, ExitNormal);
  EXPECT_FALSE(mainLoopReached_);
  EXPECT_NE(errors.find("スクリプトテキストに構文エラーがあります\n\n"
                        "ファイル名：scen/script/main/unit.dat\n行：5\n"
                        "データ文が不正です。又は関数の書き方が不正です"),
            std::string::npos)
      << errors;
}

// The scenario's script folder is a link to scripts elsewhere: the engine
// does not read them, and the player is told which folder and why, not that
// the scenario has no files.
TEST_F(ScriptLoadingStepTest, AScriptFolderLeadingOutOfTheScenarioIsNamedWithTheReason) {
  TempDir elsewhere;
  elsewhere.Write("script/a.dat", Cp(kUnits));
  dir_.MakeDir("scen");
  std::filesystem::create_directory_symlink(elsewhere.Path() / "script",
                                            dir_.Path() / "scen/script");
  testing::internal::CaptureStderr();
  const int result = RunOnce();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(result, ExitNormal);
  EXPECT_FALSE(mainLoopReached_);
  EXPECT_NE(errors.find("ファイル名：scen/script/\n行：0\n"
                        "フォルダを読み込めません: シナリオのフォルダの外を指しています"),
            std::string::npos)
      << errors;
  EXPECT_EQ(errors.find("no file"), std::string::npos) << errors;
}

TEST_F(ScriptLoadingStepTest, PlainAndScrambledScriptsStartAlike) {
  const std::string text = Cp(kUnits);
  dir_.Write("scen/script/a.dat", text);
  ASSERT_EQ(RunOnce(), ExitNormal);
  ASSERT_TRUE(mainLoopReached_);
  const std::string plainName = taroName_;
  const int plainMembers = memberCount_;
  EXPECT_EQ(plainName, Cp("太郎"));
  EXPECT_EQ(plainMembers, 3);

  std::string scrambled(ScrambleHeaderSize, '\0');
  scrambled += text;
  ScrambleData(reinterpret_cast<std::uint8_t*>(scrambled.data()), scrambled.size());
  dir_.Write("scen/script/a.dat", scrambled);
  mainLoopReached_ = false;
  ASSERT_EQ(RunOnce(), ExitNormal);
  EXPECT_TRUE(mainLoopReached_);
  EXPECT_EQ(taroName_, plainName);
  EXPECT_EQ(memberCount_, plainMembers);
}

}  // namespace
