/*
 * Looks families up through FindFontFile and checks that the returned path names an existing file.
 * Family names written in Japanese are converted from UTF-8 to CP932 first, while a plain ASCII
 * name is passed as it is.
 */
#include "platform/gdi/FontLookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/sys/TextCodec.h"

namespace platform {
namespace {

std::string Lower(std::string s) {
  // The lambda takes unsigned char because tolower is undefined for negative values, which CP932
  // or UTF-8 bytes in a path give where char is signed.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The Japanese fonts are among the engine's packages; the Windows family
// names map to them through the font configuration.
TEST(FontLookupTest, WindowsJapaneseFamiliesMapToInstalledFonts) {
  const std::optional<std::string> gothic = FindFontFile(Utf8ToCp932("ＭＳ ゴシック"));
  const std::optional<std::string> mincho = FindFontFile(Utf8ToCp932("ＭＳ 明朝"));
  ASSERT_TRUE(gothic.has_value());
  ASSERT_TRUE(mincho.has_value());
  EXPECT_TRUE(std::filesystem::exists(*gothic)) << *gothic;
  EXPECT_TRUE(std::filesystem::exists(*mincho)) << *mincho;
  EXPECT_NE(*gothic, *mincho);
  EXPECT_NE(Lower(*gothic).find("gothic"), std::string::npos) << *gothic;
  EXPECT_NE(Lower(*mincho).find("mincho"), std::string::npos) << *mincho;
}

TEST(FontLookupTest, AnUnknownFamilyStillGivesAJapaneseFont) {
  const std::optional<std::string> file = FindFontFile("Dialog");
  ASSERT_TRUE(file.has_value());
  EXPECT_TRUE(std::filesystem::exists(*file));
  // Asking again for the same unknown name must give the same file.
  EXPECT_EQ(FindFontFile("Dialog"), file);
}

}  // namespace
}  // namespace platform
