#include "platform/gdi/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "platform/gdi/FontLookup.h"
#include "platform/gdi/GlyphImages.h"
#include "platform/gdi/PrivateFonts.h"
#include "platform/gdi/TextWork.h"
#include "platform/sys/TextCodec.h"

namespace platform {

struct Font::Handle {
  TTF_Font* font = nullptr;
  // A scenario's font: the copy the library reads, held while it is open,
  // and what the library keeps for it.
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  std::uint64_t heldBytes = 0;
  // The images its cache is reckoned to keep (GlyphImages.h), of characters
  // whose glyphs were found within reach of their place; the characters
  // reckoned since its cache was last emptied, by code point below 0x10000,
  // so that one no longer kept is not weighed again; when it last drew.
  GlyphImageReckoning images;
  std::vector<bool> reckoned;
  std::uint64_t lastDrawn = 0;
};

namespace {

constexpr std::int32_t kDefaultHeight = 12;

// The font library is not safe to use from two threads at once (the loading
// thread draws text while the main thread may too). Never destroyed, so that
// fonts held by globals can still close at exit.
std::mutex& TtfMutex() {
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

bool InitTtf() {
  static const bool ready = TTF_Init() == 0;
  return ready;
}

// The open fonts, what the scenario's faces among them keep in the library,
// what their glyph images are reckoned to hold together, the count of
// drawings, and how often a font's images were dropped (under the lock).
struct OpenFonts {
  std::vector<Font::Handle*> handles;
  std::uint64_t faceBytes = 0;
  std::uint64_t imageBytes = 0;
  std::uint64_t drawings = 0;
  std::uint64_t dropped = 0;
};

OpenFonts& Open() {
  static OpenFonts* open = new OpenFonts;
  return *open;
}

std::string ToUtf8Line(std::string_view textCp932) {
  std::string utf8 = Cp932ToUtf8(std::string(textCp932));
  // The renderer stops at a zero byte; line breaks are the caller's.
  utf8.erase(std::remove_if(utf8.begin(), utf8.end(),
                            [](char c) { return c == '\0' || c == '\n' || c == '\r'; }),
             utf8.end());
  return utf8;
}

// Opens a system font file, or a scenario's font from its copy (drawn
// without hinting, set before any glyph is loaded), at a size.
TTF_Font* OpenAt(const std::string& file, const PrivateFont* own, int size) {
  if (!own) return TTF_OpenFont(file.c_str(), size);
  SDL_RWops* bytes = SDL_RWFromConstMem(own->bytes->data(), static_cast<int>(own->bytes->size()));
  if (!bytes) return nullptr;
  TTF_Font* ttf = TTF_OpenFontIndexRW(bytes, 1, size, own->face);
  if (ttf) TTF_SetFontHinting(ttf, TTF_HINTING_NONE);
  return ttf;
}

// The font opened at the size whose cell is the height asked for (a
// positive height), or at the character height (a negative one); null when
// it cannot be opened, or when its em or its cell at that size is past
// kMostLineCells cells asked for: its line metrics are then far from its
// glyphs, and it is treated as a font not found.
TTF_Font* OpenSized(const std::string& file, const PrivateFont* own, std::int32_t requested,
                    std::int32_t target, std::int32_t cellAsked) {
  TTF_Font* ttf = OpenAt(file, own, target);
  if (!ttf) return nullptr;
  const std::int64_t most = std::int64_t{Font::kMostLineCells} * cellAsked;
  // The font's cell at a size of n is not exactly n pixels: the size is
  // corrected once by the ratio.
  std::int64_t size = target;
  if (requested > 0) {
    const int cell = TTF_FontHeight(ttf);
    if (cell > 0 && cell != target) {
      size = std::max<std::int64_t>(1, std::llround(double(target) * target / cell));
      if (size <= most) TTF_SetFontSize(ttf, static_cast<int>(size));
    }
  }
  if (size > most || TTF_FontHeight(ttf) > most) {
    TTF_CloseFont(ttf);
    return nullptr;
  }
  return ttf;
}

// What the missing glyph is reckoned under, past every character.
constexpr std::uint32_t kMissingGlyph = 0xFFFFFFFF;

// The images the glyphs of the line's characters leave in the font's cache,
// into line; false when a glyph does not lie within reach of its place:
// its box no further than reach from the pen on any side, its advance no
// more than reach. The library keeps each glyph it draws, and a glyph's
// drawing costs by its box, so that one far larger than the line needs is
// weighed before the line is drawn. Only the metrics are loaded, of the
// characters whose images the font's reckoning does not keep.
bool ReckonLine(const Font::Handle& handle, const std::string& utf8, std::int32_t reach,
                bool slanted, GlyphImageReckoning& line) {
  const std::int64_t slantedCell = slanted ? TTF_FontHeight(handle.font) : 0;
  for (std::size_t i = 0; i < utf8.size();) {
    std::uint32_t code = 0;
    const std::size_t length = Utf8CharacterAt(utf8, i, code);
    if (length == 0) return false;
    i += length;
    std::uint64_t bytes = 0;
    if (handle.images.Holds(code, bytes)) {
    } else if (code < handle.reckoned.size() && handle.reckoned[code]) {
      bytes = handle.images.Smallest();
    } else {
      // The characters the font lacks all draw its missing glyph.
      if (!TTF_GlyphIsProvided32(handle.font, code)) {
        code = kMissingGlyph;
        if (line.Holds(code, bytes)) continue;
        if (handle.images.Holds(code, bytes)) {
          line.Add(code, bytes);
          continue;
        }
      }
      int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
      if (TTF_GlyphMetrics32(handle.font, code, &minX, &maxX, &minY, &maxY, &advance) != 0)
        return false;
      for (int side : {minX, maxX, minY, maxY, advance})
        if (std::abs(side) > reach) return false;
      bytes = GlyphImageBytes(std::int64_t{maxX} - minX, std::int64_t{maxY} - minY, slantedCell);
    }
    line.Add(code, bytes);
  }
  return true;
}

// Empties the font's glyph cache: setting the hinting it has (to what it
// has) does that in SDL_ttf, and nothing else. The font library's glyph
// slot keeps the last image rendered until the next glyph is loaded: a
// glyph's metrics are loaded, which renders nothing.
void DropImages(Font::Handle& handle) {
  TTF_SetFontHinting(handle.font, TTF_GetFontHinting(handle.font));
  TTF_GlyphMetrics32(handle.font, ' ', nullptr, nullptr, nullptr, nullptr, nullptr);
  Open().imageBytes -= handle.images.Bytes();
  handle.images.Clear();
  handle.reckoned.clear();
  ++Open().dropped;
}

// The line's characters reckoned into the font's images.
void Reckoned(Font::Handle& handle, const std::string& utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    std::uint32_t code = 0;
    i += std::max<std::size_t>(1, Utf8CharacterAt(utf8, i, code));
    if (code >= 0x10000) continue;
    if (handle.reckoned.empty()) handle.reckoned.resize(0x10000);
    handle.reckoned[code] = true;
  }
}

// Makes room for the images the line will leave in the font's cache: past
// the font's allowance its cache is emptied first, and past what all open
// fonts may hold the caches of the fonts that drew least recently. False
// when the line's images alone would pass the allowance.
bool RoomForLine(Font::Handle& handle, const std::string& utf8, const GlyphImageReckoning& line,
                 std::uint64_t allowance) {
  if (line.Bytes() > allowance) return false;
  OpenFonts& open = Open();
  open.imageBytes -= handle.images.Bytes();
  handle.images.AddAll(line);
  if (handle.images.Bytes() > allowance) {
    open.imageBytes += handle.images.Bytes();
    DropImages(handle);
    handle.images = line;
  }
  Reckoned(handle, utf8);
  open.imageBytes += handle.images.Bytes();
  handle.lastDrawn = ++open.drawings;
  while (open.imageBytes > kMostGlyphImageBytes) {
    Font::Handle* oldest = nullptr;
    for (Font::Handle* other : open.handles)
      if (other != &handle && other->images.Bytes() > 0 &&
          (!oldest || other->lastDrawn < oldest->lastDrawn))
        oldest = other;
    if (!oldest) break;
    DropImages(*oldest);
  }
  return true;
}

}  // namespace

std::shared_ptr<Font> Font::Create(const FontSpec& spec) {
  std::shared_ptr<Font> font(new Font());
  font->spec_ = spec;
  const std::int32_t requested = spec.height == 0 ? kDefaultHeight : spec.height;
  font->height_ = std::min(std::abs(requested), 4096);
  // A character height (negative) makes a taller cell.
  font->cellAsked_ = requested > 0 ? font->height_ : font->height_ * 3 / 2;

  std::lock_guard lock(TtfMutex());
  if (!InitTtf()) return font;
  // The scenario's own font of that name, else the system's; one that
  // cannot be opened within the bounds is passed over.
  std::optional<PrivateFont> own = FindPrivateFont(Cp932ToUtf8(spec.face));
  std::optional<std::string> file;
  TTF_Font* ttf = nullptr;
  if (own && Open().faceBytes + own->heldBytes > kMostOpenFaceBytes) own.reset();
  if (own) {
    ttf = OpenSized(own->file, &*own, requested, font->height_, font->cellAsked_);
    file = own->file;
  }
  if (!ttf) {
    own.reset();
    file = FindFontFile(spec.face);
    if (!file || file->empty()) return font;
    ttf = OpenSized(*file, nullptr, requested, font->height_, font->cellAsked_);
    if (!ttf) return font;
  }
  int style = TTF_STYLE_NORMAL;
  if (spec.weight >= 600) style |= TTF_STYLE_BOLD;
  if (spec.italic) style |= TTF_STYLE_ITALIC;
  TTF_SetFontStyle(ttf, style);
  if (!spec.antialiased && !own) TTF_SetFontHinting(ttf, TTF_HINTING_MONO);

  font->handle_ = new Handle{ttf, own ? own->bytes : nullptr, own ? own->heldBytes : 0, {}, {}, 0};
  Open().faceBytes += font->handle_->heldBytes;
  Open().handles.push_back(font->handle_);
  font->filePath_ = *file;
  font->height_ = std::max(1, TTF_FontHeight(ttf));
  return font;
}

std::uint64_t Font::OpeningBytes(const FontSpec& spec) {
  const std::optional<PrivateFont> own = FindPrivateFont(Cp932ToUtf8(spec.face));
  return own ? own->openingBytes : 0;
}

std::uint64_t Font::HeldBytes(const FontSpec& spec) {
  const std::optional<PrivateFont> own = FindPrivateFont(Cp932ToUtf8(spec.face));
  return own ? own->heldBytes : 0;
}

std::uint64_t Font::OpenFaceBytes() {
  std::lock_guard lock(TtfMutex());
  return Open().faceBytes;
}

std::uint64_t Font::GlyphImagesHeld() {
  std::lock_guard lock(TtfMutex());
  return Open().imageBytes;
}

std::uint64_t Font::GlyphImagesDropped() {
  std::lock_guard lock(TtfMutex());
  return Open().dropped;
}

Font::~Font() {
  if (!handle_) return;
  {
    std::lock_guard lock(TtfMutex());
    TTF_CloseFont(handle_->font);
    OpenFonts& open = Open();
    open.faceBytes -= handle_->heldBytes;
    open.imageBytes -= handle_->images.Bytes();
    open.handles.erase(std::find(open.handles.begin(), open.handles.end(), handle_));
  }
  delete handle_;
}

Size Font::MostLineSize(std::int32_t cellAsked, std::size_t bytes) {
  const std::int64_t cell = std::max(cellAsked, 1);
  const std::int64_t high = kMostLineCells * cell + kLineSlackPixels;
  const std::int64_t wide =
      high + kMostCellsPerByte * cell * static_cast<std::int64_t>(std::min(bytes, kMostLineBytes));
  const std::int64_t most = std::numeric_limits<std::int32_t>::max();
  return Size{static_cast<std::int32_t>(std::min(wide, most)),
              static_cast<std::int32_t>(std::min(high, most))};
}

Size Font::Measure(std::string_view textCp932) const {
  textCp932 = Cp932Prefix(textCp932, kMostLineBytes);
  Size size{0, height_};
  if (textCp932.empty()) return size;
  // Charged by what is asked, whether or not this machine has the font.
  ChargeTextShaped(textCp932.size());
  if (!handle_) return size;
  const std::string utf8 = ToUtf8Line(textCp932);
  if (utf8.empty()) return size;
  std::lock_guard lock(TtfMutex());
  int w = 0, h = 0;
  if (TTF_SizeUTF8(handle_->font, utf8.c_str(), &w, &h) == 0)
    size.width = std::min(w, MostLineSize(cellAsked_, textCp932.size()).width);
  return size;
}

TextMask Font::Render(std::string_view textCp932) const {
  textCp932 = Cp932Prefix(textCp932, kMostLineBytes);
  TextMask mask;
  if (textCp932.empty()) return mask;
  // Charged before the library makes the mask, by the text and the height
  // asked for (not by the widths of whatever font this machine has), so
  // that a line too long to pay for is never rendered.
  ChargeTextShaped(textCp932.size());
  ChargeTextRendered(textCp932.size(), cellAsked_);
  if (!handle_) return mask;
  const std::string utf8 = ToUtf8Line(textCp932);
  if (utf8.empty()) return mask;
  std::lock_guard lock(TtfMutex());
  // The mask the library would make is weighed before it is made: it spans
  // every glyph where the font places it, however far that is.
  int w = 0, h = 0;
  const Size most = MostLineSize(cellAsked_, textCp932.size());
  if (TTF_SizeUTF8(handle_->font, utf8.c_str(), &w, &h) != 0 || w > most.width || h > most.height)
    return mask;
  // So are the images its glyphs will leave in the font's cache.
  GlyphImageReckoning line;
  if (!ReckonLine(*handle_, utf8, MostLineSize(cellAsked_, 0).height, spec_.italic, line) ||
      !RoomForLine(*handle_, utf8, line, GlyphImageAllowance(cellAsked_)))
    return mask;
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* rendered = spec_.antialiased
                              ? TTF_RenderUTF8_Blended(handle_->font, utf8.c_str(), white)
                              : TTF_RenderUTF8_Solid(handle_->font, utf8.c_str(), white);
  if (!rendered) return mask;
  // The blended mask comes in the format read below already: not copied.
  SDL_Surface* argb = rendered;
  if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
    argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
  }
  if (!argb) return mask;
  mask.width = argb->w;
  mask.height = argb->h;
  mask.coverage.resize(static_cast<std::size_t>(argb->w) * argb->h);
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::size_t>(y) * argb->pitch);
    for (int x = 0; x < argb->w; ++x)
      mask.coverage[static_cast<std::size_t>(y) * argb->w + x] =
          static_cast<std::uint8_t>(row[x] >> 24);
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return mask;
}

}  // namespace platform
