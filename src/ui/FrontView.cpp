/*
 * Gives the view an empty custom drawing step and releases its image on destruction.
 */
#include "ui/FrontView.h"

#include "core/texture/TextureTable.h"

FrontView::~FrontView() {
  ReleaseImage();
}

void FrontView::DrawCustom(platform::GraphicsDevice&, std::vector<platform::CharaVertex>&,
                           std::int32_t) {}

void FrontView::ReleaseImage() {
  ReleaseTextureObject(image);
}
