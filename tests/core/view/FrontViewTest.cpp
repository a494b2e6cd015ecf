/*
 * Checks that a FrontView starts with no image and plain defaults, and what becomes of its image
 * when the view lets go of it. A counter in the texture's deleter shows whether the texture was
 * freed. Reusable records stay in the texture table, others leave it with their texture.
 */
#include "core/view/FrontView.h"

#include <gtest/gtest.h>

#include "core/texture/TextureObject.h"
#include "core/texture/TextureTable.h"

namespace {

TEST(FrontViewTest, StartsEmptyOpaqueAndWhite) {
  FrontView view;
  EXPECT_EQ(view.GetImage(), nullptr);
  EXPECT_EQ(view.rect, IntRect{});
  EXPECT_EQ(view.layer, 0);
  EXPECT_EQ(view.z, 0);
  EXPECT_EQ(view.alpha, 255);
  EXPECT_EQ(view.colour, 0xFFFFFFu);
}

// The destructor gives the image back through the texture table; a record
// the table keeps for reuse must survive it.
TEST(FrontViewTest, DestructorReleasesTheImageThroughTheTable) {
  int freed = 0;
  auto texture = [&freed] {
    // The pointer is just the counter's address, so nothing may dereference it; the deleter counts
    // instead of freeing.
    return std::shared_ptr<platform::Texture>(reinterpret_cast<platform::Texture*>(&freed),
                                              [&freed](platform::Texture*) { ++freed; });
  };
  auto* reusable = new TextureObject;
  reusable->texture = texture();
  reusable->reusable = true;
  RegisterTexture(reusable);
  {
    FrontView view;
    view.image = reusable;
  }
  EXPECT_EQ(freed, 0);
  EXPECT_EQ(TextureReuseList(), std::vector<TextureObject*>{reusable});

  {
    FrontView view;
    view.image = new TextureObject;
    view.image->texture = texture();
    RegisterTexture(view.image);
    view.ReleaseImage();
    EXPECT_EQ(view.image, nullptr);
    EXPECT_EQ(freed, 1);
  }
  // The destructor ran after ReleaseImage and freed nothing more.
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(TextureTableEntries(), std::vector<TextureObject*>{reusable});
  ReleaseAllTextures();
  delete reusable;
}

}  // namespace
