/*
 * Locates the source tree, copies fixture folders into scratch places and reads files back whole,
 * for tests.
 */
#include "Fixtures.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testsupport {

std::filesystem::path SourceDir() {
  // The environment variable, when set, wins over the path compiled in, so a moved tree needs no
  // rebuild.
  if (const char* env = std::getenv("ENGINE_SOURCE_DIR")) return env;
  return ENGINE_SOURCE_DIR;
}

void CopyTree(const std::filesystem::path& from, const std::filesystem::path& dest) {
  std::filesystem::create_directories(dest);
  std::filesystem::copy(
      from, dest,
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace testsupport
