#pragma once

// Fonts by family name and height, for text in code page 932. The family
// name is looked up first among the scenario's own font files (registered
// with RegisterPrivateFontFile), then through the system's font
// configuration, which maps names such as "ＭＳ ゴシック" to an installed
// Japanese font. Text is converted to UTF-8 only here.
//
// A scenario's font is drawn from the weighed copy made when its file was
// registered, without hinting: its hinting programs would cost the font
// library work the engine cannot weigh. The system's fonts are drawn
// hinted, as the system's font configuration draws them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/fontfile/FontFileBounds.h"
#include "platform/gdi/fontfile/WeighingBudget.h"
#include "platform/memory/MemoryShares.h"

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
  // The font file in use (a path on disk: for a scenario's font, the file its
  // copy was made from); empty when none could be opened.
  const std::string& FilePath() const { return filePath_; }
  // The height of a line (the cell height).
  std::int32_t Height() const { return height_; }

  // A line is measured and drawn to its first kMostLineBytes: more shows
  // past the widest screen even in the smallest font, and a name of
  // megabytes would otherwise be shaped whole at every redraw.
  static constexpr std::size_t kMostLineBytes = 8192;

  // A line's mask spans at most kMostLineCells cells asked for (and
  // kLineSlackPixels) in height, and as much plus kMostCellsPerByte cells a
  // byte of its text in width: a real font's line is about a cell high and
  // at most a cell wide a byte. A line past that (a font whose glyphs or
  // advances reach far past its em, or whose em is far larger than its
  // cell) draws nothing and measures as wide as the bound; a line one of
  // whose characters' glyphs reaches further from its place than that
  // height draws nothing too. So text in any font costs in proportion to
  // the text and the height asked for. A font whose em or cell at the height
  // asked for is past kMostLineCells cells is not opened at all (as a font
  // not found).
  static constexpr std::int32_t kMostLineCells = 4;
  static constexpr std::int32_t kMostCellsPerByte = 2;
  static constexpr std::int32_t kLineSlackPixels = 8;
  static Size MostLineSize(std::int32_t cellAsked, std::size_t bytes);

  // What opening this face costs beyond a font's usual opening: for a
  // scenario's font, what the font library reads of its copy and
  // allocates (its character map and metrics, a CFF face's strings and
  // subroutines), which a face may make a hundred times a real font's;
  // 0 for the system's fonts.
  static std::uint64_t OpeningBytes(const FontSpec& spec);

  // What the font library keeps for a scenario's face while it is open at
  // a height (each height is a face of its own), as measured when its file
  // was registered; 0 for the system's fonts. The scenario's faces open at
  // once keep at most kMostOpenFaceBytes together: past it, a scenario's
  // face is not opened (the system's font of the name is, as for a face
  // not found). A real CJK face keeps some 2.5 MB, so that the message
  // window's cache and the windows' fonts all fit in one face.
  static std::uint64_t HeldBytes(const FontSpec& spec);
  static constexpr std::uint64_t kMostOpenFaceBytes = memshare::kFontFaces;
  // What the scenario's faces open now keep together.
  static std::uint64_t OpenFaceBytes();

  // The font library keeps the image of each glyph a font draws, up to 256
  // a font, for as long as the font is open (GlyphImages.h). What they hold
  // is reckoned as lines are drawn, from the glyphs' metrics: a font's
  // images are dropped when they would pass GlyphImageAllowance at its cell
  // asked for (which no real font's reach), and those of the fonts that
  // drew least recently when all open fonts' would pass
  // kMostGlyphImageBytes; a line whose images alone would pass the
  // allowance draws nothing. What the open fonts' images are reckoned to
  // hold now, and how many times a font's were dropped.
  static std::uint64_t GlyphImagesHeld();
  static std::uint64_t GlyphImagesDropped();

  // Advance width of one line of text and the cell height.
  Size Measure(std::string_view textCp932) const;
  TextMask Render(std::string_view textCp932) const;

  struct Handle;

 private:
  Font() = default;
  FontSpec spec_;
  std::string filePath_;
  std::int32_t height_ = 0;
  // The cell height asked for: the work of rendering is charged by it, and
  // what a line draws is bounded by it.
  std::int32_t cellAsked_ = 0;
  Handle* handle_ = nullptr;
};

// Makes the font file (an engine path) known to Create under its faces'
// family names, for this process only. Registered, or why not: a file past
// the bounds of fontfile/FontFileBounds.h, or of a kind the engine does not
// draw, is refused before any font library reads it. Registering a file
// again replaces what was registered from it. Its weighing is charged to
// the budget (a list's); ListTooCostly past what is left of it, and
// nothing registered. Without one, a list's budget of its own.
FontFileOutcome RegisterPrivateFontFile(const std::string& path, WeighingBudget& budget);
FontFileOutcome RegisterPrivateFontFile(const std::string& path);
// Forgets every registered file (tests, shutdown).
void ClearPrivateFontFiles();
// The kind of a font file refused as OtherKind ("Type 1", "BDF" …), read
// from its first bytes; empty when it starts no font file.
std::string OtherFontFileKind(const std::string& path);

}  // namespace platform
