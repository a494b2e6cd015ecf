#include "platform/window/Cursor.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gdi/ImageFileBytes.h"
#include "platform/sys/Files.h"
#include "platform/window/Window.h"

namespace platform {

namespace {

struct CursorState {
  SDL_Cursor* cursor = nullptr;  // made from the file; null for the arrow
  bool fromFile = false;
};

CursorState& TheCursorState() {
  static CursorState state;
  return state;
}

std::uint16_t ReadU16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(ReadLittleEndian16(bytes.data() + at));
}

constexpr std::size_t kDirectoryBytes = 6;
constexpr std::size_t kEntryBytes = 16;

// A cursor file starts with a directory: reserved 0, type 2, an image count,
// then 16-byte entries whose bytes 4..7 hold the hot spot.
bool ReadHotSpot(const std::vector<std::uint8_t>& bytes, int& x, int& y) {
  if (bytes.size() < kDirectoryBytes + kEntryBytes) return false;
  if (ReadU16(bytes, 0) != 0 || ReadU16(bytes, 2) != 2 || ReadU16(bytes, 4) == 0) return false;
  x = ReadU16(bytes, kDirectoryBytes + 4);
  y = ReadU16(bytes, kDirectoryBytes + 6);
  return true;
}

// Whether the image the decoder will take from the file is of a cursor's
// size. The decoder takes the first entry of the most colours (a count of 0
// meaning 256, and an entry past the file's end reading as zeros) and makes
// a surface of the width and half the height its bitmap header gives, and
// clears it, before it reads a pixel: a header of a few bytes claiming
// 20000 × 20000 held 1.6 GB.
bool ImageOfACursorsSize(const std::vector<std::uint8_t>& bytes) {
  const std::size_t entries = ReadU16(bytes, 4);
  int mostColours = 0;
  std::size_t image = 0;
  for (std::size_t i = 0; i < entries; ++i) {
    const std::size_t at = kDirectoryBytes + i * kEntryBytes;
    const bool inFile = at + kEntryBytes <= bytes.size();
    const int colours = inFile && bytes[at + 2] != 0 ? bytes[at + 2] : 256;
    if (colours > mostColours) {
      mostColours = colours;
      image = inFile ? ReadLittleEndian32(bytes.data() + at + 12) : 0;
    }
  }
  constexpr std::size_t kHeaderBytes = 12;  // size, width, height
  if (image > bytes.size() || bytes.size() - image < kHeaderBytes) return false;
  const auto width = static_cast<std::int32_t>(ReadLittleEndian32(bytes.data() + image + 4));
  const auto height = static_cast<std::int32_t>(ReadLittleEndian32(bytes.data() + image + 8)) >> 1;
  return width > 0 && height > 0 && width <= kMostCursorSide && height <= kMostCursorSide;
}

}  // namespace

bool LoadCursorFile(const std::string& path) {
  FreeCursor();
  std::vector<std::uint8_t> bytes;
  if (ReadWholeFile(path, bytes, kMostCursorFileBytes) != WholeFile::Read) return false;
  int hotX = 0, hotY = 0;
  if (!ReadHotSpot(bytes, hotX, hotY) || !ImageOfACursorsSize(bytes)) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) return false;
  SDL_Surface* image = IMG_LoadCUR_RW(rw);
  SDL_RWclose(rw);
  if (image == nullptr) return false;
  hotX = std::clamp(hotX, 0, std::max(0, image->w - 1));
  hotY = std::clamp(hotY, 0, std::max(0, image->h - 1));
  CursorState& state = TheCursorState();
  if (HasDisplay()) {
    state.cursor = SDL_CreateColorCursor(image, hotX, hotY);
    if (state.cursor == nullptr) {
      SDL_FreeSurface(image);
      return false;
    }
    SDL_SetCursor(state.cursor);
  }
  SDL_FreeSurface(image);
  state.fromFile = true;
  return true;
}

bool CursorFromFile() {
  return TheCursorState().fromFile;
}

void FreeCursor() {
  CursorState& state = TheCursorState();
  if (state.cursor != nullptr) {
    if (VideoStarted()) SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_FreeCursor(state.cursor);
    state.cursor = nullptr;
  }
  state.fromFile = false;
}

}  // namespace platform
