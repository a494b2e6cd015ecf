#pragma once

// Turning a rectangle of a DibSurface into a power-of-two texture, with one
// of several rules for the alpha channel. Every upload copies the rect to
// the staging surface's top-left, rewrites the pixels there by its rule and
// loads that area into the texture's top-left; the rest of the texture
// keeps its pixels. Rects are |width| × |height| from their left and top;
// what does not fit the 2048 × 2048 staging surface is cut off.
//
// Pixels are 0xAARRGGBB; colour keys are colour values 0x00BBGGRR.

#include <cstdint>
#include <string>

#include "core/IntRect.h"
#include "core/image/DibSurface.h"
#include "core/image/PictureBudget.h"

struct TextureObject;

inline constexpr std::int32_t kStagingSide = 2048;

// What a script pays for a texture (WorkMeter): one unit for every
// kTexturePixelsPerUnit pixels of a texture made and of an area uploaded
// (staged, rewritten by its rule and copied). A 4096 × 4096 texture made
// and filled from a picture takes 170 to 570 ms on the development machine,
// most of it the memory first written (bench/PictureBench.cpp): 10.5
// million units.
inline constexpr std::int64_t kTexturePixelsPerUnit = 2;

// The two alpha modes that are not colour keys: the unset value gives every
// pixel the alpha, this one adds the alpha (plus one) to each alpha byte,
// so that 255 leaves them as they are.
inline constexpr std::uint32_t kAlphaModeAdd = 0x80000009u;

// The staging surface all uploads go through; made on first use.
DibSurface& StagingSurface();
void ReleaseStagingSurface();

// The smallest power of two not below the size; 0 for 0 or less.
std::int32_t PowerOfTwoAtLeast(std::int32_t size);

// Whose pixels a texture shows, for the texture budget
// (core/texture/TextureBudget.h): the engine's own drawing (a window, a
// label, a mark: counted and always made), or a scenario's picture (refused
// when the budget has no room for it), drawn with the additive colour
// operation too (its white copy counted from the start).
enum class TextureFrom { Engine, Picture, AdditivePicture };

// A listed texture of the power-of-two sizes at least width × height, with
// its extents, counted against the texture budget with its copies while it
// lives; on failure (and for a picture the budget has no room for) a record
// with no texture, not listed. The caller owns the record (ReleaseTexture,
// then delete unless reusable) and treats a picture's record without a
// texture as its missing picture (ReportNoTextureRoom names it).
TextureObject* CreateTextureObject(std::int32_t width, std::int32_t height,
                                   TextureFrom from = TextureFrom::Engine);
// The same, counted by a hold already taken for its copies' bytes.
TextureObject* CreateTextureObject(std::int32_t width, std::int32_t height, PixelHold hold);
// The record of a picture's texture just made, or null when the texture
// budget refused it: the record is then released and debug mode names the
// file at path (ReportNoTextureRoom), so that the caller shows the picture
// as missing.
TextureObject* PictureTextureOrNone(TextureObject* made, const std::string& path);
// A texture for the rect's size, filled by UploadDibToTexture with alpha 255.
TextureObject* CreateTextureFromDib(const IntRect& rect, const DibSurface& surface,
                                    std::uint32_t mode, TextureFrom from = TextureFrom::Engine);
// A texture for the rect taken from the reuse list when one of the same
// power-of-two size waits there, else a new one; the pixels are copied
// unchanged. The record's reusable flag keeps the reuse list near five.
TextureObject* CreateTextureFromDibReused(const IntRect& rect, const DibSurface& surface);

// The rect's pixels unchanged.
void UploadDibRaw(const IntRect& rect, const DibSurface& surface, TextureObject* texture);
// By mode: the unset value sets every alpha byte to alpha; kAlphaModeAdd
// adds alpha + 1 to each; any other value is a colour key whose pixels
// become transparent black while the others get alpha.
void UploadDibToTexture(const DibSurface& surface, TextureObject* texture, const IntRect& rect,
                        std::uint32_t mode, std::int32_t alpha);

// |to - from| without overflow (cut to the largest int32).
std::int32_t RectSide(std::int32_t from, std::int32_t to);
// The same cut to what the staging surface holds.
std::int32_t StagedSide(std::int32_t from, std::int32_t to);
// Copies the rect to the staging surface's top-left; the staged size.
struct StagedArea {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint32_t* Row(std::int32_t y) const;
};
StagedArea StageRect(const IntRect& rect, const DibSurface& surface);
// Loads the staged area into the texture's top-left.
void LoadStagedArea(const StagedArea& area, TextureObject* texture);
