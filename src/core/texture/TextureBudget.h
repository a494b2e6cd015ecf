#pragma once

// The bound on the textures made from pictures, with every copy of their
// pixels (core/image/PictureBudget.h has the budgets' holds). Such a texture
// counts while it lives (TextureUpload.h): the renderer's copy of all its
// pixels, the engine's own copy kept to restore a lost renderer (what the
// uploads can reach of it: a texture is filled through the staging surface,
// so from its top-left kStagingSide × kStagingSide at most, and pixels
// never written are never read and cost no memory), and for a texture drawn
// with the additive colour operation the white copy the renderer draws it
// with (the atlas's).
//
// A texture made from a picture (the atlas and the chips dragged from it, a
// cut-in, a picture a script shows, a background's tiles, an edge picture,
// a title entry's or the lock-on mark's picture, a scenario disc's picture
// and faces, the loading picture) is refused when it would take the total
// past kTextureBudgetBytes, and the picture is then its kind's missing
// picture (debug mode names the file). The textures the engine draws for
// itself (windows, with the faces, skins and pictures drawn into them;
// labels, marks, boards) are not counted here: their sizes are the
// screen's and the windows', bounded where they are laid out.

#include <cstdint>
#include <optional>
#include <string>

#include "core/image/PictureBudget.h"
#include "platform/memory/MemoryShares.h"

// What the textures made from pictures may hold together, the textures'
// share of the whole (platform/memory/MemoryShares.h): room for the one
// picture of 4096 × 4096 a script may show (kMostPictureBytes: 88 MiB with
// its copies) beside the default scenario's own (34 MiB at most: its
// atlases, the map picture's tiles, a cut-in). A large scenario's hold some
// 100 MB on the strategy map: atlases of 1024 × 2048 (16 MB, the skill
// set's 24 MB with its white copy), a map picture of 3000 × 2000 (48 MB in
// tiles with their copies), a few pictures shown and cut-ins (20 MB); in a
// battle a background of 2000 × 1500 (25 MB) instead of the map picture.
inline constexpr std::uint64_t kTextureBudgetBytes = memshare::kTextures;

// What a large scenario's own textures hold on the strategy map beside its
// map picture: its atlases (24 MB) and the pictures and cut-ins it shows
// (20 MB).
inline constexpr std::uint64_t kLargeScenarioMapTextureBytes = std::uint64_t{44} << 20;
// The most pixels the map picture under the strategy map may have: 4096 ×
// 2048, or as many in another shape. Its tiles then take at most 78 MiB
// with their copies (a picture of 1281 × 6548, whose edge tiles are mostly
// room; 4096 × 2048 takes 64, 3000 × 2000 48), which the share holds beside
// a large scenario's own. A picture of the most pixels any picture may have
// (8192 × 2048) would take 128 MiB of tiles, nearly the whole share, and
// would never find room beside the atlases: the map picture is refused past
// this from its header, before it is decoded (debug mode names the file).
inline constexpr std::int64_t kMostMapPicturePixels = std::int64_t{4096} * 2048;

// The bytes a texture of width × height pixels (its power-of-two sizes)
// holds with its copies: the renderer's, the engine's (what the staging
// surface can fill of it, in whole pages) and, with white, the additive
// white copy. 0 for a size that is not positive.
std::uint64_t TextureCopiesBytes(std::int32_t width, std::int32_t height, bool white);

// A hold in the texture budget, or none when the bytes do not fit.
std::optional<PixelHold> HoldTextureBytes(std::uint64_t bytes);
// A hold whether the bytes fit or not: a copy the renderer makes of a
// texture already counted, which the drawing needs.
PixelHold HoldTextureBytesAnyway(std::uint64_t bytes);

// The bytes the textures hold now.
std::uint64_t TextureBytesHeld();

// Names a picture whose texture found no room (debug mode; path as the
// engine found the file): "テクスチャの合計が大きすぎます（128MBまで）".
void ReportNoTextureRoom(const std::string& path);
// Why a map picture past kMostMapPicturePixels is refused (code page 932):
// "地図の画像が大きすぎます（4096×2048画素まで）".
std::string MapPictureTooLargeReason();
