// boundgen: writes a copy of the default scenario with every kind a scenario
// can make the engine hold at its bound (BoundScenario.h), to be played by
// the headless driver.
//   boundgen ROOT [KIND...]   (default: every kind; "plain": none)
// ROOT receives a_default and a_system; run from the repository or give
// ENGINE_REPO for it.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BoundScenario.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: boundgen ROOT [KIND...] (kinds:");
    for (boundgen::Kind kind : boundgen::AllKinds())
      std::fprintf(stderr, " %s", boundgen::NameOf(kind));
    std::fprintf(stderr, "; plain for none)\n");
    return 2;
  }
  std::vector<boundgen::Kind> kinds;
  bool plain = false;
  for (int i = 2; i < argc; ++i) {
    if (std::string(argv[i]) == "plain") {
      plain = true;
      continue;
    }
    const auto kind = boundgen::KindNamed(argv[i]);
    if (!kind) {
      std::fprintf(stderr, "boundgen: no kind %s\n", argv[i]);
      return 2;
    }
    kinds.push_back(*kind);
  }
  if (kinds.empty() && !plain) kinds = boundgen::AllKinds();
  const char* repo = std::getenv("ENGINE_REPO");
  std::string error;
  if (!boundgen::WriteBoundScenario(repo != nullptr ? repo : ENGINE_SOURCE_DIR, argv[1], kinds,
                                    error)) {
    std::fprintf(stderr, "boundgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
