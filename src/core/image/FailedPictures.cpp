#include "core/image/FailedPictures.h"

#include <cstdint>
#include <map>
#include <optional>

#include "platform/sys/Files.h"

namespace {

struct Stamp {
  platform::FileId id;
  std::uint64_t size = 0;
  bool operator==(const Stamp&) const = default;
};

// At most this many files are remembered; past it the oldest knowledge is
// dropped whole (a folder of thousands of broken pictures is tried again).
constexpr std::size_t kMostRemembered = 4096;

std::map<std::string, Stamp>& Failed() {
  static std::map<std::string, Stamp> failed;
  return failed;
}

std::optional<Stamp> StampOf(const std::string& path) {
  const std::optional<platform::FileId> id = platform::GetFileId(path);
  const std::optional<std::uint64_t> size = platform::FileSize(path);
  if (!id || !size) return std::nullopt;
  return Stamp{*id, *size};
}

}  // namespace

bool IsKnownUndecodable(const std::string& path) {
  const auto it = Failed().find(path);
  if (it == Failed().end()) return false;
  if (StampOf(path) == it->second) return true;
  Failed().erase(it);
  return false;
}

void RememberUndecodable(const std::string& path) {
  const std::optional<Stamp> stamp = StampOf(path);
  if (!stamp) return;
  if (Failed().size() >= kMostRemembered) Failed().clear();
  Failed()[path] = *stamp;
}

void ForgetUndecodable() {
  Failed().clear();
}
