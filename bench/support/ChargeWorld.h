#pragma once

// The world the charge benchmark runs its statements in: a copy of the
// default scenario (its thirteen territories and five powers stay, for the
// ordinary rows) with generated regions beside it, each for one scale of
// the searches a statement may do:
//   - a grid of 1,000 territories ("g0" … "g999", 40 × 25, roads to the
//     right and below) held by power "gridp", ten soldiers in each: a power
//     of 1,000 territories and 10,000 units;
//   - a grid of 100 territories ("m0" … "m99", 10 × 10) held by "midp";
//   - a star of 100 spokes ("t1_0" …) round "h1" and one of 1,000 spokes
//     ("t2_0" …) round "h2", held by "starp1" and "starp2";
//   - a power "lonep" that holds one territory far from every road;
//   - two powers at war's reach, "warred" at "wr" and "warblue" at "wb" (a
//     road between them, the plain battle map), each with a talent that
//     leads a troop of eight soldiers ("war_red_hero", "war_blue_hero") and
//     300 soldiers more: the war between them is the running battle of the
//     battle rows; "war_trooper" and "war_big_troop" (a leader of 200 of
//     them) are the troops its events add.
// The scenario's own statements show every territory and road, so the
// strategy map's real road searches see them, and a 4096 × 4096 PNG picture
// "big4k" is made in its image, face and picture folders.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace charge {

inline constexpr int kGridColumns = 40;
inline constexpr int kGridRows = 25;
inline constexpr int kGridSpots = kGridColumns * kGridRows;
inline constexpr int kSoldiersPerGridSpot = 10;
inline constexpr int kMidColumns = 10;
inline constexpr int kMidSpots = kMidColumns * kMidColumns;
inline constexpr int kSmallStar = 100;
inline constexpr int kLargeStar = 1000;
inline constexpr int kBigPicture = 4096;
// The soldiers each side of the war brings besides its hero's troop.
inline constexpr int kWarSoldiers = 300;
inline constexpr int kHeroFollowers = 8;
// The troop a battle event may put on the field: a leader of this many
// "war_trooper"s ("war_big_troop"); a "war_trooper" alone is a troop of one.
inline constexpr int kBigTroop = 200;

inline std::string GridSpot(int i) {
  return "g" + std::to_string(i);
}
inline std::string MidSpot(int i) {
  return "m" + std::to_string(i);
}
inline std::string Spoke(int star, int i) {
  return "t" + std::to_string(star) + "_" + std::to_string(i);
}

namespace detail {

inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteAll(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Names joined by ", ", a line break after every twentieth.
inline std::string JoinNames(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i != 0) text += i % 20 == 0 ? ",\n\t\t" : ", ";
    text += names[i];
  }
  return text;
}

struct Region {
  std::vector<std::string> spots;
  std::vector<std::pair<std::string, std::string>> roads;
};

inline Region Grid(int columns, int rows, std::string (*name)(int)) {
  Region region;
  for (int i = 0; i < columns * rows; ++i) {
    region.spots.push_back(name(i));
    if ((i + 1) % columns != 0) region.roads.emplace_back(name(i), name(i + 1));
    if (i + columns < columns * rows) region.roads.emplace_back(name(i), name(i + columns));
  }
  return region;
}

inline Region Star(int star, int spokes) {
  Region region;
  const std::string hub = "h" + std::to_string(star);
  region.spots.push_back(hub);
  for (int i = 0; i < spokes; ++i) {
    region.spots.push_back(Spoke(star, i));
    region.roads.emplace_back(hub, Spoke(star, i));
  }
  return region;
}

// A picture of the size with every pixel set (a colour ramp, so that the
// file compresses as a real picture does not).
inline bool WritePicture(const std::filesystem::path& path, int size) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return false;
  auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
  for (int y = 0; y < size; ++y) {
    std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < size; ++x) {
      row[4 * x] = static_cast<std::uint8_t>(x * 7 + y);
      row[4 * x + 1] = static_cast<std::uint8_t>(x ^ y);
      row[4 * x + 2] = static_cast<std::uint8_t>(y * 3);
      row[4 * x + 3] = 255;
    }
  }
  const bool written = IMG_SavePNG(surface, path.string().c_str()) == 0;
  SDL_FreeSurface(surface);
  return written;
}

}  // namespace detail

// Lays the scenario out below root (a_default and a_system copied from the
// source tree, the generated script and picture added). An error text, or
// empty when it worked.
inline std::string LayOutWorld(const std::filesystem::path& source,
                               const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(root, ec);
  for (const char* folder : {"a_default", "a_system"}) {
    fs::copy(source / folder, root / folder, fs::copy_options::recursive, ec);
    if (ec) return "cannot copy " + (source / folder).string() + ": " + ec.message();
  }
  using detail::Region;
  std::vector<Region> regions;
  regions.push_back(detail::Grid(kGridColumns, kGridRows, &GridSpot));
  regions.push_back(detail::Grid(kMidColumns, kMidColumns, &MidSpot));
  regions.push_back(detail::Star(1, kSmallStar));
  regions.push_back(detail::Star(2, kLargeStar));
  regions.push_back(Region{{"lone"}, {}});
  const char* powers[] = {"gridp", "midp", "starp1", "starp2", "lonep"};

  // The event that the rows of event, call and routine start.
  std::string script =
      "// Generated by the charge benchmark.\nevent charge_target {\n\tadd(charge_called, 1)\n}\n";
  std::vector<std::string> allSpots;
  std::string shown;
  std::string powerList;
  for (const char* power : powers) powerList += std::string(", ") + power;
  for (std::size_t r = 0; r < regions.size(); ++r) {
    const Region& region = regions[r];
    const std::string power = powers[r];
    // Rows of territories on the map, 24 pixels apart, below the scenario's.
    for (std::size_t i = 0; i < region.spots.size(); ++i) {
      const std::string& id = region.spots[i];
      allSpots.push_back(id);
      script += "spot " + id + " {\n\tname = " + id +
                "\n\tx = " + std::to_string(40 + static_cast<int>(i % 40) * 24) + "\n\ty = " +
                std::to_string(1200 + static_cast<int>(r) * 700 + static_cast<int>(i / 40) * 24) +
                "\n\tgain = 10\n\tcapacity = 24\n";
      if (r == 0) {
        std::vector<std::string> soldiers(kSoldiersPerGridSpot, "soldier");
        script += "\tmember = " + detail::JoinNames(soldiers) + "\n";
      }
      script += "}\n";
      shown += "\tshowSpot(" + id + ")\n";
    }
    for (const auto& [a, b] : region.roads) shown += "\tlinkSpot(" + a + ", " + b + ")\n";
    script +=
        "unit " + power + "_master {\n\tclass = soldier\n\ttalent = on\n\tface = soldier\n}\n";
    script += "power " + power + " {\n\tname = " + power + "\n\tmaster = " + power +
              "_master\n\tflag = free1\n\thome = " + region.spots.front() +
              "\n\tmerce = soldier\n\tstaff = human, soldier\n\tmember = " +
              detail::JoinNames(region.spots) + "\n}\n";
  }
  // The two powers of the war, side by side below the other regions.
  const char* warPowers[][3] = {{"warred", "wr", "war_red_hero"},
                                {"warblue", "wb", "war_blue_hero"}};
  for (int side = 0; side < 2; ++side) {
    const auto& [power, spot, hero] = warPowers[side];
    std::vector<std::string> members(kWarSoldiers + 1, "soldier");
    members.front() = hero;
    script += "unit " + std::string(hero) +
              " {\n\tclass = soldier\n\ttalent = on\n\tface = soldier\n\tmember = soldier*" +
              std::to_string(kHeroFollowers) + "\n}\n";
    script += "spot " + std::string(spot) + " {\n\tname = " + spot +
              "\n\tx = " + std::to_string(100 + side * 48) +
              "\n\ty = 4800\n\tgain = 10\n\tcapacity = 400\n\tmap = plain\n\tmember = " +
              detail::JoinNames(members) + "\n}\n";
    script += "power " + std::string(power) + " {\n\tname = " + power + "\n\tmaster = " + hero +
              "\n\tflag = free1\n\thome = " + spot +
              "\n\tmerce = soldier\n\tstaff = human, soldier\n\tmember = " + spot + "\n}\n";
    powerList += std::string(", ") + power;
    allSpots.push_back(spot);
    shown += "\tshowSpot(" + std::string(spot) + ")\n";
  }
  shown += "\tlinkSpot(wr, wb)\n";
  script += "unit war_trooper {\n\tclass = soldier\n\tface = soldier\n}\n";
  script += "unit war_big_troop {\n\tclass = soldier\n\tface = soldier\n\tmember = war_trooper*" +
            std::to_string(kBigTroop) + "\n}\n";
  const fs::path scripts = root / "a_default" / "script" / "main";
  detail::WriteAll(scripts / "bench_world.dat", script);

  // The scenario lists and shows them with its own.
  std::string scenario = detail::ReadAll(scripts / "scenario.dat");
  auto replace = [&scenario](const std::string& from, const std::string& to) {
    const std::size_t at = scenario.find(from);
    if (at == std::string::npos) return false;
    scenario.replace(at, from.size(), to);
    return true;
  };
  const std::string link = "\tlinkEscape(rune_village, white_port)\n";
  if (!replace("power = altea, gald, selen, tribes, mist",
               "power = altea, gald, selen, tribes, mist" + powerList) ||
      !replace("spot = altea_castle,",
               "spot = " + detail::JoinNames(allSpots) + ",\n\t\taltea_castle,") ||
      !replace("max_unit = 800", "max_unit = 100000") || !replace(link, link + shown)) {
    return "the default scenario's statement is not as the benchmark expects";
  }
  detail::WriteAll(scripts / "scenario.dat", scenario);

  const fs::path picture = root / "a_default" / "image" / "big4k.png";
  if (!detail::WritePicture(picture, kBigPicture)) {
    return std::string("cannot write the big picture: ") + SDL_GetError();
  }
  for (const char* folder : {"face", "picture"}) {
    fs::copy_file(picture, root / "a_default" / folder / "big4k.png", ec);
    if (ec) return "cannot copy the big picture: " + ec.message();
  }
  return "";
}

}  // namespace charge
