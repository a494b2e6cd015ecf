#include "platform/window/BoxText.h"

#include <algorithm>
#include <string_view>

#include "platform/sys/TextCodec.h"

namespace platform {

namespace {

constexpr std::int32_t kPixelsPerColumn = 8;
constexpr std::int32_t kFrameMargin = 64;  // the box's frame and padding, both sides
constexpr std::int32_t kFewestColumns = 40;

// Whether a line may break after the character of `length` bytes at `at`.
bool BreaksAfter(std::string_view line, std::size_t at, std::size_t length) {
  if (length == 1) {
    const char c = line[at];
    return c == ' ' || c == '/' || c == '\\' || c == ',';
  }
  // "、" and "。"
  return line[at] == '\x81' && (line[at + 1] == '\x41' || line[at + 1] == '\x42');
}

void WrapLine(std::string_view line, std::int32_t columns, std::string& out) {
  std::size_t start = 0;
  while (start < line.size()) {
    std::size_t i = start;
    std::int32_t taken = 0;
    std::size_t breakAt = std::string_view::npos;
    while (i < line.size()) {
      const bool twoBytes =
          IsCp932LeadByte(static_cast<unsigned char>(line[i])) && i + 1 < line.size();
      const std::size_t length = twoBytes ? 2 : 1;
      const std::int32_t width = twoBytes ? 2 : 1;
      if (taken + width > columns) break;
      taken += width;
      if (BreaksAfter(line, i, length) && taken >= columns / 2) breakAt = i + length;
      i += length;
    }
    if (i >= line.size()) {
      out.append(line.substr(start));
      return;
    }
    // The space that would pass the width ends the line itself.
    if (line[i] == ' ') breakAt = i + 1;
    const std::size_t end = breakAt != std::string_view::npos ? breakAt : std::max(i, start + 1);
    std::string_view piece = line.substr(start, end - start);
    // A trail byte is never a space: a space here is a character of its own.
    if (piece.size() > 1 && piece.back() == ' ') piece.remove_suffix(1);
    out.append(piece);
    out.push_back('\n');
    start = end;
  }
}

}  // namespace

std::int32_t BoxTextColumns(std::int32_t clientWidth) {
  return std::max(kFewestColumns, (clientWidth - kFrameMargin) / kPixelsPerColumn);
}

std::string WrapBoxText(const std::string& textCp932, std::int32_t columns) {
  columns = std::max(columns, 2);  // a two-byte character always fits
  std::string out;
  out.reserve(textCp932.size() + textCp932.size() / static_cast<std::size_t>(columns) + 1);
  std::size_t start = 0;
  while (true) {
    const std::size_t feed = textCp932.find('\n', start);
    const std::string_view line =
        std::string_view(textCp932).substr(start, feed == std::string::npos ? feed : feed - start);
    WrapLine(line, columns, out);
    if (feed == std::string::npos) break;
    out.push_back('\n');
    start = feed + 1;
  }
  return out;
}

}  // namespace platform
