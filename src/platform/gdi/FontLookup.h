#pragma once

// Finds the font file for a family name, the way the system's font
// configuration maps names: "ＭＳ ゴシック" or "ＭＳ 明朝" come out as the
// installed Japanese Gothic or Mincho fonts. The query asks for Japanese
// coverage (":lang=ja"), so an unknown name still gives a font that can show
// Japanese text. Results are kept per name (a bounded number of names); safe
// from any thread.

#include <optional>
#include <string>

namespace platform {

// familyCp932: the family name in code page 932 (ASCII names as they are).
// Empty when no font file is installed at all.
std::optional<std::string> FindFontFile(const std::string& familyCp932);

}  // namespace platform
