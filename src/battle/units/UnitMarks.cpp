/*
 * Builds the small marks that go with a unit: the ring, the life bar, the destination mark and the
 * mini-map dot. Attach ties each to its unit and sets its size, and has to run before the rest, as
 * the marks read side, selection and depth through that pointer. The ring and the bar are then
 * driven by mode and segment changes, while the destination mark adds itself to its owner when
 * shown and removes itself when hidden.
 */
#include "battle/units/UnitMarks.h"

#include <cmath>
#include <string>

#include "battle/field/stage/NewGameStage.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitLinks.h"
#include "battle/units/UnitText.h"
#include "core/image/ImageAtlas.h"
#include "core/loop/GameWindow.h"

namespace {

struct RingMode {
  std::uint32_t colour;
  std::int32_t alpha;
  std::int32_t timer;
};

// Indexed by ring mode. Only mode 6 has a running time, which Blink counts down.
constexpr RingMode kRingModes[10] = {{0x00FF00, 128, 0},   {0xFFFF00, 128, 0}, {0x00FFFF, 128, 0},
                                     {0xFF8000, 128, 0},   {0x0000FF, 112, 0}, {0xFF0000, 112, 0},
                                     {0xFF00FF, 104, 100}, {0x80FF80, 72, 0},  {0xFFF000, 72, 0},
                                     {0x80FFFF, 72, 0}};

constexpr std::uint32_t kBlinkColour = 0xFF00FF;

}  // namespace

// ---- CircleMark ----

void CircleMark::Attach(Unit& owner) {
  unit = &owner;
  // The ring is an ellipse twice as wide as it is high: a formation radius of 10 gives 24 by 12.
  const std::int32_t d = 2 * owner.GetFormationRadius();
  Setup(owner.owner, 0, 0, units::RoundHalf(1.2 * d), units::RoundHalf(0.6 * d));
  chip = GetChipUV("t_circle");
  viewFilter = owner.viewFilter;
  mode = blink = timer = 0;
  flashKind = flashFrames = 0;
  if (owner.IsPlayerControlled()) {
    SetMode(7);
  } else {
    SetMode(owner.IsAttacking() ? 5 : 4);
    alpha = 112;
  }
}

// A mode outside the table is ignored and the ring keeps its present look.
void CircleMark::SetMode(std::int32_t newMode) {
  if (newMode < 0 || newMode > 9) return;
  mode = newMode;
  colour = kRingModes[mode].colour;
  alpha = kRingModes[mode].alpha;
  timer = kRingModes[mode].timer;
}

// A positive step adds blinks and a negative one uses them up, also running down the mode's timer.
// Odd counts show the blink colour, so a count of 4 stepped down passes through blink, own, blink,
// own. Modes 7 to 9 keep their colour throughout.
void CircleMark::Blink(std::int32_t step) {
  if (step < 0 && timer > 0) {
    --timer;
    if (timer == 0 && unit != nullptr) unit->UpdateMarkColor(Unset);
  }
  if (!(blink == 0 && step < 0)) blink = std::max(0, blink + step);
  if (mode < 7) colour = (blink & 1) != 0 ? kBlinkColour : kRingModes[mode].colour;
}

std::int32_t CircleMark::GetDepth() {
  return unit != nullptr ? unit->GetDepth() - 1 : depth;
}

// ---- LifeBar ----

void LifeBar::Attach(Unit& owner) {
  unit = &owner;
  Setup(owner.owner, 0, 0, kWidth, kHeight);
  kind = owner.isStatic ? 2 : (owner.IsAttacking() ? 1 : 0);
  viewFilter = owner.viewFilter;
  // No real count equals -1, so the call below cannot return early and does load an image.
  segments = -1;
  SetSegments(20);
}

void LifeBar::SetSegments(std::int32_t count) {
  count = std::clamp(count, 0, 20);
  if (count == segments) return;
  segments = count;
  static const char* kPrefixes[3] = {"t_life", "t_lifeE", "t_lifeN"};
  // The image name joins kind and count: an attacker's bar at 7 is "t_lifeE7".
  chip = GetChipUV(kPrefixes[std::clamp(kind, 0, 2)] + std::to_string(segments));
}

// ---- DestinationMark ----

void DestinationMark::Attach(Unit& owner) {
  unit = &owner;
  Setup(owner.owner, 0, 0, 20, 20);
  alpha = 128;
  style = 1;
  angle = 0;
  targetY = 0;
  shown = false;
  const char* names[2][2] = {{"o_dest1N", "o_dest1"}, {"o_dest2N", "o_dest2"}};
  for (int i = 0; i < 2; ++i) {
    chips[i] = GetChipUV(names[i][0]);
    // The second name is tried only when the first has no image.
    if (IsChipEmpty(chips[i])) chips[i] = GetChipUV(names[i][1]);
  }
}

void DestinationMark::Show(std::int32_t x, std::int32_t y) {
  if (unit == nullptr) return;
  UnitLinks& links = TheUnitLinks();
  if (unit->selected) {
    angle = links.FormationAngle();
  } else {
    angle = unit->troop != nullptr ? unit->troop->facing : kPi;
  }
  if (unit->selected || !links.IsFormationOrderPending()) {
    style = 1;
  } else {
    // The other style appears only for an unselected unit during a pending formation order, when
    // its leader is not front line or it has none.
    style = unit->leaderData != nullptr && unit->leaderData->frontLine ? 1 : 0;
  }
  std::int32_t shownY = y;
  NewGameStage* stage = unit->stage;
  if (stage != nullptr && stage->IsQuarter()) {
    // Only the drawn position is raised: y 200 on altitude 16 shows at 184, while targetY stays
    // 200.
    if (const FieldCell* cell = stage->GetCell(x, y)) shownY -= cell->altitude;
  }
  SetCenter(x, shownY);
  targetY = y;
  // The flag keeps a mark that is moved while visible from being added twice.
  if (!shown && owner != nullptr) {
    owner->AddChara(this);
    shown = true;
  }
}

void DestinationMark::Hide() {
  if (!shown) return;
  shown = false;
  if (owner != nullptr) owner->RemoveChara(this, false);
  MoveTo(Unset, Unset);
}

CharaImage DestinationMark::GetChip() {
  if (unit == nullptr) return {};
  const bool troopSelected = unit->troop != nullptr && unit->troop->selected;
  // The mark stays with its owner but draws nothing until the unit or its troop is selected.
  if (!troopSelected && !unit->selected) return {};
  return CharaImage::Chip(&chips[style == 0 ? 0 : 1]);
}

std::int32_t DestinationMark::BuildVertices(platform::CharaVertex* out) {
  const CharaImage image = GetChip();
  if (image.chip == nullptr || IsChipEmpty(*image.chip)) return 0;
  const ChipUV& uv = *image.chip;
  const float cx = rect.left + Width() / 2.0f;
  const float cy = rect.top + Height() / 2.0f;
  const float hw = Width() / 2.0f;
  const float hh = Height() / 2.0f;
  // A positive angle turns counter-clockwise on the screen (y down).
  const float c = static_cast<float>(std::cos(angle));
  const float s = static_cast<float>(std::sin(angle));
  auto corner = [&](float dx, float dy) {
    // At a quarter turn the corner offset (10, 0) becomes (0, -10), which is up on the screen.
    return std::pair<float, float>{cx + dx * c + dy * s - 0.5f, cy - dx * s + dy * c - 0.5f};
  };
  const std::uint32_t diffuse = (static_cast<std::uint32_t>(alpha & 0xFF) << 24) | 0xFFFFFF;
  const auto tl = corner(-hw, -hh);
  const auto tr = corner(hw, -hh);
  const auto bl = corner(-hw, hh);
  const auto br = corner(hw, hh);
  auto put = [&](int index, std::pair<float, float> p, float u, float v) {
    out[index] = platform::CharaVertex{p.first, p.second, 0, diffuse, u, v};
  };
  put(0, tl, uv.left, uv.top);
  put(1, tr, uv.right, uv.top);
  put(2, bl, uv.left, uv.bottom);
  put(3, tr, uv.right, uv.top);
  put(4, bl, uv.left, uv.bottom);
  put(5, br, uv.right, uv.bottom);
  return kCharaQuadVertices;
}

// ---- MiniMapDot ----

void MiniMapDot::Attach(Unit& owner) {
  unit = &owner;
  Setup(owner.owner, 0, 0, 2, 2);
}
