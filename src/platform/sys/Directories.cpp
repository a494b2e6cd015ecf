/*
 * Lists folders and finds files by wildcard, in the engine's code page 932 names. FindFiles splits
 * its pattern at the last slash, has ListDirectory read the folder part, and keeps the entries
 * WildcardMatch accepts, folders included, in the listing's name order.
 */
#include <algorithm>

#include "platform/sys/FileNames.h"
#include "platform/sys/Files.h"
#include "platform/sys/TextCodec.h"

namespace platform {

namespace {

// One character of code page 932 text as a number: a single byte (ASCII
// letters lowered) or a lead byte and its trail byte.
std::vector<std::uint32_t> Characters(const std::string& text) {
  std::vector<std::uint32_t> chars;
  chars.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    // The bytes 0x83 0x41 become 0x8341, so a trail byte that looks like "A" is not lowered and
    // "?" takes the whole character. A lead byte at the very end counts as a single byte.
    if (IsCp932LeadByte(c) && i + 1 < text.size()) {
      chars.push_back((std::uint32_t{c} << 8) | static_cast<unsigned char>(text[++i]));
    } else {
      if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
      chars.push_back(c);
    }
  }
  return chars;
}

}  // namespace

bool WildcardMatch(const std::string& pattern, const std::string& name) {
  const auto p = Characters(pattern);
  const auto n = Characters(name);
  // Greedy matching with one backtrack point: the last "*" seen.
  std::size_t pi = 0, ni = 0;
  std::size_t starP = std::string::npos, starN = 0;
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == '*') {
      starP = pi++;
      starN = ni;
    } else if (pi < p.size() && (p[pi] == '?' || p[pi] == n[ni])) {
      ++pi;
      ++ni;
    } else if (starP != std::string::npos) {
      // The star takes one more character and matching resumes behind it: for "*ab" and "aab", "b"
      // fails on the second "a", so "ab" is tried again from there.
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

std::vector<DirEntry> ListDirectory(const std::string& folder) {
  std::vector<filenames::RawEntry> raw;
  // An unreadable folder looks the same as an empty one.
  if (!filenames::ReadRawDirectory(ResolvePath(folder), raw)) return {};
  return filenames::EngineEntries(raw);
}

std::vector<DirEntry> FindFiles(const std::string& pattern) {
  const std::string normalised = NormaliseSeparators(pattern);
  const std::size_t slash = normalised.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string() : normalised.substr(0, slash + 1);
  const std::string last = slash == std::string::npos ? normalised : normalised.substr(slash + 1);
  if (last.empty()) return {};
  std::vector<DirEntry> matches;
  for (auto& entry : ListDirectory(folder)) {
    if (WildcardMatch(last, entry.name)) matches.push_back(std::move(entry));
  }
  return matches;
}

}  // namespace platform
