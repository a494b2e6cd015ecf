// The registry of a scenario's fonts finds a face by its name at a cost
// that does not grow with what is registered, keeps the names of files of
// the same bytes once, and lets the file registered last win a name.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/Font.h"
#include "platform/gdi/PrivateFonts.h"
#include "support/TempDir.h"
#include "support/TrueTypeFiles.h"

namespace platform {
namespace {

using testsupport::PlainFace;
using testsupport::TrueTypeFace;
using testsupport::TrueTypeFont;

// 250 letters every name starts with.
const std::string& Stem() {
  static const std::string stem = "Named" + std::string(245, 'x');
  return stem;
}

// Names of 255 letters that differ from one another in their last five.
std::string NameOf(int face, int name) {
  std::string tail = std::to_string(100000 + face * 100 + name).substr(1);
  return Stem() + tail;
}

// A collection of faces each giving 64 names of its own.
std::string ManyNamedCollection(int faces) {
  std::vector<TrueTypeFace> written;
  for (int face = 0; face < faces; ++face) {
    std::vector<std::string> names;
    for (int name = 0; name < 64; ++name) names.push_back(NameOf(face, name));
    TrueTypeFace one = PlainFace("Named");
    one.tables["name"] = testsupport::FamilyNameTable(names, 64);
    written.push_back(one);
  }
  return testsupport::TrueTypeCollection(written, static_cast<std::uint32_t>(faces));
}

class PrivateFontRegistryTest : public ::testing::Test {
 protected:
  void TearDown() override { ClearPrivateFontFiles(); }

  static std::uint64_t Compared(const std::string& family) {
    const std::uint64_t before = PrivateFontNamesCompared();
    FindPrivateFont(family);
    return PrivateFontNamesCompared() - before;
  }

  testsupport::TempDir dir_;
};

// A look-up compared every name of every face of every file: hundreds of
// links to one collection of faces of many long names, alike but for
// their last letters, made one look-up take seconds. Now it compares the
// same names whether one file or hundreds are registered, and a few more
// for a registry of many other files.
TEST_F(PrivateFontRegistryTest, ALookUpComparesAsManyNamesWhateverIsRegistered) {
  const std::filesystem::path one = dir_.Write("one.ttc", ManyNamedCollection(8));
  ASSERT_EQ(RegisterPrivateFontFile(one.string()), FontFileOutcome::Registered);
  const std::string missing = Stem() + "zzzzz";
  const std::string given = NameOf(7, 63);
  const std::uint64_t missed = Compared(missing);
  const std::uint64_t found = Compared(given);
  const double depth = 2 * std::log2(8 * 64 + 1) + 1;
  EXPECT_LE(static_cast<double>(missed), depth);
  EXPECT_LE(static_cast<double>(found), depth);

  for (int i = 0; i < 200; ++i) {
    const std::filesystem::path link = dir_.Path() / ("link" + std::to_string(i) + ".ttc");
    std::filesystem::create_hard_link(one, link);
    ASSERT_EQ(RegisterPrivateFontFile(link.string()), FontFileOutcome::Registered);
  }
  EXPECT_EQ(Compared(missing), missed);
  EXPECT_EQ(Compared(given), found);
  EXPECT_EQ(FindPrivateFontFile(given), (dir_.Path() / "link199.ttc").string());

  for (int i = 0; i < 100; ++i) {
    const std::string family = "Other " + std::to_string(i);
    const std::filesystem::path file =
        dir_.Write("other" + std::to_string(i) + ".ttf", TrueTypeFont(PlainFace(family)));
    ASSERT_EQ(RegisterPrivateFontFile(file.string()), FontFileOutcome::Registered);
  }
  const double deeper = 2 * std::log2(8 * 64 + 100 + 1) + 1;
  EXPECT_LE(static_cast<double>(Compared(missing)), deeper);
  EXPECT_LE(static_cast<double>(Compared(given)), deeper);
  EXPECT_TRUE(FindPrivateFont("other 42"));
}

// Files of the same bytes (a hard link, a symbolic link, a copy) share one
// copy: their names are held once, and listed once, and the file
// registered last is the one a name finds.
TEST_F(PrivateFontRegistryTest, FilesOfTheSameBytesHoldTheirNamesOnce) {
  const std::string bytes = TrueTypeFont(PlainFace("Probe Sans"));
  const std::filesystem::path first = dir_.Write("first.ttf", bytes);
  ASSERT_EQ(RegisterPrivateFontFile(first.string()), FontFileOutcome::Registered);
  const std::uint64_t held = PrivateFontBytes();
  const std::vector<std::string> families = PrivateFontFamilies();

  std::filesystem::create_hard_link(first, dir_.Path() / "hard.ttf");
  std::filesystem::create_symlink(first, dir_.Path() / "soft.ttf");
  dir_.Write("copy.ttf", bytes);
  for (const char* name : {"hard.ttf", "soft.ttf", "copy.ttf"}) {
    const std::string file = (dir_.Path() / name).string();
    ASSERT_EQ(RegisterPrivateFontFile(file), FontFileOutcome::Registered) << name;
    EXPECT_EQ(FindPrivateFontFile("Probe Sans"), file);
    EXPECT_EQ(PrivateFontBytes(), held) << name;
    EXPECT_EQ(PrivateFontFamilies(), families) << name;
  }
  // Registered again as it was, a file takes no name back (the first
  // changed when a link was made to it).
  ASSERT_EQ(RegisterPrivateFontFile((dir_.Path() / "hard.ttf").string()),
            FontFileOutcome::Registered);
  EXPECT_EQ(FindPrivateFontFile("Probe Sans"), (dir_.Path() / "copy.ttf").string());
}

// The file registered last wins a name that others give too; when its
// file changes to give other names, the name falls back to the file that
// gives it and was registered last before.
TEST_F(PrivateFontRegistryTest, TheFileRegisteredLastWinsAName) {
  const auto font = [](const std::vector<std::string>& names) {
    TrueTypeFace face = PlainFace("Unused");
    face.tables["name"] =
        testsupport::FamilyNameTable(names, static_cast<std::uint32_t>(names.size()));
    return TrueTypeFont(face);
  };
  struct Step {
    const char* file;
    std::vector<std::string> names;  // written and registered
    // The file each name finds after it (none when empty).
    std::vector<std::pair<std::string, std::string>> found;
  };
  const std::vector<Step> steps = {
      {"a.ttf", {"Shared", "Alpha"}, {{"shared", "a.ttf"}, {"Alpha", "a.ttf"}}},
      {"b.ttf", {"Beta", "SHARED"}, {{"Shared", "b.ttf"}, {"alpha", "a.ttf"}}},
      {"c.ttf", {"Gamma"}, {{"Shared", "b.ttf"}, {"Gamma", "c.ttf"}}},
      {"a.ttf", {"Shared", "Alpha", "Again"}, {{"Shared", "a.ttf"}, {"Again", "a.ttf"}}},
      {"a.ttf", {"Alpha"}, {{"Shared", "b.ttf"}, {"Again", ""}, {"Alpha", "a.ttf"}}},
      {"b.ttf", {"Beta"}, {{"Shared", ""}, {"Beta", "b.ttf"}, {"Gamma", "c.ttf"}}},
  };
  int written = 0;
  for (const Step& step : steps) {
    // Each version of a file a size of its own, so that its stamp changes.
    std::string bytes = font(step.names) + std::string(4 * ++written, '\0');
    const std::filesystem::path file = dir_.Write(step.file, bytes);
    ASSERT_EQ(RegisterPrivateFontFile(file.string()), FontFileOutcome::Registered);
    for (const auto& [name, expected] : step.found) {
      const std::optional<std::string> found = FindPrivateFontFile(name);
      if (expected.empty()) {
        EXPECT_FALSE(found) << name << " after " << step.file;
      } else {
        EXPECT_EQ(found, (dir_.Path() / expected).string()) << name << " after " << step.file;
      }
    }
  }
}

}  // namespace
}  // namespace platform
