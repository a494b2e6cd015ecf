#pragma once

// A road between two territory icons: a soft-edged band from the centre of
// one to the centre of the other, under the icons, and an edge of the road
// graph while shown. An escape road is the thinner kind that only the
// retreat and placement searches walk.

#include <array>
#include <cstdint>
#include <string>

#include "core/image/ChipUV.h"
#include "core/loop/NoDeletedObject.h"
#include "flow/MapObjectTable.h"
#include "flow/SpotElm.h"
#include "platform/gfx/CharaVertex.h"

class GameData;

class SpotPath : public SpotElm, public NoDeletedObject {
 public:
  struct Spec {
    GameWindow* window = nullptr;
    SpotElm* firstEnd = nullptr;
    std::string name;
    std::string image;
    std::int32_t alpha = 255;
  };

  // The blank road that Load fills: the ends are looked up in the table,
  // the band width read from data's settings.
  SpotPath(const MapObjectMap* table, GameData* data, bool escape = false);
  SpotPath(SpotElm* secondEnd, GameData* data, const Spec& spec, bool escape = false);
  ~SpotPath() override;

  Kind GetKind() const override { return escape_ ? Kind::EscapeRoad : Kind::Road; }
  std::int32_t BuildVertices(platform::CharaVertex* out) override;
  CharaImage GetChip() override { return CharaImage::Chip(&chip); }
  std::int32_t GetLayer() override { return -2; }
  void Show(bool force) override;
  void Hide() override;
  void Load(std::istream& in, GameWindow* window, bool skip) override;
  void Save(std::ostream& out) const override;
  std::vector<std::string> EndNames() const override { return {end1, end2}; }

  // Joins the road to its ends and lays out its band; once per road.
  void Link(SpotElm* secondEnd, GameWindow* window, SpotElm* firstEnd);

  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ChipUV chip{};
  std::array<platform::CharaVertex, 12> vertices{};
  std::string end1;
  std::string end2;
  std::string image;
  std::int32_t alpha = 255;

 private:
  const MapObjectMap* table_ = nullptr;
  GameData* data_ = nullptr;
  bool escape_ = false;
};

class SpotEscapePath : public SpotPath {
 public:
  SpotEscapePath(const MapObjectMap* table, GameData* data) : SpotPath(table, data, true) {}
  SpotEscapePath(SpotElm* secondEnd, GameData* data, const Spec& spec)
      : SpotPath(secondEnd, data, spec, true) {}
};

// The road's name: the larger territory name (bytewise), "+", the smaller;
// "_esc" appended for an escape road.
std::string RoadName(const std::string& a, const std::string& b, bool escape);

// The half width of a road's band in pixels from the settings
// "bold_spotpath" (default 350) and "bold_escapepath" (150), in hundredths.
double RoadHalfWidth(GameData* data, bool escape);
