/*
 * Checks the conversion of UTF-8 text to code page 932 bytes, and the table behind it that keeps
 * each result. Sjis returns a reference to the kept string, so equal texts must share one address.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/Sjis.h"

namespace {

TEST(SjisTest, ConvertsUtf8LiteralsToCodePage932) {
  EXPECT_EQ(Sjis("あ"), "\x82\xA0");
  EXPECT_EQ(Sjis("ソ"), "\x83\x5C");  // a trail byte that is "\"
  EXPECT_EQ(Sjis("中立勢力"), "\x92\x86\x97\xA7\x90\xA8\x97\xCD");
  EXPECT_EQ(Sjis("auto.sav"), "auto.sav");
  EXPECT_EQ(Sjis(""), "");
}

TEST(SjisTest, ConvertsOnceAndKeepsTheResult) {
  const std::string& first = Sjis("シナリオフォルダが存在しません");
  const std::string& second = Sjis("シナリオフォルダが存在しません");
  EXPECT_EQ(&first, &second);
  EXPECT_NE(&first, &Sjis("シナリオ"));
}

// The pointers are read after the threads have ended and the table has grown by 200 other texts,
// so growth must not move a stored string.
TEST(SjisTest, ThreadsAskingAtOnceGetTheSameText) {
  std::vector<const std::string*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &seen] {
      for (int i = 0; i < 200; ++i) {
        Sjis("読み込み中" + std::to_string(i));  // many distinct keys grow the table
      }
      seen[t] = &Sjis("読み込み中");
    });
  }
  for (auto& thread : threads) thread.join();
  for (const std::string* text : seen) {
    EXPECT_EQ(text, seen[0]);
  }
  EXPECT_EQ(*seen[0], "\x93\xC7\x82\xDD\x8D\x9E\x82\xDD\x92\x86");
}

}  // namespace
