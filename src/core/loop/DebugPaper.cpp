#include "core/loop/DebugPaper.h"

#include <algorithm>
#include <string_view>

#include "core/files/ScriptEncoder.h"
#include "core/loop/CommandLine.h"
#include "core/loop/Options.h"
#include "platform/sys/Files.h"

namespace {

constexpr std::size_t kMaxFileBytes = 1024;
// A line and its line feed must fit a buffer of 1024 with its terminator.
constexpr std::size_t kMaxLineWithFeed = 1023;

// Whether the runtime's decimal conversion finds digits in text.
bool HasDecimalDigits(std::string_view text) {
  std::size_t pos = text.find_first_not_of(" \t\v\f");
  if (pos == std::string_view::npos) return false;
  if (text[pos] == '+' || text[pos] == '-') ++pos;
  return pos < text.size() && text[pos] >= '0' && text[pos] <= '9';
}

}  // namespace

std::vector<std::string> DebugPaperLines(const std::vector<std::uint8_t>& bytes) {
  const std::size_t size = std::min(bytes.size(), kMaxFileBytes);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), size);
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t feed = text.find('\n', pos);
    if (feed == std::string_view::npos) break;  // the last piece has no line feed
    if (feed - pos + 1 > kMaxLineWithFeed) break;
    std::string_view line = text.substr(pos, feed - pos);
    pos = feed + 1;
    // The file is read as C text: a zero byte ends the line's text.
    line = line.substr(0, line.find('\0'));
    if (line.size() < 2) continue;
    line = line.substr(0, line.find('\r'));
    if (line.empty()) continue;
    lines.emplace_back(line);
  }
  return lines;
}

bool ApplyDebugPaperLines(const std::vector<std::string>& lines, bool inCurrentFolder) {
  bool encode = false;
  bool first = true;
  for (const std::string& line : lines) {
    const bool isFirst = first;
    first = false;
    if (isFirst && inCurrentFolder && !DebugMode) {
      ScenarioFolder = line + "/";
      DebugMode = true;
      continue;
    }
    if (line == "encode") {
      encode = true;
    } else if (line == "musicoff") {
      MusicOff = true;
    } else if (line == "noactive") {
      KeepWorldActive = false;
    } else if (line == "skillcheckoff") {
      SkillCheckOff = true;
    } else if (line.starts_with("zoomtick")) {
      const std::string rest = line.substr(8);
      if (HasDecimalDigits(rest)) ZoomTick = DecimalPrefixValue(rest);
      ZoomTick = std::max(ZoomTick, 50);
    } else if (line.starts_with("zoommax")) {
      const std::string rest = line.substr(7);
      if (!rest.empty()) ZoomMax = DecimalPrefixValue(rest);
      ZoomMax = std::max(ZoomMax, 0);
    } else if (line.starts_with("zoom")) {
      ZoomOption = true;
      ZoomMax = 1000;
      const std::string rest = line.substr(4);
      if (!rest.empty()) {
        const std::int64_t capacity = std::int64_t{DecimalPrefixValue(rest)} + 100;
        // The buffer is kept twice (the view's and the device's): at most
        // kMostZoomVertices, some 200 MB, a million sprites drawn at once,
        // four times a screen of the largest map's objects.
        VertexCapacity =
            static_cast<std::int32_t>(std::min<std::int64_t>(capacity, kMostZoomVertices));
      }
      VertexCapacity = std::max(VertexCapacity, 30100);
    } else if (inCurrentFolder) {
      DebugWords.insert(line);
    }
  }
  return encode;
}

void ReadDebugPaper() {
  bool inCurrentFolder = true;
  std::string path = "debug_paper.txt";
  if (!platform::IsRegularFile(path)) {
    inCurrentFolder = false;
    path = "a_system/debug_paper.txt";
    if (!platform::IsRegularFile(path)) return;
  }
  std::vector<std::uint8_t> bytes;
  if (!platform::ReadFile(path, bytes, kMaxFileBytes)) return;
  if (ApplyDebugPaperLines(DebugPaperLines(bytes), inCurrentFolder)) EncodeScriptFiles();
}
