#include "platform/gdi/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

std::uint32_t ReadBigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}
std::uint32_t ReadBigEndian16(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 8) | p[1];
}
std::uint32_t ReadLittleEndian32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}
std::uint32_t ReadLittleEndian16(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8);
}

bool SizeFits(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= Bitmap::kMaxSide && height <= Bitmap::kMaxSide &&
         width * height <= Bitmap::kMaxPixels;
}

std::optional<ImageInfo> PngInfo(const std::uint8_t* data, std::size_t size) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (size < 24 || std::memcmp(data, kSignature, 8) != 0) return std::nullopt;
  if (std::memcmp(data + 12, "IHDR", 4) != 0) return std::nullopt;
  const std::int64_t width = ReadBigEndian32(data + 16);
  const std::int64_t height = ReadBigEndian32(data + 20);
  if (!SizeFits(width, height)) return std::nullopt;
  return ImageInfo{ImageFormat::Png, static_cast<std::int32_t>(width),
                   static_cast<std::int32_t>(height)};
}

// Whether every chunk after the signature lies whole within the data, up
// to the closing IEND chunk. The image library reads a PNG from memory
// without noticing the data's end: a chunk cut short or missing there is
// read again and again from the bytes it last read, for ever.
bool PngChunksComplete(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kChunkFrame = 12;  // length, type and checksum
  std::size_t pos = 8;
  while (size - pos >= kChunkFrame) {
    const std::size_t length = ReadBigEndian32(data + pos);
    if (length > size - pos - kChunkFrame) return false;
    const bool end = std::memcmp(data + pos + 4, "IEND", 4) == 0;
    pos += kChunkFrame + length;
    if (end) return true;
  }
  return false;
}

std::optional<ImageInfo> JpegInfo(const std::uint8_t* data, std::size_t size) {
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return std::nullopt;
  std::size_t pos = 2;
  while (pos < size) {
    if (data[pos] != 0xFF) return std::nullopt;
    while (pos < size && data[pos] == 0xFF) ++pos;  // fill bytes
    if (pos >= size) return std::nullopt;
    const std::uint8_t marker = data[pos++];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image data before any frame
    if (size - pos < 2) return std::nullopt;
    const std::size_t length = ReadBigEndian16(data + pos);
    if (length < 2 || size - pos < length) return std::nullopt;
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 7) return std::nullopt;
      const std::int64_t height = ReadBigEndian16(data + pos + 3);
      const std::int64_t width = ReadBigEndian16(data + pos + 5);
      if (!SizeFits(width, height)) return std::nullopt;
      return ImageInfo{ImageFormat::Jpeg, static_cast<std::int32_t>(width),
                       static_cast<std::int32_t>(height)};
    }
    pos += length;
  }
  return std::nullopt;
}

std::optional<ImageInfo> BmpInfo(const std::uint8_t* data, std::size_t size) {
  if (size < 26 || data[0] != 'B' || data[1] != 'M') return std::nullopt;
  const std::uint32_t headerSize = ReadLittleEndian32(data + 14);
  std::int64_t width = 0;
  std::int64_t height = 0;
  if (headerSize == 12) {
    width = ReadLittleEndian16(data + 18);
    height = ReadLittleEndian16(data + 20);
  } else if (headerSize >= 16 && headerSize <= 256) {
    width = static_cast<std::int32_t>(ReadLittleEndian32(data + 18));
    height = static_cast<std::int32_t>(ReadLittleEndian32(data + 22));
    if (height < 0) height = -height;  // rows stored top-down
  } else {
    return std::nullopt;
  }
  if (!SizeFits(width, height)) return std::nullopt;
  return ImageInfo{ImageFormat::Bmp, static_cast<std::int32_t>(width),
                   static_cast<std::int32_t>(height)};
}

void InitImageLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

// The pixels of a decoded image of plain colours (no palette, no colour
// key) converted straight into a bitmap: no second surface of the image's
// size is made (new memory is most of a large decode's time). Null for any
// other image, which goes through a converted surface.
BitmapPtr ConvertDirectly(SDL_Surface* decoded) {
  if (SDL_ISPIXELFORMAT_INDEXED(decoded->format->format) || SDL_HasColorKey(decoded))
    return nullptr;
  BitmapPtr bitmap = Bitmap::Create(decoded->w, decoded->h);
  if (!bitmap) return nullptr;
  SDL_LockSurface(decoded);
  const int converted = SDL_ConvertPixels(decoded->w, decoded->h, decoded->format->format,
                                          decoded->pixels, decoded->pitch, SDL_PIXELFORMAT_ARGB8888,
                                          bitmap->Pixels(), bitmap->RowBytes());
  SDL_UnlockSurface(decoded);
  return converted == 0 ? bitmap : nullptr;
}

BitmapPtr Fail(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return nullptr;
}

}  // namespace

std::optional<ImageInfo> ReadImageInfo(const std::uint8_t* data, std::size_t size) {
  if (!data || size == 0) return std::nullopt;
  if (auto info = PngInfo(data, size)) return info;
  if (auto info = JpegInfo(data, size)) return info;
  return BmpInfo(data, size);
}

BitmapPtr DecodeImage(const std::uint8_t* data, std::size_t size, std::string* error) {
  const std::optional<ImageInfo> info = ReadImageInfo(data, size);
  if (!info) return Fail(error, "not a PNG, JPEG or BMP image of a usable size");
  if (size > static_cast<std::size_t>(INT_MAX)) return Fail(error, "image file too large");
  if (info->format == ImageFormat::Png && !PngChunksComplete(data, size))
    return Fail(error, "damaged image: a PNG chunk runs past the end of the file");
  InitImageLibrary();

  const char* type = info->format == ImageFormat::Png    ? "PNG"
                     : info->format == ImageFormat::Jpeg ? "JPG"
                                                         : "BMP";
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) return Fail(error, SDL_GetError());
  SDL_Surface* decoded = IMG_LoadTyped_RW(rw, 1, type);
  if (!decoded) return Fail(error, std::string("damaged image: ") + IMG_GetError());
  // The caller has weighed the size the header gives; a decoder that found
  // another gives nothing.
  if (decoded->w != info->width || decoded->h != info->height) {
    SDL_FreeSurface(decoded);
    return Fail(error, "damaged image: its size is not the one its header gives");
  }
  if (BitmapPtr direct = ConvertDirectly(decoded)) {
    SDL_FreeSurface(decoded);
    return direct;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(decoded);
  if (!argb) return Fail(error, SDL_GetError());

  BitmapPtr bitmap = Bitmap::Create(argb->w, argb->h);  // refuses sizes out of range
  if (bitmap) {
    SDL_LockSurface(argb);
    const auto* source = static_cast<const std::uint8_t*>(argb->pixels);
    for (std::int32_t y = 0; y < bitmap->Height(); ++y)
      std::memcpy(bitmap->Row(y), source + static_cast<std::size_t>(y) * argb->pitch,
                  static_cast<std::size_t>(bitmap->RowBytes()));
    SDL_UnlockSurface(argb);
  }
  SDL_FreeSurface(argb);
  if (!bitmap) return Fail(error, "image too large");
  return bitmap;
}

}  // namespace platform
