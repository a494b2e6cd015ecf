// Writes font files that stress what registering and looking up a
// scenario's fonts costs, with the tests' font writers, into a folder (a
// scenario's image/ folder, for scripts/font_case.sh), and prints what the
// context then lists: a "font_file = ..." line and, for a case that asks
// for a family, a "family = ..." line. Test tooling:
//   fontcases links DIR      one collection of 128 faces, each giving 64
//                            family names of 255 letters, and 939 hard
//                            links to it; the family asked for differs
//                            from every name in its last five letters
//   fontcases small DIR      940 small TrueType fonts, each its own family
//   fontcases names DIR      a collection of 128 faces of 65,535 name
//                            records each (some 100 MB)
//   fontcases seeds DIR      the font fuzzers' seeds as large as their
//                            inputs may be (fuzz/font_corpus)
// Each file's weighing (alone, within a list's budget) is told on standard
// error.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/fontfile/FontFileWeigher.h"
#include "support/CffFiles.h"
#include "support/TrueTypeFiles.h"

namespace {

namespace fs = std::filesystem;
using testsupport::PlainFace;
using testsupport::TrueTypeFace;

// The fuzzers' -max_len (README.md).
constexpr std::size_t kSeedBytes = 262144;

void Write(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
  const platform::WeighedFontFile weighed =
      platform::WeighFontFile({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  std::cerr << file.filename().string() << ": " << bytes.size() << " bytes, weighed "
            << (weighed.outcome == platform::FontFileOutcome::Registered
                    ? "registered"
                    : "refused (" + std::to_string(static_cast<int>(weighed.outcome)) + ")")
            << "\n";
}

std::string List(const std::vector<std::string>& names) {
  std::string line = "font_file = ";
  for (std::size_t i = 0; i < names.size(); ++i) line += (i == 0 ? "" : ", ") + names[i];
  return line;
}

const std::string& Stem() {
  static const std::string stem = "Hf" + std::string(248, 'x');
  return stem;
}

int Links(const fs::path& dir) {
  std::vector<TrueTypeFace> faces;
  for (int face = 0; face < 128; ++face) {
    std::vector<std::string> names;
    for (int name = 0; name < 64; ++name)
      names.push_back(Stem() + std::to_string(100000 + face * 100 + name).substr(1));
    TrueTypeFace one = PlainFace("Hf");
    one.tables["name"] = testsupport::FamilyNameTable(names, 64);
    faces.push_back(one);
  }
  std::vector<std::string> files = {"link0.ttc"};
  Write(dir / files[0], testsupport::TrueTypeCollection(faces, 128));
  for (int i = 1; i < 940; ++i) {
    files.push_back("link" + std::to_string(i) + ".ttc");
    fs::create_hard_link(dir / files[0], dir / files.back());
  }
  std::cout << List(files) << "\nfamily = " << Stem() << "zzzzz\n";
  return 0;
}

int Small(const fs::path& dir) {
  std::vector<std::string> files;
  for (int i = 0; i < 940; ++i) {
    files.push_back("small" + std::to_string(i) + ".ttf");
    Write(dir / files.back(), testsupport::TrueTypeFont(PlainFace("Small " + std::to_string(i))));
  }
  std::cout << List(files) << "\n";
  return 0;
}

int Names(const fs::path& dir) {
  std::vector<TrueTypeFace> faces;
  for (int face = 0; face < 128; ++face) {
    TrueTypeFace one = PlainFace("Hf Names");
    // Each face a table of its own bytes.
    one.tables["name"] = testsupport::NameRecordsTable(65535, 510) + std::string(4 * face, ' ');
    faces.push_back(one);
  }
  Write(dir / "names.ttc", testsupport::TrueTypeCollection(faces, 128));
  std::cout << List({"names.ttc"}) << "\n";
  return 0;
}

// The font file (not a collection) with a table of zeros its tables leave
// out of the copy added, so that it takes exactly kSeedBytes.
std::string Padded(const std::string& file) {
  const auto be = [&file](std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | static_cast<std::uint8_t>(file[at + i]);
    return value;
  };
  std::map<std::string, std::string> tables;
  for (std::uint32_t i = 0; i < be(4, 2); ++i) {
    const std::size_t record = 12 + 16 * i;
    tables[file.substr(record, 4)] = file.substr(be(record + 8, 4), be(record + 12, 4));
  }
  tables["DSIG"] = "";
  const std::size_t without = testsupport::SfntFile(be(0, 4), tables).size();
  tables["DSIG"] = std::string(kSeedBytes - without, '\0');
  return testsupport::SfntFile(be(0, 4), tables);
}

// Grows the face by one step (more glyphs, groups or records) until its
// file would pass kSeedBytes, then pads it to exactly that.
std::string Filled(const std::function<std::string(int)>& write) {
  int steps = 1;
  while (write(steps * 2).size() + 64 < kSeedBytes) steps *= 2;
  for (int step = steps / 2; step > 0; step /= 2)
    if (write(steps + step).size() + 64 < kSeedBytes) steps += step;
  return Padded(write(steps));
}

// The characters the font drawing fuzzer's lines hold, ASCII first.
std::vector<char32_t> DrawnCharacters() {
  std::vector<char32_t> characters;
  for (char32_t c = 0x20; c < 0x7F; ++c) characters.push_back(c);
  for (char32_t c : std::u32string(
           U"アルテア王国の軍資金は１０８０、ユニット数３１。「戦略中…」ｶﾀｶﾅ　全角ＡＢＣ"))
    characters.push_back(c);
  return characters;
}

int Seeds(const fs::path& dir) {
  const std::vector<char32_t> drawn = DrawnCharacters();
  // Glyphs of combs just under the drawing bound, each a character drawn.
  Write(dir / "max_combs.ttf", Filled([&](int glyphs) {
          TrueTypeFace face = PlainFace("Max Combs");
          face.glyphs.clear();
          for (int i = 0; i < glyphs; ++i) {
            testsupport::TrueTypeGlyph comb = testsupport::CombGlyph(46, 1000, 1000);
            if (static_cast<std::size_t>(i) < drawn.size()) comb.characters = {drawn[i]};
            face.glyphs.push_back(comb);
          }
          return testsupport::TrueTypeFont(face);
        }));
  // A character map of as many groups as the file holds.
  Write(dir / "max_map.ttf", Filled([](int groups) {
          return testsupport::TrueTypeFont(
              testsupport::WideMapFace("Max Map", static_cast<std::uint32_t>(groups)));
        }));
  // Family name records that all give one text.
  Write(dir / "max_names.ttf", Filled([](int records) {
          TrueTypeFace face = PlainFace("Max Names");
          face.tables["name"] =
              testsupport::NameRecordsTable(static_cast<std::uint32_t>(records), 300);
          return testsupport::TrueTypeFont(face);
        }));
  // CFF glyphs of long paths, the first hundred also calling a chain of
  // subroutines of 1,600 steps (a seed the fuzzers weigh in a second).
  Write(dir / "max_cff.otf", Filled([](int glyphs) {
          testsupport::CffFont font;
          font.globalSubrs = testsupport::CallChain(2, 40);
          font.charstrings.push_back(testsupport::Charstring("endchar"));
          std::string path = "0 0 rmoveto";
          for (int i = 0; i < 40; ++i) path += i % 2 == 0 ? " 10 20 rlineto" : " 10 -20 rlineto";
          for (int glyph = 1; glyph < glyphs; ++glyph)
            font.charstrings.push_back(testsupport::Charstring(
                path + (glyph < 100 ? " -107 callgsubr" : "") + " endchar"));
          return testsupport::OpenTypeCffFont(font);
        }));
  // The most faces a collection may list, each its own family.
  std::vector<TrueTypeFace> faces;
  for (int face = 0; face < 128; ++face) faces.push_back(PlainFace("Max " + std::to_string(face)));
  std::string collection = testsupport::TrueTypeCollection(faces, 128);
  faces.back().tables["DSIG"] = std::string((kSeedBytes - collection.size() - 16) & ~3u, '\0');
  collection = testsupport::TrueTypeCollection(faces, 128);
  Write(dir / "max_faces.ttc", collection);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::map<std::string, std::function<int(const fs::path&)>> cases = {
      {"links", Links}, {"small", Small}, {"names", Names}, {"seeds", Seeds}};
  if (argc != 3 || cases.count(argv[1]) == 0) {
    std::fprintf(stderr, "usage: fontcases links|small|names|seeds DIR\n");
    return 2;
  }
  fs::create_directories(argv[2]);
  return cases.at(argv[1])(argv[2]);
}
