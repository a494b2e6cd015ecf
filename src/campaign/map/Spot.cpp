/*
 * Builds a territory's icon from its definition or from a save, puts it and its parts on the
 * window's lists and animates its quad. Both ways of filling an icon set the record first, then
 * place the rectangle, then set up the parts, which read the record and the icon. Show lists the
 * icon, its label and its flag, and Hide takes them off. Two counters, bounce and pulse, are
 * advanced by Act and turned into a shifted or swollen rectangle for drawing alone.
 */
#include "campaign/map/Spot.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/files/DataFile.h"
#include "core/image/ImageAtlas.h"
#include "core/loop/GameWindow.h"
#include "flow/SpotElm.h"
#include "script/GameData.h"
#include "script/save/LoadException.h"
#include "script/save/SaveStream.h"
#include "world/DefinitionBounds.h"
#include "world/spot/SpotData.h"

// Zero and negative values count as not given. With "big" 48, "w" 0 and "h" 20 the size is 48 by
// 20 before the cap.
void SpotIconSize(const SpotData& record, std::int32_t& width, std::int32_t& height) {
  const std::int32_t big = record.GetValue("big").number;
  const std::int32_t w = record.GetValue("w").number;
  const std::int32_t h = record.GetValue("h").number;
  width = std::min(w > 0 ? w : (big > 0 ? big : 32), defbounds::kPictureSide);
  height = std::min(h > 0 ? h : (big > 0 ? big : 32), defbounds::kPictureSide);
}

namespace {

std::uint64_t& IconGeneration() {
  static std::uint64_t generation = 0;
  return generation;
}

}  // namespace

std::uint64_t Spot::Generation() {
  return IconGeneration();
}

Spot::Spot(GameData* gameData) : data(gameData) {
  ++IconGeneration();
}

Spot::Spot(SpotData& record, GameWindow* window) : data(record.gameData), spot(&record) {
  ++IconGeneration();
  id = record.id;
  PlaceFromDefinition(window);
  TakeImage();
  SetUpParts(window);
}

Spot::~Spot() {
  // Counts up here too, not down: one icon destroyed and another made must not bring back a number
  // already seen.
  ++IconGeneration();
  // The table deletes icons while the map's window lives (a load replaces
  // them): nothing of this icon may stay in its lists.
  if (owner == nullptr) return;
  for (Chara* part :
       {static_cast<Chara*>(&label), static_cast<Chara*>(&flag), static_cast<Chara*>(&mark),
        static_cast<Chara*>(&fire), static_cast<Chara*>(&bloom), static_cast<Chara*>(this)}) {
    if (part->owner != nullptr) part->owner->RemoveChara(part, false);
  }
}

void Spot::PlaceFromDefinition(GameWindow* window) {
  std::int32_t width = 32, height = 32;
  SpotIconSize(*spot, width, height);
  const std::int32_t x =
      std::clamp(spot->GetValue("x").number, -kMapCoordinateLimit, kMapCoordinateLimit);
  const std::int32_t y =
      std::clamp(spot->GetValue("y").number, -kMapCoordinateLimit, kMapCoordinateLimit);
  // The definition's point is the icon's centre, while Setup takes the top left corner: x 100 with
  // width 32 starts at 84.
  Chara::Setup(window, x - width / 2, y - height / 2, width, height);
  bounce = Unset;
  pulse = Unset;
}

void Spot::TakeImage() {
  if (spot == nullptr) return;
  // A picture set on the record wins over the definition's. Show comes through here again, so a
  // picture changed on the record appears at the next Show that does its work.
  SetImage(!spot->image.empty() ? spot->image : spot->GetValue("image").text);
}

void Spot::SetUpParts(GameWindow* window) {
  label.Setup(this, window);
  // Size zero tells SpotFlag::Refresh that the flag is not on the lists yet.
  flag.Chara::Setup(window, 0, 0, 0, 0);
  flag.parent = this;
  flag.cycle = 0;
  flag.suppressed = false;
  mark.Setup(window, this);
  fire.Setup(window, this);
  bloom.Setup(window, this);
}

void Spot::SetImage(const std::string& name) {
  // A name longer than any chip's (a file's) names none: the icon keeps no
  // copy of it and shows the empty chip, as for any other unknown name.
  const bool named = name.size() <= kLongestFileName;
  image = named ? name : std::string();
  chip = named ? GetChipUV(name) : ChipUV{};
}

std::string Spot::GetDisplayName() const {
  return spot ? spot->GetName() : std::string();
}

void Spot::Show(bool force) {
  // With force a shown icon goes through all the steps again, which renews its picture, label
  // place and flag.
  if (shown && !force) return;
  bounce = Unset;
  pulse = Unset;
  shown = true;
  TakeImage();
  if (owner != nullptr) {
    // Removed before it is added, so that a forced Show does not list the icon twice.
    owner->RemoveChara(this, false);
    owner->AddChara(this);
  }
  label.Show();
  flag.Refresh();
}

void Spot::Hide() {
  // Hiding a road takes it out of this list, hence the copy.
  const std::vector<SpotElm*> near = neighbours;
  for (SpotElm* node : near) {
    // Only the roads go; neighbouring territories stay. Show does not bring these roads back.
    if (node->IsRoad()) node->Hide();
  }
  bounce = Unset;
  pulse = Unset;
  shown = false;
  if (owner != nullptr) {
    owner->RemoveChara(&flag, false);
    owner->RemoveChara(&label, false);
    owner->RemoveChara(this, false);
  }
}

void Spot::Act() {
  // Both counters run for twenty calls from 0, bounce by ones and pulse by tens, then fall back to
  // Unset. Testing for Unset first keeps a resting counter from moving.
  if (bounce != Unset && ++bounce >= 20) bounce = Unset;
  if (pulse != Unset && (pulse += 10) >= 200) pulse = Unset;
}

IntRect Spot::DrawnRect() const {
  IntRect r = rect;
  if (bounce != Unset) {
    const std::int32_t n = bounce % 20 - 10;
    // A triangle wave: no lift at 0, 8 pixels at 5, the full 16 at 10, then down again.
    const auto lift = static_cast<std::int32_t>(1.6 * (10 - std::abs(n)) + 0.5);
    r.top -= lift;
    r.bottom -= lift;
  }
  if (pulse != Unset) {
    const std::int32_t n = pulse % 200 - 100;
    // The same wave for the swell, added on every side: at pulse 100 it is 10 pixels, so a 32
    // pixel icon is drawn 52 wide.
    const auto grow = static_cast<std::int32_t>(0.1 * (100 - std::abs(n)) + 0.5);
    r.left -= grow;
    r.top -= grow;
    r.right += grow;
    r.bottom += grow;
  }
  return r;
}

std::int32_t Spot::BuildVertices(platform::CharaVertex* out) {
  // The hit tests keep using the real rectangle; only the quad moves.
  const IntRect real = rect;
  rect = DrawnRect();
  const std::int32_t count = Chara::BuildVertices(out);
  rect = real;
  return count;
}

std::int32_t Spot::CentreX() const {
  return rect.left + ((rect.right - rect.left) >> 1);
}

std::int32_t Spot::CentreY() const {
  return rect.top + ((rect.bottom - rect.top) >> 1);
}

void Spot::ShowMark(std::int32_t kind) {
  if (shown) mark.SetKind(kind);
}

void Spot::ShowInColour(std::uint32_t rgb) {
  if (!shown) return;
  bloom.colour = rgb & 0xFFFFFF;
  // While the bloom is already shown, a further call changes its colour only and does not list it
  // again.
  if (!bloom.shown) {
    if (owner != nullptr) owner->AddChara(&bloom);
    bloom.shown = true;
  }
}

void Spot::SetBattle(bool attacker) {
  if (shown) fire.SetBattle(attacker);
}

void Spot::Save(std::ostream& out) const {
  // Load reads these two fields in the same order; a change here must be made there as well.
  WriteSaveString(out, id);
  WriteSaveInt(out, shown ? 1 : 0);
}

void Spot::Load(std::istream& in, GameWindow* window, bool skip) {
  std::string name;
  std::int32_t flagField = 0;
  ReadSaveString(in, name);
  ReadSaveInt(in, flagField);
  id = name;
  // Both fields are read before this return, so the stream stands at the next entry even when the
  // icon is skipped.
  if (skip) return;
  // Only the low byte counts. The icon is now marked shown but not listed, and Show without force
  // would return at once, so it takes a forced Show to give it its picture and list it.
  shown = (flagField & 0xFF) != 0;
  spot = data ? data->FindSpot(id) : nullptr;
  if (spot == nullptr) throw LoadException("unknown territory " + id);
  PlaceFromDefinition(window);
  SetUpParts(window);
}
