#include "core/image/ImageFile.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/Sjis.h"
#include "core/WorkMeter.h"
#include "core/files/RefusedFiles.h"
#include "core/image/DecodeReserve.h"
#include "core/image/DibSurface.h"
#include "core/image/FailedPictures.h"
#include "core/image/PictureBudget.h"
#include "platform/gdi/ImageDecoder.h"
#include "platform/gdi/ImageWeight.h"
#include "platform/memory/MemoryShares.h"
#include "platform/sys/CloseRequest.h"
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

// Who pays for a picture read: a running script by its work, the engine's
// reserve of decode weight (core/image/DecodeReserve.h), or nobody (no
// game running: the decode's own bound alone).
enum class Payer { Script, Reserve, None };

Payer PayerOf(ImageCharge charge) {
  if (charge == ImageCharge::Script && WorkMeter::IsOpen()) return Payer::Script;
  return decodes::Pacing() ? Payer::Reserve : Payer::None;
}

void Pay(Payer payer, std::int64_t weight) {
  if (payer == Payer::Script) {
    WorkMeter::Charge((weight + kDecodeWeightPerUnit - 1) / kDecodeWeightPerUnit);
  } else if (payer == Payer::Reserve) {
    decodes::Take(weight);
  }
}

// The most the payer can pay for a weighing now: a script what its work
// has left (a weighing past it stops the script), the reserve what it
// holds; within kMostDecodeWeight.
std::int64_t MostPaid(Payer payer) {
  switch (payer) {
    case Payer::Script: {
      const std::int64_t left = std::max<std::int64_t>(WorkMeter::Left(), 0);
      if (left >= kMostDecodeWeight / kDecodeWeightPerUnit) return kMostDecodeWeight;
      return (left + 1) * kDecodeWeightPerUnit;
    }
    case Payer::Reserve:
      return std::min(decodes::Available(), kMostDecodeWeight);
    case Payer::None:
      break;
  }
  return kMostDecodeWeight;
}

// A decode the reserve cannot pay now: left for later (named in debug
// mode), the file not read again until the reserve holds what it needs.
void LeaveForLater(const std::string& path, std::int64_t need) {
  RememberDecodeNeed(path, std::min(need, decodes::kMostWeightSaved));
  ReportRefusedFile(path, Sjis("画像の展開が一度に多すぎます（後で読み直します）"));
}

// Whether the reserve may begin reading the file: what it is known to need
// at least, from its picture's pixels and its bytes, or from a weighing
// the reserve could not pay.
bool ReserveMayRead(const std::string& path, const std::optional<platform::ImageInfo>& info) {
  const std::int64_t bytes =
      static_cast<std::int64_t>(platform::FileSize(path).value_or(0)) * platform::kFileByteWeight;
  const std::int64_t pixels =
      info ? std::int64_t{info->width} * info->height * platform::kPixelWeight : 0;
  const std::int64_t need = std::max(KnownDecodeNeed(path), bytes + pixels);
  if (decodes::Available() >= need) return true;
  LeaveForLater(path, need);
  return false;
}

// The weight of decoding the image, weighed within what the payer can pay
// and kMostDecodeWeight, with what the decoder holds meanwhile within its
// share (memshare::kPictureDecode); none when it is refused (named in debug
// mode: a decode that weighs too much or holds too much, a picture of a
// kind the engine does not decode, or damaged in its structure: the file
// remembered as one that does not decode), or when its payer cannot pay it
// now. What the weighing did is paid whatever comes of it.
std::optional<std::int64_t> AdmitDecode(const std::string& path,
                                        const std::vector<std::uint8_t>& image, Payer payer) {
  const std::int64_t most = MostPaid(payer);
  const platform::DecodeCost cost = platform::WeighDecode(image.data(), image.size(), most);
  const bool heavy = cost.decodable && cost.weight > kMostDecodeWeight;
  const bool large = cost.decodable && cost.complete && !heavy &&
                     cost.heldBytes > static_cast<std::int64_t>(memshare::kPictureDecode);
  if (!cost.decodable || heavy || large) {
    Pay(payer, cost.weighed);
    ReportRefusedFile(path, heavy ? Sjis("画像の展開に手間がかかりすぎます")
                            : large
                                ? DecodeRoomReason()
                                : Sjis("読めない画像です（対応していない形式か、壊れています）"));
    RememberUndecodable(path);
    return std::nullopt;
  }
  if (cost.complete && cost.weight <= most) return cost.weight;
  // A script that cannot pay stops here, at the weight found past what it
  // has; the reserve pays what the weighing did and leaves it for later.
  Pay(payer, payer == Payer::Script || cost.complete ? cost.weight : cost.weighed);
  if (payer == Payer::Reserve && !platform::CloseRequested())
    LeaveForLater(path, cost.complete ? cost.weight : 2 * cost.weight);
  return std::nullopt;
}

}  // namespace

std::string TooLargeReason(std::uint64_t mostBytes) {
  // A bound under a megabyte (a MIDI piece's) in kilobytes.
  if (mostBytes < (std::uint64_t{1} << 20))
    return Sjis("大きすぎます（") + std::to_string(mostBytes >> 10) + Sjis("KBまで）");
  return Sjis("大きすぎます（") + std::to_string(mostBytes >> 20) + Sjis("MBまで）");
}

std::string DecodeRoomReason() {
  return Sjis("画像の展開に要るメモリが大きすぎます（") +
         std::to_string(memshare::kPictureDecode >> 20) + Sjis("MBまで）");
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
  // Once the program is asked to close, no picture is read: a script that
  // shows many large files in one frame would otherwise read each of them
  // before the frame ends and the loop answers the request.
  std::vector<std::uint8_t> bytes;
  if (platform::CloseRequested() || IsKnownUndecodable(path) ||
      !platform::ReadFile(path, bytes, kPictureHeadBytes)) {
    return std::nullopt;
  }
  const Payer payer = PayerOf(charge);
  const bool mycg = mycgLayout && IsMycgFile(bytes.data(), bytes.size());
  // A plain file tells its picture's size in its first bytes; a "mycg" file
  // keeps them at its end and is read whole first.
  std::optional<PixelHold> hold;
  if (!mycg) {
    const std::optional<platform::ImageInfo> info =
        platform::ReadImageInfo(bytes.data(), bytes.size());
    if (info && !(hold = AdmitPicture(path, *info, admit))) return std::nullopt;
    if (payer == Payer::Reserve && !ReserveMayRead(path, info)) return std::nullopt;
  } else if (payer == Payer::Reserve && !ReserveMayRead(path, std::nullopt)) {
    return std::nullopt;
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
  if (payer == Payer::Script) WorkMeter::ChargeBytes(bytes.size());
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
  const std::optional<std::int64_t> weight = AdmitDecode(path, *image, payer);
  if (!weight) return std::nullopt;
  if (!hold && !(hold = AdmitPicture(path, *info, admit))) return std::nullopt;
  Pay(payer, *weight);
  return PictureFile{std::move(*image), *info, std::move(*hold), path};
}

platform::BitmapPtr DecodePictureFile(PictureFile file) {
  platform::BitmapPtr decoded = platform::DecodeWeighedImage(file.image.data(), file.image.size());
  if (!decoded) {
    // A decode given up for a request to close says nothing of the file.
    if (!platform::CloseRequested()) RememberUndecodable(file.path);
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
