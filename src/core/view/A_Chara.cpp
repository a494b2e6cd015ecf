/*
 * Owns one texture record, lent out through GetChip; releasing it nulls the pointer, so a second
 * release does nothing.
 */
#include "core/view/A_Chara.h"

#include "core/texture/TextureTable.h"

A_Chara::~A_Chara() {
  ReleaseOwnTexture();
}

CharaImage A_Chara::GetChip() {
  return texture != nullptr ? CharaImage::Texture(texture) : CharaImage{};
}

void A_Chara::ReleaseOwnTexture() {
  ReleaseTextureObject(texture);
}
