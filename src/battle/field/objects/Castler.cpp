/*
 * Models a castle point that can be captured once. Init must come first: it sets the circle,
 * collects the gates inside it and computes the disc that DrawCustom later copies out.
 * CheckCapture then decides from other fallen castles, from the gates or from the units around
 * whether the castle falls, and fallen keeps it from falling twice.
 */
#include "battle/field/objects/Castler.h"

#include <cmath>

#include "battle/field/FieldActors.h"
#include "battle/field/FieldGeometry.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/field/stage/NewGameStage.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/view/GameView.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/GraphicsDevice.h"

namespace {

using field::Distance;
constexpr auto Round = field::RoundHalfAway;

}  // namespace

Castler::Castler(std::int32_t px, std::int32_t py, std::int32_t f, std::int32_t n)
    : x(px), y(py), facing(f), number(n) {}

void Castler::Init(std::int32_t castleLot, NewGameModel& model, NewGameStage& stage,
                   bool showArea) {
  owner = stage.window;
  radius = castleLot;
  box = {x - radius, y - radius, x + radius, y + radius};
  gates.clear();
  // The model searches the square box; the distance test then drops gates in its corners, outside
  // the circle. The pointers are not owned, and CheckCapture reads them later, so the gates must
  // still exist then.
  for (FieldUnit* gate : model.CollectGatesNear(box.left, box.top, box.right, box.bottom)) {
    if (Distance(gate->modelPosition, {x, y}) <= radius) gates.push_back(gate);
  }
  std::int32_t cy = y;
  if (stage.IsQuarter()) {
    if (const FieldCell* cell = stage.GetCell(x, y)) cy -= cell->altitude;
  }
  // The centre is fully transparent and the rim has alpha 0x30, so the disc fades inwards.
  disc[0] = {static_cast<float>(x), static_cast<float>(cy), 0, 0x00808080, 0, 0};
  for (int k = 0; k < 100; ++k) {
    // Dividing by 99 makes the hundredth rim point fall on the first, which closes the circle
    // without an extra triangle.
    const double a = k * 2 * kPi / 99 + kHalfPi;
    disc[k + 1] = {static_cast<float>(x + Round(std::cos(a) * radius)),
                   static_cast<float>(cy - Round(std::sin(a) * radius)),
                   0,
                   0x30808080,
                   0,
                   0};
  }
  if (showArea && owner != nullptr && owner->view != nullptr) owner->view->AddChara(this);
}

void Castler::DrawCustom(platform::GraphicsDevice& device,
                         std::vector<platform::CharaVertex>& buffer, std::int32_t firstVertex) {
  // The fan of 99 triangles, written as a triangle list (the device draws
  // lists and strips).
  constexpr std::int32_t kTriangles = kDiscVertices - 2;
  // Needs 99 * 3 = 297 free vertices; with fewer nothing is drawn.
  if (firstVertex < 0 || static_cast<std::size_t>(firstVertex) + kTriangles * 3 > buffer.size())
    return;
  auto out = buffer.begin() + firstVertex;
  for (std::int32_t i = 0; i < kTriangles; ++i) {
    *out++ = disc[0];
    *out++ = disc[i + 1];
    *out++ = disc[i + 2];
  }
  platform::DrawPrimitive(device, platform::PrimitiveType::TriangleList, firstVertex, kTriangles,
                          {});
}

bool Castler::CheckCapture(const std::vector<std::unique_ptr<Castler>>& castles,
                           NewGameModel& model, const FieldSide& attackers,
                           const FieldSide& defenders) {
  if (fallen != 0) return false;
  bool falls = false;
  for (const auto& other : castles) {
    // A castle that fell earlier in the same round of checks already counts, so a fall can pass
    // down the list at once.
    if (other->fallen != 0 && other->number <= number) falls = true;
  }
  // While a castle has gates only they decide: all must be dead, however many units stand around.
  if (!falls && !gates.empty()) {
    falls = true;
    for (FieldUnit* gate : gates) {
      if (!gate->IsDead()) falls = false;
    }
  } else if (!falls) {
    std::vector<FieldUnit*> inside;
    model.CollectUnitsInRect(box, attackers.SideNumber() | defenders.SideNumber(), &inside);
    std::int32_t defending = 0;
    for (FieldUnit* unit : inside) {
      if (unit->Side() == &defenders) ++defending;
    }
    const std::int32_t total = static_cast<std::int32_t>(inside.size());
    // Falls when defenders are under three quarters of those present, rounded half away from zero:
    // of 4 units 3 defenders hold it, 2 do not. A lone defender holds it, and an empty box changes
    // nothing.
    falls = total > 0 && defending < Round(0.75 * total);
  }
  if (!falls) return false;
  fallen = 1;
  if (owner != nullptr && owner->view != nullptr) owner->view->RemoveChara(this);
  if (owner != nullptr && owner->owner != nullptr) owner->owner->PlaySe("levelup", nullptr);
  return true;
}

bool Castler::Contains(const FieldUnit& unit) const {
  // The half is an integer division and the test is strict, so a radius of 0 or 1 contains no
  // unit.
  return Distance(unit.FootPoint(), {x, y}) < radius / 2;
}
