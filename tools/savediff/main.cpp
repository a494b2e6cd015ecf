// savediff FIRST SECOND: exit 0 and "the saves agree" when two save files
// are the same but for the time of writing their headers carry; exit 1 and
// what differs when they are not; exit 2 when a file cannot be read.

#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "SaveCompare.h"

namespace {

std::optional<std::string> ReadWhole(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: savediff FIRST SECOND\n";
    return 2;
  }
  const std::optional<std::string> first = ReadWhole(argv[1]);
  const std::optional<std::string> second = ReadWhole(argv[2]);
  for (int i : {1, 2}) {
    if (!(i == 1 ? first : second)) {
      std::cerr << "savediff: cannot read " << argv[i] << "\n";
      return 2;
    }
  }
  const SaveComparison result = CompareSaves(*first, *second);
  if (!result.same) {
    std::cout << "the saves differ: " << result.difference << "\n";
    return 1;
  }
  std::cout << "the saves agree but for the time of writing (" << first->size() << " bytes)\n";
  return 0;
}
