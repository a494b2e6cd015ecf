// Feeds arbitrary bytes to the script tokeniser and parser. The first byte
// picks the reading modes; the rest is one script file, read twice: as a
// scenario's own file and again in the base pass over the result.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/loop/Options.h"
#include "script/reader/ScriptFileReader.h"
#include "script/tree/ScriptDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  OldMode = (flags & 1) != 0;
  SwitchMode = (flags & 2) != 0;
  DebugMode = (flags & 4) != 0;
  DebugWords = {"unit", "event"};
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  ScriptDatabase database;
  ScriptFileReader reader(database);
  reader.SetReparseMode((flags & 8) != 0);
  reader.BeginPass(false);
  (void)reader.ParseText(text, "fuzz.dat");
  reader.BeginPass(true);
  (void)reader.ParseText(text, "fuzz.dat");
  return 0;
}
