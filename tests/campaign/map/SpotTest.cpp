// Territory icons, roads and their parts: sizes and places, the hop and
// swell series, the road bands, ring marks and the map-object section of a
// save file.

#include <cmath>
#include <sstream>

#include "MapFixture.h"
#include "campaign/map/MapContext.h"
#include "campaign/map/MapObjectMaker.h"
#include "campaign/map/SpotParts.h"
#include "core/Unset.h"
#include "core/image/ImageAtlas.h"
#include "core/texture/TextureObject.h"
#include "event/services/TurnQueries.h"
#include "flow/GameEvent.h"
#include "script/save/LoadException.h"
#include "script/save/SaveStream.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"

namespace {

using maptest::Int;
using maptest::MapTest;
using maptest::Str;

// "plain" and "zero" share one point so that a road between them has no length. "edge" uses the
// ends of the 32-bit range, and "wall" asks for a width far above the largest allowed side.
constexpr const char* kScript = R"(
scenario s {
}
spot plain {
  x = 100
  y = 100
}
spot big {
  x = 200
  y = 100
  big = 48
}
spot wide {
  x = 300
  y = 100
  big = 48
  w = 20
}
spot zero {
  x = 100
  y = 100
  w = 0
  h = 0
}
spot odd {
  x = 100
  y = 300
  w = 33
}
spot far {
  x = 400
  y = 100
}
spot edge {
  x = 2147483647
  y = -2147483648
  big = 2147483647
}
spot wall {
  x = 500
  y = 500
  w = 100000
  h = 1600
}
)";

class SpotTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    Load(kScript);
  }
};

// Each rectangle is the definition's x and y less half the size, rounded down, then extended by
// the full size. For "odd", 100 - 33 / 2 = 84 and 84 + 33 = 117. A missing or zero size gives 32.
// "big" sets both sides, and "w" then overrides the width alone, so "wide" is 20 by 48.
TEST_F(SpotTest, IconSizeAndPlaceFromTheDefinition) {
  struct Case {
    const char* id;
    IntRect rect;
  };
  // For "edge" the centre is held to 1,000,000 and -1,000,000 and the side to 4096, so left is
  // 1,000,000 - 2048 = 997,952. For "wall" only the width is cut: 500 - 2048 = -1548, while the
  // height of 1600 stays.
  const Case cases[] = {
      {"plain", {84, 84, 116, 116}},
      {"big", {176, 76, 224, 124}},
      {"wide", {290, 76, 310, 124}},
      {"zero", {84, 84, 116, 116}},
      {"odd", {84, 284, 117, 316}},
      // Places are kept where the drawing's arithmetic holds, sizes to a
      // picture's side.
      {"edge", {997'952, -1'002'048, 1'002'048, -997'952}},
      {"wall", {-1548, -300, 2548, 1300}},
  };
  for (const Case& c : cases) {
    Spot* icon = Icon(c.id);
    EXPECT_EQ(icon->rect, c.rect) << c.id;
    EXPECT_EQ(icon->bounce, Unset);
    EXPECT_EQ(icon->pulse, Unset);
  }
}

TEST_F(SpotTest, BounceLiftsAndPulseSwellsThenStop) {
  Spot* icon = Icon("plain");
  // The hop rises for ten steps and falls for ten, 1.6 pixels a step rounded to the nearest: step
  // 1 gives 2, step 2 gives 3 (from 3.2), step 10 gives 16.
  const std::int32_t lifts[] = {0,  2,  3,  5,  6,  8, 10, 11, 13, 14,
                                16, 14, 13, 11, 10, 8, 6,  5,  3,  2};
  icon->bounce = 0;
  for (std::int32_t lift : lifts) {
    // The counter must still be running at each of the twenty steps. Only the Act after the last
    // one sets it back to Unset.
    ASSERT_NE(icon->bounce, Unset);
    EXPECT_EQ(icon->DrawnRect().top, 84 - lift) << "bounce " << icon->bounce;
    EXPECT_EQ(icon->DrawnRect().bottom, 116 - lift);
    icon->Act();
  }
  EXPECT_EQ(icon->bounce, Unset);
  // The hop changes only what DrawnRect returns. The stored rect stays where the definition put
  // it.
  EXPECT_EQ(icon->rect, (IntRect{84, 84, 116, 116}));

  icon->pulse = 0;
  std::vector<std::int32_t> growth;
  // Act ends this loop by setting pulse to Unset. Left and bottom must move outwards by the same
  // amount, one pixel a step up to 10 and back down, which makes twenty steps in all.
  while (icon->pulse != Unset) {
    growth.push_back(84 - icon->DrawnRect().left);
    EXPECT_EQ(icon->DrawnRect().bottom - 116, growth.back());
    icon->Act();
  }
  EXPECT_EQ(growth, (std::vector<std::int32_t>{0,  1, 2, 3, 4, 5, 6, 7, 8, 9,
                                               10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
}

// The greater name comes first, whichever end is passed first, so a pair of territories has a
// single road name. A longer name beats its own prefix, and "Ab" beats "AB" because 'b' is 0x62
// and 'B' is 0x42. Bytes have to compare as unsigned: as a signed char, 0x93 would be negative and
// sort below 'Z'.
TEST_F(SpotTest, RoadNamesCompareBytes) {
  EXPECT_EQ(RoadName("A", "B", false), "B+A");
  EXPECT_EQ(RoadName("B", "A", false), "B+A");
  EXPECT_EQ(RoadName("B", "A", true), "B+A_esc");
  EXPECT_EQ(RoadName("AB", "Ab", false), "Ab+AB");
  EXPECT_EQ(RoadName("A", "AB", false), "AB+A");
  // Code page 932 lead bytes sort above ASCII.
  EXPECT_EQ(RoadName("\x93\x8c", "Z", false), "\x93\x8c+Z");
}

TEST_F(SpotTest, RoadBandAndRectangle) {
  Icon("plain");
  Icon("far");
  Icon("zero");
  SpotPath* road = Link("plain", "far");
  EXPECT_EQ(road->id, "plain+far");
  // Both ends have y = 100, so the rectangle would have no height. A side without extent is made 8
  // pixels long.
  EXPECT_EQ(road->rect, (IntRect{100, 100, 400, 108}));
  // Horizontal road: the band is 3.5 pixels across, opaque on the centre
  // line and transparent at the edges.
  EXPECT_FLOAT_EQ(road->vertices[0].x, 100.0f);
  EXPECT_NEAR(road->vertices[0].y, 100.0f - 3.5f, 1e-5);
  EXPECT_EQ(road->vertices[0].diffuse, 0x00FFFFFFu);
  EXPECT_EQ(road->vertices[1].diffuse, 0xFFFFFFFFu);
  EXPECT_NEAR(road->vertices[11].y, 103.5f, 1e-5);
  EXPECT_FLOAT_EQ(road->vertices[11].x, 400.0f);
  platform::CharaVertex out[12];
  EXPECT_EQ(road->BuildVertices(out), 12);

  // The last two arguments make this an escape road with alpha 0. Both ends lie on the same point,
  // so there is no direction to derive the band from, yet it must still get its half width of 1.5.
  // Summing both offsets accepts the band along either axis.
  SpotPath* still = Link("plain", "zero", true, 0);
  EXPECT_EQ(still->rect, (IntRect{100, 100, 108, 108}));
  EXPECT_NEAR(std::abs(still->vertices[0].x - 100.0f) + std::abs(still->vertices[0].y - 100.0f),
              1.5, 1e-5);
  EXPECT_EQ(still->vertices[1].diffuse, 0x00FFFFFFu);  // alpha 0, still an edge
  EXPECT_EQ(At("plain")->neighbours.size(), 2u);

  // A road to a territory at the clamped edge draws without overflow.
  Icon("edge");
  SpotPath* longest = Link("plain", "edge");
  EXPECT_EQ(longest->BuildVertices(out), 12);
  // The road ends at the clamped centre x of 1,000,000. The tolerance of 4 leaves room for the
  // half width of 3.5, which moves the corner sideways, and for float rounding at that size.
  EXPECT_NEAR(longest->vertices[11].x, 1e6, 4.0);
}

// With the setting at 100 an ordinary road's half width is 1.0, against 3.5 without it in the band
// test. The escape road has 1.5 in both.
TEST_F(SpotTest, RoadHalfWidthFollowsTheSetting) {
  Load("context {\n  bold_spotpath = 100\n}\n");
  EXPECT_DOUBLE_EQ(RoadHalfWidth(&data_, false), 1.0);
  EXPECT_DOUBLE_EQ(RoadHalfWidth(&data_, true), 1.5);
}

TEST_F(SpotTest, ShowingTwiceAddsOnceAndHidingAnIconHidesItsRoads) {
  for (const char* id : {"plain", "big", "wide", "far"}) Icon(id);
  SpotPath* a = Link("plain", "big");
  SpotPath* b = Link("plain", "wide");
  SpotPath* c = Link("far", "plain", true);
  // Link has already shown the road, so this second Show must not enter it in its ends' neighbours
  // again.
  a->Show(true);
  EXPECT_EQ(At("plain")->neighbours, (std::vector<SpotElm*>{a, b, c}));
  EXPECT_EQ(At("big")->neighbours, (std::vector<SpotElm*>{a}));
  b->Hide();
  b->Hide();
  EXPECT_EQ(At("plain")->neighbours, (std::vector<SpotElm*>{a, c}));
  // A road shown again joins at the end of the list, so b now comes after c.
  b->Show(false);
  EXPECT_EQ(At("plain")->neighbours, (std::vector<SpotElm*>{a, c, b}));

  // Hiding a road takes it out of its ends' neighbours, so the icon's list empties while the icon
  // hides its roads. The roads must also leave the list at their other end, as "big" shows.
  At("plain")->Show(false);
  At("plain")->Hide();
  EXPECT_TRUE(At("plain")->neighbours.empty());
  EXPECT_TRUE(At("big")->neighbours.empty());
  EXPECT_FALSE(a->IsShown());
  EXPECT_FALSE(b->IsShown());
  EXPECT_FALSE(c->IsShown());
}

TEST_F(SpotTest, FadeInMarksClimbToTheTarget) {
  Spot* icon = Icon("plain");
  icon->Show(false);
  // Each ShowMark starts again from alpha 0. Alpha then gains 12 a frame: 16 * 12 = 192, and the
  // 17th frame reaches the target of 204, where it stays.
  for (std::int32_t kind : {7, 8, 9}) {
    icon->ShowMark(kind);
    EXPECT_EQ(icon->mark.alpha, 0);
    for (int frame = 0; frame < 16; ++frame) icon->mark.Act();
    EXPECT_EQ(icon->mark.alpha, 192) << kind;
    icon->mark.Act();
    EXPECT_EQ(icon->mark.alpha, 204) << kind;
    for (int frame = 0; frame < 30; ++frame) icon->mark.Act();
    EXPECT_EQ(icon->mark.alpha, 204) << kind;
  }
  // Colours by kind with the default settings.
  EXPECT_EQ(RingColour(data_, 8), 0x1818FFu);
  EXPECT_EQ(RingColour(data_, 9), 0xFF1010u);
  EXPECT_EQ(RingColour(data_, 7), 0x00FF00u);
}

TEST_F(SpotTest, PulsingMarksSwellAndHiddenIconsTakeNoMark) {
  Spot* icon = Icon("plain");
  icon->ShowMark(1);
  EXPECT_FALSE(icon->mark.shown);
  icon->Show(false);
  icon->ShowMark(1);
  // Before the first Act the ring is the icon's 32 pixels plus 128. From the first Act on, the
  // width follows the pulse: 32 + 96 plus a swell that depends on the phase.
  EXPECT_EQ(icon->mark.Width(), 32 + 128);
  icon->mark.Act();  // phase 30: the widest, 96 + 1.1 * 96
  EXPECT_EQ(icon->mark.Width(), 32 + 96 + 106);
  for (int frame = 0; frame < 30; ++frame) icon->mark.Act();  // phase 0
  EXPECT_EQ(icon->mark.Width(), 32 + 96);
  // Kind 0 swells less than kind 1: after one Act its swell is 96, where kind 1 has 1.1 * 96,
  // rounded to 106.
  icon->ShowMark(0);
  icon->mark.Act();
  EXPECT_EQ(icon->mark.Width(), 32 + 96 + 96);
}

TEST_F(SpotTest, RingAndGlowPixels) {
  // Ring: transparent at the centre and at the rim, strongest half way.
  EXPECT_EQ(RingPixel(256, 256, 75), 0u);
  // The picture's centre is (256, 256), so this point lies 256 pixels out, on the rim. The next
  // two lie 128 and 64 pixels out, which gives e = 1 and e = 0.5. The last argument is a
  // percentage of full alpha.
  EXPECT_EQ(RingPixel(256, 0, 75) >> 24, 0u);
  EXPECT_EQ(RingPixel(384, 256, 75), (191u << 24) | 0xFFFFFFu);  // e = 1: 255 * 0.75
  EXPECT_EQ(RingPixel(320, 256, 100) >> 24, 32u);                // e = 0.5: 0.125 * 255
  // Glow: the zone alpha and white at the centre, nothing at the rim.
  EXPECT_EQ(GlowPixel(64, 64, 192), (192u << 24) | 0xFFFFFFu);
  // At the rim the alpha is 0 but the colour is still half grey, so colour and alpha fade
  // separately.
  EXPECT_EQ(GlowPixel(64, 0, 192), 0x7F7F7Fu);
  EXPECT_EQ(GlowPixel(96, 64, 192) >> 24, 144u);  // t = 0.5: 0.75 * 192
}

TEST_F(SpotTest, BattleEffectShowsItsChipsAndTakesTheLock) {
  Spot* icon = Icon("plain");
  // The argument chooses between attack and defence. It does not switch the effect on or off, so
  // the call with false below starts one too.
  icon->SetBattle(true);
  EXPECT_FALSE(icon->fire.playing);  // hidden icon: nothing starts
  icon->Show(false);
  icon->SetBattle(false);
  EXPECT_TRUE(icon->fire.playing);
  // The effect is a 128-pixel square around the icon's centre: 100 - 64 = 36 and 100 + 64 = 164.
  EXPECT_EQ(icon->fire.rect, (IntRect{36, 36, 164, 164}));
  for (int frame = 0; frame < 16; ++frame) icon->fire.Act();
  EXPECT_FALSE(icon->fire.playing);
  EXPECT_EQ(icon->fire.frame, 16);
}

TEST_F(SpotTest, BattleEffectShowsEachChipForTwoFrames) {
  ResetFireChips();
  for (int i = 0; i < 8; ++i) {
    // The coordinates serve as labels: left holds the chip's number, and top tells the attack set
    // (0) from the defence set (2).
    SetChipUV("o_charge" + std::to_string(i), {float(i), 0, float(i) + 1, 1, 1, 1});
    SetChipUV("o_flash" + std::to_string(i), {float(i), 2, float(i) + 1, 3, 1, 1});
  }
  Spot* icon = Icon("plain");
  icon->Show(false);
  for (bool attack : {true, false}) {
    icon->SetBattle(attack);
    for (int frame = 0; frame < 16; ++frame) {
      const CharaImage image = icon->fire.GetChip();
      ASSERT_NE(image.chip, nullptr);
      // Eight chips at two frames each fill the 16 frames, so frame 5 shows chip 5 / 2 = 2.
      EXPECT_EQ(image.chip->left, float(frame / 2)) << frame;
      EXPECT_EQ(image.chip->top, attack ? 0.0f : 2.0f);
      icon->fire.Act();
    }
  }
  // A frame past the last chip must give a null image and not read beyond the set.
  icon->fire.frame = 32;
  EXPECT_TRUE(icon->fire.GetChip().IsNull());
  ResetFireChips();
}

// Answers the turn question with whatever power the test has set. Null stands for a turn that is
// not the player's.
class CurrentTurn : public TurnQueries {
 public:
  PowerData* CurrentPower() const override { return power; }
  PowerData* power = nullptr;
};

TEST_F(SpotTest, FlagsOfThePlayersEmptyTerritoriesAreDimmedAndStill) {
  PowerData* p = data_.GetOrCreatePower("p");
  p->territories = {"plain"};
  p->player = true;
  data_.playerPower = p;
  CurrentTurn turn;
  turn.power = p;
  TheMapContext().turn = &turn;
  Spot* icon = Icon("plain");
  SpotFlag& flag = icon->flag;
  // Two stand-in frames (never drawn; taken back before the flag goes).
  TextureObject frames[2];
  flag.texture = &frames[0];
  flag.frameB = &frames[1];
  // A single Act is enough to bring the alpha to the dimmed 160. The way back to 255 takes several
  // frames.
  flag.Act();
  EXPECT_EQ(flag.alpha, 160);
  // Dimmed flags do not wave: the first frame whatever the cycle.
  for (int frame = 0; frame < 20; ++frame) flag.Act();
  EXPECT_EQ(flag.alpha, 160);
  EXPECT_EQ(flag.GetChip().texture, flag.texture);
  // Another power's turn: full alpha within 8 frames, and waving.
  turn.power = nullptr;
  for (int frame = 0; frame < 8; ++frame) flag.Act();
  EXPECT_EQ(flag.alpha, 255);
  // The cycle is set by hand to check one point in each half of the wave: 3 falls to the second
  // frame, 20 to the first.
  flag.cycle = 3;
  EXPECT_EQ(flag.GetChip().texture, flag.frameB);
  flag.cycle = 20;
  EXPECT_EQ(flag.GetChip().texture, flag.texture);
  flag.suppressed = true;
  flag.Act();
  EXPECT_EQ(flag.alpha, 0);
  // The icon stays in the table after this body ends, while the frames and the turn object are
  // locals. The flag and the map context must let go of them here, because TearDown would come too
  // late.
  flag.texture = nullptr;
  flag.frameB = nullptr;
  ResetMapContext();
}

// ---- The map-object section ----

TEST_F(SpotTest, SectionIsWrittenByteForByte) {
  for (const char* id : {"plain", "big", "far"}) Icon(id);
  At("plain")->Show(false);
  Link("plain", "far");
  // A hidden road stays in the table and is saved with its shown flag at 0 and its own alpha of 7.
  Link("big", "far", true, 7)->Hide();
  std::ostringstream out;
  SaveMapObjects(table_, out);
  // The four markers open the icons, the roads and the escape roads, and close the section.
  // Entries follow the table's name order. Each has its name twice and its shown flag, and a road
  // adds its two ends, its picture name and its alpha. The ends keep the order given to Link, so
  // "far+big_esc" lists "big" before "far".
  const std::string expected =
      Str("00000000") + Str("big") + Str("big") + Int(0) + Str("far") + Str("far") + Int(0) +
      Str("plain") + Str("plain") + Int(1) + Str("11111111") + Str("plain+far") + Str("plain+far") +
      Int(1) + Str("plain") + Str("far") + Str("route") + Int(255) + Str("22222222") +
      Str("far+big_esc") + Str("far+big_esc") + Int(0) + Str("big") + Str("far") +
      Str("route_esc") + Int(7) + Str("33333333");
  EXPECT_EQ(out.str(), expected);

  // Read back into a fresh table and written again: the same bytes.
  MapObjectMap loaded;
  // The maker works on the same table that is being loaded, since a road has to find its end icons
  // there. This is why icons come before roads in the section.
  MapObjectMaker maker(loaded, &data_);
  std::istringstream in(expected);
  EXPECT_TRUE(LoadMapObjects(loaded, in, false, maker, nullptr));
  ASSERT_EQ(loaded.size(), 5u);
  EXPECT_TRUE(loaded["plain"]->IsShown());
  EXPECT_TRUE(loaded["far+big_esc"]->IsEscapeRoad());
  std::ostringstream again;
  SaveMapObjects(loaded, again);
  EXPECT_EQ(again.str(), expected);
  // The ends join the road only when it is shown again.
  EXPECT_TRUE(loaded["plain"]->neighbours.empty());
  loaded["plain+far"]->Show(true);
  EXPECT_EQ(loaded["plain"]->neighbours.size(), 1u);
}

TEST_F(SpotTest, SectionWithoutEntriesAndWithoutOpeningMarker) {
  Icon("plain");
  MapObjectMaker maker(table_, &data_);
  // A section with markers but no entries is a valid, empty map, so loading it clears the icon
  // made above. Without the opening marker the load returns false and leaves the table as it was.
  std::istringstream empty(Str("00000000") + Str("11111111") + Str("22222222") + Str("33333333"));
  EXPECT_TRUE(LoadMapObjects(table_, empty, false, maker, nullptr));
  EXPECT_TRUE(table_.empty());

  Icon("plain");
  std::istringstream absent(Str("turn"));
  EXPECT_FALSE(LoadMapObjects(table_, absent, false, maker, nullptr));
  std::istringstream nothing("");
  EXPECT_FALSE(LoadMapObjects(table_, nothing, false, maker, nullptr));
  EXPECT_EQ(table_.size(), 1u);
}

TEST_F(SpotTest, UnknownNamesAndMissingEndsFailTheLoad) {
  MapObjectMap loaded;
  MapObjectMaker maker(loaded, &data_);
  // No definition is called "gone", so the real load has to throw, while the pass with true only
  // checks the layout.
  const std::string unknown = Str("00000000") + Str("gone") + Str("gone") + Int(1) +
                              Str("11111111") + Str("22222222") + Str("33333333");
  std::istringstream in(unknown);
  EXPECT_THROW(LoadMapObjects(loaded, in, false, maker, nullptr), LoadException);
  // The checking pass reads the same section without looking names up.
  std::istringstream check(unknown);
  EXPECT_TRUE(LoadMapObjects(loaded, check, true, maker, nullptr));

  // The icon "plain" can be made, but the road's other end is not in the table. A road must not be
  // filed with an end missing.
  const std::string orphanRoad = Str("00000000") + Str("plain") + Str("plain") + Int(1) +
                                 Str("11111111") + Str("plain+gone") + Str("plain+gone") + Int(1) +
                                 Str("plain") + Str("gone") + Str("route") + Int(255) +
                                 Str("22222222") + Str("33333333");
  std::istringstream road(orphanRoad);
  EXPECT_THROW(LoadMapObjects(loaded, road, false, maker, nullptr), LoadException);
  // Dropping the last five bytes cuts into the closing marker. Even the checking pass must throw
  // on that.
  std::istringstream cut(orphanRoad.substr(0, orphanRoad.size() - 5));
  EXPECT_THROW(LoadMapObjects(loaded, cut, true, maker, nullptr), LoadException);
}

TEST_F(SpotTest, DuplicateNamesReplaceTheFirstObject) {
  data_.GetOrCreateSpot("plain");
  MapObjectMap loaded;
  MapObjectMaker maker(loaded, &data_);
  // The same name comes first hidden, then shown. The later entry wins, and the table still has
  // one object.
  std::istringstream in(Str("00000000") + Str("plain") + Str("plain") + Int(0) + Str("plain") +
                        Str("plain") + Int(1) + Str("11111111") + Str("22222222") +
                        Str("33333333"));
  EXPECT_TRUE(LoadMapObjects(loaded, in, false, maker, nullptr));
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_TRUE(loaded["plain"]->IsShown());

  // Filing the object already filed keeps it.
  SpotElm* kept = loaded["plain"].get();
  // For a moment two owners hold the same object. FileMapObject must recognise it and give up one
  // of them, or replacing the entry would destroy the object being filed.
  std::unique_ptr<SpotElm> same(kept);
  EXPECT_EQ(FileMapObject(loaded, std::move(same), "plain"), kept);
}

TEST_F(SpotTest, TheGameFlowNotesAMissingSection) {
  GameEvent flow;
  MapObjectMaker maker(flow.mapObjects, &data_);
  // The first string is not the opening marker, so the section counts as missing. The next load
  // finds an empty section and clears the flag again.
  std::istringstream old(Str("turn order"));
  LoadMapObjects(flow, old, false, maker);
  EXPECT_TRUE(flow.mapObjectsMissing);
  std::istringstream empty(Str("00000000") + Str("11111111") + Str("22222222") + Str("33333333"));
  LoadMapObjects(flow, empty, false, maker);
  EXPECT_FALSE(flow.mapObjectsMissing);
  // The checking pass leaves the flag alone.
  std::istringstream check(Str("x"));
  LoadMapObjects(flow, check, true, maker);
  EXPECT_FALSE(flow.mapObjectsMissing);
}

// Callers cast the result to Spot, so a road's name must give null just as an unknown name does,
// although both roads are in the table.
TEST_F(SpotTest, FindSpotIconNeverAnswersARoad) {
  Icon("plain");
  Icon("far");
  Link("plain", "far");
  Link("plain", "far", true);
  EXPECT_EQ(FindSpotIcon(table_, "plain"), At("plain"));
  EXPECT_EQ(FindSpotIcon(table_, "plain+far"), nullptr);
  EXPECT_EQ(FindSpotIcon(table_, "plain+far_esc"), nullptr);
  EXPECT_EQ(FindSpotIcon(table_, "nowhere"), nullptr);
}

}  // namespace
