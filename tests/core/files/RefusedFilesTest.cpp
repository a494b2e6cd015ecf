#include "core/files/RefusedFiles.h"

#include <gtest/gtest.h>

#include "core/loop/Options.h"

namespace {

// Without a display a message goes to standard error.
std::string ReportedFor(const std::vector<std::string>& paths) {
  testing::internal::CaptureStderr();
  for (const std::string& path : paths) ReportRefusedFile(path, "too large");
  return testing::internal::GetCapturedStderr();
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

class RefusedFilesTest : public testing::Test {
 protected:
  void SetUp() override { ResetOptions(); }
  void TearDown() override { ResetOptions(); }
};

TEST_F(RefusedFilesTest, DebugModeNamesEachRefusedFileOnce) {
  EXPECT_EQ(ReportedFor({"a_default/image/world.png"}), "") << "nothing outside debug mode";
  DebugMode = true;
  const std::string err = ReportedFor(
      {"a_default/image/world.png", "a_default/stage/bridge.map", "a_default/image/world.png"});
  EXPECT_EQ(Count(err, "a_default/image/world.png"), 1u) << err;
  EXPECT_EQ(Count(err, "a_default/stage/bridge.map"), 1u) << err;
  EXPECT_EQ(Count(err, "too large"), 2u) << err;
}

TEST_F(RefusedFilesTest, ReportsStopAfterEnoughFilesAndStartAgainAfterAReset) {
  DebugMode = true;
  std::vector<std::string> many;
  for (int i = 0; i < 100; ++i) many.push_back("face/f" + std::to_string(i) + ".png");
  const std::string err = ReportedFor(many);
  EXPECT_GT(Count(err, "too large"), 0u);
  EXPECT_LT(Count(err, "too large"), 100u) << "a scenario of many refused files is told a few";
  ResetOptions();
  DebugMode = true;
  EXPECT_EQ(Count(ReportedFor({"face/f0.png"}), "too large"), 1u);
}

}  // namespace
