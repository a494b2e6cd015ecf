#pragma once

// The arithmetic of the scene set-ups: where the title menu's entries go,
// how a selection picture covers the plane, how a loading picture is
// centred, and which of several pictures is drawn.

#include <array>
#include <cstdint>
#include <optional>

#include "core/IntRect.h"

// The title menu's settings: "title_menu_right", "title_menu_top" and
// "title_menu_space". A negative right is a percentage of the menu width
// and centres the entries; a negative top is a percentage of the backdrop
// height.
struct TitleMenuSettings {
  std::int32_t right = 200;
  std::int32_t top = 50;
  std::int32_t space = 50;
};

struct EntrySize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

struct EntryPlace {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const EntryPlace&) const = default;
};

// The top-left corner of each of the six entries; none for an entry whose
// picture has no size, which takes no place in the menu.
std::array<std::optional<EntryPlace>, 6> PlaceTitleEntries(const TitleMenuSettings& settings,
                                                           std::int32_t backdropWidth,
                                                           std::int32_t backdropHeight,
                                                           std::int32_t screenWidth,
                                                           const std::array<EntrySize, 6>& sizes);

// The picture (w x h) stretched to cover the area (AW x AH) inside the
// backdrop (BW x BH) keeping its aspect ratio, centred on the backdrop.
IntRect CoverPicture(std::int32_t w, std::int32_t h, std::int32_t backdropWidth,
                     std::int32_t backdropHeight, std::int32_t areaWidth, std::int32_t areaHeight);

// One draw is discarded, then the index trunc(r / 32768 x count); 0 without
// drawing when there is no picture.
std::int32_t PickRandomPicture(std::int32_t count);

// The size raised to at least the minimum on each axis.
EntrySize AtLeast(EntrySize size, std::int32_t minWidth, std::int32_t minHeight);
