/*
 * Lays a road between two icons as a textured band and keeps it in step with the road graph. Link
 * computes the band once from the icons' centres, and BuildVertices only copies it out. Show and
 * Hide change the drawing list and the ends' neighbour lists together, so a hidden road is no
 * edge, while the road itself keeps its two ends from Link on. Load reads the fields in the order
 * Save writes them, then links again.
 */
#include "campaign/map/SpotPath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/WorkMeter.h"
#include "core/image/ImageAtlas.h"
#include "core/loop/GameWindow.h"
#include "script/GameData.h"
#include "script/save/LoadException.h"
#include "script/save/SaveStream.h"

namespace {

void CentreOf(const SpotElm& node, std::int32_t& x, std::int32_t& y) {
  x = node.rect.left + ((node.rect.right - node.rect.left) >> 1);
  y = node.rect.top + ((node.rect.bottom - node.rect.top) >> 1);
}

void RemoveFirst(std::vector<SpotElm*>& list, const SpotElm* node) {
  auto it = std::find(list.begin(), list.end(), node);
  if (it != list.end()) list.erase(it);
}

}  // namespace

// The order of the arguments does not matter: "Ark" and "Bay" give "Bay+Ark" either way, so a pair
// of territories has one name for each kind of road.
std::string RoadName(const std::string& a, const std::string& b, bool escape) {
  // std::string compares as unsigned bytes, a prefix being the smaller.
  std::string name = a > b ? a + "+" + b : b + "+" + a;
  if (escape) name += "_esc";
  return name;
}

// The default of 350 gives 3.5 pixels to each side of the centre line, a band 7 wide.
double RoadHalfWidth(GameData* data, bool escape) {
  const char* key = escape ? "bold_escapepath" : "bold_spotpath";
  const std::int32_t fallback = escape ? 150 : 350;
  return (data ? data->GetContextInt(key, fallback) : fallback) * 0.01;
}

SpotPath::SpotPath(const MapObjectMap* table, GameData* data, bool escape)
    : table_(table), data_(data), escape_(escape) {}

SpotPath::SpotPath(SpotElm* secondEnd, GameData* data, const Spec& spec, bool escape)
    : image(spec.image), alpha(spec.alpha), data_(data), escape_(escape) {
  id = spec.name;
  Link(secondEnd, spec.window, spec.firstEnd);
}

SpotPath::~SpotPath() {
  // The neighbour lists are left alone: the table deletes its objects all
  // together, in no order that would keep the ends alive.
  if (owner != nullptr && shown) owner->RemoveChara(this, false);
}

void SpotPath::Link(SpotElm* secondEnd, GameWindow* window, SpotElm* firstEnd) {
  neighbours.push_back(firstEnd);
  neighbours.push_back(secondEnd);
  end1 = firstEnd->id;
  end2 = secondEnd->id;
  CentreOf(*firstEnd, x1, y1);
  CentreOf(*secondEnd, x2, y2);
  // The image must be set before this point, which is why Load and the constructor fill it before
  // linking.
  chip = GetChipUV(image);
  // At least 8 pixels each way, so a level or upright road does not get a rectangle without height
  // or width.
  Chara::Setup(window, std::min(x1, x2), std::min(y1, y2), std::max(std::abs(x2 - x1), 8),
               std::max(std::abs(y2 - y1), 8));

  const double k = RoadHalfWidth(data_, escape_);
  // With dx passed first the angle is measured from the y axis, which makes (cos, -sin) the
  // direction across the road. A level road from (0, 0) to (100, 0) at half width 3.5 has px 0 and
  // py -3.5.
  const double angle = std::atan2(static_cast<double>(x2 - x1), static_cast<double>(y2 - y1));
  const auto px = static_cast<float>(k * std::cos(angle));
  const auto py = static_cast<float>(-k * std::sin(angle));
  const float uM = chip.left + chip.uExtent / 2;
  const std::uint32_t centre = static_cast<std::uint32_t>(alpha & 0xFF) << 24 | 0xFFFFFF;
  // Clear at both edges and at full road alpha along the centre line; blending between the corners
  // makes the soft border.
  const std::uint32_t edge = 0x00FFFFFF;
  const auto fx1 = static_cast<float>(x1), fy1 = static_cast<float>(y1);
  const auto fx2 = static_cast<float>(x2), fy2 = static_cast<float>(y2);
  auto v = [](float x, float y, std::uint32_t c, float u, float vv) {
    return platform::CharaVertex{x, y, 0.0f, c, u, vv};
  };
  const platform::CharaVertex e1p = v(fx1 + px, fy1 + py, edge, chip.left, chip.top);
  const platform::CharaVertex e1 = v(fx1, fy1, centre, uM, chip.top);
  const platform::CharaVertex e2p = v(fx2 + px, fy2 + py, edge, chip.left, chip.bottom);
  const platform::CharaVertex e2 = v(fx2, fy2, centre, uM, chip.bottom);
  const platform::CharaVertex e1m = v(fx1 - px, fy1 - py, edge, chip.right, chip.top);
  const platform::CharaVertex e2m = v(fx2 - px, fy2 - py, edge, chip.right, chip.bottom);
  // Four triangles, two on each side of the centre line, which both halves share.
  vertices = {e1p, e1, e2p, e1, e2p, e2, e1, e1m, e2, e1m, e2, e2m};
}

std::int32_t SpotPath::BuildVertices(platform::CharaVertex* out) {
  std::copy(vertices.begin(), vertices.end(), out);
  return 12;
}

void SpotPath::Show(bool force) {
  if (shown && !force) return;
  for (SpotElm* end : neighbours) {
    // Each end's roads are looked through.
    WorkMeter::Charge(static_cast<std::int64_t>(end->neighbours.size()));
    // A forced Show may find the road already listed; a second entry would double the edge.
    if (std::find(end->neighbours.begin(), end->neighbours.end(), this) == end->neighbours.end()) {
      end->neighbours.push_back(this);
    }
  }
  shown = true;
  if (owner != nullptr) {
    // Removed first so that a forced Show does not leave the road registered twice.
    owner->RemoveChara(this, false);
    owner->AddChara(this);
  }
}

void SpotPath::Hide() {
  for (SpotElm* end : neighbours) {
    WorkMeter::Charge(static_cast<std::int64_t>(end->neighbours.size()));
    RemoveFirst(end->neighbours, this);
  }
  shown = false;
  if (owner != nullptr) owner->RemoveChara(this, false);
}

void SpotPath::Save(std::ostream& out) const {
  WriteSaveString(out, id);
  WriteSaveInt(out, shown ? 1 : 0);
  WriteSaveString(out, end1);
  WriteSaveString(out, end2);
  WriteSaveString(out, image);
  WriteSaveInt(out, alpha);
}

void SpotPath::Load(std::istream& in, GameWindow* window, bool skip) {
  // All six fields are read even when skipping, so the stream stands at the next object; a skipped
  // road takes only its name and end names.
  std::string name, first, second, picture;
  std::int32_t flagField = 0, bandAlpha = 0;
  ReadSaveString(in, name);
  ReadSaveInt(in, flagField);
  ReadSaveString(in, first);
  ReadSaveString(in, second);
  ReadSaveString(in, picture);
  ReadSaveInt(in, bandAlpha);
  id = name;
  end1 = first;
  end2 = second;
  if (skip) return;
  shown = (flagField & 0xFF) != 0;
  image = picture;
  alpha = bandAlpha;
  SpotElm* a = table_ ? FindSpotIcon(*table_, end1) : nullptr;
  SpotElm* b = table_ ? FindSpotIcon(*table_, end2) : nullptr;
  // Both icons must be in the table before their road is loaded.
  if (a == nullptr || b == nullptr) throw LoadException("road end missing " + id);
  // The ends learn of the road when the shown objects are shown again.
  neighbours.clear();
  Link(b, window, a);
}
