#pragma once

// The image atlas: every world sprite is a named chip of one of two atlas
// textures, the unit set (set name "") and the skill set (set name "2").
// A set is built from its index file of named rects ("image/imagedata" +
// set + ".dat"), its atlas bitmap ("image/image" + set + ".dat") and the
// loose chip files of the scenario's "chip" + set folder, joined into one
// bitmap, colour-keyed, given the ring and bloom effects and uploaded as one
// texture. Every chip name then has its rect (core/AtlasChips.h) and its
// texture coordinates.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/image/AtlasChips.h"
#include "core/image/ChipUV.h"
#include "platform/gdi/Bitmap.h"

struct TextureObject;

// Atlases are cut to this height.
inline constexpr std::int32_t kAtlasMaxHeight = 2048;
// Width of an atlas without a bitmap.
inline constexpr std::int32_t kAtlasDefaultWidth = 1024;
// Longest chip name an index file can give; longer ones are cut to it.
inline constexpr std::size_t kChipNameMax = 103;
// The most bytes an index file may have; a larger one is refused from its
// size as a missing one is. A record is 16 bytes and its name: 4 MiB holds
// some 200,000 records, three times the chips of 16 × 16 that the largest
// atlas (8192 × 2048) has room for.
inline constexpr std::size_t kMostImageIndexBytes = std::size_t{4} << 20;

// The farthest an index record's edge may lie from the atlas's origin; an
// edge beyond is held to it. Eight times the largest atlas: a record past
// the atlas shows no picture of it anyway, and a chip's size stays a size
// the sprites and the screen can hold.
inline constexpr std::int32_t kMostChipCoordinate = 65'536;

using ChipRectMap = std::map<std::string, ChipRect>;

// An index file's contents: the colour key (a colour value 0x00BBGGRR) and
// the records in file order. No key when the file is too short to hold
// one.
struct ImageIndex {
  std::optional<std::uint32_t> colourKey;
  std::vector<std::pair<std::string, ChipRect>> records;
};
// Reads records up to the "________" marker or the end of the bytes; a
// record cut short by the end is dropped; edges held to
// ±kMostChipCoordinate.
ImageIndex ParseImageIndex(const std::vector<std::uint8_t>& bytes);

// Loads one set: reads its index, builds its atlas and gives every chip of
// the set its texture coordinates. Chips whose names begin with an entry of
// the bloom list (and are at most 2 characters longer) get the edge bleed.
void LoadImageData(const std::string& set, const std::vector<std::string>& bloom);
void BuildImageAtlas(const std::string& set, ChipRectMap& rects,
                     const std::vector<std::string>& bloom);
// A loose chip file and the rect it was packed at.
struct PackedChipFile {
  std::string path;
  ChipRect rect;
};
// The loose chips of the set packed in shelves into a bitmap as wide as the
// atlas, their rects (below startHeight) replacing any of the same name;
// each file and its rect is added to `packed` when it is given. Null when no
// chip file loaded.
platform::BitmapPtr CollectChipFiles(std::int32_t width, std::int32_t startHeight,
                                     const std::string& set, ChipRectMap& rects,
                                     std::vector<PackedChipFile>* packed = nullptr);
// The folder of the set's loose chips, in the scenario folder only.
std::string ChipFolder(const std::string& set);
// Whether a file name counts as a chip file: everything after its first
// "." is "png", "bmp" or "jpg" in any case.
bool IsChipFileName(const std::string& fileName);

// The chip's texture coordinates; all zero (an empty chip) for a name that
// has none. The reference stays valid until ResetImageAtlas.
const ChipUV& ChipUVOf(const std::string& name);
ChipUV GetChipUV(const std::string& name);
const std::map<std::string, ChipUV>& ChipUVs();
// Gives a chip its texture coordinates without an atlas (tests and tools).
void SetChipUV(const std::string& name, const ChipUV& uv);

// The set's atlas texture, or null.
TextureObject* AtlasTexture(AtlasSet set);
// Releases both atlas textures and deletes their records.
void ReleaseAtlasTextures();
// Forgets the texture coordinates and releases the textures (shutdown and
// tests); the rects and keys are reset with ResetAtlasChips.
void ResetImageAtlas();

AtlasSet AtlasSetOf(const std::string& set);
