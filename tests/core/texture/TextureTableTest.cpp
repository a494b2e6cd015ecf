/*
 * Checks what releasing does to a texture record, to the table's entries and to the list of
 * records waiting for reuse. The fixture hands out records whose texture counts its own freeing,
 * so a test can tell a dropped texture from one kept alive. Both lists outlast a single test, so
 * the teardown empties them before the records are destroyed.
 */
#include "core/texture/TextureTable.h"

#include <gtest/gtest.h>

#include <deque>

#include "core/texture/TextureObject.h"

namespace {

class TextureTableTest : public testing::Test {
 protected:
  // The table keeps pointers to the records, so the records live in the
  // fixture and outlive the entries that TearDown releases.
  void TearDown() override { ReleaseAllTextures(); }
  // A record with a stand-in texture whose freeing is counted.
  TextureObject& Made() {
    // Growing a deque at its end leaves references to earlier elements valid, which the references
    // held by a test and the pointers in the table rely on.
    TextureObject& object = records.emplace_back();
    // The pointer is just the address of the counter and must never be read as a texture; the
    // deleter adds one and deletes nothing.
    object.texture = std::shared_ptr<platform::Texture>(
        reinterpret_cast<platform::Texture*>(&freed), [this](platform::Texture*) { ++freed; });
    return object;
  }
  int freed = 0;
  std::deque<TextureObject> records;  // after freed: destroyed before it
};

TEST_F(TextureTableTest, ReleaseFreesAndUnlistsKeepingOrder) {
  TextureObject &a = Made(), &b = Made(), &c = Made();
  RegisterTexture(&a);
  RegisterTexture(&b);
  RegisterTexture(&c);
  ReleaseTexture(&b);
  EXPECT_EQ(b.texture, nullptr);
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(TextureTableEntries(), (std::vector<TextureObject*>{&a, &c}));
  EXPECT_NE(a.texture, nullptr);
}

TEST_F(TextureTableTest, ReusableTextureStaysAliveInTheReuseList) {
  TextureObject& a = Made();
  a.reusable = true;
  RegisterTexture(&a);
  ReleaseTexture(&a);
  EXPECT_NE(a.texture, nullptr);
  EXPECT_EQ(freed, 0);
  EXPECT_EQ(TextureTableEntries(), std::vector<TextureObject*>{&a});
  EXPECT_EQ(TextureReuseList(), std::vector<TextureObject*>{&a});
  EXPECT_TRUE(TakeFromReuseList(&a));
  EXPECT_TRUE(TextureReuseList().empty());
}

TEST_F(TextureTableTest, UnlistedRecordIsLeftAlone) {
  TextureObject& stray = Made();
  ReleaseTexture(&stray);
  ReleaseTexture(nullptr);
  EXPECT_NE(stray.texture, nullptr);
  EXPECT_EQ(freed, 0);
}

TEST_F(TextureTableTest, ReleaseAllFreesEveryTextureAndEmptiesBothLists) {
  TextureObject &a = Made(), &b = Made();
  b.reusable = true;
  RegisterTexture(&a);
  RegisterTexture(&b);
  // A reusable record is now in both lists, yet its texture must be freed once: the count below is
  // 2, not 3.
  ReleaseTexture(&b);
  ReleaseAllTextures();
  EXPECT_EQ(freed, 2);
  EXPECT_EQ(a.texture, nullptr);
  EXPECT_EQ(b.texture, nullptr);
  EXPECT_TRUE(TextureTableEntries().empty());
  EXPECT_TRUE(TextureReuseList().empty());
}

}  // namespace
