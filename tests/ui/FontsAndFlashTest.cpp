// The nine UI fonts from the context, the cache of the fonts scripts ask
// for, and the button flash mark's blink, placement and sound.

#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>

#include "UiTestSupport.h"
#include "core/loop/GameWindow.h"
#include "core/texture/TextureObject.h"
#include "core/view/GameView.h"
#include "platform/gdi/Font.h"
#include "support/CffFiles.h"
#include "support/MeteredWork.h"
#include "support/TempDir.h"
#include "support/TrueTypeFiles.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/font/FontCache.h"
#include "ui/font/UiFonts.h"

namespace {

using uitest::UiTest;

class FontsAndFlashTest : public UiTest {};

TEST_F(FontsAndFlashTest, NineFontsWithFacesFromTheContext) {
  ReadContext("font10 = IPAGothic\nfont12 = IPAMincho\nfont16 = IPAPGothic\nfont20 = IPAPMincho");
  CreateUiFonts();
  struct {
    UiFont font;
    std::int32_t height, weight;
    const char* face;
  } rows[] = {
      {UiFont::Bold10, 10, 600, "IPAGothic"},     {UiFont::Bold12, 12, 600, "IPAMincho"},
      {UiFont::Bold14, 14, 600, "Arial"},         {UiFont::Bold16, 16, 600, "IPAPGothic"},
      {UiFont::Normal10, 10, 400, "IPAGothic"},   {UiFont::Normal12, 12, 400, "IPAMincho"},
      {UiFont::Normal14, 14, 400, "Arial"},       {UiFont::Normal16, 16, 400, "IPAPGothic"},
      {UiFont::Message26, 26, 400, "IPAPMincho"},
  };
  for (const auto& row : rows) {
    const auto& font = GetUiFont(row.font);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Spec().height, row.height);
    EXPECT_EQ(font->Spec().weight, row.weight);
    EXPECT_EQ(font->Spec().face, row.face);
  }
  EXPECT_FALSE(GetUiFont(UiFont::Bold10)->Spec().antialiased);
  EXPECT_TRUE(GetUiFont(UiFont::Normal14)->Spec().antialiased);
  // Japanese text measures in every one of them.
  for (int i = 0; i < kUiFontCount; ++i)
    EXPECT_GT(GetUiFont(static_cast<UiFont>(i))->Measure(uitest::Cp("戦記")).width, 0);
  // The flash mark's image is made with them.
  ASSERT_NE(TheButtonFlashMark().image, nullptr);
  EXPECT_EQ(TheButtonFlashMark().rect, IntRect{});
  DeleteUiFonts();
  EXPECT_EQ(GetUiFont(UiFont::Normal12), nullptr);
}

TEST_F(FontsAndFlashTest, TheFontCacheKeepsABoundedNumberButNeverOneInUse) {
  ClearFontCache();
  platform::FontSpec spec;
  spec.face = "IPAPGothic";
  const auto at = [&spec](std::int32_t height) {
    platform::FontSpec sized = spec;
    sized.height = height;
    return sized;
  };
  const std::shared_ptr<platform::Font> held = CachedFont(at(1));  // a window's font
  const std::int64_t opening = testsupport::ChargedUnits([&] {
    for (std::int32_t height = 2; height <= 200; ++height) CachedFont(at(height));
  });
  // Each one opened: its face looked up and the opening.
  EXPECT_EQ(opening, 199 * (1 + kFontOpenUnits));
  EXPECT_EQ(FontCacheCount(), kFontCacheSize);
  // The held font, the least recently used, stayed; the most recent are
  // served as they are; an early one has gone and is opened again.
  std::shared_ptr<platform::Font> again;
  EXPECT_EQ(testsupport::ChargedUnits([&] { again = CachedFont(at(1)); }), 1);
  EXPECT_EQ(again, held);
  const std::shared_ptr<platform::Font> recent = CachedFont(at(200));
  EXPECT_EQ(testsupport::ChargedUnits([&] { again = CachedFont(at(200)); }), 1);
  EXPECT_EQ(again, recent);
  EXPECT_EQ(testsupport::ChargedUnits([&] { CachedFont(at(2)); }), 1 + kFontOpenUnits);
  EXPECT_EQ(FontCacheCount(), kFontCacheSize);
  // A face and height come in the style they were first asked for.
  platform::FontSpec bold = at(20);
  bold.weight = 700;
  const std::shared_ptr<platform::Font> first = CachedFont(bold);
  EXPECT_EQ(first->Spec().weight, 700);
  EXPECT_EQ(CachedFont(at(20)), first);
  ClearFontCache();
}

// A scenario's font costs its opening besides: what the font library reads
// of it, its character map above all. A map of 400,000 groups would
// otherwise open hundreds of times a frame at a real font's charge.
TEST_F(FontsAndFlashTest, AScenarioFontsOpeningIsChargedByWhatTheLibraryReads) {
  ClearFontCache();
  testsupport::TempDir dir;
  constexpr std::uint32_t kGroups = 400000;
  const testsupport::TrueTypeFace wide = testsupport::WideMapFace("Probe Wide", kGroups);
  for (const auto& [name, face] :
       {std::pair{"plain.ttf", testsupport::PlainFace("Probe Plain")}, std::pair{"wide.ttf", wide}})
    ASSERT_EQ(platform::RegisterPrivateFontFile(
                  dir.Write(name, testsupport::TrueTypeFont(face)).string()),
              platform::FontFileOutcome::Registered);
  platform::FontSpec plain, wideSpec;
  plain.face = "Probe Plain";
  wideSpec.face = "Probe Wide";
  const std::int64_t plainCharge = testsupport::ChargedUnits([&] { CachedFont(plain); });
  const std::int64_t wideCharge = testsupport::ChargedUnits([&] { CachedFont(wideSpec); });
  EXPECT_LT(plainCharge, 2 * kFontOpenUnits);
  // The map written anew holds the 400,000 groups: 4.8 MB.
  EXPECT_GT(wideCharge, kFontOpenUnits + 12 * kGroups / 32);
  // Served again from the cache: the face's name looked up only.
  EXPECT_EQ(testsupport::ChargedUnits([&] { CachedFont(wideSpec); }), 1);
  ClearFontCache();
  platform::ClearPrivateFontFiles();
}

// A script may ask the message window for a face at any number of
// heights, and the font library keeps its own copy of a face's character
// map for each: the cache closes the fonts nobody holds, least recently
// used first, so that what the scenario's faces open keep stays within its
// bound, and every height asked for is still drawn in the scenario's face.
TEST_F(FontsAndFlashTest, AFaceAskedForAtManyHeightsKeepsWithinTheBound) {
  ClearFontCache();
  testsupport::TempDir dir;
  // Subroutines of 3 MB, which the library copies for each height.
  const std::string file = dir.Write("holds.otf", testsupport::CffFontHolding(3 << 20)).string();
  ASSERT_EQ(platform::RegisterPrivateFontFile(file), platform::FontFileOutcome::Registered);
  platform::FontSpec spec;
  spec.face = "Probe Serif";
  const std::uint64_t before = platform::Font::OpenFaceBytes();
  const auto allocated = [] {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
  };
  const std::size_t allocatedBefore = allocated();
  std::size_t most = 0;
  for (std::int32_t height = 10; height <= 60; ++height) {
    spec.height = height;
    EXPECT_EQ(CachedFont(spec)->FilePath(), file) << height;
    EXPECT_LE(platform::Font::OpenFaceBytes(), platform::Font::kMostOpenFaceBytes) << height;
    most = std::max(most, allocated() - std::min(allocated(), allocatedBefore));
  }
  EXPECT_LT(FontCacheCount(), kFontCacheSize);
#ifndef ENGINE_SANITIZE
  // The library's memory itself, as the process's allocator counts it.
  EXPECT_LT(most, platform::Font::kMostOpenFaceBytes + (std::size_t{32} << 20));
#endif
  ClearFontCache();
  EXPECT_EQ(platform::Font::OpenFaceBytes(), before);
  platform::ClearPrivateFontFiles();
}

TEST_F(FontsAndFlashTest, BlinkRisesToEightyAndFallsOverEightyOneFrames) {
  ButtonFlashMark& mark = TheButtonFlashMark();
  struct {
    std::int32_t counter, alpha;
  } steps[] = {{25, 52}, {39, 80}, {40, 78}, {79, 0}, {80, 0}, {0, 2}};
  for (const auto& s : steps) {
    mark.counter = s.counter;
    mark.Act();
    EXPECT_EQ(mark.alpha, s.alpha) << "after counter " << s.counter;
  }
  mark.counter = 80;
  mark.Act();
  EXPECT_EQ(mark.counter, 0);
}

TEST_F(FontsAndFlashTest, ShowingAgainMovesTheMarkWithoutDuplicatingIt) {
  ButtonFlashMark& mark = TheButtonFlashMark();
  GameView& view = *manager_.window.view;
  ShowButtonFlash(10, &manager_.window, 20, 30, 40, 5, 700);
  EXPECT_EQ(mark.rect, (IntRect{20, 10, 50, 50}));
  EXPECT_EQ(mark.layer, 5);
  EXPECT_EQ(mark.z, 701);
  EXPECT_EQ(mark.alpha, 0);
  Step(2);
  EXPECT_EQ(mark.alpha, 2 * (40 - 14));  // counter 25, then 26
  ShowButtonFlash(100, &manager_.window, 200, 10, 10, 5, 900);
  ShowButtonFlash(100, &manager_.window, 200, 10, 10, 5, 900);
  EXPECT_EQ(std::count(view.frontViews.begin(), view.frontViews.end(), &mark), 1);
  const auto count = [&](const std::vector<Actionable*>& list) {
    return std::count(list.begin(), list.end(), &mark);
  };
  EXPECT_EQ(count(manager_.task.ActiveList()) + count(manager_.task.PendingList()), 1);
  EXPECT_EQ(mark.counter, ButtonFlashMark::kStartCounter);
  EXPECT_EQ(effects_, (std::vector<std::string>{"cursor8", "cursor8", "cursor8"}));
  HideButtonFlash(&manager_.window);
  EXPECT_FALSE(InView(&mark));
  EXPECT_FALSE(OnTaskList(&mark));
}

TEST_F(FontsAndFlashTest, TheMarkLiesJustAboveTheWindowThatAskedForIt) {
  FrontView below, above;
  manager_.window.view->AddFrontView(&below);
  manager_.window.view->AddFrontView(&above);
  ShowButtonFlash(0, &manager_.window, 0, 10, 10, 0, below.z);
  const auto& list = manager_.window.view->frontViews;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], &below);
  EXPECT_EQ(list[1], &TheButtonFlashMark());
  EXPECT_EQ(list[2], &above);
  HideButtonFlash(&manager_.window);
  manager_.window.view->RemoveFrontView(&below);
  manager_.window.view->RemoveFrontView(&above);
}

}  // namespace
