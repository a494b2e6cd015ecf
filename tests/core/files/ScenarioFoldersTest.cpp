#include "core/files/ScenarioFolders.h"

#include <gtest/gtest.h>

#include "core/Sjis.h"
#include "support/TempDir.h"

namespace {

TEST(ScenarioFoldersTest, FindsFoldersWithScriptsExceptTheSystemFolder) {
  testsupport::TempDir dir;
  testsupport::ScopedCurrentDir cd(dir.Path());
  dir.Write("beta/script/a.dat", "");
  dir.Write("alpha/script2/a.dat", "");
  dir.Write("gamma/script", "a file named script counts too");
  dir.Write("a_system/script/a.dat", "");
  dir.Write("empty/image/x.png", "");
  dir.Write("loose.dat", "");
  EXPECT_EQ(FindScenarioFolderNames(), (std::vector<std::string>{"alpha", "beta", "gamma"}));
}

TEST(ScenarioFoldersTest, DefaultScenarioNameRoundTrips) {
  const std::string defaultLine = Sjis("ブリソルミナーテン");
  EXPECT_EQ(ScenarioListLine("a_default"), defaultLine);
  EXPECT_EQ(ScenarioListLine("my_war"), "my_war");
  EXPECT_EQ(ScenarioFolderFromListLine(defaultLine), "a_default/");
  EXPECT_EQ(ScenarioFolderFromListLine("my_war"), "my_war/");
}

TEST(ScenarioFoldersTest, ConfirmationText) {
  EXPECT_EQ(ScenarioConfirmText("a_default/"),
            Sjis("ブリソルミナーテン（標準シナリオ）でよろしいですか？"));
  EXPECT_EQ(ScenarioConfirmText("my_war/"), "my_war" + Sjis("でよろしいですか？"));
  EXPECT_EQ(ScenarioConfirmCaption(), Sjis("選択シナリオの確認"));
}

}  // namespace
