// The battle keys, floating words and numbers, and flashes.

#include <cmath>

#include <gtest/gtest.h>

#include "FieldTestSupport.h"
#include "battle/field/input/NewGameMouse.h"
#include "battle/field/objects/FloatingTexts.h"
#include "core/image/AtlasChips.h"
#include "core/image/ImageAtlas.h"
#include "core/loop/GameWindow.h"
#include "core/view/GameView.h"
#include "platform/input/Input.h"

namespace {

using platform::Key;

// Calls the handler directly with a single key change, so each test fixes the exact order of
// presses and releases.
void Press(NewGameMouse& mouse, Key key, bool down) {
  mouse.OnKey(platform::KeyEvent{key, down, 0});
}

TEST(KeysTest, CtrlAndShiftShareOneKey) {
  NewGameMouse mouse(800, 600);
  Press(mouse, Key::LeftShift, true);
  Press(mouse, Key::RightCtrl, true);
  EXPECT_TRUE(mouse.Held(NewGameMouse::kCtrlOrShift));
  // Right Ctrl is still down here, yet the shared index reads as released. The two keys drive one
  // flag, not a count of keys down, so the last change decides.
  Press(mouse, Key::LeftShift, false);
  EXPECT_FALSE(mouse.Held(NewGameMouse::kCtrlOrShift));
}

TEST(KeysTest, TableOfKeys) {
  const struct {
    Key key;
    NewGameMouse::KeyIndex index;
  } cases[] = {{Key::Z, NewGameMouse::kZ},
               {Key::X, NewGameMouse::kX},
               {Key::C, NewGameMouse::kC},
               {Key::V, NewGameMouse::kV},
               {Key::A, NewGameMouse::kA},
               {Key::S, NewGameMouse::kS},
               {Key::Digit1, NewGameMouse::k1},
               {Key::Digit4, NewGameMouse::k4},
               {Key::Up, NewGameMouse::kUp},
               {Key::Down, NewGameMouse::kDown},
               {Key::KeypadEnter, NewGameMouse::kEnter},
               {Key::Enter, NewGameMouse::kEnter}};
  for (const auto& c : cases) {
    // A new object for each row keeps a press of one key from satisfying the check of the next,
    // which matters for the two Enter keys that share an index.
    NewGameMouse mouse(800, 600);
    Press(mouse, c.key, true);
    EXPECT_TRUE(mouse.Held(c.index));
    EXPECT_TRUE(mouse.Pressed(c.index));
    // A press and release within one frame reads as pressed, not held.
    Press(mouse, c.key, false);
    EXPECT_FALSE(mouse.Held(c.index));
    EXPECT_TRUE(mouse.Pressed(c.index));
    mouse.Reset();
    EXPECT_FALSE(mouse.Pressed(c.index));
  }
  NewGameMouse mouse(800, 600);
  // A key outside the table must leave each slot at 0, not fall into some default index.
  Press(mouse, Key::Escape, true);
  for (int i = 0; i < NewGameMouse::kKeyCount; ++i) EXPECT_EQ(mouse.held[i], 0);
}

TEST(KeysTest, PollClearsPressedButKeepsHeld) {
  // Platform input is shared by the whole process, so it is cleared before Poll to keep state from
  // earlier tests out of the result.
  platform::ResetInput();
  NewGameMouse mouse(800, 600);
  Press(mouse, Key::Z, true);
  mouse.Poll();
  EXPECT_TRUE(mouse.Held(NewGameMouse::kZ));
  EXPECT_FALSE(mouse.Pressed(NewGameMouse::kZ));
}

class FloatingTest : public ::testing::Test {
 protected:
  // The text pools and chip tables are global. Clearing the pools here and again in TearDown lets
  // each test count from a known state.
  void SetUp() override {
    ClearFloatingTextPools();
    for (const char* name :
         {"t_num_w+", "t_num_w-", "t_num_w0", "t_num_w1", "t_num_w2", "t_num_w3", "t_num_w4",
          "t_num_w5", "t_num_w6", "t_num_w7", "t_num_w8", "t_num_w9"}) {
      ChipUV uv;
      // Stores the glyph's own character in its left coordinate so that Glyphs can read it back.
      // In "t_num_w5" index 7 is '5', code 53, giving 53/256. A number's text can then be checked
      // without any real image.
      uv.left = static_cast<float>(name[7]) / 256.0f;
      uv.right = uv.left + 0.01f;
      uv.bottom = 0.1f;
      uv.uExtent = 0.01f;
      uv.vExtent = 0.1f;
      SetChipUV(name, uv);
    }
    // The word takes its size from this 40 x 16 rectangle, while SetChip only supplies texture
    // coordinates. The word test needs both.
    ChipRects()["t_retreat"] = {0, 0, 40, 16};
    fieldtest::SetChip("t_retreat");
  }
  void TearDown() override {
    ChipRects().erase("t_retreat");
    ClearFloatingTextPools();
  }
  std::string Glyphs(const NumberText& text) {
    std::string shown;
    for (const ChipUV& glyph : text.glyphs) {
      // A glyph without width is an unused slot of the fixed array, so shorter numbers give
      // shorter strings.
      if (glyph.uExtent == 0) continue;
      shown += static_cast<char>(std::lround(glyph.left * 256.0f));
    }
    return shown;
  }
};

TEST_F(FloatingTest, NumbersShowTheirSignDigitsAndColour) {
  // The rows cover the limits: -12345 is cut to "-9999", and 0 takes a plus sign. Values above 0
  // are yellow for both sides, while the others take a colour that depends on the side, and 0
  // counts with the negative ones.
  const struct {
    std::int32_t value;
    bool attacker;
    const char* glyphs;
    std::uint32_t colour;
  } cases[] = {{-12345, true, "-9999", 0xFFC0C0},
               {0, false, "+0", 0xC0C0FF},
               {35, true, "+35", 0xFFFF00},
               {1007, false, "+1007", 0xFFFF00},
               {-80, false, "-80", 0xC0C0FF}};
  Chara unit;
  unit.rect = {100, 200, 132, 232};
  for (const auto& c : cases) {
    NumberText* text = SpawnNumberText(c.value, unit, c.attacker);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Glyphs(*text), c.glyphs) << c.value;
    EXPECT_EQ(text->textColour, c.colour) << c.value;
    // The box starts at the unit's top left corner and stays 40 x 16 whatever the number of
    // glyphs, so "+0" has the same box as "-9999".
    EXPECT_EQ(text->rect, (IntRect{100, 200, 140, 216}));
    platform::CharaVertex vertices[60];
    EXPECT_EQ(text->BuildVertices(vertices),
              6 * static_cast<std::int32_t>(std::string(c.glyphs).size()));
    // Six vertices make one glyph, so index 6 opens the second one and the difference is the
    // 8-pixel advance. Each row has at least two glyphs, so that vertex has been written.
    EXPECT_FLOAT_EQ(vertices[6].x - vertices[0].x, 8.0f);
  }
}

TEST_F(FloatingTest, NumbersRiseFadeAndReturnToTheirPool) {
  Chara unit;
  unit.rect = {100, 200, 132, 232};
  NumberText* text = SpawnNumberText(5, unit, false);
  // Over 48 calls the number climbs 96 pixels, 2 a call, and its alpha drops by 192 to 63. It is
  // still in use then, and the 49th call ends it.
  for (int frame = 1; frame <= 48; ++frame) text->Act();
  EXPECT_EQ(text->rect.top, 200 - 96);
  EXPECT_EQ(text->alpha, 255 - 12 * 16);
  EXPECT_EQ(text->inUse, 1);
  text->Act();
  EXPECT_EQ(text->inUse, 0);
  // The 501st number at once grows the pool.
  for (int i = 0; i < 501; ++i) SpawnNumberText(1, unit, false);
  // The finished number's slot must have been reused: had it stayed taken, 501 more would have
  // needed 502.
  EXPECT_EQ(NumberTextPoolSize(), 501u);
}

TEST_F(FloatingTest, WordsWaitRiseAndFade) {
  Chara unit;
  unit.rect = {100, 200, 132, 232};
  // A name without a chip gives null instead of an empty word, so callers must check the result.
  EXPECT_EQ(SpawnFlyText(unit, "t_missing", false, 0), nullptr);
  FlyText* word = SpawnFlyText(unit, "t_retreat", true, 10);
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(word->rect, (IntRect{96, 208, 136, 224}));  // centred on the unit
  EXPECT_TRUE(word->ActsWhilePaused());
  // The counter starts at minus the delay and moves the word once it has
  // reached 0.
  for (int frame = 0; frame < 9; ++frame) word->Act();
  EXPECT_EQ(word->rect.top, 208);
  // The tenth call overall brings the counter from -10 to 0 and already moves the word, so all 65
  // calls here count: 65 x 2 = 130 pixels. One more call ends it.
  for (int frame = 0; frame < 65; ++frame) word->Act();
  EXPECT_EQ(word->rect.top, 208 - 130);
  EXPECT_EQ(word->alpha, 60);
  EXPECT_EQ(word->inUse, 1);
  word->Act();
  EXPECT_EQ(word->inUse, 0);
}

TEST_F(FloatingTest, FlashesAnimateResizeShakeAndEnd) {
  GameWindow window;
  window.view = new GameView();
  window.screen = {0, 0, 800, 600};
  window.view->SetScroll(0, 0);
  FlashEffect effect;
  effect.w = 40;
  effect.h = 20;
  effect.a = 200;
  effect.color = 0xFF123456;
  effect.time = 10;
  effect.anime = 2;
  effect.animeInterval = 3;
  effect.frames = {GetChipUV("t_num_w1"), GetChipUV("t_num_w2")};
  effect.resizeInterval = 2;
  effect.resizeX = 10;
  effect.resizeXMax = 60;
  effect.resizeA = -50;
  effect.resizeAMin = 20;
  effect.shake = 5;
  FlashObj* flash = SpawnFlashObj(Unset, effect, &window, Unset, 400, 300);
  // The given point is the centre: 400 minus half of 40 is 380, and 300 minus half of 20 is 290.
  EXPECT_EQ(flash->rect, (IntRect{380, 290, 420, 310}));
  // The top byte of the effect's colour is dropped, and opacity comes from its own field, 200
  // here.
  EXPECT_EQ(flash->colour, 0x123456u);
  EXPECT_EQ(flash->alpha, 200);
  EXPECT_GT(window.view->shakeCounter, 0);
  EXPECT_EQ(*flash->GetChip().chip, effect.frames[0]);
  for (int i = 0; i < 3; ++i) flash->Act();
  EXPECT_EQ(*flash->GetChip().chip, effect.frames[1]);
  flash->Act();  // age 4: the second resize step
  // Two steps have run, at ages 2 and 4: width 40, 50, 60 and alpha 200, 150, 100.
  EXPECT_EQ(flash->Width(), 60);
  EXPECT_EQ(flash->alpha, 100);
  for (int i = 0; i < 4; ++i) flash->Act();
  EXPECT_EQ(flash->Width(), 60);  // held at its maximum
  // Two further steps would bring alpha to 0, but the minimum stops it at 20.
  EXPECT_EQ(flash->alpha, 20);
  EXPECT_EQ(flash->inUse, 1);
  flash->Act();
  flash->Act();
  EXPECT_EQ(flash->inUse, 0);

  // At the screen's edge the view does not shake.
  window.view->shakeCounter = 0;
  // The centre at x = 50 is still inside the 800-pixel screen, so the edge that suppresses shaking
  // is a margin and not just the border.
  SpawnFlashObj(10, effect, &window, 10, 50, 300);
  EXPECT_EQ(window.view->shakeCounter, 0);
  // An effect without animation shows its first image all along.
  FlashEffect still = effect;
  still.anime = 0;
  // No window is passed although the effect asks for a shake, so spawning must cope with null.
  // Five calls go past the interval of 3 at which the animated flash changed its image.
  FlashObj* single = SpawnFlashObj(10, still, nullptr, 10, 0, 0);
  for (int i = 0; i < 5; ++i) single->Act();
  EXPECT_EQ(*single->GetChip().chip, still.frames[0]);
  window.RemoveChara(flash, false);
}

}  // namespace
