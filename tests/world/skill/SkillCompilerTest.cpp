// Compiling skill definitions: every key's conversion and default.

#include <cmath>

#include "WorldTestSupport.h"
#include "core/image/ImageAtlas.h"
#include "world/skill/SkillData.h"

namespace {

using worldtest::WorldTest;

// Pi / 180 rounded to nine decimals. The rounding matters: at 3610 degrees an exact factor would
// differ by about 0.0000017, far beyond the 1e-9 tolerance used below, so the expected values
// depend on this very constant.
constexpr double kRad = 0.017453293;

// Tests describe a skill as script text and look at the finished record, so parsing, defaults and
// conversion are exercised together.
class SkillCompilerTest : public WorldTest {
 protected:
  // Compiles one skill "s" of the given body.
  const SkillData& Compile(const std::string& body, const std::string& extra = "") {
    Load("skill s {\n" + body + "\n}\n" + extra);
    return *data_.GetSkill("s");
  }
};

// These are the values a skill gets when its keys are left out, and many are not zero. Mind the
// scale limits: a written resize_s_max is divided by 100, so 300 becomes 3.0, while the default is
// already 1000.0 in the converted unit.
TEST_F(SkillCompilerTest, EmptyDefinitionGetsTheCompiledDefaults) {
  const SkillData& s = Compile("");
  EXPECT_EQ(s.name, "s");
  EXPECT_EQ(s.gameData, &data_);
  EXPECT_EQ(s.a, 255);
  EXPECT_EQ(s.layer, 1);
  EXPECT_EQ(s.color, 0xFFFFFF);
  EXPECT_EQ(s.func, SkillKind::None);
  EXPECT_EQ(s.rushInterval, 5);
  EXPECT_EQ(s.slowTime, 1);
  EXPECT_EQ(s.addPer, 100);
  EXPECT_EQ(s.animeInterval, 4);
  EXPECT_DOUBLE_EQ(s.strRatio, 1.0);
  EXPECT_DOUBLE_EQ(s.slowPer, 1.0);
  EXPECT_TRUE(s.forceFire);
  EXPECT_EQ(s.resizeXMax, 1000);
  EXPECT_EQ(s.resizeYMax, 1000);
  EXPECT_EQ(s.resizeAMax, 255);
  EXPECT_DOUBLE_EQ(s.resizeSMax, 1000.0);
  EXPECT_EQ(s.resizeXMin, 4);
  EXPECT_EQ(s.resizeYMin, 4);
  EXPECT_EQ(s.resizeAMin, 0);
  EXPECT_DOUBLE_EQ(s.resizeSMin, -1000.0);
  EXPECT_EQ(s.check, 0);
  EXPECT_TRUE(s.sound.empty());
}

// A SkillData made by hand has zeros where a compiled empty skill has 5, 1, 100 and 4, and it does
// not force fire. Only some fields, such as a and color, start out the same. Code that fills a
// record itself cannot count on the compiled defaults.
TEST_F(SkillCompilerTest, ConstructedRecordDiffersFromACompiledEmptyOne) {
  SkillData s;
  EXPECT_EQ(s.rushInterval, 0);
  EXPECT_EQ(s.slowTime, 0);
  EXPECT_EQ(s.addPer, 0);
  EXPECT_EQ(s.animeInterval, 0);
  EXPECT_DOUBLE_EQ(s.slowPer, 0.0);
  EXPECT_FALSE(s.forceFire);
  EXPECT_EQ(s.a, 255);
  EXPECT_EQ(s.color, 0xFFFFFF);
}

// Init is not a full clear. Numbers and frames go back to their starting values, with a returning
// to 255 and not 0, but the name and the sound list stay. Whoever reuses a record must replace
// those texts separately.
TEST_F(SkillCompilerTest, InitResetsNumbersAndKeepsTexts) {
  SkillData s;
  s.name = "kept";
  s.sound = {"a"};
  s.range = 99;
  s.a = 3;
  s.frames[0].left = 1;
  s.Init();
  EXPECT_EQ(s.name, "kept");
  EXPECT_EQ(s.sound, std::vector<std::string>{"a"});
  EXPECT_EQ(s.range, 0);
  EXPECT_EQ(s.a, 255);
  EXPECT_EQ(s.frames[0].left, 0);
}

// Exactly one of the two member pointers is set in each case, and it selects the field to read.
// expected is given in the converted unit, so speed = 250 is listed as 2.5.
struct NumberCase {
  const char* body;
  double SkillData::*real;
  std::int32_t SkillData::*integer;
  double expected;
};

class SkillNumberTest : public SkillCompilerTest,
                        public ::testing::WithParamInterface<NumberCase> {};

TEST_P(SkillNumberTest, ConvertsTheKey) {
  const NumberCase& c = GetParam();
  const SkillData& s = Compile(c.body);
  // Real fields are compared with a tolerance because they come from divisions and degree
  // conversions. Integer fields must match exactly, and a double holds any 32-bit integer without
  // loss, including the negative number that a packed ray color becomes.
  if (c.real) {
    EXPECT_NEAR(s.*c.real, c.expected, 1e-9) << c.body;
  } else {
    EXPECT_EQ(s.*c.integer, static_cast<std::int32_t>(c.expected)) << c.body;
  }
}

// A 0 or left out a means 255, and larger numbers are cut to 255. The word on has its own number
// per key: 30 for shake, 4 for hard, 1 for special. check falls back to range, and far = on gives
// rangeMin 1 unless range_min is written. anime stops at 32 but may be negative. An entry in
// yorozu wins over the plain key, and resize_y over resize_h. Speeds and ratios are hundredths,
// while homing takes degrees, with words mapped to angles such as 3610 that lie beyond a full
// turn.
INSTANTIATE_TEST_SUITE_P(
    Keys, SkillNumberTest,
    ::testing::Values(NumberCase{"a = 0", nullptr, &SkillData::a, 255},
                      NumberCase{"a = 300", nullptr, &SkillData::a, 255},
                      NumberCase{"a = 128", nullptr, &SkillData::a, 128},
                      NumberCase{"ground = 0", nullptr, &SkillData::layer, 0},
                      NumberCase{"ground = 0\nbright = on", nullptr, &SkillData::layer, 2},
                      NumberCase{"image = @@\nbright = on", nullptr, &SkillData::layer, 0},
                      NumberCase{"color = 255, 16, 1", nullptr, &SkillData::color, 0xFF1001},
                      NumberCase{"ray = 128, 255, 0, 16", nullptr, &SkillData::ray,
                                 static_cast<std::int32_t>(0x80FF0010u)},
                      NumberCase{"special = on", nullptr, &SkillData::special, 1},
                      NumberCase{"special = 3", nullptr, &SkillData::special, 3},
                      NumberCase{"shake = on", nullptr, &SkillData::shake, 30},
                      NumberCase{"slide_stamp = on", nullptr, &SkillData::slideStamp, 1},
                      NumberCase{"hard = on", nullptr, &SkillData::hard, 4},
                      NumberCase{"hard2 = on", nullptr, &SkillData::hard2, 1},
                      NumberCase{"follow = on", nullptr, &SkillData::follow, 1},
                      NumberCase{"add_per = 0", nullptr, &SkillData::addPer, 100},
                      NumberCase{"add_per = 40", nullptr, &SkillData::addPer, 40},
                      NumberCase{"slow_time = off", nullptr, &SkillData::slowTime, -1},
                      NumberCase{"slow_time = 7", nullptr, &SkillData::slowTime, 7},
                      NumberCase{"rush_interval = -1", nullptr, &SkillData::rushInterval, 0},
                      NumberCase{"rush_interval = off", nullptr, &SkillData::rushInterval, 0},
                      NumberCase{"rush_interval = 9", nullptr, &SkillData::rushInterval, 9},
                      NumberCase{"range = 40", nullptr, &SkillData::check, 40},
                      NumberCase{"range = 40\ncheck = 10", nullptr, &SkillData::check, 10},
                      NumberCase{"far = on", nullptr, &SkillData::rangeMin, 1},
                      NumberCase{"far = on\nrange_min = 5", nullptr, &SkillData::rangeMin, 5},
                      NumberCase{"anime = 40", nullptr, &SkillData::anime, 32},
                      NumberCase{"anime = -3", nullptr, &SkillData::anime, -3},
                      NumberCase{"yorozu = summon_level*50\nsummon_level = 20", nullptr,
                                 &SkillData::summonLevel, 50},
                      NumberCase{"speed = 250", &SkillData::speed, nullptr, 2.5},
                      NumberCase{"knock_speed = 150", &SkillData::knockSpeed, nullptr, 1.5},
                      NumberCase{"slide_speed = 30", &SkillData::slideSpeed, nullptr, 0.3},
                      NumberCase{"str_ratio = 50", &SkillData::strRatio, nullptr, 0.5},
                      NumberCase{"str = magic*150", &SkillData::damageRatio, nullptr, 1.5},
                      NumberCase{"exp_per = off", &SkillData::expPer, nullptr, -123456.0},
                      NumberCase{"exp_per = on", &SkillData::expPer, nullptr, 1.0},
                      NumberCase{"exp_per = 40", &SkillData::expPer, nullptr, 0.4},
                      NumberCase{"homing = 1.5", &SkillData::homing, nullptr, 1.5 * kRad},
                      NumberCase{"homing = fix", &SkillData::homing, nullptr, 1810 * kRad},
                      NumberCase{"homing = hold", &SkillData::homing, nullptr, 3610 * kRad},
                      NumberCase{"homing = on", &SkillData::homing, nullptr, 180 * kRad},
                      NumberCase{"homing = origin", &SkillData::homing, nullptr, -180 * kRad},
                      NumberCase{"homing = 30", &SkillData::homing, nullptr, 30 * kRad},
                      NumberCase{"start_degree = 90", &SkillData::startDegree, nullptr, 90 * kRad},
                      NumberCase{"rotate = 45", &SkillData::rotate, nullptr, 45 * kRad},
                      NumberCase{"drop_degree2 = -30", &SkillData::dropDegree2, nullptr,
                                 -30 * kRad},
                      NumberCase{"resize_s = 150", &SkillData::resizeS, nullptr, 1.5},
                      NumberCase{"resize_s_max = 300", &SkillData::resizeSMax, nullptr, 3.0},
                      NumberCase{"resize_s_min = 20", &SkillData::resizeSMin, nullptr, 0.2},
                      NumberCase{"resize_x = 0.5", &SkillData::resizeX, nullptr, 0.5},
                      NumberCase{"resize_w = 3", &SkillData::resizeX, nullptr, 3},
                      NumberCase{"resize_y = 2\nresize_h = 9", &SkillData::resizeY, nullptr, 2}));

// A single attack stands for a family of three sounds and is expanded to attack0, attack1 and
// attack2.
TEST_F(SkillCompilerTest, SoundAttackBecomesThreeVariants) {
  EXPECT_EQ(Compile("sound = attack").sound,
            (std::vector<std::string>{"attack0", "attack1", "attack2"}));
}

// The expansion applies only when attack is the sole entry, so a list of two keeps its words.
TEST_F(SkillCompilerTest, SoundAttackTwiceStaysAsWritten) {
  EXPECT_EQ(Compile("sound = attack, attack").sound,
            (std::vector<std::string>{"attack", "attack"}));
}

struct SlowCase {
  const char* body;
  double expected;
};

// The default factor depends on func: 0.75 for missile, heal and summon, 1.0 for the others
// listed. A written percentage replaces it, except that status ignores the key. The word off gives
// 1.0. The word on gives -1 for missile and heal but has no effect on sword or on an unknown func.
class SkillSlowTest : public SkillCompilerTest, public ::testing::WithParamInterface<SlowCase> {};

TEST_P(SkillSlowTest, SpeedFactorByKind) {
  EXPECT_DOUBLE_EQ(Compile(GetParam().body).slowPer, GetParam().expected) << GetParam().body;
}

INSTANTIATE_TEST_SUITE_P(Kinds, SkillSlowTest,
                         ::testing::Values(SlowCase{"func = sword", 1.0},
                                           SlowCase{"func = charge", 1.0},
                                           SlowCase{"func = missile", 0.75},
                                           SlowCase{"func = heal", 0.75},
                                           SlowCase{"func = summon", 0.75},
                                           SlowCase{"func = status\nslow_per = 50", 1.0},
                                           SlowCase{"func = sword\nslow_per = 50", 0.5},
                                           SlowCase{"func = missile\nslow_per = off", 1.0},
                                           SlowCase{"func = sword\nslow_per = off", 1.0},
                                           SlowCase{"func = missile\nslow_per = on", -1.0},
                                           SlowCase{"func = heal\nslow_per = on", -1.0},
                                           SlowCase{"func = sword\nslow_per = on", 1.0},
                                           SlowCase{"func = wobble\nslow_per = on", 1.0}));

// The context's unit_slow_per replaces the default of 0.75 for a skill without its own slow_per:
// 60 becomes 0.6.
TEST_F(SkillCompilerTest, SpeedFactorFollowsTheContext) {
  EXPECT_DOUBLE_EQ(Compile("func = missile", "context {\n unit_slow_per = 60\n}").slowPer, 0.6);
}

// With both context keys present, btl_slowper = 30 decides and unit_slow_per = 60 is ignored.
TEST_F(SkillCompilerTest, BattleSpeedFactorWinsOverTheUnitOne) {
  const SkillData& s =
      Compile("func = missile", "context {\n unit_slow_per = 60\n btl_slowper = 30\n}");
  EXPECT_DOUBLE_EQ(s.slowPer, 0.3);
}

// Each word gets a skill of its own, prefixed k_ or d_, so one load covers both tables. The last
// word of each table is not a known kind and must give 0. An unknown damage word still keeps its
// ratio: wind*80 has kind 0 and ratio 0.8.
TEST_F(SkillCompilerTest, KindAndDamageWords) {
  const std::pair<const char*, std::int32_t> kinds[] = {
      {"sword", 1},  {"missile", 2}, {"heal", 3}, {"summon", 4},
      {"charge", 5}, {"status", 6},  {"dance", 0}};
  const std::pair<const char*, std::int32_t> damages[] = {
      {"attack", 1},     {"magic", 2}, {"attack_magic", 3}, {"attack_dext", 4},
      {"magic_dext", 5}, {"fix", 6},   {"wind", 0}};
  std::string script;
  for (auto [word, kind] : kinds)
    script += "skill k_" + std::string(word) + " {\n func = " + word + "\n}\n";
  for (auto [word, kind] : damages) {
    script += "skill d_" + std::string(word) + " {\n str = " + word + "*80\n}\n";
  }
  Load(script);
  for (auto [word, kind] : kinds) {
    EXPECT_EQ(data_.GetSkill("k_" + std::string(word))->func, kind) << word;
  }
  for (auto [word, kind] : damages) {
    const SkillData& s = *data_.GetSkill("d_" + std::string(word));
    EXPECT_EQ(s.damageKind, kind) << word;
    EXPECT_DOUBLE_EQ(s.damageRatio, 0.8) << word;
  }
}

// The context switches force fire off, so each true below comes from the skill itself. arc, throw,
// drop and swing turn it on by their path, and without a movetype a speed of 0 does so. The
// skill's own force_fire beats both, as forced and covered show.
TEST_F(SkillCompilerTest, MovetypeSetsPathFlagsAndForceFire) {
  Load(
      "context {\n force_fire = off\n}\n"
      "skill arc {\n movetype = arc\n speed = 5\n}\n"
      "skill throw {\n movetype = throw\n speed = 5\n}\n"
      "skill drop {\n movetype = drop\n speed = 5\n}\n"
      "skill circle {\n movetype = circle\n speed = 0\n}\n"
      "skill swing {\n movetype = swing\n speed = 5\n}\n"
      "skill still {\n speed = 0\n}\n"
      "skill moving {\n speed = 5\n}\n"
      "skill forced {\n speed = 5\n force_fire = on\n}\n"
      "skill covered {\n movetype = arc\n force_fire = off\n}\n");
  const SkillData& arc = *data_.GetSkill("arc");
  EXPECT_TRUE(arc.arc && !arc.throwPath && arc.forceFire);
  // throw is a kind of arc and sets both flags; swing does the same with circle. Code that tests
  // arc or circle alone therefore also catches these variants.
  const SkillData& thr = *data_.GetSkill("throw");
  EXPECT_TRUE(thr.arc && thr.throwPath && thr.forceFire);
  EXPECT_TRUE(data_.GetSkill("drop")->drop && data_.GetSkill("drop")->forceFire);
  const SkillData& circle = *data_.GetSkill("circle");
  EXPECT_TRUE(circle.circle && !circle.swing);
  EXPECT_FALSE(circle.forceFire);  // circle keeps the context's "off", even at speed 0
  const SkillData& swing = *data_.GetSkill("swing");
  EXPECT_TRUE(swing.circle && swing.swing && swing.forceFire);
  EXPECT_TRUE(data_.GetSkill("still")->forceFire);
  EXPECT_FALSE(data_.GetSkill("moving")->forceFire);
  EXPECT_TRUE(data_.GetSkill("forced")->forceFire);
  EXPECT_FALSE(data_.GetSkill("covered")->forceFire);
}

// @mode_force_fire turns the flag on for a moving skill. Once @mode_cover_fire is set as well, it
// wins and moving loses the flag again, while a skill at speed 0 still gets it back.
TEST_F(SkillCompilerTest, ForceFireFollowsTheModeVariables) {
  Load("skill moving {\n speed = 5\n}\nskill still {\n speed = 0\n}\n");
  data_.SetVar("@mode_force_fire", 1, true);
  EXPECT_TRUE(data_.GetSkill("moving")->forceFire);
  data_.SetVar("@mode_cover_fire", 1, true);
  // Building into local records compiles the definitions again under the new variables, so the
  // result does not depend on the record that GetSkill returned earlier.
  SkillData still;
  SkillData::Build(data_, "still", still);
  EXPECT_TRUE(still.forceFire);  // no movetype at speed 0 turns it on again
  SkillData moving;
  SkillData::Build(data_, "moving", moving);
  EXPECT_FALSE(moving.forceFire);
}

// Writing any change of size, here resize_x, is enough to start resizing at interval 1.
TEST_F(SkillCompilerTest, ResizeIntervalRules) {
  EXPECT_EQ(Compile("resize_x = 0.5").resizeInterval, 1);
}

// off stops the resizing through an interval of 0 only. The factor 0.5 stays in the record, so
// code must look at resizeInterval and not at the factors.
TEST_F(SkillCompilerTest, ResizeOffWins) {
  const SkillData& s = Compile("resize_x = 0.5\nresize = off");
  EXPECT_EQ(s.resizeInterval, 0);
  EXPECT_DOUBLE_EQ(s.resizeX, 0.5);
}

// on supplies the interval 1 just when none is written; resize_interval = 6 is kept.
TEST_F(SkillCompilerTest, ResizeOnWithoutIntervalIsOne) {
  EXPECT_EQ(Compile("resize = on").resizeInterval, 1);
  Load("skill t {\n resize = on\n resize_interval = 6\n}\n");
  EXPECT_EQ(data_.GetSkill("t")->resizeInterval, 6);
}

// resize_start is the common start for x, y, a and s, and a key for one of them overrides it: x
// takes 3 from resize_w_start and a takes 9, while y and s keep 7. The w and h names stand for x
// and y in the limits too, and setting the x minimum leaves the y minimum at its default 4.
TEST_F(SkillCompilerTest, ResizeStartsAndLimitsTakeTheirAlternatives) {
  const SkillData& s = Compile(
      "resize_start = 7\nresize_w_start = 3\nresize_a_start = 9\n"
      "resize_h_max = 80\nresize_w_min = 2\nresize_a_min = 0");
  EXPECT_EQ(s.resizeXStart, 3);
  EXPECT_EQ(s.resizeYStart, 7);
  EXPECT_EQ(s.resizeAStart, 9);
  EXPECT_EQ(s.resizeSStart, 7);
  EXPECT_EQ(s.resizeYMax, 80);
  EXPECT_EQ(s.resizeXMin, 2);
  EXPECT_EQ(s.resizeYMin, 4);
}

// The word on must not be stored as an attribute, so the set stays empty while the flag is true.
TEST_F(SkillCompilerTest, OffsetOnOnlySetsTheFlag) {
  const SkillData& s = Compile("offset = on");
  EXPECT_TRUE(s.offsetOn);
  EXPECT_TRUE(s.offset.empty());
}

TEST_F(SkillCompilerTest, OffsetAttributeIsKept) {
  const SkillData& s = Compile("offset = fire");
  EXPECT_TRUE(s.offsetOn);
  EXPECT_EQ(s.offset, std::set<std::string>{"fire"});
}

// joint_skill overrides the written damage of 5 with -3 and also turns on nextLast and center.
TEST_F(SkillCompilerTest, JointSkill) {
  const SkillData& s = Compile("joint_skill = on\ndamage = 5");
  EXPECT_TRUE(s.jointSkill);
  EXPECT_TRUE(s.nextLast);
  EXPECT_EQ(s.damage, -3);
  EXPECT_TRUE(s.center);
}

// center is only a default of joint_skill, so a written off stays. The damage of -3 is applied
// regardless.
TEST_F(SkillCompilerTest, JointSkillKeepsAnExplicitCenter) {
  const SkillData& s = Compile("joint_skill = on\ncenter = off");
  EXPECT_FALSE(s.center);
  EXPECT_EQ(s.damage, -3);
}

// end implies center, so both flags are set.
TEST_F(SkillCompilerTest, CenterAtEnd) {
  const SkillData& s = Compile("center = end");
  EXPECT_TRUE(s.center);
  EXPECT_TRUE(s.centerAtEnd);
}

// Angles are written in hundredths of a degree, so 4500 is 45 degrees and -1000 is -10; hold and
// interval are taken as plain numbers. Entries are told apart by their word and not by position,
// and rotate needs no number. waveOneSide comes out as 100 although no entry names it.
TEST_F(SkillCompilerTest, WaveEntries) {
  const SkillData& s = Compile("wave = on*4500, hold*3, interval*8, min*-1000, max*2000, rotate");
  EXPECT_EQ(s.waveMode, 1);
  EXPECT_NEAR(s.waveAngle, 45 * kRad, 1e-9);
  EXPECT_EQ(s.waveOneSide, 100);
  EXPECT_EQ(s.waveHold, 3);
  EXPECT_EQ(s.waveInterval, 8);
  EXPECT_NEAR(s.waveMin, -10 * kRad, 1e-9);
  EXPECT_NEAR(s.waveMax, 20 * kRad, 1e-9);
  EXPECT_TRUE(s.waveRotate);
}

// free selects mode 2. A number without a word counts as on, so 1500 means mode 1 with 15 degrees.
TEST_F(SkillCompilerTest, WaveFreeAndBareNumber) {
  EXPECT_EQ(Compile("wave = free*3000").waveMode, 2);
  Load("skill n {\n wave = 1500\n}\n");
  const SkillData& n = *data_.GetSkill("n");
  EXPECT_EQ(n.waveMode, 1);
  EXPECT_NEAR(n.waveAngle, 15 * kRad, 1e-9);
}

// roll is a separate setting: it sets d360 and leaves direct off, so the eight-direction frames of
// direct = on are not requested.
TEST_F(SkillCompilerTest, DirectRollMeansD360) {
  const SkillData& s = Compile("direct = roll");
  EXPECT_TRUE(s.d360);
  EXPECT_FALSE(s.direct);
}

// A count in add2 repeats the name, so poison*2 gives two entries. In cutin and yorozu the first
// entry for a name wins: x stays 1 and attack stays 10. gun_delay and afterdeath are split into a
// text and a number.
TEST_F(SkillCompilerTest, ListsAndMaps) {
  const SkillData& s = Compile(
      "add2 = poison*2, stone\nnext2 = a, b\nnext3 = c\njust_next = d\n"
      "cutin = x*1, y*2, x*9\nyorozu = attack*10, attack*20\ngun_delay = reload*30\n"
      "afterdeath = boom*4");
  EXPECT_EQ(s.add2, (std::vector<std::string>{"poison", "poison", "stone"}));
  EXPECT_EQ(s.next2, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(s.next3, std::vector<std::string>{"c"});
  EXPECT_EQ(s.justNext, std::vector<std::string>{"d"});
  EXPECT_TRUE(s.hasCutin);
  EXPECT_EQ(s.cutin, (std::map<std::string, std::int32_t>{{"x", 1}, {"y", 2}}));
  EXPECT_EQ(s.yorozu.at("attack"), 10);
  EXPECT_EQ(s.gunDelay, 30);
  EXPECT_EQ(s.gunDelayText, "reload");
  EXPECT_EQ(s.afterdeath, "boom");
  EXPECT_EQ(s.afterdeathNumber, 4);
}

// A key the child does not write comes from the skill named in super, here both range and func. A
// name with +3 appended still finds child and its inherited range.
TEST_F(SkillCompilerTest, InheritsThroughSuper) {
  Load("skill base {\n range = 30\n func = sword\n}\nskill child {\n super = base\n}\n");
  EXPECT_EQ(data_.GetSkill("child")->range, 30);
  EXPECT_EQ(data_.GetSkill("child")->func, SkillKind::Sword);
  EXPECT_EQ(data_.GetSkill("child+3")->range, 30);
}

class SkillFrameTest : public SkillCompilerTest {
 protected:
  // Builds an image region whose left edge identifies it, so a comparison shows which chip ended
  // up in which frame. The other edges and the extents agree with each other.
  static ChipUV Chip(float left) {
    ChipUV uv;
    uv.left = left;
    uv.right = left + 0.1f;
    uv.top = 0.2f;
    uv.bottom = 0.3f;
    uv.uExtent = 0.1f;
    uv.vExtent = 0.1f;
    return uv;
  }
};

TEST_F(SkillFrameTest, AnimationFramesByNumber) {
  // Chips are registered before Compile because the record stores copies of their regions.
  for (int i = 0; i < 3; ++i) SetChipUV("fx" + std::to_string(i), Chip(0.1f * i + 0.05f));
  const SkillData& s = Compile("image = fx\nanime = 3");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.frames[i], Chip(0.1f * i + 0.05f)) << i;
  // Frames beyond the animation count stay empty. With no flash image given, the flash takes over
  // both the count and the frames of the animation.
  EXPECT_EQ(s.frames[3], ChipUV{});
  EXPECT_EQ(s.flashAnime, 3);
  EXPECT_EQ(s.flashFrames[2], s.frames[2]);
}

// Without anime the image name is looked up as it is, with no number appended, and fills frame 0.
TEST_F(SkillFrameTest, SingleImage) {
  SetChipUV("bolt", Chip(0.5f));
  EXPECT_EQ(Compile("image = bolt").frames[0], Chip(0.5f));
}

// Two pictures serve eight directions: even ones use the N chip and odd ones the NW chip. Each
// further pair of directions reuses them with another corner order, so directions 2 and 3 share
// 0x1302. Every order other than 0 holds the digits 0 to 3 once each, one per corner.
TEST_F(SkillFrameTest, DirectFramesAndCornerOrders) {
  SetChipUV("arrowN", Chip(0.1f));
  SetChipUV("arrowNW", Chip(0.2f));
  const SkillData& s = Compile("image = arrow\ndirect = on");
  const std::int32_t orders[8] = {0, 0, 0x1302, 0x1302, 0x3210, 0x3210, 0x2031, 0x2031};
  for (int d = 0; d < 8; ++d) {
    EXPECT_EQ(s.frames[d], Chip(d % 2 ? 0.2f : 0.1f)) << d;
    EXPECT_EQ(s.cornerOrders[d], orders[d]) << d;
  }
}

// The @@ image needs no chips and has just two orders: 0 for directions 0 to 3, and 0x1032 for 4
// to 7.
TEST_F(SkillFrameTest, AtAtImageCornerOrders) {
  const SkillData& s = Compile("image = @@\ndirect = on");
  EXPECT_TRUE(s.imageAtAt);
  const std::int32_t orders[8] = {0, 0, 0, 0, 0x1032, 0x1032, 0x1032, 0x1032};
  for (int d = 0; d < 8; ++d) EXPECT_EQ(s.cornerOrders[d], orders[d]) << d;
}

// A negative flash_anime repeats one picture: -3 becomes a count of 3 with the first frame in each
// place, and the fourth stays empty.
TEST_F(SkillFrameTest, NegativeFlashCopiesTheFirstFrame) {
  SetChipUV("one", Chip(0.4f));
  const SkillData& s = Compile("image = one\nflash_anime = -3");
  EXPECT_EQ(s.flashAnime, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.flashFrames[i], Chip(0.4f)) << i;
  EXPECT_EQ(s.flashFrames[3], ChipUV{});
}

// The sign selects which flash chips are used. A count of 2 reads the numbered glow0 and glow1,
// while a negative count repeats the plain glow.
TEST_F(SkillFrameTest, FlashImageFrames) {
  SetChipUV("glow0", Chip(0.1f));
  SetChipUV("glow1", Chip(0.2f));
  SetChipUV("glow", Chip(0.3f));
  const SkillData& s = Compile("flash_image = glow\nflash_anime = 2");
  EXPECT_EQ(s.flashFrames[0], Chip(0.1f));
  EXPECT_EQ(s.flashFrames[1], Chip(0.2f));
  Load("skill neg {\n flash_image = glow\n flash_anime = -40\n}\n");
  const SkillData& neg = *data_.GetSkill("neg");
  // 40 is cut to 32, the same limit as for anime, so index 31 is the last frame filled.
  EXPECT_EQ(neg.flashAnime, 32);
  EXPECT_EQ(neg.flashFrames[31], Chip(0.3f));
}

}  // namespace
