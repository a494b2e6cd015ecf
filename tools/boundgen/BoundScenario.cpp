#include "BoundScenario.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "BoundFiles.h"
#include "core/ScriptLimitError.h"
#include "core/image/ImageFile.h"
#include "core/sound/SePlayer.h"
#include "core/texture/TextureBudget.h"
#include "core/texture/TextureGrid.h"
#include "event/LocalVariables.h"
#include "platform/audio/MidiMusic.h"
#include "platform/gdi/fontfile/FontFileBounds.h"
#include "script/reader/ScriptFileReader.h"
#include "script/tree/ScriptDatabase.h"
#include "script/vars/ScriptVariables.h"

namespace fs = std::filesystem;

namespace boundgen {

namespace {

struct KindName {
  Kind kind;
  const char* name;
};

constexpr KindName kKindNames[] = {
    {Kind::Script, "script"},
    {Kind::Variables, "variables"},
    {Kind::Units, "units"},
    {Kind::Pictures, "pictures"},
    {Kind::MapPicture, "map_picture"},
    {Kind::Fonts, "fonts"},
    {Kind::Sounds, "sounds"},
    {Kind::Music, "music"},
    {Kind::Maps, "maps"},
};

// The text every value and list entry the scripts make holds: long enough
// that the room each takes besides is not the most of it.
constexpr std::size_t kTextBytes = 100;
// What the scripts leave of a bound, so that the default scenario's own
// events can still write their few values and records.
constexpr std::uint64_t kMarginBytes = std::uint64_t{4} << 20;
constexpr std::size_t kMarginUnits = 2048;
// The most entries one list the scripts build holds: it and the list it is
// doubled from fill the event-local lists to their bound less the margin.
constexpr std::uint64_t kMostListEntries =
    (LocalVariables::kMostBytes - kMarginBytes) / (2 * (kTextBytes + 32));

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// Replaces the line holding `key =` in a cp932 script (the key is ASCII) by
// `key = value`; adds it after the first line that opens `opening` when no
// line holds it.
void SetKey(std::string& text, const std::string& key, const std::string& value,
            const std::string& opening) {
  std::istringstream lines(text);
  std::string out, line;
  bool set = false;
  while (std::getline(lines, line)) {
    const std::size_t at = line.find_first_not_of(" \t");
    if (!set && at != std::string::npos && line.compare(at, key.size(), key) == 0 &&
        line.find('=', at) != std::string::npos &&
        line.find_first_not_of(" \t", at + key.size()) == line.find('=', at)) {
      out += "\t" + key + " = " + value + "\n";
      set = true;
      continue;
    }
    out += line + "\n";
  }
  if (!set) {
    const std::size_t open = out.find(opening);
    const std::size_t end = out.find('\n', open);
    if (open != std::string::npos && end != std::string::npos)
      out.insert(end + 1, "\t" + key + " = " + value + "\n");
  }
  text = out;
}

// Statements that leave the local @zs holding `count` copies of the text,
// by doubling @zc.
std::string BuildList(std::uint64_t count) {
  std::string s = "\tclear(@zs)\n\tsetv(@zc, " + std::string(kTextBytes, 'z') + ")\n";
  for (std::uint64_t bit = 1; bit <= count; bit <<= 1) {
    if (count & bit) s += "\taddv(@zs, @zc)\n";
    if ((bit << 1) <= count) s += "\taddv(@zc, @zc)\n";
  }
  return s + "\tclear(@zc)\n";
}

// Script variables filled to their bound less the margin, an eighth of it as
// a saved list (setPM: a variable of its own).
std::string VariableStatements() {
  const std::string z(kTextBytes, 'z');
  std::uint64_t left = kMostVariableBytes - kMarginBytes;
  const std::uint64_t listValue = ScriptVariables::BytesOf("_pm_zpm", z);
  const std::uint64_t listValues = std::min(left / 8 / listValue, kMostListEntries);
  std::string s = BuildList(listValues) + "\tsetPM(zpm, @zs)\n\tclear(@zs)\n\twait(1)\n";
  left -= listValues * listValue;
  for (int n = 0;; ++n) {
    const std::string name = "zv" + std::to_string(n);
    const std::uint64_t values =
        std::min(left / ScriptVariables::BytesOf(name, z), kMostListEntries);
    if (values == 0) break;
    s += BuildList(values) + "\tsetud(" + name + ", @zs)\n\tclear(@zs)\n\twait(1)\n";
    left -= values * ScriptVariables::BytesOf(name, z);
  }
  return s;
}

// Units made to the world's bound less the margin, a thousand a few frames.
std::string UnitStatements() {
  const std::size_t units = kMostUnits - kMarginUnits;
  constexpr std::size_t kBatch = 1000;
  std::string s;
  s += "\tset(zun, 0)\n\twhile (zun < " + std::to_string(units / kBatch) + ") {\n";
  s += "\t\tset(zum, 0)\n\t\twhile (zum < " + std::to_string(kBatch) +
       ") {\n\t\t\taddUnit(soldier, altea)\n\t\t\tadd(zum, 1)\n\t\t}\n";
  s += "\t\tadd(zun, 1)\n\t\twait(2)\n\t}\n";
  return s;
}

// The largest power-of-two side of a square picture within the most pixels.
std::int32_t MostSquareSide() {
  std::int32_t side = 1;
  while (static_cast<std::int64_t>(side) * 2 * side * 2 <= kMostPicturePixels) side *= 2;
  return side;
}

}  // namespace

std::vector<Kind> AllKinds() {
  std::vector<Kind> kinds;
  for (const KindName& k : kKindNames) kinds.push_back(k.kind);
  return kinds;
}

const char* NameOf(Kind kind) {
  for (const KindName& k : kKindNames)
    if (k.kind == kind) return k.name;
  return "";
}

std::optional<Kind> KindNamed(std::string_view name) {
  for (const KindName& k : kKindNames)
    if (name == k.name) return k.kind;
  return std::nullopt;
}

bool WriteBoundScenario(const fs::path& repo, const fs::path& root, const std::vector<Kind>& kinds,
                        std::string& error) {
  auto has = [&kinds](Kind kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
  };
  std::error_code failed;
  fs::create_directories(root, failed);
  for (const char* folder : {"a_default", "a_system"}) {
    fs::remove_all(root / folder, failed);
    fs::copy(repo / folder, root / folder, fs::copy_options::recursive, failed);
    if (failed) {
      error = "cannot copy " + (repo / folder).string() + ": " + failed.message();
      return false;
    }
  }
  const fs::path scenario = root / "a_default";
  const fs::path scripts = scenario / "script" / "main";
  std::string context = ReadText(scripts / "context.dat");
  std::string event = "event zz_bound {\n";

  if (has(Kind::Variables)) event += VariableStatements();
  if (has(Kind::Units)) event += UnitStatements();
  if (has(Kind::Pictures)) {
    const std::int32_t side = MostSquareSide();
    const std::uint64_t pictureBytes = std::uint64_t{4} * side * side;
    const std::int64_t shown = std::clamp<std::int64_t>(
        static_cast<std::int64_t>(kMostPictureBytes / pictureBytes), 1, kMostPictureScreens - 1);
    for (std::int64_t i = 0; i <= shown; ++i) {
      if (!WritePicture(scenario / "picture" / ("zz_big" + std::to_string(i) + ".png"), side,
                        side)) {
        error = "cannot write a picture";
        return false;
      }
    }
    if (!WritePicture(scenario / "image" / "zz_back.png", side, side)) {
      error = "cannot write the background";
      return false;
    }
    for (std::int64_t i = 0; i < shown; ++i)
      event +=
          "\tpicture(zz_big" + std::to_string(i) + ", " + std::to_string(30 + 10 * i) + ", 50)\n";
    event += "\tbg(zz_back)\n\twait(100)\n\thideImage(zz_big0, 1)\n\twait(5)\n";
    event += "\tpicture(zz_big" + std::to_string(shown) + ", 50, 50)\n";
  }
  // The world at its bounds saved, as a watched game saves it every turn.
  event += "\tsave()\n}\n";

  if (has(Kind::MapPicture)) {
    const std::int32_t width = kGridMostSide;
    const auto height = static_cast<std::int32_t>(kMostMapPicturePixels / width);
    if (!WritePicture(scenario / "image" / "world.png", width, height)) {
      error = "cannot write the map picture";
      return false;
    }
  }
  if (has(Kind::Fonts)) {
    const fs::path sources[] = {
        "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
        "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
        "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf",
        "/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf",
    };
    std::uint64_t smallest = ~std::uint64_t{0};
    for (const fs::path& source : sources)
      smallest = std::min<std::uint64_t>(smallest, fs::file_size(source, failed));
    if (failed) {
      error = "the IPA fonts are not installed (fonts-ipafont-gothic, fonts-ipafont-mincho)";
      return false;
    }
    // Past the copies' bound by two files, so that the list meets it.
    const std::uint64_t files = platform::kMostRegisteredFontBytes / smallest + 2;
    std::string list;
    for (std::uint64_t n = 0; n < files; ++n) {
      const std::string name = "zz_font" + std::to_string(n) + ".ttf";
      if (!CopyFontMadeUnique(sources[n % 4], scenario / "image" / name, static_cast<int>(n))) {
        error = "cannot copy a font";
        return false;
      }
      list += (n == 0 ? "" : ", ") + name;
    }
    SetKey(context, "font_file", list, "context {");
  }
  if (has(Kind::Sounds)) {
    for (const fs::directory_entry& file : fs::directory_iterator(scenario / "sound")) {
      if (file.path().extension() != ".wav") continue;
      if (!WriteWave(file.path(), SePlayer::kMostFileBytes, 8, 192000)) {
        error = "cannot write a sound";
        return false;
      }
    }
    SetKey(context, "sound_count", std::to_string(SePlayer::MaxBuffersPerEffect), "context {");
  }
  if (has(Kind::Music)) {
    // Tones a channel over a little noise.
    std::minstd_rand random(7);
    const auto tones = [&random](long frame, int channel) {
      const double t = static_cast<double>(frame) / 192000;
      return static_cast<float>(0.2 * std::sin(2 * M_PI * (220.0 + 55.0 * channel) * t)) +
             static_cast<float>(random() % 1000) / 50000.0f;
    };
    if (!WriteOgg(scenario / "bgm" / "world1.ogg", 8, 192000, 20, 0.1f, tones)) {
      error = "cannot write the Ogg music";
      return false;
    }
    SetKey(context, "world_bgm", "world1", "context {");
    for (const char* piece : {"battle1.mid", "battle2.mid", "dungeon.mid"}) {
      if (!WriteDenseMidi(scenario / "bgm" / piece, platform::MidiMusic::kMostFileBytes)) {
        error = "cannot write a MIDI piece";
        return false;
      }
    }
  }
  if (has(Kind::Maps)) {
    const std::string floor = "zzfloor";
    const std::string object = "zzbush";
    std::string fieldNames;
    for (const fs::directory_entry& file : fs::directory_iterator(scenario / "stage")) {
      if (file.path().extension() != ".map") continue;
      if (!WriteFullMap(file.path(), file.path(), floor, object)) {
        error = "cannot write the map " + file.path().string();
        return false;
      }
    }
    // The names the maps give, as long as WriteFullMap made them.
    const std::string map = ReadText(scenario / "stage" / "forest.map");
    const std::size_t at = map.find(floor);
    const std::size_t end = map.find_first_of("\xFE\xFF", at);
    const std::size_t length = end - at;
    const std::string floorName = map.substr(at, length);
    const std::string objectName = (object + std::string(length, 'o')).substr(0, length);
    WriteText(scripts / "zz_bound_field.dat",
              "field " + floorName +
                  " {\n\timage = grass\n\tattr = grass\n\tcolor = 96, 152, 72\n}\n\n" + "object " +
                  objectName + " {\n\timage = bush\n\tw = 32\n\th = 24\n}\n");
  }

  WriteText(scripts / "context.dat", context);
  WriteText(scripts / "zz_bound_case.dat", event);
  std::string world = ReadText(scripts / "event_world.dat");
  const std::string opening = "world frontier_world {\n";
  const std::size_t at = world.find(opening);
  if (at == std::string::npos) {
    error = "no world event in event_world.dat";
    return false;
  }
  world.insert(at + opening.size(), "\tif (yet(zz_bound)) {\n\t\tevent(zz_bound)\n\t}\n");
  WriteText(scripts / "event_world.dat", world);

  if (has(Kind::Script)) {
    // Calls of ten arguments, never run: the densest statements, up to what
    // the database may hold with the other files, as its reader counts it.
    ScriptDatabase database;
    ScriptFileReader reader(database);
    reader.BeginPass(false);
    for (const fs::directory_entry& file : fs::directory_iterator(scripts))
      reader.ParseText(ReadText(file.path()), file.path().string());
    const std::uint64_t others = reader.HeldBytes();
    const std::string head = "event zz_bound_dense {\n", tail = "}\n";
    const std::string line = "a(a,a,a,a,a,a,a,a,a,a)\n";
    constexpr std::uint64_t kSampleLines = 1000;
    std::string sample = "event zz_sample {\n";
    for (std::uint64_t n = 0; n < kSampleLines; ++n) sample += line;
    reader.ParseText(sample + tail, "sample.dat");
    const std::uint64_t perLine = (reader.HeldBytes() - others + kSampleLines - 1) / kSampleLines;
    const std::uint64_t room = ScriptFileReader::kMostScriptHeldBytes - others - kMarginBytes / 4;
    std::string dense = head;
    dense.reserve(room / perLine * line.size() + 64);
    for (std::uint64_t n = room / perLine; n > 0; --n) dense += line;
    WriteText(scripts / "zz_bound_dense.dat", dense + tail);
  }
  return true;
}

}  // namespace boundgen
