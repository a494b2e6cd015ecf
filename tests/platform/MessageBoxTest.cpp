#include "platform/window/MessageBox.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/sys/TextCodec.h"
#include "platform/window/Window.h"

namespace platform {
namespace {

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InitVideo());
    ASSERT_FALSE(HasDisplay());
  }
  void TearDown() override { ShutdownVideo(); }
};

TEST_F(MessageBoxTest, WithoutADisplayTheTextGoesToStandardErrorInUtf8) {
  ::testing::internal::CaptureStderr();
  ShowMessage(Utf8ToCp932("シナリオフォルダが存在しません"));
  ShowMessage(Utf8ToCp932("行 12"), Utf8ToCp932("エラー"));
  const std::string out = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, "シナリオフォルダが存在しません\nエラー: 行 12\n");
}

// A start-up failure reads the same on the terminal, once.
TEST_F(MessageBoxTest, AFailureIsWrittenOnceInUtf8) {
  ::testing::internal::CaptureStderr();
  ShowFailure(Utf8ToCp932("シナリオフォルダが存在しません"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "シナリオフォルダが存在しません\n");
}

TEST_F(MessageBoxTest, WithoutADisplayAQuestionIsAnsweredYes) {
  ::testing::internal::CaptureStderr();
  const bool yes =
      AskYesNo(Utf8ToCp932("a_defaultでよろしいですか？"), Utf8ToCp932("選択シナリオの確認"));
  const std::string out = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(yes);
  EXPECT_EQ(out, "選択シナリオの確認: a_defaultでよろしいですか？ [yes]\n");
}

TEST_F(MessageBoxTest, AnotherThreadNeedsNoPumpWithoutADisplay) {
  // Nobody pumps messages here; with a display the box would wait for the
  // main thread, without one it must not.
  ::testing::internal::CaptureStderr();
  std::thread worker([] { ShowMessage("from the loader"); });
  worker.join();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "from the loader\n");
}

}  // namespace
}  // namespace platform
