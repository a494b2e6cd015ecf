// The battle's effect objects: what a missile holds beside its skill, and
// what a pool at its bound does with one effect more.

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CombatFixture.h"
#include "battle/combat/CombatPools.h"
#include "battle/combat/Heal.h"
#include "core/loop/Options.h"
#include "world/skill/SkillData.h"

namespace battletest {
namespace {

// Gives the bytes the C library's allocator has handed out and not got back, for comparing two
// moments of a test. The figure covers the whole process, so anything else allocated between two
// readings counts too. It relies on mallinfo2, which is particular to glibc; its fields are
// size_t, so they do not wrap at 2 GB as the int fields of the older mallinfo do.
std::uint64_t HeapBytes() {
  const struct mallinfo2 info = mallinfo2();
  // Small blocks are counted in uordblks, but large ones that malloc maps directly from the system
  // appear only in hblkhd. Both are added, or a growing vector that crossed the mapping threshold
  // would seem to vanish from the count.
  return info.uordblks + info.hblkhd;
}

// The skills here are made so that effects pile up in their pools: the tests launch them one after
// another without running a frame between, so an effect launched earlier is still held when the
// next is asked for.
class EffectPoolTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    // The offset list holds 400 names, cancels000 to cancels399, of 30 characters each. That is
    // longer than the common std::string implementations keep inside the object, so a copied
    // string would need its own heap block and show in HeapBytes. The bolt has the same strength,
    // range, speed and size but no such list, and mend is the one skill of the heal kind, which
    // goes to a different pool.
    Define(R"(
skill shield_breaker {
  func = missile
  str = fix*1
  range = 600
  speed = 1
  w = 8
  h = 8
  offset = cancels000_long_attribute_name, cancels001_long_attribute_name, cancels002_long_attribute_name, cancels003_long_attribute_name, cancels004_long_attribute_name, cancels005_long_attribute_name, cancels006_long_attribute_name, cancels007_long_attribute_name, cancels008_long_attribute_name, cancels009_long_attribute_name, cancels010_long_attribute_name, cancels011_long_attribute_name, cancels012_long_attribute_name, cancels013_long_attribute_name, cancels014_long_attribute_name, cancels015_long_attribute_name, cancels016_long_attribute_name, cancels017_long_attribute_name, cancels018_long_attribute_name, cancels019_long_attribute_name, cancels020_long_attribute_name, cancels021_long_attribute_name, cancels022_long_attribute_name, cancels023_long_attribute_name, cancels024_long_attribute_name, cancels025_long_attribute_name, cancels026_long_attribute_name, cancels027_long_attribute_name, cancels028_long_attribute_name, cancels029_long_attribute_name, cancels030_long_attribute_name, cancels031_long_attribute_name, cancels032_long_attribute_name, cancels033_long_attribute_name, cancels034_long_attribute_name, cancels035_long_attribute_name, cancels036_long_attribute_name, cancels037_long_attribute_name, cancels038_long_attribute_name, cancels039_long_attribute_name, cancels040_long_attribute_name, cancels041_long_attribute_name, cancels042_long_attribute_name, cancels043_long_attribute_name, cancels044_long_attribute_name, cancels045_long_attribute_name, cancels046_long_attribute_name, cancels047_long_attribute_name, cancels048_long_attribute_name, cancels049_long_attribute_name, cancels050_long_attribute_name, cancels051_long_attribute_name, cancels052_long_attribute_name, cancels053_long_attribute_name, cancels054_long_attribute_name, cancels055_long_attribute_name, cancels056_long_attribute_name, cancels057_long_attribute_name, cancels058_long_attribute_name, cancels059_long_attribute_name, cancels060_long_attribute_name, cancels061_long_attribute_name, cancels062_long_attribute_name, cancels063_long_attribute_name, cancels064_long_attribute_name, cancels065_long_attribute_name, cancels066_long_attribute_name, cancels067_long_attribute_name, cancels068_long_attribute_name, cancels069_long_attribute_name, cancels070_long_attribute_name, cancels071_long_attribute_name, cancels072_long_attribute_name, cancels073_long_attribute_name, cancels074_long_attribute_name, cancels075_long_attribute_name, cancels076_long_attribute_name, cancels077_long_attribute_name, cancels078_long_attribute_name, cancels079_long_attribute_name, cancels080_long_attribute_name, cancels081_long_attribute_name, cancels082_long_attribute_name, cancels083_long_attribute_name, cancels084_long_attribute_name, cancels085_long_attribute_name, cancels086_long_attribute_name, cancels087_long_attribute_name, cancels088_long_attribute_name, cancels089_long_attribute_name, cancels090_long_attribute_name, cancels091_long_attribute_name, cancels092_long_attribute_name, cancels093_long_attribute_name, cancels094_long_attribute_name, cancels095_long_attribute_name, cancels096_long_attribute_name, cancels097_long_attribute_name, cancels098_long_attribute_name, cancels099_long_attribute_name, cancels100_long_attribute_name, cancels101_long_attribute_name, cancels102_long_attribute_name, cancels103_long_attribute_name, cancels104_long_attribute_name, cancels105_long_attribute_name, cancels106_long_attribute_name, cancels107_long_attribute_name, cancels108_long_attribute_name, cancels109_long_attribute_name, cancels110_long_attribute_name, cancels111_long_attribute_name, cancels112_long_attribute_name, cancels113_long_attribute_name, cancels114_long_attribute_name, cancels115_long_attribute_name, cancels116_long_attribute_name, cancels117_long_attribute_name, cancels118_long_attribute_name, cancels119_long_attribute_name, cancels120_long_attribute_name, cancels121_long_attribute_name, cancels122_long_attribute_name, cancels123_long_attribute_name, cancels124_long_attribute_name, cancels125_long_attribute_name, cancels126_long_attribute_name, cancels127_long_attribute_name, cancels128_long_attribute_name, cancels129_long_attribute_name, cancels130_long_attribute_name, cancels131_long_attribute_name, cancels132_long_attribute_name, cancels133_long_attribute_name, cancels134_long_attribute_name, cancels135_long_attribute_name, cancels136_long_attribute_name, cancels137_long_attribute_name, cancels138_long_attribute_name, cancels139_long_attribute_name, cancels140_long_attribute_name, cancels141_long_attribute_name, cancels142_long_attribute_name, cancels143_long_attribute_name, cancels144_long_attribute_name, cancels145_long_attribute_name, cancels146_long_attribute_name, cancels147_long_attribute_name, cancels148_long_attribute_name, cancels149_long_attribute_name, cancels150_long_attribute_name, cancels151_long_attribute_name, cancels152_long_attribute_name, cancels153_long_attribute_name, cancels154_long_attribute_name, cancels155_long_attribute_name, cancels156_long_attribute_name, cancels157_long_attribute_name, cancels158_long_attribute_name, cancels159_long_attribute_name, cancels160_long_attribute_name, cancels161_long_attribute_name, cancels162_long_attribute_name, cancels163_long_attribute_name, cancels164_long_attribute_name, cancels165_long_attribute_name, cancels166_long_attribute_name, cancels167_long_attribute_name, cancels168_long_attribute_name, cancels169_long_attribute_name, cancels170_long_attribute_name, cancels171_long_attribute_name, cancels172_long_attribute_name, cancels173_long_attribute_name, cancels174_long_attribute_name, cancels175_long_attribute_name, cancels176_long_attribute_name, cancels177_long_attribute_name, cancels178_long_attribute_name, cancels179_long_attribute_name, cancels180_long_attribute_name, cancels181_long_attribute_name, cancels182_long_attribute_name, cancels183_long_attribute_name, cancels184_long_attribute_name, cancels185_long_attribute_name, cancels186_long_attribute_name, cancels187_long_attribute_name, cancels188_long_attribute_name, cancels189_long_attribute_name, cancels190_long_attribute_name, cancels191_long_attribute_name, cancels192_long_attribute_name, cancels193_long_attribute_name, cancels194_long_attribute_name, cancels195_long_attribute_name, cancels196_long_attribute_name, cancels197_long_attribute_name, cancels198_long_attribute_name, cancels199_long_attribute_name, cancels200_long_attribute_name, cancels201_long_attribute_name, cancels202_long_attribute_name, cancels203_long_attribute_name, cancels204_long_attribute_name, cancels205_long_attribute_name, cancels206_long_attribute_name, cancels207_long_attribute_name, cancels208_long_attribute_name, cancels209_long_attribute_name, cancels210_long_attribute_name, cancels211_long_attribute_name, cancels212_long_attribute_name, cancels213_long_attribute_name, cancels214_long_attribute_name, cancels215_long_attribute_name, cancels216_long_attribute_name, cancels217_long_attribute_name, cancels218_long_attribute_name, cancels219_long_attribute_name, cancels220_long_attribute_name, cancels221_long_attribute_name, cancels222_long_attribute_name, cancels223_long_attribute_name, cancels224_long_attribute_name, cancels225_long_attribute_name, cancels226_long_attribute_name, cancels227_long_attribute_name, cancels228_long_attribute_name, cancels229_long_attribute_name, cancels230_long_attribute_name, cancels231_long_attribute_name, cancels232_long_attribute_name, cancels233_long_attribute_name, cancels234_long_attribute_name, cancels235_long_attribute_name, cancels236_long_attribute_name, cancels237_long_attribute_name, cancels238_long_attribute_name, cancels239_long_attribute_name, cancels240_long_attribute_name, cancels241_long_attribute_name, cancels242_long_attribute_name, cancels243_long_attribute_name, cancels244_long_attribute_name, cancels245_long_attribute_name, cancels246_long_attribute_name, cancels247_long_attribute_name, cancels248_long_attribute_name, cancels249_long_attribute_name, cancels250_long_attribute_name, cancels251_long_attribute_name, cancels252_long_attribute_name, cancels253_long_attribute_name, cancels254_long_attribute_name, cancels255_long_attribute_name, cancels256_long_attribute_name, cancels257_long_attribute_name, cancels258_long_attribute_name, cancels259_long_attribute_name, cancels260_long_attribute_name, cancels261_long_attribute_name, cancels262_long_attribute_name, cancels263_long_attribute_name, cancels264_long_attribute_name, cancels265_long_attribute_name, cancels266_long_attribute_name, cancels267_long_attribute_name, cancels268_long_attribute_name, cancels269_long_attribute_name, cancels270_long_attribute_name, cancels271_long_attribute_name, cancels272_long_attribute_name, cancels273_long_attribute_name, cancels274_long_attribute_name, cancels275_long_attribute_name, cancels276_long_attribute_name, cancels277_long_attribute_name, cancels278_long_attribute_name, cancels279_long_attribute_name, cancels280_long_attribute_name, cancels281_long_attribute_name, cancels282_long_attribute_name, cancels283_long_attribute_name, cancels284_long_attribute_name, cancels285_long_attribute_name, cancels286_long_attribute_name, cancels287_long_attribute_name, cancels288_long_attribute_name, cancels289_long_attribute_name, cancels290_long_attribute_name, cancels291_long_attribute_name, cancels292_long_attribute_name, cancels293_long_attribute_name, cancels294_long_attribute_name, cancels295_long_attribute_name, cancels296_long_attribute_name, cancels297_long_attribute_name, cancels298_long_attribute_name, cancels299_long_attribute_name, cancels300_long_attribute_name, cancels301_long_attribute_name, cancels302_long_attribute_name, cancels303_long_attribute_name, cancels304_long_attribute_name, cancels305_long_attribute_name, cancels306_long_attribute_name, cancels307_long_attribute_name, cancels308_long_attribute_name, cancels309_long_attribute_name, cancels310_long_attribute_name, cancels311_long_attribute_name, cancels312_long_attribute_name, cancels313_long_attribute_name, cancels314_long_attribute_name, cancels315_long_attribute_name, cancels316_long_attribute_name, cancels317_long_attribute_name, cancels318_long_attribute_name, cancels319_long_attribute_name, cancels320_long_attribute_name, cancels321_long_attribute_name, cancels322_long_attribute_name, cancels323_long_attribute_name, cancels324_long_attribute_name, cancels325_long_attribute_name, cancels326_long_attribute_name, cancels327_long_attribute_name, cancels328_long_attribute_name, cancels329_long_attribute_name, cancels330_long_attribute_name, cancels331_long_attribute_name, cancels332_long_attribute_name, cancels333_long_attribute_name, cancels334_long_attribute_name, cancels335_long_attribute_name, cancels336_long_attribute_name, cancels337_long_attribute_name, cancels338_long_attribute_name, cancels339_long_attribute_name, cancels340_long_attribute_name, cancels341_long_attribute_name, cancels342_long_attribute_name, cancels343_long_attribute_name, cancels344_long_attribute_name, cancels345_long_attribute_name, cancels346_long_attribute_name, cancels347_long_attribute_name, cancels348_long_attribute_name, cancels349_long_attribute_name, cancels350_long_attribute_name, cancels351_long_attribute_name, cancels352_long_attribute_name, cancels353_long_attribute_name, cancels354_long_attribute_name, cancels355_long_attribute_name, cancels356_long_attribute_name, cancels357_long_attribute_name, cancels358_long_attribute_name, cancels359_long_attribute_name, cancels360_long_attribute_name, cancels361_long_attribute_name, cancels362_long_attribute_name, cancels363_long_attribute_name, cancels364_long_attribute_name, cancels365_long_attribute_name, cancels366_long_attribute_name, cancels367_long_attribute_name, cancels368_long_attribute_name, cancels369_long_attribute_name, cancels370_long_attribute_name, cancels371_long_attribute_name, cancels372_long_attribute_name, cancels373_long_attribute_name, cancels374_long_attribute_name, cancels375_long_attribute_name, cancels376_long_attribute_name, cancels377_long_attribute_name, cancels378_long_attribute_name, cancels379_long_attribute_name, cancels380_long_attribute_name, cancels381_long_attribute_name, cancels382_long_attribute_name, cancels383_long_attribute_name, cancels384_long_attribute_name, cancels385_long_attribute_name, cancels386_long_attribute_name, cancels387_long_attribute_name, cancels388_long_attribute_name, cancels389_long_attribute_name, cancels390_long_attribute_name, cancels391_long_attribute_name, cancels392_long_attribute_name, cancels393_long_attribute_name, cancels394_long_attribute_name, cancels395_long_attribute_name, cancels396_long_attribute_name, cancels397_long_attribute_name, cancels398_long_attribute_name, cancels399_long_attribute_name
}
skill bolt {
  func = missile
  str = fix*1
  range = 600
  speed = 1
  w = 8
  h = 8
}
skill mend {
  func = heal
  str = magic*1
  attr = hp
  range = 600
  speed = 1
  w = 8
  h = 8
}
)");
  }
  void TearDown() override {
    // Debug mode and the pool cap are global and outlive the fixture object, so a value left
    // behind would change the tests that run after this one. They are put back here and not at the
    // end of a test body, because TearDown also runs when a failed ASSERT leaves the body early.
    DebugMode = false;
    // Passing 0 replaces the cap of 3 that the pool test sets. The test that never sets a cap
    // makes this call too, with nothing of its own to undo.
    SetCombatPoolCap(0);
    CombatTest::TearDown();
  }
};

// A missile reads the names of what it cancels from its skill: a copy in
// each would hold a long list as many times as missiles fly.
TEST_F(EffectPoolTest, MissilesOfASkillWithAManyNamedOffsetHoldNoCopyOfIt) {
  // The two stand on opposite sides, 700 apart, so the target is an enemy of the shooter and far
  // from the place where the missiles start.
  Unit& shooter = *Fighter(*red_, 200, 300);
  Unit& target = *Fighter(*blue_, 900, 300);
  // This proves the whole list was compiled. Were the names lost or cut short, a copy in each
  // missile would cost little, and the heap check below would pass without showing anything.
  ASSERT_EQ(Skill("shield_breaker")->offset.size(), 400u);
  // One launch is made before the first reading so that one-time allocations fall outside the
  // measurement. Without it the reserve would be charged to the 200 missiles and could push the
  // growth over the limit even though no missile copies the list.
  ASSERT_NE(Launch("shield_breaker", shooter, &target), nullptr);  // the pool's reserve made
  // With 200 missiles the limit below is 200 * 1024 = 204800 bytes. Copies of some 13 KB each
  // would come to about 2.6 million bytes, more than twelve times as much, so small unrelated
  // allocations cannot blur the result. The type matches HeapBytes, so the comparison stays
  // unsigned on both sides.
  constexpr std::uint64_t kMissiles = 200;
  // Read as the last thing before the loop; a launch or definition added between here and the
  // second reading would be counted as the missiles' own.
  const std::uint64_t before = HeapBytes();
  for (std::uint64_t i = 0; i < kMissiles; ++i) {
    Missile* missile = Launch("shield_breaker", shooter, &target);
    // A refused launch has to stop the test at once: the next line dereferences the missile, and
    // fewer missiles than kMissiles would make the growth look smaller than it is.
    ASSERT_NE(missile, nullptr);
    // The full list must still be reachable through the missile, so the low memory use cannot come
    // from a missile that simply has no names.
    EXPECT_EQ(missile->SkillOffsets().size(), 400u);
  }
  // The figures are unsigned, so a heap that shrank would give a huge number if subtracted
  // directly. With 5000 before and 4000 now the growth is taken as 0, not as a value close to 2 to
  // the 64th.
  const std::uint64_t grown = HeapBytes() > before ? HeapBytes() - before : 0;
  // The names alone are some 13 KB a missile; the missiles themselves are
  // in the reserve already.
  EXPECT_LT(grown, kMissiles * 1024) << grown / kMissiles << " bytes a missile";
}

// A pool at its bound makes no more effects, and debug mode says so once,
// naming the bound.
TEST_F(EffectPoolTest, APoolAtItsBoundRefusesAndDebugModeSaysSoOnce) {
  // A row pairs a skill with the exact text its pool must write when full. The text contains the
  // bound itself, so it has to change together with the cap set in the loop.
  struct Case {
    const char* skill;
    const char* note;
  };
  // The first note says there are too many missiles in the battle, the second too many healing
  // effects, each followed by "up to 3". Different texts for the two pools show that the refusal
  // names the kind of effect that was turned away.
  const Case cases[] = {
      {"bolt", "戦闘の飛び道具が多すぎます（3個まで）"},
      {"mend", "戦闘の回復の効果が多すぎます（3個まで）"},
  };
  // Both rows run in one fixture, so what the first leaves in the missile pool is still there
  // during the second. That does no harm, because each row counts only the pool of its own kind.
  for (const Case& c : cases) {
    // User and target are both on the red side, 300 apart and so within the skills' range of 600.
    // The heal thus gets an ally to mend; the bolt is aimed at an ally as well, which is enough
    // here since only its place in the pool matters, not a hit.
    Unit& user = *Fighter(*red_, 200, 300);
    Unit& target = *Fighter(*red_, 500, 300);
    // The compiled kind of the skill, not its name, decides how it is launched and which pool is
    // measured, so a further row of either kind needs no change to the loop.
    const bool heal = Skill(c.skill)->func == SkillKind::Heal;
    // The cap is set before the first launch of the row. The 3 here must agree with the 3 in both
    // notes and with the 3u expected of the pool's size.
    SetCombatPoolCap(3);
    // The note belongs to debug mode, so it has to be on before the launches; TearDown switches it
    // off again.
    DebugMode = true;
    // GoogleTest allows one capture of stderr at a time, so each row must end its own before the
    // next row begins. No ASSERT stands between this line and the matching read, so the loop
    // cannot leave with a capture still open.
    testing::internal::CaptureStderr();
    // Six launches against a bound of 3 give three that fill the pool and three that are refused.
    // More than one refusal is needed, or a note repeated at each refusal would look the same as a
    // note given once.
    for (int i = 0; i < 6; ++i) {
      if (heal) {
        // The hit points are set back to 1 before every launch, so each heal meets a badly wounded
        // target whatever the earlier ones did, and a launch is not wasted on a unit with nothing
        // to regain.
        target.hp = 1;
        // LaunchHeal takes the target first and then the user, the other way round from Launch
        // below. Both are plain Unit references, so swapping them would compile without complaint.
        LaunchHeal(target, user, *Skill(c.skill));
      } else {
        // The returned pointer is left unread on purpose of the count: the last three launches are
        // expected to make no missile, and the pool's size and the note are what tell.
        Launch(c.skill, user, &target);
      }
    }
    // Reading ends the capture and hands over what all six launches wrote, so this must come after
    // the loop and before the count.
    const std::string said = testing::internal::GetCapturedStderr();
    // The size must be exactly 3: a larger one means the bound was passed, a smaller one means an
    // effect was refused too early or did not stay in its pool.
    EXPECT_EQ(heal ? CombatPool<Heal>().Size() : CombatPool<Missile>().Size(), 3u) << c.skill;
    std::size_t times = 0;
    // The search goes on one byte after each find, so it moves forward every time and ends. With a
    // single note at byte 10, the first find gives 10 and a count of 1, and the second, from 11,
    // finds nothing. Starting inside a multi-byte character is harmless, since in UTF-8 the first
    // byte of a character cannot match one of its later bytes.
    for (std::size_t at = said.find(c.note); at != std::string::npos;
         at = said.find(c.note, at + 1)) {
      ++times;
    }
    // A count of 3 would mean a note at every refusal, and 0 would mean none or one with another
    // text or bound. The captured output is added to the message so that these can be told apart.
    EXPECT_EQ(times, 1u) << c.skill << ": " << said;
  }
}

}  // namespace
}  // namespace battletest
