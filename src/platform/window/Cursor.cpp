#include "platform/window/Cursor.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <vector>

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
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// A cursor file starts with a directory: reserved 0, type 2, an image count,
// then 16-byte entries whose bytes 4..7 hold the hot spot.
bool ReadHotSpot(const std::vector<std::uint8_t>& bytes, int& x, int& y) {
  if (bytes.size() < 6 + 16) return false;
  if (ReadU16(bytes, 0) != 0 || ReadU16(bytes, 2) != 2 || ReadU16(bytes, 4) == 0) return false;
  x = ReadU16(bytes, 6 + 4);
  y = ReadU16(bytes, 6 + 6);
  return true;
}

}  // namespace

bool LoadCursorFile(const std::string& path) {
  FreeCursor();
  std::vector<std::uint8_t> bytes;
  if (ReadWholeFile(path, bytes, kMostCursorFileBytes) != WholeFile::Read) return false;
  int hotX = 0, hotY = 0;
  if (!ReadHotSpot(bytes, hotX, hotY)) return false;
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
