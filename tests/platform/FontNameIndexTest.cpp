// The index of registered faces' names finds what a walk of every file's
// faces and names would, the copy registered last winning, at the cost of
// a walk down one tree.

#include "platform/gdi/FontNameIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace platform {
namespace {

// The registry as a walk would see it: each copy's faces' names and its
// latest registration; a name finds the first face giving it of the copy
// registered last (ASCII case ignored).
struct Walk {
  std::map<std::uint64_t, std::vector<std::vector<std::string>>> faces;
  std::map<std::uint64_t, std::uint64_t> latest;

  static std::string Lower(std::string text) {
    for (char& c : text)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
  }

  std::optional<FontNameIndex::Found> Find(const std::string& name) const {
    std::optional<FontNameIndex::Found> found;
    std::uint64_t best = 0;
    for (const auto& [copy, lists] : faces) {
      if (found && latest.at(copy) < best) continue;
      for (std::uint32_t face = 0; face < lists.size(); ++face) {
        bool gives = false;
        for (const std::string& given : lists[face]) gives |= Lower(given) == Lower(name);
        if (!gives) continue;
        found = FontNameIndex::Found{copy, face};
        best = latest.at(copy);
        break;
      }
    }
    return found;
  }
};

// Copies come and go and move to later or earlier registrations, as files
// are registered, linked and replaced; after each step every name finds
// what the walk finds.
TEST(FontNameIndexTest, ALookUpFindsWhatAWalkOfEveryFaceFinds) {
  const std::vector<std::string> pool = {"Gothic", "GOTHIC", "Mincho", "Sans", "Serif",
                                         "Probe",  "probe",  "Mono",   "Ui",   "Bold"};
  std::mt19937 random(11);
  FontNameIndex index;
  Walk walk;
  std::uint64_t order = 0, copies = 0;
  // Lists the faces of a copy share, as a collection's faces share one.
  std::vector<std::vector<std::string>> kept;
  kept.reserve(10000);
  for (int step = 0; step < 3000; ++step) {
    const int what = static_cast<int>(random() % 4);
    if (what == 0 || walk.faces.empty()) {
      const std::uint64_t copy = ++copies;
      std::vector<const std::vector<std::string>*> lists;
      std::vector<std::vector<std::string>> given;
      const int faces = 1 + static_cast<int>(random() % 3);
      for (int face = 0; face < faces; ++face) {
        if (face > 0 && random() % 2 == 0) {
          lists.push_back(lists.back());
          given.push_back(given.back());
          continue;
        }
        std::vector<std::string> names;
        for (int n = static_cast<int>(random() % 3); n >= 0; --n)
          names.push_back(pool[random() % pool.size()]);
        kept.push_back(names);
        lists.push_back(&kept.back());
        given.push_back(names);
      }
      index.Add(copy, ++order, lists);
      walk.faces[copy] = given;
      walk.latest[copy] = order;
    } else {
      auto it = walk.faces.begin();
      std::advance(it, random() % walk.faces.size());
      const std::uint64_t copy = it->first;
      if (what == 1) {
        index.Move(copy, ++order);  // a link to it registered
        walk.latest[copy] = order;
      } else if (what == 2) {
        // One of its files replaced: it falls back to an earlier one.
        const std::uint64_t earlier = walk.latest[copy] - 1 - random() % 3;
        bool taken = false;
        for (const auto& [other, at] : walk.latest) taken |= other != copy && at == earlier;
        if (earlier == 0 || taken) continue;
        index.Move(copy, earlier);
        walk.latest[copy] = earlier;
      } else {
        index.Remove(copy);
        walk.faces.erase(copy);
        walk.latest.erase(copy);
      }
    }
    for (const std::string& name : pool) {
      const auto found = index.Find(name);
      const auto expected = walk.Find(name);
      ASSERT_EQ(found.has_value(), expected.has_value()) << name << " at step " << step;
      if (!found) continue;
      EXPECT_EQ(found->copy, expected->copy) << name << " at step " << step;
      EXPECT_EQ(found->face, expected->face) << name << " at step " << step;
    }
  }
  EXPECT_FALSE(index.Find("Missing"));
}

// A look-up compares the name asked for with those on one path down the
// tree: moving a copy, as a link to it does, changes no comparison, and
// the names of every copy added cost at most the tree's depth more.
TEST(FontNameIndexTest, ALookUpComparesNoMoreNamesThanTheTreeIsDeep) {
  FontNameIndex index;
  std::vector<std::vector<std::string>> lists(1000);
  std::uint64_t order = 0;
  for (int copy = 0; copy < 1000; ++copy) {
    for (int name = 0; name < 16; ++name)
      lists[copy].push_back("Family " + std::to_string(copy) + " " + std::to_string(name));
    index.Add(copy + 1, ++order, {&lists[copy], &lists[copy]});
  }
  const auto compared = [&](const std::string& name) {
    const std::uint64_t before = index.Compared();
    index.Find(name);
    return index.Compared() - before;
  };
  const std::uint64_t found = compared("family 500 7");
  const std::uint64_t missing = compared("family 500 7x");
  const double depth = 2 * std::log2(16000.0 + 1) + 1;
  EXPECT_LE(static_cast<double>(found), depth);
  EXPECT_LE(static_cast<double>(missing), depth);
  for (int copy = 1; copy <= 1000; ++copy) index.Move(copy, ++order);
  EXPECT_EQ(compared("family 500 7"), found);
  EXPECT_EQ(compared("family 500 7x"), missing);
  EXPECT_EQ(index.Find("FAMILY 3 2")->copy, 4u);
}

}  // namespace
}  // namespace platform
