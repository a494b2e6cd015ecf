// Context getters with their per-key caches, workspace lists, the sound
// table, story blocks and the scenario's friend powers.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScriptTestSupport.h"
#include "script/GameData.h"

namespace {

using scripttest::Parse;

class GameDataContextTest : public scripttest::ScriptTest {
 protected:
  // A failed assertion leaves only Load, not the test that called it, which goes on with whatever
  // was read.
  void Load(const std::string& script) {
    auto outcome = Parse(data_.Database(), script);
    ASSERT_FALSE(outcome.message) << *outcome.message;
  }

  // Each test gets a fixture of its own, so the getters' caches start empty.
  GameData data_;
};

TEST_F(GameDataContextTest, TypedGettersReadTheFirstItemOrTheDefault) {
  Load("context {\n x = 5\n word = abc\n none = @\n many = 7, 8\n neg = -20\n}\n");
  struct Case {
    const char* key;
    std::int32_t intDefault;
    std::int32_t intExpected;
    const char* textDefault;
    const char* textExpected;
  };
  // "word" holds an item, so its integer is that item's number, 0, and the default 9 is not used.
  // "none = @" gives an empty list and counts as absent. For "many = 7, 8" the first item, 7,
  // answers both getters.
  const Case cases[] = {
      {"x", 1, 5, "d", "5"},         {"word", 9, 0, "d", "abc"},  {"none", 9, 9, "d", "d"},
      {"many", 0, 7, "d", "7"},      {"neg", 0, -20, "d", "-20"}, {"absent", 3, 3, "", ""},
      {"absent2", -1, -1, "e", "e"},
  };
  // Each key is asked once per getter, because a second question would get the remembered answer
  // whatever its default.
  for (const Case& c : cases) {
    EXPECT_EQ(data_.GetContextInt(c.key, c.intDefault), c.intExpected) << c.key;
    EXPECT_EQ(data_.GetContextString(c.key, c.textDefault), c.textExpected) << c.key;
  }
}

TEST_F(GameDataContextTest, TheFirstCallFixesTheAnswer) {
  Load("context {\n x = 5\n}\n");
  EXPECT_EQ(data_.GetContextInt("y", 1), 1);
  // The default 1 of the call before was remembered as the answer for y, so the 7 given here has
  // no effect.
  EXPECT_EQ(data_.GetContextInt("y", 7), 1);
  EXPECT_EQ(data_.GetContextInt("x", 1), 5);
  // The text cache is separate: its first call has its own default.
  EXPECT_EQ(data_.GetContextString("y", "q"), "q");
  EXPECT_EQ(data_.GetContextString("y", "r"), "q");

  // The answers no longer depend on the definitions.
  data_.Database().Clear();
  // x is now 6 and y is defined for the first time, yet the integer getter still gives 5 and 1,
  // the answers from before the database was emptied.
  Load("context {\n x = 6\n y = 2\n}\n");
  EXPECT_EQ(data_.GetContextInt("x", 1), 5);
  EXPECT_EQ(data_.GetContextInt("y", 1), 1);
  EXPECT_EQ(data_.GetContextString("x", ""), "6");  // first text call for x
  // Lists are read afresh every time.
  EXPECT_EQ(ListTexts(data_.GetContextList("y")), std::vector<std::string>{"2"});
}

TEST_F(GameDataContextTest, ContextAndWorkspaceLists) {
  // "b*2" stands for two items b, and "@" for an empty list. Both sections hold an "l", which
  // shows that each getter reads only its own section.
  Load("context {\n l = a, b*2\n e = @\n}\nworkspace {\n l = w\n}\n");
  EXPECT_EQ(ListTexts(data_.GetContextList("l")), (std::vector<std::string>{"a", "b", "b"}));
  EXPECT_TRUE(data_.GetContextList("e").items.empty());
  EXPECT_TRUE(data_.GetContextList("q").items.empty());
  EXPECT_EQ(ListTexts(data_.GetWorkspaceList("l")), std::vector<std::string>{"w"});
}

TEST_F(GameDataContextTest, SoundTable) {
  EXPECT_TRUE(data_.GetSoundTable().empty());
  Load("sound {\n decide1 = -500\n default = 3\n}\n");
  const ScriptKeyMap& table = data_.GetSoundTable();
  ASSERT_EQ(table.size(), 2u);
  auto* decide = dynamic_cast<const ScriptData*>(table.at("decide1").get());
  ASSERT_NE(decide, nullptr);
  EXPECT_EQ(decide->number, -500);
}

// The tags of the story definitions whose blocks were returned.
std::vector<std::string> StoryTags(GameData& data, bool fight) {
  // A returned block doesn't carry its tag, so it is matched by address with the "block" of each
  // story definition. The tags come out in the order of the returned blocks, which the test's
  // expected lists therefore fix as well.
  std::vector<std::string> tags;
  for (const ScriptBlock* block : data.GetStoryBlocks(fight)) {
    for (const auto& [tag, definition] : *data.Database().FindKind("story")) {
      if (FindKey(definition, "block") == block) tags.push_back(tag);
    }
  }
  return tags;
}

TEST_F(GameDataContextTest, StoryBlocksBySceneAndScenario) {
  Load(
      "story a_plain {\n msg(x)\n}\n"
      "story b_fight {\n fight = on\n msg(y)\n}\n"
      "story c_friend {\n friend = s1, s2\n msg(z)\n}\n"
      "story d_off {\n fight = off\n msg(w)\n}\n"
      "story e_upper {\n fight = On\n msg(v)\n}\n"
      "story f_fightfriend {\n fight = on\n friend = s2\n msg(u)\n}\n"
      "story g_child : b_fight {\n msg(t)\n}\n");
  struct Case {
    const char* scenario;
    bool fight;
    std::vector<std::string> tags;
  };
  // Under s3 c_friend drops out, since a story with friends plays only in the scenarios it names.
  // "On" doesn't count as "on", so e_upper stays with the plain stories. So does g_child, because
  // "fight" is not taken from its parent b_fight.
  const Case cases[] = {
      {"s1", false, {"a_plain", "c_friend", "d_off", "e_upper", "g_child"}},
      {"s3", false, {"a_plain", "d_off", "e_upper", "g_child"}},
      {"s1", true, {"b_fight"}},
      {"s2", true, {"b_fight", "f_fightfriend"}},
  };
  for (const Case& c : cases) {
    data_.SetScenarioName(c.scenario);
    EXPECT_EQ(StoryTags(data_, c.fight), c.tags) << c.scenario << " " << c.fight;
  }
}

TEST_F(GameDataContextTest, PowersThatNameTheScenarioAsFriend) {
  Load(
      "power p1 {\n friend = s1\n}\npower p2 {\n friend = s2, s1\n}\npower p3 {\n name = x\n}\n"
      "power p4 : p1 {\n name = y\n}\n");
  // p2 counts because any item of its friend list may match, while p4 does not, though its parent
  // p1 names s1: only a power's own key is read.
  data_.SetScenarioName("s1");
  EXPECT_EQ(data_.GetScenarioFriendPowers(), (std::vector<std::string>{"p1", "p2"}));
  data_.SetScenarioName("s2");
  EXPECT_EQ(data_.GetScenarioFriendPowers(), (std::vector<std::string>{"p2"}));
  data_.SetScenarioName("");
  EXPECT_TRUE(data_.GetScenarioFriendPowers().empty());
}

}  // namespace
