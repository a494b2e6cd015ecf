// The picture and screen-effect commands on a real view: images kept under
// their script names (one a name, decoded once, bounded together), frame
// counts of 0 or less, darkness and gradients, fades to and from black, the
// face preparation of face2, and a choice of more options than the menu
// holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "TalkTestSupport.h"
#include "core/ScriptLimitError.h"
#include "core/files/RefusedFiles.h"
#include "core/image/DibSurface.h"
#include "core/image/PictureCache.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/texture/TextureBudget.h"
#include "core/view/GameView.h"
#include "event/EventRunner.h"
#include "event/GameException.h"
#include "event/ScriptErrors.h"
#include "event/ScriptHolds.h"
#include "event/commands/ImageSoftEdge.h"
#include "event/commands/ShownPicture.h"
#include "event/expr/ConditionFunctions.h"
#include "platform/sys/TextCodec.h"
#include "script/reader/ScriptFileReader.h"
#include "support/BudgetRoom.h"
#include "support/ImageFiles.h"
#include "ui/sheet/FadeSheet.h"
#include "ui/sheet/FrontViewAttach.h"
#include "ui/talk/ChoiceWnd.h"

namespace {

class ScreenEffectsTest : public talktest::TalkTest {
 protected:
  void SetUp() override {
    TalkTest::SetUp();
    runner.root = &manager_;
    runner.data = data_.get();
    runner.commands.Build();
    BuildConditionFunctionTable();
    runner.InstallExpressions();
  }
  void TearDown() override {
    runner.effects.Clear(&manager_.window);
    TalkTest::TearDown();
  }
  // Runs the statements as an event at once.
  void Run(const std::string& statements) {
    const std::string name = "e" + std::to_string(++events_);
    ScriptFileReader reader(data_->Database());
    reader.BeginPass(false);
    const auto error =
        reader.ParseText(uitest::Cp("event " + name + " {\n" + statements + "\n}\n"), "t.dat");
    ASSERT_FALSE(error.has_value()) << platform::Cp932ToUtf8(*error);
    runner.StartEvent(name, nullptr, nullptr, false);
    for (int i = 0; i < 100 && !runner.stack.Empty(); ++i) runner.RunEventScript(true, false);
  }
  std::size_t Shown(const std::string& key) const { return runner.effects.images.count(key); }
  const FrontView* First(const std::string& key) const {
    auto it = runner.effects.images.find(key);
    return it == runner.effects.images.end() ? nullptr : it->second.view;
  }

  EventRunner runner;
  int events_ = 0;
};

TEST_F(ScreenEffectsTest, AnImageShownAgainUnderItsNameTakesThePlaceOfTheOld) {
  Run("picture(lisette, 50, 50)\npicture(lisette@b, 80, 50)");
  Step(25);
  const FrontView* old = First("lisette");
  EXPECT_EQ(First("lisette@b")->rect.right - First("lisette@b")->rect.left, 240);
  // Shown again elsewhere: the old one fades out while the new one fades in,
  // both over the new one's frames.
  Run("picture(lisette, 20, 50, 0, 10)");
  ASSERT_EQ(Shown("lisette"), 1u);
  const FrontView* now = First("lisette");
  ASSERT_NE(now, old);
  Step(6);  // half way (the fades act from the frame after they start)
  EXPECT_TRUE(InView(old));
  EXPECT_EQ(old->alpha, 128);
  EXPECT_EQ(now->alpha, 128);
  Step(5);
  EXPECT_FALSE(InView(old));
  EXPECT_EQ(now->alpha, 255);
  EXPECT_EQ(manager_.window.view->frontViews.size(), 2u);
  // Shown again and again within one frame: the one on the screen fades out,
  // those never seen go at once, and the last stays.
  Run("picture(lisette@b, 10, 10)\npicture(lisette@b, 20, 20)\npicture(lisette@b, 30, 30)");
  EXPECT_EQ(Shown("lisette@b"), 1u);
  EXPECT_EQ(manager_.window.view->frontViews.size(), 3u);
  Step(21);
  EXPECT_EQ(manager_.window.view->frontViews.size(), 2u);
  EXPECT_EQ(First("lisette@b")->alpha, 255);
  // Hiding a name hides the one picture it has.
  Run("hideImage(lisette, 5)");
  EXPECT_EQ(Shown("lisette"), 0u);
  Step(6);
  EXPECT_EQ(manager_.window.view->frontViews.size(), 1u);
  EXPECT_TRUE(InView(First("lisette@b")));
}

TEST_F(ScreenEffectsTest, APictureNeverSeenHandsItsTextureToTheSameFileShownInItsPlace) {
  Run("picture(lisette, 50, 50)");
  const TextureObject* texture = First("lisette")->image;
  // Moved before it was ever drawn: the same texture, in the new place.
  Run("picture(lisette, 20, 50)");
  ASSERT_EQ(Shown("lisette"), 1u);
  EXPECT_EQ(First("lisette")->image, texture);
  EXPECT_EQ(First("lisette")->rect.left, 40);
  EXPECT_EQ(ShownPicture::LiveBytes(), ShownPicture::TextureBytes(240, 320));
  // A softened face under the name gets a texture of its own (made while
  // the other still lives, so a new address).
  Run("face(lisette, 30, 50)");
  EXPECT_NE(First("lisette")->image, texture);
  // So does a picture shown in the place of one already seen.
  Step(25);
  const TextureObject* seen = First("lisette")->image;
  Run("picture(lisette, 40, 50)");
  EXPECT_NE(First("lisette")->image, seen);
}

TEST_F(ScreenEffectsTest, AFileShownUnderManyNamesIsDecodedOnceAndEachHasItsTexture) {
  Run("picture(lisette@a, 20, 50)\npicture(lisette@b, 50, 50)\npicture(lisette@c, 80, 50)");
  EXPECT_EQ(PictureCacheKeys(), std::vector<std::string>{"picture/lisette"});
  std::set<const TextureObject*> textures;
  for (const auto& [key, shown] : runner.effects.images) textures.insert(shown.view->image);
  EXPECT_EQ(textures.size(), 3u);
  EXPECT_EQ(ShownPicture::LiveBytes(), 3 * ShownPicture::TextureBytes(240, 320));
}

// A picture whose texture finds no room in the texture budget is shown as
// a missing file is: not at all, and the script goes on; debug mode names
// the file.
TEST_F(ScreenEffectsTest, APictureWhoseTextureFindsNoRoomIsNotShownAndIsNamed) {
  {
    const PixelHold rest =
        testsupport::LeaveRoom(PixelBudget::Textures, TextureCopiesBytes(256, 512, false) - 1);
    DebugMode = true;
    ResetRefusedFiles();
    testing::internal::CaptureStderr();
    Run("picture(lisette, 50, 50)");
    const std::string said = testing::internal::GetCapturedStderr();
    DebugMode = false;
    EXPECT_TRUE(runner.effects.images.empty());
    EXPECT_TRUE(manager_.window.view->frontViews.empty());
    EXPECT_EQ(ShownPicture::LiveBytes(), 0);
    EXPECT_NE(said.find("picture/lisette"), std::string::npos) << said;
    EXPECT_NE(said.find("テクスチャの合計が大きすぎます"), std::string::npos) << said;
  }
  // With room it is shown.
  Run("picture(lisette, 50, 50)");
  EXPECT_EQ(Shown("lisette"), 1u);
}

// 4096 × 4096: 64 MiB of texture each.
class BigPictureTest : public ScreenEffectsTest {
 protected:
  void SetUp() override {
    ScreenEffectsTest::SetUp();
    testsupport::WriteImage(temp_.Path() / "scen" / "image" / "big.png",
                            testsupport::ImageKind::PngOpaque, kSide, kSide,
                            testsupport::SolidPixels(kSide, kSide, 0xFF405060u));
  }
  // Runs the statements as an event; the error that ends it (empty: none).
  std::string RunToError(const std::string& statements) {
    try {
      Run(statements);
    } catch (const GameException& e) {
      return e.what();
    }
    return {};
  }
  static constexpr int kSide = 2048;
  // How many such pictures the bound holds (it is a whole number of them).
  static constexpr std::size_t kFit = kMostPictureBytes / (std::size_t{kSide} * kSide * 4);
  static_assert(kFit * kSide * kSide * 4 == kMostPictureBytes && kFit >= 2);
};

TEST_F(BigPictureTest, OnePastThePicturesBoundEndsTheScriptAtItsStatementWithNothingShown) {
  // As many as fit, then one more on the line after them.
  std::string script;
  for (std::size_t i = 1; i <= kFit + 1; ++i)
    script += "image(big@" + std::to_string(i) + ", 50, 50)\n";
  const std::string error = RunToError(script + "set(after, 1)");
  EXPECT_EQ(error, ScriptErrorText::TooManyPictures("t.dat", static_cast<std::int32_t>(kFit) + 2,
                                                    kMostPictureBytes));
  EXPECT_EQ(runner.effects.images.size(), kFit);
  EXPECT_EQ(Shown("big@" + std::to_string(kFit + 1)), 0u);
  EXPECT_EQ(manager_.window.view->frontViews.size(), kFit);
  EXPECT_EQ(ShownPicture::LiveBytes(), static_cast<std::int64_t>(kMostPictureBytes));
}

TEST_F(BigPictureTest, AFilePastTheBoundIsRefusedByItsHeaderAndNeverDecoded) {
  // The bound is full: any file more, read for the first time, is held to
  // it by the size its header gives (an 8192 × 8192 file would take some
  // 770 MB to decode only to be refused).
  std::string script;
  for (std::size_t i = 1; i <= kFit; ++i)
    script += "image(big@" + std::to_string(i) + ", 50, 50)\n";
  EXPECT_EQ(RunToError(script + "picture(lisette, 50, 50)\nset(after, 1)"),
            ScriptErrorText::TooManyPictures("t.dat", static_cast<std::int32_t>(kFit) + 2,
                                             kMostPictureBytes));
  EXPECT_EQ(Shown("lisette"), 0u);
  EXPECT_EQ(PictureCacheKeys(), std::vector<std::string>{"image/big"});
}

TEST_F(BigPictureTest, AFileWhosePictureIsPastOnePicturesBoundIsMissingNotAScriptError) {
  // A face or picture whose own header claims more pixels than a picture
  // may have is a missing file: the script plays on with nothing shown,
  // whether or not the bound of the pictures shown could hold it.
  temp_.Write("scen/face/wide.png", testsupport::PngHeaderClaiming(4097, 4097));
  temp_.Write("scen/picture/huge.png", testsupport::PngHeaderClaiming(8192, 8192));
  EXPECT_EQ(RunToError("face(wide, 50, 50)\npicture(huge, 50, 50)\nimage(huge, 50, 50)\n"
                       "set(after, 1)"),
            "");
  EXPECT_TRUE(runner.effects.images.empty());
  EXPECT_EQ(ShownPicture::LiveBytes(), 0);
  EXPECT_TRUE(PictureCacheKeys().empty());
}

TEST_F(BigPictureTest, OneNameShownAgainAndAgainAtTheBoundKeepsOnePictureAndOneDecode) {
  // A picture that takes the place of one under its name needs no more room.
  std::string script;
  for (std::size_t i = 2; i <= kFit; ++i)
    script += "image(big@" + std::to_string(i) + ", 50, 50)\n";
  EXPECT_EQ(RunToError(script + "while (n < 20) {\n  add(n, 1)\n  image(big, 50, 50)\n}"), "");
  EXPECT_EQ(Shown("big"), 1u);
  EXPECT_EQ(runner.effects.images.size(), kFit);
  EXPECT_EQ(manager_.window.view->frontViews.size(), kFit);
  EXPECT_EQ(ShownPicture::LiveBytes(), static_cast<std::int64_t>(kMostPictureBytes));
  EXPECT_EQ(PictureCacheKeys(), std::vector<std::string>{"image/big"});
}

TEST_F(BigPictureTest, AScaledPicturePastTheBoundIsRefusedBeforeItsFileIsDecoded) {
  // Each alone on an empty screen: the size it would take on the screen
  // is past the bound, however small its file (face/lisette is 96 × 96,
  // picture/lisette 240 × 320).
  const char* const statements[] = {
      "image(big, 50, 50, 0, 20, 8192, 8192)",
      "showImage(big, 0, 0, 0, 20, -300, -300)",
      "face(lisette, 50, 50, 0, 20, 46341, 46341)",
      "face(lisette, 50, 50, 0, 20, -20000, -20000)",
      "picture(lisette, 50, 50, 0, 20, 2147483647, 2147483647)",
      "showPict(lisette, -2147483647, 0, 0, 20, 65536, 65536)",
  };
  for (const char* statement : statements) {
    EXPECT_EQ(RunToError(std::string(statement) + "\nset(after, 1)"),
              ScriptErrorText::TooManyPictures("t.dat", 2, kMostPictureBytes))
        << statement;
    EXPECT_TRUE(runner.effects.images.empty()) << statement;
    EXPECT_EQ(ShownPicture::LiveBytes(), 0) << statement;
  }
  // Refused by the headers' sizes: none of the files was decoded.
  EXPECT_TRUE(PictureCacheKeys().empty());
  // Long and thin is as small as it is (the face), or as its texture (the
  // picture), and a place far off the screen is kept in range.
  EXPECT_EQ(RunToError("face(lisette, 50, 50, 0, 20, 65536, 1)\n"
                       "showPict(lisette@far, -2147483647, 2147483647, 0, 20, 65536, 1)"),
            "");
  EXPECT_EQ(ShownPicture::LiveBytes(),
            ShownPicture::TextureBytes(65536, 1) + ShownPicture::TextureBytes(240, 320));
  EXPECT_EQ(First("lisette@far")->rect, (IntRect{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}));
}

TEST_F(BigPictureTest, AScaledPictureCountsTheLargerOfItsTextureAndItsSizeOnTheScreen) {
  // All but one of the largest that fit and a face scaled to their size fill
  // the bound.
  std::string script;
  for (std::size_t i = 1; i < kFit; ++i) script += "image(big@" + std::to_string(i) + ", 50, 50)\n";
  const std::string side = std::to_string(kSide);
  EXPECT_EQ(RunToError(script + "face(lisette, 50, 50, 0, 20, " + side + ", " + side + ")"), "");
  EXPECT_EQ(ShownPicture::LiveBytes(), static_cast<std::int64_t>(kMostPictureBytes));
  // One of them shown again under its name at a tenth of its size still
  // holds its whole texture: no room is made.
  EXPECT_EQ(RunToError("image(big@1, 50, 50, 0, 20, -10, -10)"), "");
  EXPECT_EQ(ShownPicture::LiveBytes(), static_cast<std::int64_t>(kMostPictureBytes));
  EXPECT_EQ(First("big@1")->rect, (IntRect{298, 198, 503, 403}));
  // The face again, scaled a pixel wider, replaces itself at once (never
  // seen) but needs twice the room.
  EXPECT_EQ(RunToError("face(lisette, 50, 50, 0, 20, " + std::to_string(kSide + 1) + ", " + side + ")"),
            ScriptErrorText::TooManyPictures("t.dat", 2, kMostPictureBytes));
  ASSERT_EQ(Shown("lisette"), 1u);
  EXPECT_EQ(First("lisette")->rect.right - First("lisette")->rect.left, kSide);
}

// On the test's 800 × 600 screen: a 240 × 320 picture covers 0.16 of it,
// one scaled to the screen three screens.
TEST_F(BigPictureTest, ThePicturesCoverAtMostSixScreensAScaledOneCountingThrice) {
  static_assert(kMostPictureScreens == 6);
  const std::int64_t screen = 800 * 600;
  EXPECT_EQ(RunToError("showPict(lisette@1, 0, 0, 0, 20, 800, 600)\n"
                       "showPict(lisette@off, 800, 0)"),
            "");
  EXPECT_EQ(ShownPicture::LiveCover(), 3 * screen);
  EXPECT_EQ(RunToError("showPict(lisette@2, 0, 0, 0, 20, 800, 600)"), "");
  EXPECT_EQ(RunToError("showPict(lisette@3, 0, 0, 0, 20, 800, 600)"),
            ScriptErrorText::TooMuchPictureCover("t.dat", 2, kMostPictureScreens));
  EXPECT_EQ(Shown("lisette@3"), 0u);
  // One hidden and gone: unscaled, eighteen fill the three screens left
  // but 0.12 of one; the next is one too many.
  Run("hideImage(lisette@2, 1)");
  Step(3);
  EXPECT_EQ(ShownPicture::LiveCover(), 3 * screen);
  std::string script;
  for (int i = 1; i <= 19; ++i) script += "picture(lisette@u" + std::to_string(i) + ", 50, 50)\n";
  EXPECT_EQ(RunToError(script),
            ScriptErrorText::TooMuchPictureCover("t.dat", 20, kMostPictureScreens));
  EXPECT_EQ(ShownPicture::LiveCover(), 3 * screen + 18 * 240 * 320);
  EXPECT_EQ(Shown("lisette@u19"), 0u);
}

TEST_F(ScreenEffectsTest, ImagesArePlacedInPercentAndKeptOnTheScreen) {
  // 240 × 320 centred at (400, 300); twice the screen's size at the corner.
  Run("picture(a, 50, 50)\npicture(lisette, 50, 50)\npicture(big@x, 90, 90, 0, 20, 1600, 1200)"
      "\nshowPict(lisette@c, -10, 20)");
  EXPECT_EQ(Shown("a"), 0u);  // no such file: nothing
  EXPECT_EQ(First("lisette")->rect, (IntRect{280, 140, 520, 460}));
  EXPECT_EQ(Shown("big@x"), 0u);
  Run("picture(lisette@big, 90, 90, 0, 20, 1600, 1200)\npicture(lisette@half, 0, 0, 0, 1, -50, 0)");
  EXPECT_EQ(First("lisette@big")->rect, (IntRect{0, 0, 1600, 1200}));
  EXPECT_EQ(First("lisette@half")->rect, (IntRect{0, 0, 120, 320}));
  EXPECT_EQ(First("lisette@c")->rect.left, 80);
  EXPECT_EQ(First("lisette@c")->rect.top, 20);
}

TEST_F(ScreenEffectsTest, FrameCountsOfZeroOrLessAreOneFrame) {
  Run("picture(lisette, 50, 50, 0, -5)\npicture(lisette@z, 50, 50, 0, 0)");
  Step(10);
  // A negative count never fades out and deletes a view the map still holds.
  ASSERT_EQ(Shown("lisette"), 1u);
  EXPECT_TRUE(InView(First("lisette")));
  EXPECT_EQ(First("lisette")->alpha, 255);
  EXPECT_TRUE(InView(First("lisette@z")));
  Run("hideImage(lisette, -3)\nhideImage(lisette@z, 0)");
  Step(3);
  EXPECT_TRUE(manager_.window.view->frontViews.empty());
}

TEST_F(ScreenEffectsTest, HidingOrReplacingDuringTheFadeInStopsTheFadeIn) {
  // The fade-in would otherwise go on writing to a view the fade-out or the
  // replacement has deleted.
  Run("picture(lisette, 50, 50, 0, 40)");
  const Actionable* fadeIn = runner.effects.images.begin()->second.fadeIn;
  Step(3);
  ASSERT_TRUE(OnTaskList(fadeIn));
  Run("hideImage(lisette, 2)");
  EXPECT_FALSE(OnTaskList(fadeIn));
  Step(5);
  EXPECT_TRUE(manager_.window.view->frontViews.empty());

  Run("darkness(100, 0, 0, 0, 40)");
  fadeIn = runner.effects.darkness.fadeIn;
  Step(3);
  ASSERT_TRUE(OnTaskList(fadeIn));
  Run("darkness(50)");
  EXPECT_FALSE(OnTaskList(fadeIn));
  Step(5);
  EXPECT_EQ(runner.effects.darkness.view->alpha, 50);
}

TEST_F(ScreenEffectsTest, DarknessReplacesAtOnceAndFadesOutWithoutArguments) {
  Run("darkness(128, 10, 20, 30, 4)");
  FrontView* first = runner.effects.darkness.view;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->layer, -1000);
  EXPECT_EQ(first->alpha, 0);  // fading in
  Step(5);
  EXPECT_EQ(first->alpha, 128);
  Run("darkness(200)");
  FrontView* second = runner.effects.darkness.view;
  EXPECT_EQ(second->alpha, 200);  // a replacement shows at once
  EXPECT_TRUE(InView(second));
  EXPECT_EQ(manager_.window.view->frontViews.size(), 1u);
  Run("darkness()");
  EXPECT_EQ(runner.effects.darkness.view, nullptr);
  Step(17);
  EXPECT_TRUE(manager_.window.view->frontViews.empty());
}

TEST_F(ScreenEffectsTest, GradientsReplaceEachOther) {
  Run("shadow(2, 900, 9, 0, 255, 50)");
  FrontView* first = runner.effects.gradient;
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(InView(first));
  Run("shadow()");
  EXPECT_NE(runner.effects.gradient, nullptr);
  EXPECT_EQ(manager_.window.view->frontViews.size(), 1u);
}

TEST_F(ScreenEffectsTest, FadeInTakesAwayTheBlackOfTheLastFadeOut) {
  Run("fadein(10)");
  EXPECT_EQ(manager_.window.view->frontViews.size(), 1u);  // only the fade from black
  Step(12);
  EXPECT_TRUE(manager_.window.view->frontViews.empty());
  Run("fadeout(10)");
  Step(12);
  ASSERT_EQ(manager_.window.view->frontViews.size(), 1u);
  EXPECT_EQ(manager_.window.view->frontViews[0]->alpha, 255);
  Run("fadein(10)");
  Step(12);
  EXPECT_TRUE(manager_.window.view->frontViews.empty());
}

TEST_F(ScreenEffectsTest, AFadeHoldsTheGameNoLongerThanTheLongestHold) {
  // A fade holds everything with its lock while it runs: the largest count
  // fades over the longest hold, and the most negative over the shortest
  // fade. The sheet acts from the frame after the one it was made in.
  Run("fadeout(2147483647)");
  Step(1 + kLongestHold / 2);
  ASSERT_EQ(manager_.window.view->frontViews.size(), 1u);
  EXPECT_LT(manager_.window.view->frontViews[0]->alpha, 192);
  Step(kLongestHold / 2 - 1);
  EXPECT_TRUE(manager_.task.IsLocked("sheet"));
  EXPECT_EQ(manager_.task.QueuedReleases().count("sheet"), 0u);
  Step(1);
  EXPECT_EQ(manager_.window.view->frontViews[0]->alpha, 255);
  EXPECT_EQ(manager_.task.QueuedReleases().count("sheet"), 1u);
  Run("fadein(-2147483648)");
  Step(1 + FadeSheet::kMinimumFrames);
  EXPECT_TRUE(manager_.window.view->frontViews.empty());
}

TEST_F(ScreenEffectsTest, AChoiceOfMoreThanFiftyOptionsShowsFifty) {
  std::string options;
  for (int i = 0; i < 60; ++i) options += ", o" + std::to_string(i);
  Run("choice(pick" + options + ")");
  EXPECT_EQ(TheChoiceWnd().optionCount, ChoiceWnd::kMaxOptions);
  EXPECT_EQ(TheChoiceWnd().optionTexts[49], "o49");
  EXPECT_TRUE(TheChoiceWnd().scrollable);
  EXPECT_TRUE(manager_.task.IsLocked("choice"));
}

TEST(SoftEdgeTest, FacesFadeTowardTheirEdgesAndLoseTheirColourKey) {
  DibSurface face;
  CreateDibDC(face, 100, 100);
  FillRectColor(0x00FF00, *face.dc, {0, 0, 100, 100});
  FillRectColor(0x0000FF, *face.dc, {45, 45, 55, 55});  // the key, red
  ApplySoftEdge(face, 0x0000FFu);
  const auto alpha = [&face](int x, int y) {
    return face.bitmap.bits[y * (face.bitmap.widthBytes / 4) + x] >> 24;
  };
  EXPECT_EQ(alpha(50, 50), 0u);           // the key
  EXPECT_EQ(alpha(30, 30), 255u);         // well inside
  EXPECT_EQ(alpha(0, 50), 0u);            // the edge
  EXPECT_NEAR(alpha(5, 50), 128.0, 1.0);  // f = 0.1: half way
  face.Release();
}

}  // namespace
