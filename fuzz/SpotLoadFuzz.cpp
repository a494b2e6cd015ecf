// Feeds arbitrary bytes to the spot section's record reader: every read
// either fills the record or refuses the bytes with LoadException. A record
// that was read is written; what was written must read back into a record
// that writes the same bytes again (the writer leaves out what the layout
// cannot carry, and never puts the stream out of step).
//
// Seeds (fuzz/spot_corpus, written by hand): a record with every key, an
// empty one, and one with its keys in another order and numbers at their
// limits; the save's dictionary (fuzz/save.dict) holds the keys.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "script/save/LoadException.h"
#include "world/spot/SpotData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  SpotData spot;
  try {
    SpotData::Load(in, spot);
  } catch (const LoadException&) {
    return 0;
  }
  std::ostringstream out;
  SpotData::Save(out, spot);
  std::istringstream again(out.str());
  SpotData back;
  SpotData::Load(again, back);
  if (again.peek() != std::char_traits<char>::eof()) std::abort();
  std::ostringstream rewritten;
  SpotData::Save(rewritten, back);
  if (rewritten.str() != out.str()) std::abort();
  return 0;
}
