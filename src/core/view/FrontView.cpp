/*
 * Supplies the front views' default drawing, image release and ordering.
 */
#include "core/view/FrontView.h"

#include <algorithm>

#include "core/texture/TextureTable.h"

FrontView::~FrontView() {
  ReleaseImage();
}

void FrontView::DrawCustom(platform::GraphicsDevice&, std::vector<platform::CharaVertex>&,
                           std::int32_t) {}

void FrontView::ReleaseImage() {
  ReleaseTextureObject(image);
}

// Stable, so views equal in both keys keep their order; layer 1, z 9 still precedes layer 2, z 0.
void SortFrontViews(std::vector<FrontView*>& views) {
  std::stable_sort(views.begin(), views.end(), [](const FrontView* a, const FrontView* b) {
    return a->layer != b->layer ? a->layer < b->layer : a->z < b->z;
  });
}
