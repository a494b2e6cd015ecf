// Skill names, icon layers and help texts, compared as code page 932 bytes.

#include "RulesTestSupport.h"
#include "core/Random.h"
#include "world/rules/SkillIcon.h"
#include "world/skill/SkillData.h"
#include "world/unit/UnitData.h"

namespace {

using worldtest::Cp;
using worldtest::RulesTest;

// The skills are linked on purpose: blade leads over spark, whose func is none, to blade2; ring1
// and ring2 point at each other; fork and forkfirst share one next2 list and differ only in
// next_order. Only cure and curse belong to a skillset, so only their texts open with its name.
constexpr const char* kScript = R"(
scenario s {
  item = on
}
attribute {
  fire = 炎
  ice = 氷
  poi = 毒
}
skill cure {
  name = 回復
  help = 傷を癒す
  func = heal
  str = magic*150
  mp = 20
  range = 200
  attr = hp
}
skill curse {
  name = 呪い
  func = heal
  str = magic*-40
  add2 = fire, ice
  add_per = 50
  slow_per = off
  range = 100
  random_space_min = 20
}
skill bolt {
  name = 電撃
  help = 遠くを撃つ
  func = missile
  str = attack*100
  range_min = 50
  check = 300
  attr = fire
  offset = fire, ice
  add2 = poi
  add_per = 30
}
skill quiet {
  name = 沈黙
  help = 隠す
  hide_help = on
  func = missile
  str = attack*100
  next = bolt
}
skill blade {
  name = 剣
  help = 斬る
  func = sword
  str = attack*120
  next = spark
  special = 3
}
skill spark {
  func = none
  next = blade2
}
skill blade2 {
  name = 剣二
  help = 二の太刀
  func = sword
  str = attack*80
}
skill fork {
  name = 分岐
  func = sword
  str = attack*100
  next2 = blade2, cure
}
skill forkfirst {
  name = 先頭
  func = sword
  str = attack*100
  next2 = blade2, cure
  next_order = on
}
skill ring1 {
  name = 輪一
  func = sword
  str = attack*100
  next = ring2
}
skill ring2 {
  name = 輪二
  func = sword
  str = attack*100
  next = ring1
}
skill buff {
  name = 強化
  help = 強くなる
  func = status
  type = 1
  add2 = attack, magdef
  yorozu = attack*10
  time = 5
}
skill ward {
  name = 守護
  func = status
  type = 0
  attr = fire
  direct = on
  time = 3
  allfunc = on
  icon = glow*128, rim
}
skill ring {
  name = 指輪
  func = sword
  str = attack*100
  item_type = 2
  special = 1
}
skill rally {
  name = 号令
  func = sword
}
skillset magic {
  name = 魔法
  back = bg.png
  member = cure, curse
}
class soldier {
  leader_skill = rally*-3
}
unit hero {
  class = soldier
}
)";

class SkillHelpTextTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    Load(kScript);
  }
  std::string Help(const char* skill, const UnitData* unit = nullptr) {
    return data_.GetSkill(skill)->GetHelpText(unit);
  }
};

TEST_F(SkillHelpTextTest, HealBlockAsTheExampleSays) {
  EXPECT_EQ(data_.GetSkill("cure")->GetName(), Cp("回復"));
  EXPECT_EQ(Help("cure"), Cp("魔法\n回復（治癒・強化魔法）消費MP20\n傷を癒す\n"
                             "回復・上昇力：Magic×150%   射程：200\n属性：HP\n「減速25%」"));
}

// The negative str turns the heal into a lowering skill and is printed without its sign, so -40
// reads 40%. fire and ice leave nothing after the attribute label, the missing help leaves an
// empty line, and slow_per = off removes the 25% mark that cure shows without setting it.
TEST_F(SkillHelpTextTest, LoweringHealWithoutTableNames) {
  EXPECT_EQ(Help("curse"), Cp("魔法\n呪い（能力低下技）\n\n低下力：Magic×40%   確率：50%　"
                              "射程：20～100\nﾗﾝﾀﾞﾑ属性：\n"));
}

// The distance runs from range_min 50 to check 300, and add_per = 30 becomes the last mark. The
// 25% slow mark appears although the script sets no slow_per.
TEST_F(SkillHelpTextTest, MissileBlockWithMarks) {
  EXPECT_EQ(Help("bolt"), Cp("電撃（遠距離攻撃）\n遠くを撃つ\n攻撃力：Attack×100%   "
                             "発動距離：50～300（近接不可）\n属性：炎\n相殺属性： 炎, 氷\n"
                             "ﾗﾝﾀﾞﾑ付加：毒\n「減速25%」「付加30%」"));
}

// slow_per = 150 is read against 100, so it shows as a speed-up of 50% instead of a slowing, and
// the negative knock shows as a pull.
TEST_F(SkillHelpTextTest, MissileMarks) {
  data_.SetVar("@mode_cover_fire", 1, true);
  Load(
      "skill arrow {\n name = 矢\n func = missile\n speed = 10\n slow_per = 150\n bom = on\n hard "
      "= 1\n"
      " hard2 = 4\n rush = 3\n knock = -2\n delay = 5\n gun_delay = 7\n forward = on\n}\n");
  // The cut starts at the first line that opens with a mark bracket, so the comparison covers the
  // whole row to the end of the text, the order of the marks included.
  const std::string text = Help("arrow");
  EXPECT_EQ(text.substr(text.find(Cp("\n「"))),
            Cp("\n「3連射」「引寄」「味方遮蔽」「範囲」「貫通」「相殺ﾚﾍﾞﾙ 4」「加速50%」"
               "「ﾁｬｰｼﾞﾀｲﾑ5」「ｸｰﾙﾀｲﾑ7」「前進型」"));
}

// The name and help lines stay. The attack line is held back, and so is the block of bolt,
// although next points to it.
TEST_F(SkillHelpTextTest, HiddenHelpStopsAtTheFirstStopPoint) {
  EXPECT_EQ(Help("quiet"), Cp("沈黙（遠距離攻撃）\n隠す\n"));
}

// spark gives no block and no arrow of its own, so a single arrow joins blade to blade2. The count
// in the heading comes from special = 3.
TEST_F(SkillHelpTextTest, PureEffectsArePassedOverInTheChain) {
  EXPECT_EQ(Help("blade"), Cp("必殺技（3回）：剣（接近攻撃）\n斬る\n攻撃力：Attack×120%\n↓\n"
                              "剣二（接近攻撃）\n二の太刀\n攻撃力：Attack×80%\n"));
}

// With next_order on, the first entry of next2 is shown at every call, which is why five calls
// must give one text. Without it, each call picks one of the two entries.
TEST_F(SkillHelpTextTest, BranchesFirstOrAtRandom) {
  const std::string first =
      Cp("先頭（接近攻撃）\n\n攻撃力：Attack×100%\n↓↓先頭\n剣二（接近攻撃）\n"
         "二の太刀\n攻撃力：Attack×80%\n");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Help("forkfirst"), first);
  std::set<std::string> seen;
  // Forty calls make it very unlikely that a random pick shows only one branch. The texts share
  // the heading checked here and differ after it, so exactly two are collected.
  for (int i = 0; i < 40; ++i) {
    std::string text = Help("fork");
    // A search with rfind at position 0 can match only at the very start, so this is a starts-with
    // check.
    EXPECT_EQ(text.rfind(Cp("分岐（接近攻撃）\n\n攻撃力：Attack×100%\n↓↓ランダム\n"), 0), 0u);
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 2u);
}

// The next of ring2 leads back to ring1, which has already been shown, so the text must end there;
// a walk that did not remember its skills would go round for good.
TEST_F(SkillHelpTextTest, LoopingChainShowsEachSkillOnce) {
  EXPECT_EQ(Help("ring1"), Cp("輪一（接近攻撃）\n\n攻撃力：Attack×100%\n↓\n"
                              "輪二（接近攻撃）\n\n攻撃力：Attack×100%\n"));
}

// In buff, attack takes its 10% from yorozu, while magdef, which yorozu does not name, shows the 5
// of time. The heading follows type: 1 is for the unit itself, 0 for all members.
TEST_F(SkillHelpTextTest, StatusSkillWithoutAUnit) {
  EXPECT_EQ(Help("buff"), Cp("個人スキル（自分に付加）\n強化\n強くなる\n"
                             "属性：攻撃力UP  上昇率：10%\n属性：魔法抵抗力UP  上昇率：5%\n"));
  EXPECT_EQ(Help("ward"), Cp("リーダースキル（全メンバーに付加）\n守護\n\n属性：炎耐性  修正値：3\n"
                             "「全体型」"));
}

TEST_F(SkillHelpTextTest, UnitRelationHeaders) {
  // The heading says cat2 because ring has item_type = 2 and FakeRules builds category names from
  // the number.
  UnitData* hero = data_.CreateUnit("hero", nullptr, false);
  hero->itemSkills = {"ring"};
  EXPECT_EQ(Help("ring", hero),
            Cp("cat2系アイテム（右ダブルクリックで外せます）\nリーダーから付加されたスキル\n"
               "必殺技：指輪（接近攻撃）\n\n攻撃力：Attack×100%\n"));
  // A skill the unit has itself does not count as given by the leader, so that line disappears
  // even though ring is still in itemSkills.
  hero->skills = {"ring"};
  EXPECT_EQ(Help("ring", hero).find(Cp("リーダーから")), std::string::npos);
  // The level 3 in the heading comes from the *-3 behind rally in the leader_skill of the hero's
  // class.
  EXPECT_EQ(Help("rally", hero).rfind(Cp("リーダースキル（レベル3以上のメンバーに付加）\n号令"), 0),
            0u);
  // A status skill under a relation header loses its type line.
  EXPECT_EQ(Help("buff", hero).rfind(Cp("リーダーから付加されたスキル\n強化\n"), 0), 0u);
}

// FakeRules would answer "cat99" and "cat-1" for these numbers. An empty name therefore shows that
// the range is checked before the rule link is asked.
TEST_F(SkillHelpTextTest, ItemCategoryOutsideTheTableHasNoName) {
  Load(
      "skill odd {\n func = sword\n item_type = 99\n}\nskill neg {\n func = sword\n item_type = "
      "-1\n}\n");
  UnitData* hero = data_.CreateUnit("hero", nullptr, false);
  hero->itemSkills = {"odd", "neg"};
  hero->skills = {"odd", "neg"};
  for (const char* name : {"odd", "neg"}) {
    EXPECT_EQ(Help(name, hero).rfind(Cp("系アイテム（右ダブルクリックで外せます）\n"), 0), 0u)
        << name;
  }
}

// The help alone takes 5000 bytes, and the newline searched for behind it proves that its end is
// there too.
TEST_F(SkillHelpTextTest, LongTextsAreNotCut) {
  std::string help(5000, 'x');
  Load("skill wordy {\n func = sword\n help = " + help + "\n}\n");
  EXPECT_NE(Help("wordy").find(help + "\n"), std::string::npos);
}

// The last layer is the back of the skillset: bg.png for cure, and an empty name for ring and
// ward, which are in no set. The key carries a prefix for the skill's relation to the unit, so
// icons with different layers do not share a cache entry.
TEST_F(SkillHelpTextTest, IconLayers) {
  UnitData* hero = data_.CreateUnit("hero", nullptr, false);
  hero->itemSkills = {"ring"};
  SkillIconLayers ring = GetSkillIconLayers(*data_.GetSkill("ring"), hero, true);
  EXPECT_EQ(ring.key, "@add@ring");
  EXPECT_EQ(ring.names, (std::vector<std::string>{"_item.png", "_add.png", "@special.png", ""}));
  SkillIconLayers ward = GetSkillIconLayers(*data_.GetSkill("ward"), hero, true);
  EXPECT_EQ(ward.key, "@ld@ward");
  EXPECT_EQ(ward.names, (std::vector<std::string>{"_leader.png", "_all.png", "glow", "rim", ""}));
  // The alphas run parallel to the names. Only glow carries a number in the script; rim and the
  // fixed layers get 0.
  EXPECT_EQ(ward.alphas, (std::vector<std::int32_t>{0, 0, 128, 0, 0}));
  SkillIconLayers cure = GetSkillIconLayers(*data_.GetSkill("cure"), nullptr, true);
  EXPECT_EQ(cure.key, "cure");
  EXPECT_EQ(cure.names, std::vector<std::string>{"bg.png"});
  EXPECT_EQ(GetSkillIconLayers(*data_.GetSkill("rally"), hero, false).key, "@ld@rally");
  // The composed icon is cached under its key.
  platform::BitmapPtr icon = data_.GetSkill("cure")->GetIcon(nullptr);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(data_.GetSkill("cure")->GetIcon(nullptr), icon);
}

}  // namespace
