#include "platform/window/MessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/sys/TextCodec.h"
#include "platform/window/BoxText.h"
#include "platform/window/Window.h"
#include "platform/window/WindowNative.h"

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

// The columns a line of the text takes: one a byte of a one-byte
// character, two a two-byte character.
std::vector<std::int32_t> LineColumns(const std::string& cp932) {
  std::vector<std::int32_t> lines{0};
  for (std::size_t i = 0; i < cp932.size(); ++i) {
    if (cp932[i] == '\n') {
      lines.push_back(0);
    } else if (IsCp932LeadByte(static_cast<unsigned char>(cp932[i])) && i + 1 < cp932.size()) {
      lines.back() += 2;
      ++i;
    } else {
      lines.back() += 1;
    }
  }
  return lines;
}

std::string WithoutFeeds(std::string text) {
  std::erase(text, '\n');
  return text;
}

// A line wider than the box may be breaks where the line reads on (after a
// separator past half the width), else at the width, never inside a
// two-byte character; the line feeds of the text stay.
TEST(BoxTextTest, LinesBreakToTheColumnsTheWindowHolds) {
  struct Case {
    const char* utf8;
    std::int32_t columns;
    const char* expected;
  };
  const Case cases[] = {
      {"short", 40, "short"},
      {"aaaa bbbb cccc", 10, "aaaa bbbb\ncccc"},
      {"guide5/image/very_long_name.pfa", 16, "guide5/image/\nvery_long_name.p\nfa"},
      {"abcdefghij", 4, "abcd\nefgh\nij"},
      {"ああああ", 5, "ああ\nああ"},
      {"aあああ", 4, "aあ\nああ"},
      {"描けません。TrueType", 14, "描けません。\nTrueType"},
      {"one\ntwo three four", 9, "one\ntwo three\nfour"},
      {"a/b", 40, "a/b"},
      {"", 40, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp932ToUtf8(WrapBoxText(Utf8ToCp932(c.utf8), c.columns)), c.expected)
        << c.utf8 << " at " << c.columns;
  }
  EXPECT_EQ(BoxTextColumns(960), 112);
  EXPECT_EQ(BoxTextColumns(100), 40);
}

// A debug notice naming a long path, then a second notice: each box gets
// its text in lines the window holds, all of it, and the window beneath is
// painted over after each box, before the next one is shown.
TEST_F(MessageBoxTest, ABoxOverTheWindowShowsItsWholeTextAndIsPaintedOverBeforeTheNext) {
  std::vector<std::string> events;
  const int owner = 0;
  detail::SetDeviceHandlers(&owner, {}, {}, [&] { events.push_back("uncovered"); });
  std::vector<std::string> shown;
  const detail::NativeBox box = [&](const std::string& text, const std::string&, bool question) {
    events.push_back(question ? "question" : "box");
    shown.push_back(text);
    return 1;
  };
  std::string path = "guide5/image/";
  for (int i = 0; i < 12; ++i) path += "very_long_font_file_name_";
  path += ".pfa";
  const std::string first =
      Utf8ToCp932("ファイルを読み込めません: この種類のフォントは描けません（Type 1）。\n") + path;
  const std::string second =
      Utf8ToCp932("ファイルを読み込めません: 描けません\nguide5/image/b.pfa");
  EXPECT_EQ(detail::ShowBoxOverWindow(first, {}, false, 960, box), 1);
  EXPECT_EQ(detail::ShowBoxOverWindow(second, {}, true, 960, box), 1);
  detail::ClearDeviceHandlers(&owner);

  EXPECT_EQ(events, (std::vector<std::string>{"box", "uncovered", "question", "uncovered"}));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(WithoutFeeds(shown[0]), WithoutFeeds(first));
  EXPECT_EQ(shown[1], second);
  for (const std::string& text : shown) {
    for (const std::int32_t columns : LineColumns(text)) EXPECT_LE(columns, BoxTextColumns(960));
  }
  EXPECT_GE(LineColumns(shown[0]).size(), 4u);
}

}  // namespace
}  // namespace platform
