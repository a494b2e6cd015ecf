#include "core/Sjis.h"

#include <map>
#include <mutex>

#include "platform/sys/TextCodec.h"

const std::string& Sjis(std::string_view utf8) {
  // The loading thread and the main thread both ask; map nodes never move, so
  // a returned reference stays valid for the rest of the run.
  static std::mutex lock;
  static std::map<std::string, std::string, std::less<>> converted;
  std::lock_guard<std::mutex> guard(lock);
  auto found = converted.find(utf8);
  if (found == converted.end()) {
    std::string key(utf8);
    std::string value = platform::Utf8ToCp932(key);
    found = converted.emplace(std::move(key), std::move(value)).first;
  }
  return found->second;
}
