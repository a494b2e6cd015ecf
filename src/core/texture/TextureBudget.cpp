#include "core/texture/TextureBudget.h"

#include <algorithm>

#include "core/Sjis.h"
#include "core/files/RefusedFiles.h"
#include "core/texture/TextureUpload.h"

std::uint64_t TextureCopiesBytes(std::int32_t width, std::int32_t height, bool white) {
  const std::uint64_t all = PictureBytes(width, height);
  const std::uint64_t reachable =
      PictureBytes(std::min(width, kStagingSide), std::min(height, kStagingSide));
  return all + reachable + (white ? all : 0);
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
