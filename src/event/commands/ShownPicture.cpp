#include "event/commands/ShownPicture.h"

#include "core/texture/TextureObject.h"
#include "core/texture/TextureUpload.h"

ShownPicture::ShownPicture(TextureObject* texture) {
  image = texture;
  if (texture != nullptr && texture->texture)
    bytes_ = TextureBytes(texture->width, texture->height);
  live_ += bytes_;
}

ShownPicture::~ShownPicture() {
  live_ -= bytes_;
}

std::int64_t ShownPicture::TextureBytes(std::int32_t width, std::int32_t height) {
  return std::int64_t{PowerOfTwoAtLeast(width)} * PowerOfTwoAtLeast(height) * 4;
}
