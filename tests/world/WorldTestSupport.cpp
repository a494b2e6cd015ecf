/*
 * Builds and takes down the world each test runs in. SetUp hands the fixture's own data, turn and
 * map to the engine's globals; Load then fills the database, and TearDown clears those globals
 * before the members die.
 */
#include "WorldTestSupport.h"

#include "core/Random.h"
#include "core/image/AtlasChips.h"
#include "core/image/ImageAtlas.h"
#include "core/loop/Options.h"
#include "platform/sys/TextCodec.h"
#include "script/reader/ScriptFileReader.h"

namespace worldtest {

std::string Cp(std::string_view utf8) {
  return platform::Utf8ToCp932(std::string(utf8));
}

void WorldTest::SetUp() {
  ResetOptions();
  SeedRand(1);
  SetCurrentGameData(&data_);
  data_.SetTurnSource(&turn_);
  SetWorldLinks(&map_);
  data_.InitRecordTables();
}

void WorldTest::TearDown() {
  SetWorldLinks(nullptr);
  data_.Reset();
  SetCurrentGameData(nullptr);
  ResetImageAtlas();
  ResetAtlasChips();
  ResetOptions();
}

void WorldTest::Load(std::string_view utf8Script) {
  ScriptFileReader reader(data_.Database());
  reader.BeginPass(false);
  std::string text = Cp(utf8Script);
  auto message = reader.ParseText(text, "test.dat");
  // ASSERT leaves only Load, so after a syntax error the calling test runs on without a new
  // scenario name.
  ASSERT_FALSE(message.has_value()) << "line " << reader.LineCount();
  if (const ScriptTagMap* scenarios = data_.Database().FindKind("scenario")) {
    if (!scenarios->empty()) data_.SetScenarioName(scenarios->begin()->first);
  }
}

}  // namespace worldtest
