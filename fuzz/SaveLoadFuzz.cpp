// Feeds arbitrary bytes to the save loader as the descrambled contents of a
// save file: the check pass reads them into throw-away records; a file that
// passes is then loaded into the world for real and saved again. Any
// failure must be a LoadException, never a crash, a hang or a read outside
// the buffer.
//
// The files lie in the fuzz program's own folder (ScratchFolder.h).
//
// With FUZZ_SAVE_SEED=FILE set, the start writes the payload of a saved
// fixture world into FILE (a seed for the corpus) and goes on.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "core/Random.h"
#include "core/files/Scramble.h"
#include "core/loop/Options.h"
#include "platform/sys/Files.h"
#include "platform/sys/TextCodec.h"
#include "script/GameData.h"
#include "script/reader/ScriptFileReader.h"
#include "script/save/LoadException.h"
#include "script/save/SaveException.h"
#include "script/save/SaveStream.h"
#include "world/game/SaveHeader.h"

namespace {

constexpr const char* kScript = R"(
scenario s1 {
  spot = a, b;
  power = red;
  roam = wanderer;
}
spot a {
  member = lord, soldier
}
spot b {
}
class soldier {
}
unit lord {
  talent = on
}
unit wanderer {
  talent = on
  home = b
}
power red {
  master = lord
  member = a
}
)";

GameData* data = nullptr;
std::string folder;

void WriteScrambled(const std::string& name, const std::uint8_t* bytes, std::size_t size) {
  std::string file(ScrambleHeaderSize, '\0');
  file.append(reinterpret_cast<const char*>(bytes), size);
  ScrambleData(reinterpret_cast<std::uint8_t*>(file.data()), file.size());
  std::ofstream(folder + name, std::ios::binary) << file;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SeedRand(1);
  folder = ScratchFolder("save_fuzz").string() + "/";
  ScenarioFolder = folder;
  data = new GameData;
  SetCurrentGameData(data);
  ScriptFileReader reader(data->Database());
  reader.BeginPass(false);
  (void)reader.ParseText(platform::Utf8ToCp932(kScript), "fuzz.dat");
  data->Init();
  data->NewGame("s1");
  data->StartGame(nullptr, data->FindPower("red"));
  if (const char* seed = std::getenv("FUZZ_SAVE_SEED")) {
    data->AutoSave();
    std::vector<std::uint8_t> bytes;
    platform::ReadFile(folder + "auto.sav", bytes, std::size_t{64} << 20);  // a fuzz world's save is small
    bytes.resize(DescrambleData(bytes.data(), bytes.size()));
    std::ofstream(seed, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(bytes), size));
  try {
    data->CheckSaveStream(in);
  } catch (const LoadException&) {
    return 0;
  }
  WriteScrambled("fuzz.sav", bytes, size);
  // A load replaces the world but not the compiled skills, which the game
  // keeps for the whole run; compiling a skill reads (and so creates) the
  // fire-mode variables, which the save after the load then holds or not
  // depending on the inputs before. Each load starts without them.
  data->skills.clear();
  try {
    data->LoadGame("fuzz.sav");
  } catch (const LoadException&) {
    // The check passed, so the load must too.
    std::abort();
  }
  try {
    data->SaveGame("again.sav", BuildSaveHeader(*data));
    data->CheckSaveFile("again.sav");
  } catch (const SaveException&) {
    // A loaded text of 255 bytes cannot be written again: refused, fine.
  }
  return 0;
}
