// The power panel and the person list of the opening map: which power and
// persons they offer, and the questions their buttons ask.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "WorldTestSupport.h"
#include "campaign/select/PersonSelectWnd.h"
#include "campaign/select/PowerSelectWnd.h"
#include "campaign/windows/ChipFixture.h"
#include "core/Sjis.h"
#include "core/loop/Options.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

class Hooks : public ChoiceHooks {
 public:
  void AskDecision(const std::string& text, const std::string& key) override {
    asked.emplace_back(text, key);
  }
  void ShowHelp(const std::string& text) override { help = text; }
  std::vector<std::pair<std::string, std::string>> asked;
  std::string help;
};

class ChoiceWindowsTest : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Load(R"(
scenario s {
  name = Dawn
}
power gald {
  name = Gald
  master = boss
}
power closed {
  name = Closed
  enable = off
}
power raid {
  name = Raid
  event = on
  master = boss
}
unit boss {
  talent = on
}
unit hand {
  talent = on
  image = hand_chip
}
unit shy {
  talent = on
  enable_select = off
}
)");
    data_.InitRecordTables();
    panel.Setup(data_);
    persons.Setup();
    panel.AttachTo(data_, hooks, &persons, nullptr, nullptr);
    persons.AttachTo(data_, hooks, panel, nullptr, nullptr);
  }
  // The screen point of a content point of the window.
  static IntPoint OnScreen(const FrameWnd& window, std::int32_t x, std::int32_t y) {
    return {window.rect.left + window.contentRect.left + x,
            window.rect.top + window.contentRect.top + y};
  }
  // Presses and releases just inside a content rectangle of the window.
  static void Click(FrameWnd& window, const IntRect& inContent) {
    const IntPoint p = OnScreen(window, inContent.left + 2, inContent.top + 2);
    window.OnPress(true, p.x, p.y);
    window.OnClick(p.x, p.y);
  }

  void RunFrames(int count) {
    for (int frame = 0; frame < count; ++frame) {
      panel.Act();
      persons.Act();
    }
  }

  Hooks hooks;
  PowerSelectWnd panel;
  PersonSelectWnd persons;
};

TEST_F(ChoiceWindowsTest, DecideAsksToPlayThePower) {
  PowerData* gald = data_.GetOrCreatePower("gald");
  ASSERT_NE(gald, nullptr);
  data_.difficulty = 1;
  panel.ShowPower(*gald);
  EXPECT_EQ(panel.selectablePower, gald);
  Click(panel, panel.decideRect);
  ASSERT_EQ(hooks.asked.size(), 1u);
  EXPECT_EQ(hooks.asked[0].second, "power_select");
  EXPECT_EQ(hooks.asked[0].first, Sjis("ゲームモード：  Normal\nシナリオ：  Dawn\n勢力：  ") +
                                      gald->GetName() + Sjis("\n\nこれでよろしいですか？"));
}

TEST_F(ChoiceWindowsTest, APowerThatCannotBeChosenIsShownWithoutButtons) {
  PowerData* closed = data_.GetOrCreatePower("closed");
  ASSERT_NE(closed, nullptr);
  panel.ShowPower(*closed);
  EXPECT_EQ(panel.shownPower, closed);
  EXPECT_EQ(panel.selectablePower, nullptr);
  Click(panel, panel.decideRect);
  EXPECT_TRUE(hooks.asked.empty());
  const IntPoint empty = OnScreen(panel, 200, 340);
  panel.OnHover(empty.x, empty.y);
  EXPECT_EQ(hooks.help, Sjis("この勢力は選択出来ません。"));
}

TEST_F(ChoiceWindowsTest, AnEventPowerIsAskedForAsAnEvent) {
  PowerData* raid = data_.GetOrCreatePower("raid");
  ASSERT_NE(raid, nullptr);
  panel.ShowPower(*raid);
  EXPECT_EQ(panel.decideRect, (IntRect{125, 380, 230, 410}));
  Click(panel, panel.decideRect);
  ASSERT_EQ(hooks.asked.size(), 1u);
  EXPECT_EQ(hooks.asked[0].second, "event_select");
}

TEST_F(ChoiceWindowsTest, TheRoamingListOffersTalentsThatCanBeChosen) {
  SpotData* spot = data_.GetOrCreateSpot("camp");
  ASSERT_NE(spot, nullptr);
  for (const char* id : {"hand", "shy"}) {
    UnitData* unit = data_.CreateUnit(id, nullptr, false);
    ASSERT_NE(unit, nullptr);
    data_.MakeRoamer(*unit, *spot);
  }
  persons.OpenFor(nullptr);
  ASSERT_EQ(persons.rowUnits.size(), 1u);
  EXPECT_EQ(persons.rowUnits[0]->id, "hand");
  EXPECT_TRUE(persons.rowSelectable[0]);
  Click(persons, PersonFaceRect(0));
  EXPECT_EQ(persons.selectedPerson, persons.rowUnits[0]);
  ASSERT_EQ(hooks.asked.size(), 1u);
  EXPECT_EQ(hooks.asked[0].second, "person_select");
}

TEST_F(ChoiceWindowsTest, ARoamersChipLetsTheRowShowThroughItsClearPixels) {
  SpotData* spot = data_.GetOrCreateSpot("camp");
  ASSERT_NE(spot, nullptr);
  UnitData* hand = data_.CreateUnit("hand", nullptr, false);
  ASSERT_NE(hand, nullptr);
  data_.MakeRoamer(*hand, *spot);
  // The chip's clear corner and its middle, centred in the 48 x 48 face box
  // (a button behind it, since the roamer can be chosen).
  const auto drawn = [&] {
    const IntRect face = PersonFaceRect(0);
    const std::int32_t left = face.left + (48 - chiptest::kChipSize) / 2;
    const std::int32_t top = face.top + (48 - chiptest::kChipSize) / 2;
    const platform::BitmapPtr& content = persons.ContentSurface().SelectedBitmap();
    return std::pair{chiptest::Rgb(content, left, top),
                     chiptest::Rgb(content, left + 16, top + 16)};
  };
  chiptest::ScopedChip chip("hand_chip");
  persons.OpenFor(nullptr);
  ASSERT_EQ(persons.rowUnits.size(), 1u);
  const auto [corner, middle] = drawn();
  EXPECT_EQ(middle, chiptest::kChipRgb);
  // Drawn again without the chip: the corner pixel is what lay under it.
  persons.Close(false);
  chip.Remove();
  persons.OpenFor(nullptr);
  EXPECT_EQ(drawn().first, corner);
  EXPECT_NE(drawn().second, chiptest::kChipRgb);
}

TEST_F(ChoiceWindowsTest, TheRoamingListsCloseBoxClosesIt) {
  persons.OpenFor(nullptr);
  RunFrames(40);
  ASSERT_TRUE(persons.hasCloseBox);
  const IntRect box = persons.closeBoxRect;
  const std::int32_t x = persons.rect.left + (box.left + box.right) / 2;
  const std::int32_t y = persons.rect.top + (box.top + box.bottom) / 2;
  EXPECT_EQ(persons.OnMouseDown(true, x, y), MouseResult::Capture);
  EXPECT_TRUE(persons.closeBoxHeld);
  EXPECT_EQ(persons.OnMouseUp(x, y), MouseResult::Closed);
  RunFrames(40);
  EXPECT_FALSE(persons.IsOpen(true));
}

TEST_F(ChoiceWindowsTest, TheListsKeepTheirWidthWhenReopenedAfterClosing) {
  PowerData* gald = data_.GetOrCreatePower("gald");
  ASSERT_NE(gald, nullptr);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // A click on a territory: its power's panel, then its persons.
    panel.ShowPower(*gald);
    persons.OpenFor(gald);
    // Both fly in from a 32-pixel square.
    RunFrames(40);
    const std::int32_t listWidth = persons.rect.right - persons.rect.left;
    const std::int32_t panelWidth = panel.rect.right - panel.rect.left;
    EXPECT_EQ(listWidth, persons.windowRect.right);
    EXPECT_EQ(panelWidth, panel.windowRect.right);
    EXPECT_GT(listWidth, 32);
    // Side by side: the list directly left of the panel, both on the screen
    // as far as they fit (the list never past the screen's left edge).
    EXPECT_EQ(persons.rect.left, std::max(0, panel.rect.left - listWidth));
    EXPECT_LE(std::abs(panel.rect.left - (listWidth + (ScreenWidth - listWidth - panelWidth) / 2)),
              16);
    // Cancelled: both close, flying back to a 32-pixel square.
    panel.Close(true);
    persons.Close(true);
    RunFrames(40);
    EXPECT_FALSE(persons.IsOpen(true));
    EXPECT_FALSE(panel.IsOpen(true));
  }
}

}  // namespace
