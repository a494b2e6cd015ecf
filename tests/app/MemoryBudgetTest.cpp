// One memory budget: what each kind's own check lets a scenario hold, at
// what that was measured to cost in memory, stays within the whole with the
// engine's base; and what an attack held of each kind, every kind within
// its own earlier bound but all of them together far past the whole, is
// refused by the kind's check.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/field/map/MapFile.h"
#include "core/ScriptLimitError.h"
#include "core/WorkMeter.h"
#include "core/image/PictureBudget.h"
#include "core/sound/SePlayer.h"
#include "core/texture/TextureBudget.h"
#include "event/LocalVariables.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GlyphImages.h"
#include "platform/gdi/fontfile/FontFileBounds.h"
#include "platform/memory/MemoryShares.h"
#include "script/GameData.h"
#include "script/reader/ScriptFileReader.h"
#include "script/vars/ScriptVariables.h"
#include "support/MeteredWork.h"

namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// The largest amount the check admits, to within the step (by halving).
std::uint64_t LargestAdmitted(const std::function<bool(std::uint64_t)>& admits,
                              std::uint64_t step = kMiB) {
  std::uint64_t low = 0, high = std::uint64_t{1} << 40;
  while (high - low > step) {
    const std::uint64_t middle = low + (high - low) / 2;
    (admits(middle) ? low : high) = middle;
  }
  return low;
}

bool Throws(const std::function<void()>& body) {
  bool thrown = false;
  testsupport::ChargedUnits([&] {
    try {
      body();
    } catch (const ScriptLimitError&) {
      thrown = true;
    }
  });
  return thrown;
}

bool VariablesAdmit(std::uint64_t bytes) {
  ScriptVariables variables;
  return !Throws([&] { variables.Reserve(0, bytes); });
}

bool RecordsAdmit(std::uint64_t bytes) {
  GameData data;
  return !Throws([&] { data.ReserveRecordBytes(0, bytes); });
}

bool UnitsAdmit(std::uint64_t units) {
  GameData data;
  return !Throws([&] { data.RoomForUnits(units); });
}

bool HoldAdmitted(PixelBudget budget, std::uint64_t bytes) {
  return TryHoldBytes(budget, bytes).has_value();
}

struct Share {
  const char* kind;
  std::uint64_t admitted;  // in memory, at its measured cost
};

TEST(MemoryBudgetTest, EveryKindAtWhatItsCheckAdmitsFitsTheWholeWithTheBase) {
  const std::vector<Share> shares = {
      {"scripts",
       ScriptFileReader::kMostScriptHeldBytes * memshare::kScripts / memshare::kScriptsCounted},
      {"variables",
       LargestAdmitted(VariablesAdmit) * memshare::kVariables / memshare::kVariablesCounted},
      {"local lists", std::uint64_t{LocalVariables::kMostBytes} * memshare::kLocalLists /
                          memshare::kLocalListsCounted},
      {"records", LargestAdmitted(RecordsAdmit)},
      {"units", LargestAdmitted(UnitsAdmit, 1) * memshare::kBytesPerUnit},
      {"a save written", memshare::kSave},
      {"pictures",
       LargestAdmitted([](std::uint64_t b) { return HoldAdmitted(PixelBudget::Pictures, b); })},
      {"a picture decoding", memshare::kPictureDecode},
      {"textures",
       LargestAdmitted([](std::uint64_t b) { return HoldAdmitted(PixelBudget::Textures, b); })},
      {"fonts", platform::kMostRegisteredFontBytes + platform::Font::kMostOpenFaceBytes +
                    platform::kMostGlyphImageBytes + platform::kMostFontFileBytes},
      {"sounds", 2 * std::uint64_t{SePlayer::kMostLoadedBytes}},
      {"music", memshare::kMusic},
      {"maps", MapFileLimits::kMostRecords * memshare::kBytesPerMapRecord},
      {"a battle's units", memshare::kBattleUnits},
  };
  std::uint64_t whole = memshare::kBase;
  for (const Share& share : shares) {
    SCOPED_TRACE(share.kind);
    EXPECT_GT(share.admitted, 0u);
    whole += share.admitted;
  }
  EXPECT_LE(whole, memshare::kWhole) << whole / kMiB << " MiB at every bound";
}

// What the attack that put every kind at its bound at once held of each
// kind: each was within the kind's own bound, and together they took the
// game to 1,707 MB.
struct Held {
  const char* kind;
  std::function<bool()> admitted;
};

TEST(MemoryBudgetTest, WhatEachKindHeldInTheAttackIsRefused) {
  const std::vector<Held> cases = {
      {"112 MiB of script variables", [] { return VariablesAdmit(112 * kMiB); }},
      {"98,304 units", [] { return UnitsAdmit(98'304); }},
      {"40 MiB of records", [] { return RecordsAdmit(40 * kMiB); }},
      {"three pictures of 4096 x 4096 decoded",
       [] { return HoldAdmitted(PixelBudget::Pictures, 3 * PictureBytes(4096, 4096)); }},
      {"three pictures of 4096 x 4096 shown",
       [] { return kMostPictureBytes >= 3 * PictureBytes(4096, 4096); }},
      {"their textures and a map picture's tiles",
       [] {
         return HoldAdmitted(PixelBudget::Textures,
                             3 * TextureCopiesBytes(4096, 4096, false) + PictureBytes(8192, 2048));
       }},
      // Dense script makes some 36 bytes in the database a byte of file.
      {"8 MiB of dense script",
       [] { return ScriptFileReader::kMostScriptHeldBytes >= 36 * 8 * kMiB; }},
      {"16 MiB of event-local lists and more",
       [] { return LocalVariables::kMostBytes >= 32 * kMiB; }},
      {"a 16 MB sound effect", [] { return SePlayer::kMostFileBytes >= 16 * kMiB; }},
      {"64 MiB of sound effects loaded", [] { return SePlayer::kMostLoadedBytes >= 64 * kMiB; }},
      {"30 copies of a 6 MB font",
       [] { return platform::kMostRegisteredFontBytes >= 30 * std::uint64_t{6'000'000}; }},
      {"a 16 MiB battle map", [] { return MapFileLimits::kMostFileBytes >= 16 * kMiB; }},
      {"260,100 map records", [] { return MapFileLimits::kMostRecords >= 260'100; }},
  };
  for (const Held& held : cases) {
    SCOPED_TRACE(held.kind);
    EXPECT_FALSE(held.admitted());
  }
}

// A large real scenario is far within every share: some 1 MB of script,
// a few MB of variables, a few thousand units, some 60 MB of pictures, a
// CJK font collection.
TEST(MemoryBudgetTest, ALargeScenarioIsWithinEveryShare) {
  EXPECT_TRUE(VariablesAdmit(8 * kMiB));
  EXPECT_TRUE(UnitsAdmit(5'000));
  EXPECT_TRUE(RecordsAdmit(4 * kMiB));
  EXPECT_TRUE(HoldAdmitted(PixelBudget::Pictures, 60 * kMiB));
  EXPECT_GE(ScriptFileReader::kMostScriptBytes, 2 * kMiB);
  // The largest common CJK collection, Noto Serif CJK Bold of five faces,
  // registers: its file is read, and its copy kept.
  constexpr std::uint64_t kCjkCollectionBytes = 27'290'960;
  EXPECT_GE(platform::kMostFontFileBytes, kCjkCollectionBytes);
  EXPECT_GE(platform::kMostRegisteredFontBytes, kCjkCollectionBytes);
}

}  // namespace
