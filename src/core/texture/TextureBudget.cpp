#include "core/texture/TextureBudget.h"

#include <algorithm>

#include "core/Sjis.h"
#include "core/files/RefusedFiles.h"
#include "core/texture/TextureUpload.h"

namespace {

constexpr std::uint64_t kPage = 4096;

}  // namespace

std::uint64_t TextureCopiesBytes(std::int32_t width, std::int32_t height, bool white) {
  if (width <= 0 || height <= 0) return 0;
  const std::uint64_t all = PictureBytes(width, height);
  // The engine's copy: the rows the staging surface reaches, each as far as
  // it reaches and the page it ends in (the rows do not start on pages).
  const std::uint64_t row = PictureBytes(width, 1);
  const std::uint64_t reached =
      std::min(row, PictureBytes(std::min(width, kStagingSide), 1) + kPage);
  const std::uint64_t engines =
      reached * static_cast<std::uint64_t>(std::min(height, kStagingSide));
  return all + engines + (white ? all : 0);
}

std::optional<PixelHold> HoldTextureBytes(std::uint64_t bytes) {
  return TryHoldBytes(PixelBudget::Textures, bytes);
}

PixelHold HoldTextureBytesAnyway(std::uint64_t bytes) {
  return HoldBytesAnyway(PixelBudget::Textures, bytes);
}

std::uint64_t TextureBytesHeld() {
  return BytesHeld(PixelBudget::Textures);
}

void ReportNoTextureRoom(const std::string& path) {
  ReportRefusedFile(path, Sjis("テクスチャの合計が大きすぎます（") +
                              std::to_string(kTextureBudgetBytes >> 20) + Sjis("MBまで）"));
}

std::string MapPictureTooLargeReason() {
  static_assert(kMostMapPicturePixels == std::int64_t{4096} * 2048, "the reason names the bound");
  return Sjis("地図の画像が大きすぎます（4096×2048画素まで）");
}
