// The lone hero's menu: commands dropped by "offset", the labels of a
// roaming and a serving hero, the refusals and questions of each command,
// and the confirmed roaming and raising of a flag.

#include <gtest/gtest.h>

#include "StrategyWindowTest.h"
#include "campaign/windows/DungeonWnd.h"
#include "campaign/windows/HeroMemberWnd.h"
#include "campaign/windows/HeroMenuWnd.h"
#include "campaign/windows/PoliticsWnd.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using windowtest::StrategyWindowTest;

// Exercises the menu of a hero who either serves a realm or roams, with the troop, dungeon and
// camp windows it opens attached to the same data and links. Build creates the world and opens the
// menu; Serve and Roam then put the hero into one of the two states. Command clicks a button by
// its index and returns the last message, while Help returns its hover text. Confirmed actions are
// played by calling RoamHero or RaiseHeroFlag directly.
class HeroMenuWndTest : public StrategyWindowTest {
 protected:
  // The first string goes inside the scenario block, the second after the last block, so it must
  // hold complete blocks of its own.
  void Build(const std::string& scenarioKeys = "", const std::string& extra = "") {
    Load(R"(
scenario s {
)" + scenarioKeys +
         R"(
}
context {
  camp = 宿, inn, camp_inn
}
class soldier {
}
unit hero {
  name = 勇者
  class = soldier
  talent = on
}
unit lord {
  name = 領主
  class = soldier
  talent = on
}
unit friend {
  name = 友
  class = soldier
  talent = on
}
unit grunt {
  class = soldier
}
power realm {
  name = 王国
}
spot town {
  name = 町
  dungeon = cave
}
spot wild {
  name = 荒野
}
spot ridge {
  name = 尾根
  no_raise = on
}
spot inn {
  name = 宿
  politics = on
}
)" + extra);
    hero_ = data_.CreateUnit("hero", nullptr, false);
    data_.hero = hero_;
    realm_ = data_.GetOrCreatePower("realm");
    realm_->territories = {"town"};
    // No turn has the number -1, so the hero counts as not having acted yet.
    hero_->actedTurn = -1;
    dungeons_.Setup();
    troop_.Setup();
    camp_.Setup();
    menu_.Setup();
    menu_.SetPartners(&troop_, &dungeons_, &camp_);
    dungeons_.Attach(nullptr, nullptr, &data_, &links_);
    troop_.Attach(nullptr, nullptr, &data_, &links_);
    camp_.Attach(nullptr, nullptr, &data_, &links_);
    menu_.Attach(nullptr, nullptr, &data_, &links_);
    // Open and at rest.
    menu_.Open();
    menu_.rect = menu_.restingRect;
  }
  void TearDown() override {
    // The list type is spelled out because the four pointers have different types and a plain
    // braced list could not deduce a common one.
    for (FrameWnd* window : std::initializer_list<FrameWnd*>{&menu_, &dungeons_, &troop_, &camp_})
      window->Close(false);
    StrategyWindowTest::TearDown();
  }
  // The hero serves the realm in its town, leading a troop.
  void Serve(std::int32_t rank) {
    hero_->troopLeader = true;
    hero_->rank = rank;
    // The town is the realm's territory, so joining it is what puts the hero in the realm's
    // service.
    data_.GetOrCreateSpot("town")->AddTroop(*hero_);
  }
  void Roam(const std::string& spot) { data_.MakeRoamer(*hero_, *data_.GetOrCreateSpot(spot)); }
  // An empty result means that the click said nothing, since older messages are cleared first.
  std::string Command(std::int32_t index) {
    links_.said.clear();
    Click(menu_, Middle(menu_.live[static_cast<std::size_t>(index)]));
    return links_.said.empty() ? std::string() : links_.said.back();
  }
  std::string Help(std::int32_t index) {
    const IntPoint at = ContentToScreen(menu_, Middle(menu_.live[static_cast<std::size_t>(index)]));
    menu_.OnLeave();
    menu_.OnHover(at.x, at.y);
    return links_.help;
  }

  HeroMenuWnd menu_;
  DungeonWnd dungeons_;
  HeroMemberWnd troop_;
  PoliticsWnd camp_;
  UnitData* hero_ = nullptr;
  PowerData* realm_ = nullptr;
};

TEST_F(HeroMenuWndTest, EitherLabelInTheOffsetDropsTheButton) {
  // Button 2 has one label for a serving hero and another for a roaming one. Naming just one of
  // them drops it in both states.
  Build("  offset = 放浪, 機能\n");
  EXPECT_EQ(menu_.live[2], IntRect{});
  EXPECT_EQ(menu_.live[4], IntRect{});
  // Buttons 5 and 7 share a row with 7 on the left, so the indices run from right to left.
  EXPECT_EQ(menu_.live[5], (IntRect{124, 194, 184, 226}));
  EXPECT_EQ(menu_.live[7], (IntRect{4, 194, 64, 226}));
  // A dropped button is not there for a roaming hero either.
  Roam("wild");
  menu_.Refresh(false);
  EXPECT_EQ(menu_.live[2], IntRect{});
}

TEST_F(HeroMenuWndTest, RoamingAndServingLabels) {
  Build();
  Serve(1);
  EXPECT_EQ(Help(2), "所属陣営を離れて放浪します");
  EXPECT_EQ(Command(2), "ask roam_hero 王国の陣営を離れて野に下りますか？");
  hero_->retainer = true;
  // A retainer serves a leader and not the realm directly, so the question no longer names the
  // realm.
  EXPECT_EQ(Command(2), "ask roam_hero 今のリーダーから離れて野に下りますか？");
  // Taken off the town's list first, so that the hero does not stand there as serving while he
  // roams.
  data_.GetOrCreateSpot("town")->members.erase(hero_->id);
  hero_->retainer = false;
  Roam("wild");
  // No refresh comes before this hover: the text is chosen from the hero's state at that moment.
  EXPECT_EQ(Help(2), "中立領地で独立勢力を興します");
}

TEST_F(HeroMenuWndTest, RaisingAFlag) {
  // Ownership alone does not decide. The free power's town is allowed although it is not neutral,
  // because of free_raise, and the ridge is refused although nobody owns it, because of no_raise.
  Build("", "power free {\n  free_raise = on\n}\n");
  struct Case {
    const char* spot;
    const char* owner;  // empty: nobody
    const char* answer;
  } cases[] = {
      {"wild", "", "ask raise_hero この地で旗上げしますか？"},
      {"ridge", "", "error この領地では旗上げできません\n（中立領地のみ可）"},
      {"town", "realm", "error この領地では旗上げできません\n（中立領地のみ可）"},
      {"town", "free", "ask raise_hero この地で旗上げしますか？"},
  };
  for (const Case& c : cases) {
    // Territories carry over from one case to the next, so each case sets the town's owner afresh.
    realm_->territories.clear();
    if (std::string(c.owner) == "free") {
      data_.GetOrCreatePower("free")->territories = {"town"};
    } else if (std::string(c.owner) == "realm") {
      realm_->territories = {"town"};
      data_.GetOrCreatePower("free")->territories.clear();
    }
    // The hero leaves his last place before he is set down in the next, so he roams in one
    // territory at a time.
    data_.RemoveRoamer(hero_);
    Roam(c.spot);
    EXPECT_EQ(Command(2), c.answer) << c.spot << " " << c.owner;
  }
  // He still stands in the free power's town, where the last case was allowed, so only the turn he
  // acted in can cause this refusal.
  hero_->actedTurn = data_.CurrentTurn();
  EXPECT_EQ(Command(2), "error すでに行動済みです");

  // Confirmed: the hero leads, has acted, and the battle is set up there.
  hero_->actedTurn = -1;
  links_.said.clear();
  menu_.RaiseHeroFlag();
  EXPECT_TRUE(hero_->troopLeader);
  EXPECT_EQ(hero_->actedTurn, data_.CurrentTurn());
  EXPECT_EQ(links_.said,
            (std::vector<std::string>{"close strategy windows", "battle hero at town"}));
}

TEST_F(HeroMenuWndTest, RoamingKeepsTheNamedMembersAndDeletesTheRest) {
  Build();
  Serve(2);
  SpotData* town = data_.GetOrCreateSpot("town");
  UnitData* friendUnit = data_.CreateUnit("friend", nullptr, false);
  UnitData* grunt = data_.CreateUnit("grunt", nullptr, false);
  // Copied because roaming deletes the unit, after which its own id can no longer be read.
  const std::string gruntId = grunt->id;
  // One member of each kind: a unit with talent on, which stays, a plain soldier, which is
  // deleted, and an id without a unit, which is dropped from the list.
  hero_->members = {friendUnit->id, gruntId, "vanished"};
  town->AddTroop(*hero_);
  menu_.RoamHero();
  EXPECT_EQ(hero_->roamingSpot, "town");
  EXPECT_EQ(hero_->members, std::vector<std::string>{friendUnit->id});
  EXPECT_EQ(data_.FindUnit(gruntId), nullptr);
  EXPECT_TRUE(town->members.empty());
  // Leaving stamps the current turn on the realm as well as on the hero.
  EXPECT_EQ(realm_->joinTurn, data_.CurrentTurn());
  EXPECT_EQ(hero_->actedTurn, data_.CurrentTurn());
  ASSERT_EQ(links_.said.size(), 2u);
  EXPECT_EQ(links_.said[0], "close strategy windows");
  EXPECT_EQ(links_.said[1], "notice 500 decide3 勇者は放浪しました");
}

TEST_F(HeroMenuWndTest, RoamingRedrawsThePanel) {
  Build();
  Serve(2);
  // Build opened the menu before the hero served, so it is redrawn here to get a true picture of
  // the serving state.
  menu_.Refresh(false);
  const std::vector<std::uint32_t> serving = ContentPixels(menu_);
  menu_.RoamHero();
  const std::vector<std::uint32_t> afterRoaming = ContentPixels(menu_);
  // No longer the realm's rank and order: what the records now say.
  EXPECT_NE(afterRoaming, serving);
  // A full refresh must change nothing more, which shows that RoamHero had already redrawn the
  // panel from the new records.
  menu_.Refresh(false);
  EXPECT_EQ(afterRoaming, ContentPixels(menu_));
}

TEST_F(HeroMenuWndTest, HiringRetainersNeedsARankOrACaptain) {
  Build();
  Serve(0);
  // Rank 0 is refused and rank 1 is already enough.
  EXPECT_EQ(Command(3), "error 陪臣雇用は「上士」以上の身分で可能です");
  hero_->rank = 1;
  EXPECT_EQ(Command(3), "hiring hero at town");
  // A roaming mercenary captain hires at any rank.
  data_.GetOrCreateSpot("town")->members.erase(hero_->id);
  Roam("wild");
  // The two fields together make the roaming hero a mercenary captain with money to hire.
  hero_->arbeit = 1;
  hero_->money = 100;
  EXPECT_EQ(Command(3), "hiring hero at wild");
}

TEST_F(HeroMenuWndTest, ExploringAndCamping) {
  Build();
  Roam("wild");
  EXPECT_EQ(Command(6), "notice 250 荒野に探索箇所はありません");
  data_.RemoveRoamer(hero_);
  Roam("town");
  // Switched off by the territory's id, as "setDungeon" writes it.
  data_.SetVar("@dun_disable_cave", 1, true);
  // The variable just set ends in the dungeon's id and has no effect, so the list opens; the one
  // set below ends in the territory's id and does switch exploring off.
  Command(6);
  EXPECT_TRUE(dungeons_.IsOpen());
  EXPECT_EQ(dungeons_.dungeonName, "cave");
  dungeons_.Close(false);
  data_.SetVar("@dun_disable_town", 1, true);
  EXPECT_EQ(Command(6), "notice 200 町に探索舞台はありません");
  hero_->actedTurn = data_.CurrentTurn();
  // The town's dungeon is still switched off here, so this also shows that having acted is checked
  // first.
  EXPECT_EQ(Command(6), "error すでに行動済みです");

  // With the war window open the troop and the camp do nothing.
  links_.warOpen = true;
  EXPECT_EQ(Command(1), "");
  EXPECT_EQ(Command(7), "");
  EXPECT_FALSE(troop_.IsOpen());
  EXPECT_FALSE(camp_.IsOpen());
  links_.warOpen = false;
  // The hero has already acted this turn, yet the camp opens: unlike exploring, it does not depend
  // on that.
  Command(7);
  EXPECT_TRUE(camp_.IsOpen());
  EXPECT_TRUE(camp_.IsCampMode());
  data_.SetVar("@camp_hide", 1, true);
  EXPECT_EQ(Command(7), "error 今はキャンプできません");
}

}  // namespace
