#include "ScenePlay.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/gdi/ImageDecoder.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;

namespace sceneplay {

namespace {

// A second scenario ordered after the default one.
constexpr const char* kSecondScenario =
    "scenario trial {\n  name = Trial\n  help = Second\n  text = A second way in.;\n"
    "  sortkey = 5\n}\n";

void SetDiscs(const fs::path& context, bool on) {
  std::string bytes = testsupport::ReadBytes(context);
  const std::string from = on ? "discus = off" : "discus = on";
  const std::string to = on ? "discus = on" : "discus = off";
  if (const auto at = bytes.find(from); at != std::string::npos) bytes.replace(at, from.size(), to);
  std::ofstream(context, std::ios::binary) << bytes;
}

}  // namespace

platform::BitmapPtr Decode(const fs::path& path) {
  const std::string bytes = testsupport::ReadBytes(path);
  return platform::DecodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::uint32_t Rgb(const platform::BitmapPtr& bitmap, std::int32_t x, std::int32_t y) {
  return bitmap->At(x, y) & 0xFFFFFF;
}

void PrepareRoot(const fs::path& root, bool discs) {
  for (const char* folder : {"a_default", "a_system"}) {
    testsupport::CopyTree(testsupport::SourceDir() / folder, root / folder);
  }
  const fs::path scripts = root / "a_default" / "script";
  std::ofstream(scripts / "trial.dat", std::ios::binary) << kSecondScenario;
  SetDiscs(scripts / "main" / "context.dat", discs);
}

void RunFrames(const fs::path& root, const fs::path& out, const fs::path& input,
               std::int32_t frames, std::int32_t shotEvery) {
  const fs::path log = out / "log.txt";
  const std::string command = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                              std::string(DRIVER_PATH) + "' --root '" + root.string() +
                              "' --input '" + input.string() + "' --out '" + out.string() +
                              "' --frames " + std::to_string(frames) + " --shot-every " +
                              std::to_string(shotEvery) + " >'" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testsupport::ReadBytes(log);
}

void RunFrames(const fs::path& root, const fs::path& out, const fs::path& input,
               std::int32_t frames, const std::string& shots) {
  const fs::path log = out / "log.txt";
  const std::string command = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                              std::string(DRIVER_PATH) + "' --root '" + root.string() +
                              "' --input '" + input.string() + "' --out '" + out.string() +
                              "' --frames " + std::to_string(frames) + " --shot-at " + shots +
                              " >'" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testsupport::ReadBytes(log);
}

platform::BitmapPtr Shot(const fs::path& out, int frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06d.png", frame);
  return Decode(out / name);
}

}  // namespace sceneplay
