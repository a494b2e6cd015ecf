/*
 * Lends its texture out as a chip image and gives it up on destruction; a reusable texture is
 * released but not deleted.
 */
#include "core/A_Chara.h"

#include "core/TextureObject.h"
#include "core/TextureTable.h"

A_Chara::~A_Chara() {
  ReleaseOwnTexture();
}

CharaImage A_Chara::GetChip() {
  return texture != nullptr ? CharaImage::Texture(texture) : CharaImage{};
}

void A_Chara::ReleaseOwnTexture() {
  if (texture == nullptr) return;
  ReleaseTexture(texture);
  if (!texture->reusable) delete texture;
  texture = nullptr;
}
