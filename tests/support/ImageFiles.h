#pragma once

// Writes small image files for tests: PNG, JPEG and BMP fixtures made from
// pixels given as 0xAARRGGBB words, rows top-down. Header-only, so that the
// test executables that use it link the image library through the platform
// layer they already depend on.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

enum class ImageKind {
  Png,        // 32-bit with alpha
  PngOpaque,  // 24-bit, no alpha channel
  Jpeg,
  Bmp24,
  Bmp32,  // with an alpha channel
};

inline void WriteImage(const std::filesystem::path& file, ImageKind kind, int width, int height,
                       const std::vector<std::uint32_t>& argb) {
  if (argb.size() != static_cast<std::size_t>(width) * height)
    throw std::invalid_argument("pixel count does not match the size");
  std::filesystem::create_directories(file.parent_path());
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb.data()), width, height, 32,
                                         width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) throw std::runtime_error(SDL_GetError());
  SDL_Surface* toSave = surface;
  if (kind == ImageKind::PngOpaque || kind == ImageKind::Bmp24 || kind == ImageKind::Jpeg)
    toSave = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
  int rc = -1;
  const std::string path = file.string();
  switch (kind) {
    case ImageKind::Png:
    case ImageKind::PngOpaque:
      rc = IMG_SavePNG(toSave, path.c_str());
      break;
    case ImageKind::Jpeg:
      rc = IMG_SaveJPG(toSave, path.c_str(), 95);
      break;
    case ImageKind::Bmp24:
    case ImageKind::Bmp32:
      rc = SDL_SaveBMP(toSave, path.c_str());
      break;
  }
  if (toSave != surface) SDL_FreeSurface(toSave);
  SDL_FreeSurface(surface);
  if (rc != 0) throw std::runtime_error("cannot write test image " + path);
}

// A PNG's signature, a header chunk claiming width × height and its end,
// without pixels: what a loader reads before it weighs a picture (decoding
// it fails).
inline std::string PngHeaderClaiming(std::uint32_t width, std::uint32_t height) {
  auto be32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(width) + be32(height) +
         std::string("\x08\x06\x00\x00\x00", 5) + be32(0) + be32(0) + "IEND" + be32(0);
}

// A palette PNG: pixel values are palette indices; the palette entries are
// 0x00RRGGBB; transparentIndex (or -1) is written as the transparent entry.
inline void WritePalettePng(const std::filesystem::path& file, int width, int height,
                            const std::vector<std::uint8_t>& indices,
                            const std::vector<std::uint32_t>& palette, int transparentIndex) {
  std::filesystem::create_directories(file.parent_path());
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 8, SDL_PIXELFORMAT_INDEX8);
  if (!surface) throw std::runtime_error(SDL_GetError());
  // The writer marks palette entries with alpha 0 as transparent.
  std::vector<SDL_Color> colours;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const std::uint32_t c = palette[i];
    const Uint8 alpha = static_cast<int>(i) == transparentIndex ? 0 : 255;
    colours.push_back(SDL_Color{static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8),
                                static_cast<Uint8>(c), alpha});
  }
  SDL_SetPaletteColors(surface->format->palette, colours.data(), 0,
                       static_cast<int>(colours.size()));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      static_cast<std::uint8_t*>(surface->pixels)[y * surface->pitch + x] = indices[y * width + x];
  const int rc = IMG_SavePNG(surface, file.string().c_str());
  SDL_FreeSurface(surface);
  if (rc != 0) throw std::runtime_error("cannot write test image " + file.string());
}

// A filled image of one pixel value.
inline std::vector<std::uint32_t> SolidPixels(int width, int height, std::uint32_t argb) {
  return std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, argb);
}

}  // namespace testsupport
