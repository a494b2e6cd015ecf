// Script files are untrusted bytes: damaged or hostile input gives a
// message, never a crash, a hang or a read outside the buffer.

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/loop/Options.h"
#include "script/ScriptTestSupport.h"
#include "script/reader/ScriptFileReader.h"
#include "script/tree/ScriptDatabase.h"

namespace {

class ScriptRobustnessTest : public scripttest::ScriptTest {};

// A script touching every construct, to be cut and damaged.
const char* const kSample =
    "context {\n member = 8*2, 3\n}\n"
    "detail {\n text = 説明;\n}\n"
    "attribute {\n poi = 猛毒*1\n}\n"
    "sound {\n default = -1500\n}\n"
    "unit taro : base {\n name = 太郎\n skill = fire, ice\n friend = a, b\n"
    " consti = hp*10, mp\n brave = 5\n text = 長い\n 文章;\n}\n"
    "power p {\n power = a,\n b;\n member = soldier*3\n}\n"
    "world w {\n if (isAlive(taro) && count > 3) {\n  msg(Hello world)\n"
    " } else if ((1 + 2) * 3 == x) {\n  rif (a) {\n   talk(a, 3)\n  }\n"
    " } else {\n  while (b < 2) {\n   battle {\n    go()\n   }\n  }\n }\n}\n"
    "/* block */ // line\n/+ switched\n";

// What the damaged text gives is ignored; it only has to come back. The same reader then parses a
// sound text, which shows that no half-read state is carried over. The database is new on each
// call, so "after" cannot have been left by an earlier one.
void ParseQuietly(const std::string& bytes) {
  ScriptDatabase database;
  ScriptFileReader reader(database);
  reader.BeginPass(false);
  (void)reader.ParseText(bytes);
  // A second file after a damaged one starts afresh.
  EXPECT_FALSE(reader.ParseText("unit after {\n}\n"));
  EXPECT_NE(database.FindDefinition("unit", "after"), nullptr);
}

// The tests below damage this sample, so it has to be valid to begin with; otherwise they would
// stop at the same early error each time.
TEST_F(ScriptRobustnessTest, TheSampleParses) {
  ScriptDatabase database;
  auto outcome = scripttest::Parse(database, kSample);
  EXPECT_FALSE(outcome.message) << *outcome.message;
}

TEST_F(ScriptRobustnessTest, EveryPrefixOfTheSampleEndsCleanly) {
  const std::string sample = scripttest::Cp(kSample);
  for (bool lenient : {false, true}) {
    OldMode = lenient;
    // Runs from the empty text to the whole one. Some cuts fall between the two bytes of a
    // character, leaving a lead byte at the end.
    for (std::size_t n = 0; n <= sample.size(); ++n) ParseQuietly(sample.substr(0, n));
  }
}

TEST_F(ScriptRobustnessTest, DamagedSamplesEndCleanly) {
  const std::string sample = scripttest::Cp(kSample);
  // The fixed seed makes every run produce the same damaged texts, so a failing round can be
  // repeated.
  std::mt19937 random(12345);
  // The literal is split because a hex escape takes in every hex digit that follows: "\x7Ca1"
  // would be read as a single escape.
  std::string alphabet =
      "{}(),;:=!<>&|*/+-%@ \t\r\n\x81\x83\xE0\xFC\x7C"
      "a1";
  // Added on its own, since a zero byte inside the literal would end the string there.
  alphabet += '\0';
  for (int round = 0; round < 3000; ++round) {
    // The periods 3 and 5 have no common factor, so every combination of the two options turns up
    // within 15 rounds.
    OldMode = round % 3 == 0;
    SwitchMode = round % 5 == 0;
    std::string damaged = sample;
    int edits = 1 + static_cast<int>(random() % 8);
    for (int e = 0; e < edits; ++e) {
      // The position may equal the size, which is valid for inserting at the end but not for
      // overwriting or erasing; those two check for it. An erase count reaching past the end is
      // cut short by std::string.
      std::size_t at = random() % (damaged.size() + 1);
      char c = alphabet[random() % alphabet.size()];
      switch (random() % 3) {
        case 0:
          if (at < damaged.size()) damaged[at] = c;
          break;
        case 1:
          damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(at), c);
          break;
        default:
          if (at < damaged.size()) damaged.erase(at, 1 + random() % 16);
          break;
      }
    }
    ParseQuietly(damaged);
  }
}

TEST_F(ScriptRobustnessTest, RandomBytesEndCleanly) {
  std::mt19937 random(777);
  for (int round = 0; round < 2000; ++round) {
    OldMode = round % 2 == 0;
    // Lengths run from 0 to 399, so the empty text can occur too.
    std::string bytes(random() % 400, '\0');
    for (char& c : bytes) c = static_cast<char>(random() % 256);
    ParseQuietly(bytes);
  }
}

TEST_F(ScriptRobustnessTest, EndOfInputInsideLenientStatementsDoesNotHang) {
  // In this mode faulty statements are skipped instead of reported, and each text ends before the
  // mark that would stop the skipping. The end of the input has to stop it instead.
  OldMode = true;
  for (const char* text : {"unit u {\n x =", "unit u {\n x = a b", "power p {\n power = a b",
                           "context junk", "unit u {\n text = a", "unit u {\n f(a b"}) {
    SCOPED_TRACE(text);
    ParseQuietly(text);
  }
}

}  // namespace
