#include <gtest/gtest.h>

#include <cstdlib>

// Every test runs without a display and without a sound card, whatever the
// environment of the shell that started it.
int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
