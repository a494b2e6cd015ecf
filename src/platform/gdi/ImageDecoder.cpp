#include "platform/gdi/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>

#include "platform/gdi/ImageFileBytes.h"
#include "platform/gdi/JpegScans.h"
#include "platform/gdi/PngChunks.h"
#include "platform/sys/CloseRequest.h"

namespace platform {

namespace {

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

// A file as its decoder reads it: for a PNG the chunks it needs before its
// image data (PngChunks::head), then the file from its image data on; for
// a JPEG the file itself. Once the program has been asked to close the
// decoder reads nothing more, so that it gives up at its next read.
struct DecoderReading {
  const std::vector<std::uint8_t>* head = nullptr;
  const std::uint8_t* tail = nullptr;
  std::size_t tailSize = 0;
  Sint64 pos = 0;

  Sint64 Size() const { return static_cast<Sint64>(head->size() + tailSize); }
};

DecoderReading& ReadingOf(SDL_RWops* rw) {
  return *static_cast<DecoderReading*>(rw->hidden.unknown.data1);
}

Sint64 DecoderReadingSize(SDL_RWops* rw) {
  return ReadingOf(rw).Size();
}

Sint64 DecoderReadingSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  DecoderReading& reading = ReadingOf(rw);
  const Sint64 from = whence == RW_SEEK_SET   ? 0
                      : whence == RW_SEEK_CUR ? reading.pos
                                              : reading.Size();
  reading.pos = std::clamp<Sint64>(from + offset, 0, reading.Size());
  return reading.pos;
}

size_t DecoderReadingRead(SDL_RWops* rw, void* out, size_t size, size_t count) {
  DecoderReading& reading = ReadingOf(rw);
  if (size == 0 || count == 0 || CloseRequested()) return 0;
  const std::size_t left = static_cast<std::size_t>(reading.Size() - reading.pos);
  const std::size_t wanted = std::min(left / size, count) * size;
  auto* to = static_cast<std::uint8_t*>(out);
  std::size_t done = 0;
  const std::size_t headSize = reading.head->size();
  while (done < wanted) {
    const std::size_t at = static_cast<std::size_t>(reading.pos) + done;
    const std::uint8_t* from =
        at < headSize ? reading.head->data() + at : reading.tail + (at - headSize);
    const std::size_t piece =
        std::min(wanted - done, at < headSize ? headSize - at : wanted - done);
    std::memcpy(to + done, from, piece);
    done += piece;
  }
  reading.pos += static_cast<Sint64>(done);
  return done / size;
}

size_t DecoderReadingWrite(SDL_RWops*, const void*, size_t, size_t) {
  return 0;
}

int DecoderReadingClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

SDL_RWops* OpenDecoderReading(DecoderReading& reading) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->size = DecoderReadingSize;
  rw->seek = DecoderReadingSeek;
  rw->read = DecoderReadingRead;
  rw->write = DecoderReadingWrite;
  rw->close = DecoderReadingClose;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &reading;
  return rw;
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

namespace {

BitmapPtr Decode(const std::uint8_t* data, std::size_t size, bool weighed, std::string* error) {
  const std::optional<ImageInfo> info = ReadImageInfo(data, size);
  if (!info) return Fail(error, "not a PNG, JPEG or BMP image of a usable size");
  if (size > static_cast<std::size_t>(INT_MAX)) return Fail(error, "image file too large");
  InitImageLibrary();

  // Each format's own loader: the image library, asked to tell the format
  // itself, tries every loader it has on bytes that do not pass its test of
  // the one the header named (a file that begins as a JPEG may be drawn as
  // the vector picture it holds further on).
  static const std::vector<std::uint8_t> kNoHead;
  DecoderReading reading{&kNoHead, data, size};
  std::optional<PngChunks> chunks;
  if (info->format == ImageFormat::Png) {
    chunks = ReadPngChunks(data, size);
    if (!chunks) return Fail(error, "damaged image: its PNG chunks are not those of a picture");
    if (!weighed) {
      const PngDataWalk walk = WalkPngData(data, size, *chunks);
      if (!walk.complete) return Fail(error, "not decoded: the program is closing");
      if (!walk.within) return Fail(error, "damaged image: its PNG data goes on past its rows");
    }
    reading = DecoderReading{&chunks->head, data + chunks->dataStart, size - chunks->dataStart};
  } else if (info->format == ImageFormat::Jpeg && !weighed && !WalkJpegScans(data, size)) {
    return Fail(error, "a JPEG image of a kind not decoded, or damaged");
  }
  // The BMP reader takes its run-length codes a byte a read: it reads the
  // bytes themselves (a decode within its weight is over in well under a
  // second, and its end is looked at below all the same).
  SDL_RWops* rw = info->format == ImageFormat::Bmp
                      ? SDL_RWFromConstMem(data, static_cast<int>(size))
                      : OpenDecoderReading(reading);
  if (!rw) return Fail(error, SDL_GetError());
  SDL_Surface* decoded = nullptr;
  switch (info->format) {
    case ImageFormat::Png:
      decoded = IMG_LoadPNG_RW(rw);
      break;
    case ImageFormat::Jpeg:
      decoded = IMG_LoadJPG_RW(rw);
      break;
    case ImageFormat::Bmp:
      decoded = IMG_LoadBMP_RW(rw);
      break;
  }
  SDL_RWclose(rw);
  // A decoder cut short by a request to close may have made a picture of
  // what it had read.
  if (decoded && CloseRequested()) {
    SDL_FreeSurface(decoded);
    return Fail(error, "not decoded: the program is closing");
  }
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

}  // namespace

BitmapPtr DecodeImage(const std::uint8_t* data, std::size_t size, std::string* error) {
  return Decode(data, size, false, error);
}

BitmapPtr DecodeWeighedImage(const std::uint8_t* data, std::size_t size, std::string* error) {
  return Decode(data, size, true, error);
}

}  // namespace platform
