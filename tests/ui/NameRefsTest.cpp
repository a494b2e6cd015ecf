// Name references in messages: the lookup order, the script-variable
// fallback, unclosed references, double-byte text around them, and a
// reference that keeps expanding to itself.

#include "ui/text/NameRefs.h"

#include <gtest/gtest.h>

#include <map>

#include "UiTestSupport.h"

namespace {

using uitest::Cp;
using uitest::UiTest;

class NameRefsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ReadContext("",
                "class knight {\n name = Knight\n}\nrace elf {\n name = Elf\n}\n"
                "skill fire {\n name = Fireball\n}\nclass nameless {\n hp = 3\n}\n");
    const auto table = [](std::map<std::string, std::string> map) {
      return [map](std::string_view key) -> std::optional<std::string> {
        auto it = map.find(std::string(key));
        if (it == map.end()) return std::nullopt;
        return it->second;
      };
    };
    hooks_.localVariable = table({{"who", "kyle"},
                                  {"place", "rune+2"},
                                  {"side", "gald"},
                                  {"job", "knight"},
                                  {"kin", "elf"},
                                  {"magic", "fire"},
                                  {"both", "shared"},
                                  {"loop", "&loop&"},
                                  {"odd", "nameless"}});
    hooks_.unitName = table({{"kyle", Cp("カイル")}, {"shared", "unit"}});
    hooks_.spotName = table({{"rune", Cp("ルーン村")}, {"shared", "spot"}});
    hooks_.powerName = table({{"gald", Cp("ガルド帝国")}});
  }
  std::string Expand(std::string text) {
    ExpandNameRefs(text, *data_, hooks_);
    return text;
  }
  NameRefHooks hooks_;
};

TEST_F(NameRefsTest, LookupOrder) {
  struct {
    const char* in;
    std::string out;
  } cases[] = {
      {"&who& arrives", Cp("カイル") + " arrives"},
      {"&@who&", Cp("カイル")},      // with the local's "@"
      {"&place&", Cp("ルーン村")},   // the spot, by the text before "+"
      {"&side&", Cp("ガルド帝国")},  // the power
      {"&both&", "unit"},            // a unit before a spot
      {"&job&/&kin&/&magic&", "Knight/Elf/Fireball"},
      {"&odd&", "0"},  // a class without a name: the variable
      {"no refs", "no refs"},
  };
  for (const auto& c : cases) EXPECT_EQ(Expand(c.in), c.out) << c.in;
}

TEST_F(NameRefsTest, UnknownKeysGiveTheScriptVariablesNumber) {
  data_->SetVar("gold", 350, true);
  EXPECT_EQ(Expand("You have &gold& coins"), "You have 350 coins");
  EXPECT_EQ(Expand("&fresh&"), "0");
  EXPECT_TRUE(data_->HasVar("fresh"));  // made with 0
}

TEST_F(NameRefsTest, AnUnclosedReferenceEndsTheExpansion) {
  EXPECT_EQ(Expand("&who& and &who"), Cp("カイル") + " and &who");
  EXPECT_EQ(Expand("just &"), "just &");
}

TEST_F(NameRefsTest, TwoByteCharactersAreSteppedOverWhole) {
  const std::string text = Cp("「&who&」と&who&");
  EXPECT_EQ(Expand(text), Cp("「カイル」とカイル"));
  // A lead byte at the very end stops the scan without reading past it.
  std::string cut = "&who&" + std::string(1, '\x82');
  EXPECT_EQ(Expand(cut), Cp("カイル") + "\x82");
}

TEST_F(NameRefsTest, ReplacementsAreExpandedAgain) {
  data_->SetVar("n", 7, true);
  hooks_.unitName = [](std::string_view key) -> std::optional<std::string> {
    if (key == "kyle") return std::string("Sir &n&");
    return std::nullopt;
  };
  EXPECT_EQ(Expand("&who&"), "Sir 7");
}

// A reference whose replacement brings it back stops after a bounded number
// of replacements instead of running for ever.
TEST_F(NameRefsTest, SelfExpandingReferenceStops) {
  hooks_.unitName = [](std::string_view key) -> std::optional<std::string> {
    if (key == "&loop&") return std::string("[&loop&]");
    return std::nullopt;
  };
  const std::string out = Expand("&loop&");
  EXPECT_EQ(out.size(), std::string("[]").size() * kMaxNameRefReplacements + 6);
  EXPECT_EQ(out.substr(0, 3), "[[[");
}

}  // namespace
