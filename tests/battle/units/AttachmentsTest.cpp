// The sprites a unit carries: its remains and the notice of a fallen
// hero, the status icon, the hit flashes and the weapons.

#include <algorithm>

#include <cmath>
#include "BattleFixture.h"

#include "battle/units/Weapon.h"
#include "core/Sjis.h"
#include "core/image/ImageAtlas.h"
#include "core/view/ChildLink.h"

namespace battletest {
namespace {

// Each test makes its units through Place or Walker and then calls the sprite's own Act or Tick by
// hand, so a count of frames is a count of calls and nothing else on the task list moves
// meanwhile.
class AttachmentsTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    // At 16 by 24 these differ from the 32 by 32 chips of the base fixture, so the weapon test can
    // tell an image's own size from the unit's.
    for (const char* name : {"t_poison", "t_paralysis", "t_fear", "sword", "gun", "bow", "walkerW0",
                             "walkerN0", "walkerS0"})
      AddChip(name, 16, 24);
    // Comes after the base SetUp, which registers the field chips the map names. At 32 pixels a
    // cell the map is 640 pixels square, so the points the tests use lie inside it.
    LoadMap(20, 20);
  }

  // Makes a new class for each call and places one unit of it. The counter is read for the
  // definition and raised only in the placing, so both use the same number: the first call defines
  // and places walker0 and leaves 1. The weapons text goes into the class body as script lines,
  // and each walker stands at the same point.
  Unit* Walker(const std::string& weapons) {
    Define("class walker" + std::to_string(walkers_) + " {\n super = fighter\n image = walker\n" +
           " tkool = on\n" + weapons + "\n}\n");
    return Place(*red_, redPower_, "walker" + std::to_string(walkers_++), 200, 200);
  }

  // Compares addresses, so it answers for this very sprite and not for one that looks like it.
  static bool Attached(const Unit& unit, const Chara& child) {
    return std::any_of(unit.links.begin(), unit.links.end(),
                       [&](const ChildLink* link) { return link->child == &child; });
  }

  std::int32_t walkers_ = 0;
};

TEST_F(AttachmentsTest, RemainsSinkFadeOrSquash) {
  struct Case {
    std::int32_t lostCorpse;
    std::int32_t width, height;
    std::int32_t frames;
  } cases[] = {{50, 32, 40, 80}, {-5, 32, 40, 51}, {0, 32, 40, 40}};
  // The expected counts fit a choice by sign: 50 gives 40 * 100 / 50 = 80 frames, -5 gives 255 / 5
  // = 51, and 0 gives the height, 40.
  for (const Case& c : cases) {
    EXPECT_EQ(Corpse::DurationFor(c.lostCorpse, c.width, c.height), c.frames) << c.lostCorpse;
  }
  // A sinking corpse loses height from below, keeping its bottom.
  Define("unit sinker {\n class = fighter\n lost_corpse = 50\n}\n");
  Unit* unit = Place(*red_, redPower_, "sinker", 300, 300);
  unit->corpse.Start(*unit, &unit->chip, 0, 0, false);
  // The width is passed as 0, so for a sinking corpse the expected time comes from the height
  // alone.
  EXPECT_EQ(unit->corpse.duration, Corpse::DurationFor(50, 0, unit->Height()));
  EXPECT_EQ(unit->corpse.layer, 0);
  EXPECT_EQ(flow_.corpseCount, 1);
  // Taken before the first Act, so that the later comparison is with the place where the corpse
  // started.
  const std::int32_t bottom = unit->corpse.rect.bottom;
  for (int i = 0; i < unit->corpse.duration / 2; ++i) unit->corpse.Act();
  EXPECT_EQ(unit->corpse.rect.bottom, bottom);
  // Half the time leaves half the height; the pixel of tolerance takes up the rounding of
  // whole-number sizes.
  EXPECT_NEAR(unit->corpse.Height(), unit->Height() / 2, 1);
  // The whole list is compared: one scream in all, with none added by the frames that followed.
  EXPECT_EQ(manager_.sounds, std::vector<std::string>{"scream"});
}

TEST_F(AttachmentsTest, AFallenNamedCharacterIsToldWhenItsRemainsAreGone) {
  Unit* king = MakeTroop(*blue_, bluePower_, {"blueking"})->members.front();
  king->PlaceAt(400, 300, 4, 0);
  king->data->dead = true;  // it died for good
  king->corpse.Start(*king, nullptr, 0, 10, false);
  // The notice waits for the linger time as well as the duration, and one more call lets the
  // corpse act on having reached the end.
  const std::int32_t frames = king->corpse.duration + king->corpse.linger + 1;
  for (std::int32_t i = 0; i < frames; ++i) king->corpse.Act();
  ASSERT_EQ(links_.dialogs.size(), 1u);
  EXPECT_EQ(links_.dialogs[0].text, king->data->GetName() + Sjis("は戦死しました"));
  EXPECT_EQ(links_.dialogs[0].sound, "decide3");
  EXPECT_EQ(flow_.corpseCount, 0);
  EXPECT_FALSE(king->corpse.shown);
  // The player's hero: fallen for good, or carried off the field.
  for (const bool dies : {true, false}) {
    // The loop runs for the duration and one call, without the linger time that the king's count
    // included, so these notices must be there by then.
    Unit* hero = Place(*red_, redPower_, "fighter", 300, 200);
    hero->data->hero = true;
    hero->data->dead = dies;
    hero->corpse.Start(*hero, nullptr, 0, 0, false);
    for (std::int32_t i = 0; i < hero->corpse.duration + 1; ++i) hero->corpse.Act();
  }
  // The king's notice and one for each hero. The loop takes the dead hero first, so index 1 is the
  // fallen one and index 2 the one carried off the field.
  ASSERT_EQ(links_.dialogs.size(), 3u);
  EXPECT_EQ(links_.dialogs[1].sound, "decide3");
  // Compares where the long notice begins with where the first は stands, so the notice is expected
  // right after the name without spelling the name out.
  EXPECT_EQ(links_.dialogs[2].text.find(Sjis("は戦場から離脱しました\n経験値が50％に減らされ\n")),
            links_.dialogs[2].text.find(Sjis("は")));
  EXPECT_EQ(links_.dialogs[2].sound, "");
  // Drops the two heroes' notices, so that a soldier who adds nothing leaves the count at 1.
  links_.dialogs.resize(1);
  // A plain soldier goes without a word.
  Unit* soldier = Place(*red_, redPower_, "fighter", 200, 300);
  soldier->data->dead = true;
  soldier->corpse.Start(*soldier, nullptr, 0, 0, true);
  for (std::int32_t i = 0; i < 200; ++i) soldier->corpse.Act();
  EXPECT_EQ(links_.dialogs.size(), 1u);
  // Hidden without lost_corpse, the remains draw nothing.
  EXPECT_TRUE(IsChipEmpty(soldier->corpse.chip));
}

TEST_F(AttachmentsTest, TheWorstStatusIsShown) {
  Unit* unit = Place(*red_, redPower_, "fighter", 300, 300);
  unit->sickFlash.AddStatus(StatusCode::Poison);
  unit->sickFlash.AddStatus(StatusCode::Paralysis);
  EXPECT_EQ(unit->sickFlash.chip, GetChipUV("t_paralysis"));
  // Poison was added first and is still held, so the icon has to stay shown after this.
  unit->sickFlash.RemoveStatus(StatusCode::Paralysis);
  EXPECT_EQ(unit->sickFlash.chip, GetChipUV("t_poison"));
  EXPECT_TRUE(unit->sickFlash.IsShown());
  // Only fear shows through the fog.
  unit->viewFilter = 1;
  // Poison is still held beside fear, so the icon keeps the unit's filter of 1. The filter falls
  // to 0 only when poison goes and fear is left alone.
  unit->sickFlash.AddStatus(StatusCode::Fear);
  EXPECT_EQ(unit->sickFlash.viewFilter, 1);
  unit->sickFlash.RemoveStatus(StatusCode::Poison);
  EXPECT_EQ(unit->sickFlash.viewFilter, 0);
  unit->sickFlash.RemoveStatus(StatusCode::Fear);
  EXPECT_FALSE(unit->sickFlash.IsShown());
}

TEST_F(AttachmentsTest, HitFlashesRingAroundEightAndGrowWithTheirStep) {
  Unit* unit = Place(*red_, redPower_, "fighter", 300, 300);
  const ChipUV frames[3] = {GetChipUV("fighter"), GetChipUV("fighter"), GetChipUV("fighter")};
  // The index moves on before it is used: the first flash lands in slot 1 and the next in slot 2,
  // leaving slot 0 for when the ring comes round.
  unit->PlayFlash(frames, 3, 5);
  UnitFlash& first = unit->flashes[1];
  EXPECT_EQ(first.Width(), 96);
  EXPECT_EQ(first.alpha, 224);
  EXPECT_TRUE(Attached(*unit, first));
  unit->PlayFlash(frames, 3, 6);
  EXPECT_EQ(unit->flashes[2].alpha, 255);
  // Only the first flash is advanced. Eighteen calls see its three frames through, after which it
  // stops and its link leaves the unit.
  for (int i = 0; i < 18; ++i) first.Act();
  EXPECT_FALSE(first.playing);
  EXPECT_FALSE(Attached(*unit, first));
  // With the two above this makes nine flashes, and nine steps from 0 around a ring of eight end
  // at 1.
  for (int i = 0; i < 7; ++i) unit->PlayFlash(frames, 1, 0);
  EXPECT_EQ(unit->flashIndex, 1);
}

TEST_F(AttachmentsTest, WeaponsSwingForTheirKindsTimeAndShareTheirFrames) {
  // The two swordsmen belong to different classes, walker0 and walker1, so equal frames come from
  // the weapon's name and not from a common class.
  Unit* swordsman = Walker("weapon = sword");
  Unit* other = Walker("weapon = sword");
  // The last two values are the width and height, which replace the image's own 16 by 24.
  Unit* gunner = Walker("weapon2 = gun, gun, 50, 20, 10");
  ASSERT_FALSE(swordsman->weapon.IsEmpty());
  EXPECT_EQ(swordsman->weapon.frames, other->weapon.frames);
  EXPECT_TRUE(swordsman->weapon2.IsEmpty());
  // Only a name: pivot 90, the image's size, offsets of half the unit.
  EXPECT_EQ(swordsman->weapon.width, 16);
  EXPECT_EQ(swordsman->weapon.height, 24);
  EXPECT_EQ(swordsman->weapon.offsets[2],
            (IntPoint{swordsman->Width() / 2, swordsman->Height() / 2}));
  EXPECT_EQ(gunner->weapon2.width, 20);
  EXPECT_EQ(gunner->weapon2.height, 10);
  EXPECT_EQ(gunner->weapon2.kind, WeaponKind::Gun);

  swordsman->SwingWeapon(*data_.GetSkill("cut"));
  EXPECT_TRUE(Attached(*swordsman, swordsman->weapon));
  platform::CharaVertex v[6];
  EXPECT_EQ(swordsman->weapon.BuildVertices(v), 6);
  std::int32_t frames = 0;
  // Firing is cleared by Tick itself, so the count includes the call that ends the swing; the same
  // call must also have unlinked the weapon.
  while (swordsman->weapon.firing) {
    swordsman->weapon.Tick();
    ++frames;
  }
  EXPECT_EQ(frames, 30);
  EXPECT_FALSE(Attached(*swordsman, swordsman->weapon));

  // A missile skill swings the second weapon, where the sword skill above swung the first.
  gunner->SwingWeapon(*data_.GetSkill("shoot"));
  frames = 0;
  while (gunner->weapon2.firing) {
    gunner->weapon2.Tick();
    ++frames;
  }
  EXPECT_EQ(frames, 40);
}

TEST_F(AttachmentsTest, ASwordTurnsSixDegreesAFrameAboutItsPivot) {
  Unit* unit = Walker("weapon = sword");
  // Set before the swing, so the starting angle does not depend on the way Place left the unit
  // facing.
  unit->facing = 2;
  unit->SwingWeapon(*data_.GetSkill("cut"));
  platform::CharaVertex first[6];
  platform::CharaVertex later[6];
  unit->weapon.BuildVertices(first);
  // Ten ticks at six degrees make 60, well inside the 30 frames a sword swing lasts, so the weapon
  // is still firing when its vertices are built again.
  for (int i = 0; i < 10; ++i) unit->weapon.Tick();
  unit->weapon.BuildVertices(later);
  // Takes the direction of the quad's edge from vertex 0 to vertex 1. Both calls use the same
  // edge, so their difference is the turn of the whole quad.
  auto angleOfEdge = [](const platform::CharaVertex* q) {
    return std::atan2(q[1].y - q[0].y, q[1].x - q[0].x);
  };
  // Ten frames later the quad has turned 60 degrees.
  double turned = std::abs(angleOfEdge(later) - angleOfEdge(first)) * 180 / 3.14159265358979;
  // atan2 jumps from 180 to -180 degrees, so a small turn across the jump looks large: 170 and
  // -130 differ by 300, and 360 - 300 gives the real 60.
  if (turned > 180) turned = 360 - turned;
  EXPECT_NEAR(turned, 60.0, 0.5);
}

}  // namespace
}  // namespace battletest
