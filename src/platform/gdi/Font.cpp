#include "platform/gdi/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/gdi/FontLookup.h"
#include "platform/gdi/PrivateFonts.h"
#include "platform/gdi/TextWork.h"
#include "platform/sys/TextCodec.h"

namespace platform {

struct Font::Handle {
  TTF_Font* font = nullptr;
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

std::string ToUtf8Line(std::string_view textCp932) {
  std::string utf8 = Cp932ToUtf8(std::string(textCp932));
  // The renderer stops at a zero byte; line breaks are the caller's.
  utf8.erase(std::remove_if(utf8.begin(), utf8.end(),
                            [](char c) { return c == '\0' || c == '\n' || c == '\r'; }),
             utf8.end());
  return utf8;
}

}  // namespace

std::shared_ptr<Font> Font::Create(const FontSpec& spec) {
  std::shared_ptr<Font> font(new Font());
  font->spec_ = spec;
  const std::int32_t requested = spec.height == 0 ? kDefaultHeight : spec.height;
  font->height_ = std::min(std::abs(requested), 4096);
  // A character height (negative) makes a taller cell.
  font->chargeHeight_ = requested > 0 ? font->height_ : font->height_ * 3 / 2;

  std::lock_guard lock(TtfMutex());
  if (!InitTtf()) return font;
  std::optional<std::string> file = FindPrivateFontFile(Cp932ToUtf8(spec.face));
  if (!file) file = FindFontFile(spec.face);
  if (!file || file->empty()) return font;

  // A positive height is the whole cell (ascent and descent); the font's
  // cell at a size of n is not exactly n pixels, so the size is corrected
  // once by the ratio.
  const int target = font->height_;
  TTF_Font* ttf = TTF_OpenFont(file->c_str(), target);
  if (!ttf) return font;
  if (requested > 0) {
    const int cell = TTF_FontHeight(ttf);
    if (cell > 0 && cell != target) {
      const int size = std::max(1, static_cast<int>(std::lround(double(target) * target / cell)));
      TTF_SetFontSize(ttf, size);
    }
  }
  int style = TTF_STYLE_NORMAL;
  if (spec.weight >= 600) style |= TTF_STYLE_BOLD;
  if (spec.italic) style |= TTF_STYLE_ITALIC;
  TTF_SetFontStyle(ttf, style);
  if (!spec.antialiased) TTF_SetFontHinting(ttf, TTF_HINTING_MONO);

  font->handle_ = new Handle{ttf};
  font->filePath_ = *file;
  font->height_ = std::max(1, TTF_FontHeight(ttf));
  return font;
}

Font::~Font() {
  if (!handle_) return;
  {
    std::lock_guard lock(TtfMutex());
    TTF_CloseFont(handle_->font);
  }
  delete handle_;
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
  if (TTF_SizeUTF8(handle_->font, utf8.c_str(), &w, &h) == 0) size.width = w;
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
  ChargeTextRendered(textCp932.size(), chargeHeight_);
  if (!handle_) return mask;
  const std::string utf8 = ToUtf8Line(textCp932);
  if (utf8.empty()) return mask;
  std::lock_guard lock(TtfMutex());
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
