/*
 * Builds one texture per atlas set out of a packed bitmap and the loose chip files of a folder,
 * and works out where each chip lies in it. LoadImageData drives this: it reads the index into a
 * rect map, BuildImageAtlas adds the loose files' rects and makes the texture, and the rects then
 * become texture coordinates. The colour key has to be set before the build, and the coordinates
 * need the finished texture's size. Both sets share one map of coordinates, one state object and
 * the global chip rects, so the order in which sets are loaded decides who owns a name they have
 * in common.
 */
#include "core/image/ImageAtlas.h"

#include <algorithm>
#include <cstring>

#include "core/Sjis.h"
#include "core/files/DataFile.h"
#include "core/files/RefusedFiles.h"
#include "core/image/AtlasFilters.h"
#include "core/image/DibSurface.h"
#include "core/image/ImageFile.h"
#include "core/image/PictureBudget.h"
#include "core/loop/Options.h"
#include "core/texture/TextureBudget.h"
#include "core/texture/TextureObject.h"
#include "core/texture/TextureTable.h"
#include "core/texture/TextureUpload.h"
#include "platform/gdi/ImageDecoder.h"
#include "platform/sys/Files.h"
#include "platform/window/MessageBox.h"

namespace {

// The textures are indexed by AtlasSet, while the coordinates of both sets lie together under the
// chip's name alone.
struct AtlasState {
  std::map<std::string, ChipUV> uvs;
  TextureObject* textures[2] = {nullptr, nullptr};
  // Without a skill set's texture the unit set's is drawn in the additive
  // pass: the white copy the renderer then makes of it.
  PixelHold unitWhite;
};

AtlasState& TheAtlasState() {
  static AtlasState state;
  return state;
}

bool HasTexture(const TextureObject* object) {
  return object != nullptr && object->texture;
}

// Loading either set can change whether the copy is needed, so this runs after each build.
void CountUnitWhiteCopy() {
  AtlasState& state = TheAtlasState();
  const TextureObject* unit = state.textures[static_cast<int>(AtlasSet::Unit)];
  const bool drawnAdditive =
      HasTexture(unit) && !HasTexture(state.textures[static_cast<int>(AtlasSet::Skill)]);
  // The old hold goes first, so that the copy is not counted twice while the new one is taken.
  state.unitWhite.Release();
  if (drawnAdditive)
    state.unitWhite = HoldTextureBytesAnyway(PictureBytes(unit->width, unit->height));
}

const ChipUV kNoChip{};

// Puts the number together from its lowest byte up, so it needs no alignment: the bytes 1, 2, 0, 0
// give 513. The caller must have four bytes there.
std::int32_t ReadInt32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
      static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

// The atlas bitmap file (a bitmap file as it stands, no "mycg" layout),
// decoded; null when missing, unreadable or refused.
platform::BitmapPtr LoadAtlasBitmap(const std::string& set) {
  std::optional<PictureFile> file =
      ReadPictureFile(ResolveDataPath("image/image" + set + ".dat"), {}, ImageCharge::None, false);
  return file ? DecodePictureFile(std::move(*file)) : nullptr;
}

// A name matches an entry it begins with and passes by at most two characters: "fire" takes
// "fire", "fire1" and "fire12", but not "fire123". An empty entry matches names of up to two
// characters.
bool BloomMatches(const std::string& name, const std::vector<std::string>& bloom) {
  for (const std::string& entry : bloom) {
    if (name.compare(0, entry.size(), entry) == 0 && name.size() <= entry.size() + 2) return true;
  }
  return false;
}

// Changes ASCII capitals only and leaves other bytes alone, whatever the locale.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The message of an atlas cut to its height names no file: in debug mode
// the files the cut reaches are named, in one box, so that the author knows
// which chips lost their lower part or all of it (the tallest chips are
// packed last).
void ReportCutChipFiles(const std::string& set, std::int32_t atlasHeight,
                        const std::vector<PackedChipFile>& packed) {
  std::vector<std::string> cut;
  // The packed bitmap lies above the loose chips, so it is reached by the cut only when it is too
  // high by itself.
  if (atlasHeight > kAtlasMaxHeight) cut.push_back(ResolveDataPath("image/image" + set + ".dat"));
  for (const PackedChipFile& chip : packed) {
    if (chip.rect.bottom > kAtlasMaxHeight) cut.push_back(chip.path);
  }
  ReportRefusedFiles(cut, Sjis("キャラチップ量が規定サイズを越えました（高さ") +
                              std::to_string(kAtlasMaxHeight) + Sjis("画素まで）"));
}

}  // namespace

AtlasSet AtlasSetOf(const std::string& set) {
  return set == "2" ? AtlasSet::Skill : AtlasSet::Unit;
}

// The layout is 12 bytes of header, with the colour key in the last four, then records of a
// zero-terminated name and four 32-bit edges. A file too short for the header gives an index
// without colour key or records; a record broken off by the end is dropped and those before it are
// kept.
ImageIndex ParseImageIndex(const std::vector<std::uint8_t>& bytes) {
  ImageIndex index;
  if (bytes.size() < 12) return index;
  index.colourKey = platform::PixelToColour(static_cast<std::uint32_t>(ReadInt32(&bytes[8])));
  std::size_t pos = 12;
  while (pos < bytes.size()) {
    const auto* start = bytes.data() + pos;
    const void* zero = std::memchr(start, 0, bytes.size() - pos);
    if (zero == nullptr) break;  // a name cut short by the end
    const std::size_t length = static_cast<const std::uint8_t*>(zero) - start;
    // Names longer than the engine's name buffer are cut to it.
    std::string name(reinterpret_cast<const char*>(start), std::min(length, kChipNameMax));
    // This name closes the list, even when more bytes follow.
    if (name == "________") break;
    // Steps over the name's full length, not the shortened one, or the edges would be read from
    // the middle of a long name.
    pos += length + 1;
    // The zero was found inside the bytes, so pos is at most their size and the subtraction cannot
    // wrap.
    if (bytes.size() - pos < 16) break;
    const auto edge = [&](std::size_t at) {
      return std::clamp(ReadInt32(&bytes[at]), -kMostChipCoordinate, kMostChipCoordinate);
    };
    const ChipRect rect{edge(pos), edge(pos + 4), edge(pos + 8), edge(pos + 12)};
    pos += 16;
    index.records.emplace_back(std::move(name), rect);
  }
  return index;
}

std::string ChipFolder(const std::string& set) {
  if (set.empty()) return ScenarioFolder + (Chip3Mode ? "chip3" : "chip");
  return ScenarioFolder + "chip" + set;
}

// The extension runs from the first dot: "tree.PNG" is a chip, "tree.old.png" is not.
// CollectChipFiles cuts the chip's name at the same dot.
bool IsChipFileName(const std::string& fileName) {
  const std::size_t dot = fileName.find('.');
  if (dot == std::string::npos) return false;
  const std::string extension = Lower(fileName.substr(dot + 1));
  return extension == "png" || extension == "bmp" || extension == "jpg";
}

// Decodes the folder's pictures, plans their places, then draws them into one new bitmap. The
// rects are written only after that bitmap has been made, so a null result leaves rects,
// ChipRects() and packed unchanged.
platform::BitmapPtr CollectChipFiles(std::int32_t width, std::int32_t startHeight,
                                     const std::string& set, ChipRectMap& rects,
                                     std::vector<PackedChipFile>* packed) {
  struct Loose {
    std::string name;
    platform::BitmapPtr bitmap;
    std::string path;
  };
  std::vector<Loose> images;
  const std::string folder = ChipFolder(set);
  for (const platform::DirEntry& entry : platform::ListDirectory(folder)) {
    if (entry.isDirectory || !IsChipFileName(entry.name)) continue;
    // A chip that is a link out of the scenario's folders is none.
    if (!DataFileExists(folder + "/" + entry.name)) continue;
    DibSurface surface;
    if (!LoadImageFile(folder + "/" + entry.name, surface, {}, ImageCharge::None)) continue;
    images.push_back({entry.name.substr(0, entry.name.find('.')), surface.TakeBitmap(),
                      folder + "/" + entry.name});
  }
  // The sorting and packing below read each bitmap without a check.
  images.erase(
      std::remove_if(images.begin(), images.end(), [](const Loose& l) { return !l.bitmap; }),
      images.end());
  if (images.empty() || width <= 0) return nullptr;
  // Pictures of like height come to share a row, which wastes less of it. Equal heights keep the
  // order of the directory listing.
  std::stable_sort(images.begin(), images.end(), [](const Loose& a, const Loose& b) {
    return a.bitmap->Height() < b.bitmap->Height();
  });

  // Shelves: left to right, a new row below when the next image would pass
  // the right edge; a row is as high as its tallest image.
  struct Place {
    std::int32_t x, y;
  };
  std::vector<Place> places;
  std::int64_t x = 0, rowTop = 0, rowHeight = 0;
  for (const Loose& image : images) {
    const std::int32_t w = image.bitmap->Width(), h = image.bitmap->Height();
    // With a width of 256, pictures of 100 × 32, 100 × 32 and 100 × 48 go to (0, 0), (100, 0) and
    // (0, 32), 80 high in all. The test of x keeps a picture wider than the atlas from leaving an
    // empty row before it.
    if (x > 0 && x + w > width) {
      rowTop += rowHeight;
      x = 0;
      rowHeight = 0;
    }
    places.push_back({static_cast<std::int32_t>(x), static_cast<std::int32_t>(rowTop)});
    x += w;
    rowHeight = std::max<std::int64_t>(rowHeight, h);
  }
  const std::int64_t packedHeight = rowTop + rowHeight;
  // Tested in 64 bits, before the height is narrowed for the bitmap.
  if (packedHeight > platform::Bitmap::kMaxSide) return nullptr;
  platform::BitmapPtr bitmap = NewCountedBitmap(width, static_cast<std::int32_t>(packedHeight));
  if (!bitmap) return nullptr;
  platform::DrawContext dc;
  dc.SelectBitmap(bitmap);
  for (std::size_t i = 0; i < images.size(); ++i) {
    const platform::Bitmap& image = *images[i].bitmap;
    const Place at = places[i];
    dc.AlphaBlend(at.x, at.y, image.Width(), image.Height(), &image, 0, 0, image.Width(),
                  image.Height(), platform::BlendMode{255, true});
    // Rects are in the finished atlas's coordinates: with a startHeight of 1024, a picture placed
    // at y = 32 has its top at 1056.
    const ChipRect rect{at.x, startHeight + at.y, at.x + image.Width(),
                        startHeight + at.y + image.Height()};
    // Assigned, not emplaced: a loose file takes the place of an index record of the same name,
    // here and in ChipRects().
    rects[images[i].name] = rect;
    ChipRects()[images[i].name] = rect;
    if (packed != nullptr) packed->push_back({images[i].path, rect});
  }
  return bitmap;
}

void BuildImageAtlas(const std::string& set, ChipRectMap& rects,
                     const std::vector<std::string>& bloom) {
  const AtlasSet which = AtlasSetOf(set);
  const platform::BitmapPtr atlas = LoadAtlasBitmap(set);
  const std::int32_t width = atlas ? atlas->Width() : kAtlasDefaultWidth;
  const std::int32_t atlasHeight = atlas ? atlas->Height() : 0;
  std::vector<PackedChipFile> packed;
  const platform::BitmapPtr loose = CollectChipFiles(width, atlasHeight, set, rects, &packed);
  std::int64_t height = std::int64_t{atlasHeight} + (loose ? loose->Height() : 0);
  if (height > kAtlasMaxHeight) {
    platform::ShowMessage(Sjis(which == AtlasSet::Skill ? "スキル" : "ユニット") +
                          Sjis("のキャラチップ量が規定サイズを越えました。\n"
                               "一部削除して切り詰められます。"));
    // The rects are not cut with the height, so chips below the limit keep rects that pass the
    // atlas's bottom.
    height = kAtlasMaxHeight;
    ReportCutChipFiles(set, atlasHeight, packed);
  }

  AtlasState& state = TheAtlasState();
  TextureObject*& texture = state.textures[static_cast<int>(which)];
  // The set's old texture and kept bitmap go before new ones are made, so that the two generations
  // need not be held at once.
  ReleaseTextureObject(texture);
  if (which == AtlasSet::Unit) SetUnitAtlasBitmap(nullptr);
  if (height <= 0) return;  // nothing to build
  // Uploads reach a texture's top-left kStagingSide texels a side, so the
  // world shows no chip right of that: the atlas is made only as wide as
  // that (the windows' chips, cut from the unit set's, show what the world
  // does). It is counted against the picture budget while it is built, and
  // the unit set's while it is kept.
  const std::int32_t shown = std::min(width, kStagingSide);
  platform::BitmapPtr dib = NewCountedBitmap(shown, static_cast<std::int32_t>(height));
  if (!dib) {
    ReportRefusedFile(ResolveDataPath("image/image" + set + ".dat"), NoPictureRoomReason());
    return;
  }
  DibSurface scratch;
  CreateDibDCWith(scratch, dib);
  if (atlas) scratch.dc->BitBlt(0, 0, atlas->Width(), atlas->Height(), atlas.get(), 0, 0);
  // Keyed before the loose chips are laid in, which bring their transparency in their own alpha.
  ApplyColourKey(*dib, AtlasColourKey(which));
  if (loose) {
    scratch.dc->AlphaBlend(0, atlasHeight, loose->Width(), loose->Height(), loose.get(), 0, 0,
                           loose->Width(), loose->Height(), platform::BlendMode{255, true});
  }
  if (which == AtlasSet::Unit) {
    if (const auto ring = rects.find("t_circle"); ring != rects.end()) {
      // This second pass covers the whole atlas, the loose chips included, and comes before the
      // ring so that the ring's own pixels are not keyed.
      ApplyColourKey(*dib, AtlasColourKey(which));
      DrawRing(*dib, ring->second);
    }
  }
  // Comes after keying and ring, so the bleed works on each chip's final pixels.
  for (const auto& [name, rect] : rects) {
    if (BloomMatches(name, bloom)) ApplyEdgeBleed(*dib, rect);
  }

  // The texture holds only what shows. The skill set's texture is the one
  // the additive pass draws: its white copy is counted with it.
  if (shown < width) {
    ReportRefusedFile(ResolveDataPath("image/image" + set + ".dat"),
                      Sjis("キャラチップ量が規定サイズを越えました（幅") +
                          std::to_string(kStagingSide) + Sjis("画素まで）"));
  }
  texture = CreateTextureFromDib(
      {0, 0, shown, static_cast<std::int32_t>(height)}, scratch, kAlphaModeAdd,
      which == AtlasSet::Skill ? TextureFrom::AdditivePicture : TextureFrom::Picture);
  if (texture->refused)
    texture = PictureTextureOrNone(texture, ResolveDataPath("image/image" + set + ".dat"));
  // Left until the texture has been made, since taking the bitmap empties the scratch surface it
  // is made from.
  if (which == AtlasSet::Unit) SetUnitAtlasBitmap(scratch.TakeBitmap());
}

// An index that is missing or too large does not stop the load: the atlas is then built from its
// bitmap and the loose files alone.
void LoadImageData(const std::string& set, const std::vector<std::string>& bloom) {
  const AtlasSet which = AtlasSetOf(set);
  ChipRectMap rects;
  std::vector<std::uint8_t> bytes;
  const std::string indexPath = ResolveDataPath("image/imagedata" + set + ".dat");
  const platform::WholeFile read = platform::ReadWholeFile(indexPath, bytes, kMostImageIndexBytes);
  if (read == platform::WholeFile::TooLarge) {
    ReportRefusedFile(indexPath, TooLargeReason(kMostImageIndexBytes));
  }
  if (read == platform::WholeFile::Read) {
    const ImageIndex index = ParseImageIndex(bytes);
    // Set before the build, which reads the key back through AtlasColourKey.
    if (index.colourKey) SetAtlasColourKey(which, *index.colourKey);
    for (const auto& [name, rect] : index.records) {
      // Of several records with one name the first holds; in ChipRects() a name known from an
      // earlier load keeps its old rect too.
      rects.emplace(name, rect);
      ChipRects().emplace(name, rect);
    }
  }
  BuildImageAtlas(set, rects, bloom);
  CountUnitWhiteCopy();

  const TextureObject* texture = TheAtlasState().textures[static_cast<int>(which)];
  if (texture == nullptr || !texture->texture) return;
  const float w = static_cast<float>(texture->width);
  const float h = static_cast<float>(texture->height);
  for (const auto& [name, rect] : rects) {
    ChipUV uv;
    // The edges are drawn in by half a texel, to texel centres, so that filtering does not reach
    // into the neighbouring chip. A chip from 0 to 32 in a texture 256 wide runs from 0.5 / 256 to
    // 31.5 / 256, an extent of 31 / 256.
    uv.left = (static_cast<float>(rect.left) + 0.5f) / w;
    uv.top = (static_cast<float>(rect.top) + 0.5f) / h;
    uv.right = (static_cast<float>(rect.right) - 0.5f) / w;
    uv.bottom = (static_cast<float>(rect.bottom) - 0.5f) / h;
    uv.uExtent = uv.right - uv.left;
    uv.vExtent = uv.bottom - uv.top;
    // A name already in the map keeps its coordinates, so loading a set again moves its chips only
    // after ResetImageAtlas has emptied the map.
    TheAtlasState().uvs.emplace(name, uv);
  }
}

// The reference stays good until ResetImageAtlas clears the map, and a later SetChipUV shows
// through it; GetChipUV gives a copy instead. An unknown name gives an all-default entry.
const ChipUV& ChipUVOf(const std::string& name) {
  const auto& uvs = TheAtlasState().uvs;
  const auto it = uvs.find(name);
  return it == uvs.end() ? kNoChip : it->second;
}

ChipUV GetChipUV(const std::string& name) {
  return ChipUVOf(name);
}

const std::map<std::string, ChipUV>& ChipUVs() {
  return TheAtlasState().uvs;
}

void SetChipUV(const std::string& name, const ChipUV& uv) {
  TheAtlasState().uvs[name] = uv;
}

TextureObject* AtlasTexture(AtlasSet set) {
  return TheAtlasState().textures[static_cast<int>(set)];
}

// The coordinates stay, so chips can still be looked up by name while there is no texture.
void ReleaseAtlasTextures() {
  for (TextureObject*& texture : TheAtlasState().textures) ReleaseTextureObject(texture);
  TheAtlasState().unitWhite.Release();
}

void ResetImageAtlas() {
  ReleaseAtlasTextures();
  TheAtlasState().uvs.clear();
}
