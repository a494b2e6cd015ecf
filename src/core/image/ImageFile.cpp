#include "core/image/ImageFile.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/Sjis.h"
#include "core/WorkMeter.h"
#include "core/files/RefusedFiles.h"
#include "core/image/DibSurface.h"
#include "core/image/FailedPictures.h"
#include "core/image/PictureBudget.h"
#include "platform/gdi/ImageDecoder.h"
#include "platform/gdi/ImageWeight.h"
#include "platform/sys/Files.h"

static_assert(kMostPicturePixels == std::int64_t{4096} * 4096, "the refusal below names the bound");

namespace {

// Whether the picture is within the bound of one picture; named in debug
// mode when it is not.
bool WithinPicturePixels(const std::string& path, const platform::ImageInfo& info) {
  if (std::int64_t{info.width} * info.height <= kMostPicturePixels) return true;
  ReportRefusedFile(path, Sjis("画像が大きすぎます（4096×4096画素まで）"));
  return false;
}

// The picture's size admitted by the bound of one picture, by the caller and
// by the budget: the budget's hold for its pixels, or none when it is
// refused (named in debug mode). A picture past its own bound is a missing
// file before the caller is asked: the caller's refusal (a script's error)
// is for what it asks of a picture that could be shown.
std::optional<PixelHold> AdmitPicture(const std::string& path, const platform::ImageInfo& info,
                                      const ImageAdmit& admit) {
  if (!WithinPicturePixels(path, info)) return std::nullopt;
  if (admit) admit(info.width, info.height);
  std::optional<PixelHold> hold = HoldPictureBytes(PictureBytes(info.width, info.height));
  if (!hold) ReportRefusedFile(path, NoPictureRoomReason());
  return hold;
}

// The weight of decoding the image, within kMostDecodeWeight; none when it
// is refused (named in debug mode: a decode that weighs too much, or a
// picture of a kind the engine does not decode, or damaged in its
// structure), the file remembered as one that does not decode.
std::optional<std::int64_t> AdmitDecode(const std::string& path,
                                        const std::vector<std::uint8_t>& image) {
  const std::optional<std::int64_t> weight = platform::DecodeWeight(image.data(), image.size());
  if (weight && *weight <= kMostDecodeWeight) return weight;
  ReportRefusedFile(path, weight ? Sjis("画像の展開に手間がかかりすぎます")
                                 : Sjis("読めない画像です（対応していない形式か、壊れています）"));
  RememberUndecodable(path);
  return std::nullopt;
}

}  // namespace

std::string TooLargeReason(std::uint64_t mostBytes) {
  // A bound under a megabyte (a MIDI piece's) in kilobytes.
  if (mostBytes < (std::uint64_t{1} << 20))
    return Sjis("大きすぎます（") + std::to_string(mostBytes >> 10) + Sjis("KBまで）");
  return Sjis("大きすぎます（") + std::to_string(mostBytes >> 20) + Sjis("MBまで）");
}

std::string NoPictureRoomReason() {
  return Sjis("画像の合計が大きすぎます（") + std::to_string(kPictureBudgetBytes >> 20) +
         Sjis("MBまで）");
}

bool IsMycgFile(const std::uint8_t* data, std::size_t size) {
  return size >= 4 && std::memcmp(data, "mycg", 4) == 0;
}

std::optional<std::vector<std::uint8_t>> ImageBytesFromFile(std::vector<std::uint8_t> contents) {
  if (!IsMycgFile(contents.data(), contents.size())) return contents;
  if (contents.size() < kMycgMinimumSize) return std::nullopt;
  // In place: the moved bytes go in front of the rest, then the marker goes.
  const auto tail = contents.end() - static_cast<std::ptrdiff_t>(kMycgMovedBytes);
  std::rotate(contents.begin() + 4, tail, contents.end());
  contents.erase(contents.begin(), contents.begin() + 4);
  return contents;
}

std::optional<PictureFile> ReadPictureFile(const std::string& path, const ImageAdmit& admit,
                                           ImageCharge charge, bool mycgLayout) {
  std::vector<std::uint8_t> bytes;
  if (IsKnownUndecodable(path) || !platform::ReadFile(path, bytes, kPictureHeadBytes)) {
    return std::nullopt;
  }
  const bool mycg = mycgLayout && IsMycgFile(bytes.data(), bytes.size());
  // A plain file tells its picture's size in its first bytes; a "mycg" file
  // keeps them at its end and is read whole first.
  std::optional<PixelHold> hold;
  if (!mycg) {
    const std::optional<platform::ImageInfo> info =
        platform::ReadImageInfo(bytes.data(), bytes.size());
    if (info && !(hold = AdmitPicture(path, *info, admit))) return std::nullopt;
  }
  if (bytes.size() == kPictureHeadBytes) {
    switch (platform::ReadWholeFile(path, bytes, kMostPictureFileBytes)) {
      case platform::WholeFile::Read:
        break;
      case platform::WholeFile::TooLarge:
        ReportRefusedFile(path, TooLargeReason(kMostPictureFileBytes));
        return std::nullopt;
      case platform::WholeFile::Missing:
        return std::nullopt;
    }
  }
  const bool charged = charge == ImageCharge::Script;
  if (charged) WorkMeter::ChargeBytes(bytes.size());
  std::optional<std::vector<std::uint8_t>> image;
  if (mycg) {
    image = ImageBytesFromFile(std::move(bytes));
  } else {
    image = std::move(bytes);
  }
  if (!image) return std::nullopt;
  const std::optional<platform::ImageInfo> info =
      platform::ReadImageInfo(image->data(), image->size());
  if (!info || (!hold && !WithinPicturePixels(path, *info))) return std::nullopt;
  const std::optional<std::int64_t> weight = AdmitDecode(path, *image);
  if (!weight) return std::nullopt;
  if (!hold && !(hold = AdmitPicture(path, *info, admit))) return std::nullopt;
  if (charged) WorkMeter::Charge((*weight + kDecodeWeightPerUnit - 1) / kDecodeWeightPerUnit);
  return PictureFile{std::move(*image), *info, std::move(*hold), path};
}

platform::BitmapPtr DecodePictureFile(PictureFile file) {
  platform::BitmapPtr decoded = platform::DecodeImage(file.image.data(), file.image.size());
  if (!decoded) {
    RememberUndecodable(file.path);
    return nullptr;
  }
  std::vector<std::uint8_t>().swap(file.image);  // not needed past the decode
  return KeepCounted(std::move(decoded), std::move(file.hold));
}

bool LoadImageFile(const std::string& path, DibSurface& surface, const ImageAdmit& admit,
                   ImageCharge charge) {
  surface.bitmap = BitmapDescription{};
  std::optional<PictureFile> file = ReadPictureFile(path, admit, charge);
  if (!file) return false;
  platform::BitmapPtr decoded = DecodePictureFile(std::move(*file));
  if (!decoded) return false;
  std::uint32_t* pixels = decoded->Pixels();
  const std::size_t count = static_cast<std::size_t>(decoded->Width()) * decoded->Height();
  std::transform(pixels, pixels + count, pixels,
                 [](std::uint32_t pixel) { return (pixel >> 24) == 0 ? 0u : pixel; });
  CreateDibDCWith(surface, std::move(decoded));
  return true;
}
