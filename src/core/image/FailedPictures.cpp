#include "core/image/FailedPictures.h"

#include <limits>
#include <map>
#include <optional>

#include "platform/sys/Files.h"

namespace {

struct Stamp {
  platform::FileId id;
  std::uint64_t size = 0;
  bool operator==(const Stamp&) const = default;
};

struct Known {
  Stamp stamp;
  std::int64_t need = 0;  // kUndecodable: never decoded
};

constexpr std::int64_t kUndecodable = std::numeric_limits<std::int64_t>::max();

// At most this many files are remembered; past it the oldest knowledge is
// dropped whole (a folder of thousands of broken pictures is tried again).
constexpr std::size_t kMostRemembered = 4096;

std::map<std::string, Known>& Failed() {
  static std::map<std::string, Known> failed;
  return failed;
}

std::optional<Stamp> StampOf(const std::string& path) {
  const std::optional<platform::FileId> id = platform::GetFileId(path);
  const std::optional<std::uint64_t> size = platform::FileSize(path);
  if (!id || !size) return std::nullopt;
  return Stamp{*id, *size};
}

// What is known of the file as it now lies; what was known of an earlier
// file there is forgotten.
std::int64_t KnownNeed(const std::string& path) {
  const auto it = Failed().find(path);
  if (it == Failed().end()) return 0;
  if (StampOf(path) == it->second.stamp) return it->second.need;
  Failed().erase(it);
  return 0;
}

void Remember(const std::string& path, std::int64_t need) {
  const std::optional<Stamp> stamp = StampOf(path);
  if (!stamp) return;
  if (Failed().size() >= kMostRemembered) Failed().clear();
  Failed()[path] = Known{*stamp, need};
}

}  // namespace

bool IsKnownUndecodable(const std::string& path) {
  return KnownNeed(path) == kUndecodable;
}

void RememberUndecodable(const std::string& path) {
  Remember(path, kUndecodable);
}

std::int64_t KnownDecodeNeed(const std::string& path) {
  return KnownNeed(path);
}

void RememberDecodeNeed(const std::string& path, std::int64_t weight) {
  Remember(path, weight);
}

void ForgetUndecodable() {
  Failed().clear();
}
