#pragma once

// Fonts by family name and height, for text in code page 932. The family
// name is looked up first among the scenario's own font files (registered
// with RegisterPrivateFontFile), then through the system's font
// configuration, which maps names such as "ＭＳ ゴシック" to an installed
// Japanese font. Text is converted to UTF-8 only here.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/GdiTypes.h"

namespace platform {

struct FontSpec {
  std::string face;           // family name, code page 932
  std::int32_t height = 0;    // cell height in pixels; negative: character (em) height; 0: 12
  std::int32_t weight = 400;  // 600 and above draw bold
  bool italic = false;
  bool antialiased = true;  // otherwise every pixel is either text or not
};

// Coverage of a line of text: one byte per pixel, 0 (none) to 255 (full),
// rows top-down, the top row at the top of the font's cell.
struct TextMask {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> coverage;
};

class Font {
 public:
  // Never null: a font whose file cannot be opened measures nothing and draws
  // nothing.
  static std::shared_ptr<Font> Create(const FontSpec& spec);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const FontSpec& Spec() const { return spec_; }
  // The font file in use (a path on disk); empty when none could be opened.
  const std::string& FilePath() const { return filePath_; }
  // The height of a line (the cell height).
  std::int32_t Height() const { return height_; }

  // A line is measured and drawn to its first kMostLineBytes: more shows
  // past the widest screen even in the smallest font, and a name of
  // megabytes would otherwise be shaped whole at every redraw.
  static constexpr std::size_t kMostLineBytes = 8192;

  // Advance width of one line of text and the cell height.
  Size Measure(std::string_view textCp932) const;
  TextMask Render(std::string_view textCp932) const;

  struct Handle;

 private:
  Font() = default;
  FontSpec spec_;
  std::string filePath_;
  std::int32_t height_ = 0;
  // The cell height the work of rendering is charged by: the one asked for.
  std::int32_t chargeHeight_ = 0;
  Handle* handle_ = nullptr;
};

// Makes the font file (an engine path) known to Create under its family
// names, for this process only. False when it is not a font file that can be
// opened.
bool RegisterPrivateFontFile(const std::string& path);
// Forgets every registered file (tests, shutdown).
void ClearPrivateFontFiles();

}  // namespace platform
