/*
 * Runs one flag through its life on the map: Attach binds it to a unit and finds the foot of that
 * unit's icon, MoveTo gives it a route, and Act either bobs it over its base or walks it along the
 * route. The index is Unset while idle and counts the territories reached while walking. At the
 * end of the route the flag either sets up a battle and detaches, or attaches again to rest at its
 * unit's territory. Reset comes first, since it binds the flag to a window.
 */
#include "campaign/map/HeroFlagObj.h"

#include <algorithm>
#include <cmath>

#include "campaign/map/MapContext.h"
#include "campaign/map/RoadSearch.h"
#include "campaign/map/Spot.h"
#include "core/image/ImageAtlas.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "script/GameData.h"
#include "world/DefinitionBounds.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

IntPoint FootOf(const Chara& chara) {
  return {chara.rect.left + ((chara.rect.right - chara.rect.left) >> 1), chara.rect.bottom};
}

}  // namespace

// Does not take the flag off a window itself, so a flag still on one is detached first, as
// LeaderFlags::Reset does.
void HeroFlagObj::Reset(GameWindow* window) {
  Chara::Setup(window, 0, 0, 32, 32);
  shown = false;
  unit = nullptr;
  bob = 0;
  route.clear();
  index = Unset;
  base = {Unset, Unset};
  battleArgument = 0;
  battlePending = false;
}

Spot* HeroFlagObj::UnitIcon() const {
  const MapContext& context = TheMapContext();
  if (unit == nullptr || context.table == nullptr) return nullptr;
  SpotData* record = unit->GetSpotData();
  if (record == nullptr) return nullptr;
  return dynamic_cast<Spot*>(FindSpotIcon(*context.table, record->id));
}

void HeroFlagObj::StandAt(std::int32_t x, std::int32_t y) {
  if (owner != nullptr) {
    owner->SetCharaFoot(this, x, y);
  } else {
    SetBottomCenter(x, y);
  }
}

// Also serves a flag already on the map: it gets a new image and base without being added again.
// Without a unit or a hero, or when the unit's territory has no shown icon, the flag ends up
// detached.
void HeroFlagObj::Attach(UnitData* who, std::int32_t argument, bool pending) {
  if (who != nullptr) {
    unit = who;
    battleArgument = argument;
    battlePending = pending;
  } else {
    GameData* data = TheMapContext().data;
    unit = data ? data->hero : nullptr;
    battleArgument = 0;
    battlePending = false;
  }
  if (unit == nullptr) {
    Detach();
    return;
  }
  // Back to the default first, so that a side the unit leaves at 0 is 32 and not the previous
  // unit's size: a width of 48 with height 0 gives 48 by 32.
  ResizeCentered(32, 32);
  chip = GetChipUV(unit->GetImage(true));
  const std::int32_t w = defbounds::Within(unit->GetValue("w").number, defbounds::kPictureSide);
  const std::int32_t h = defbounds::Within(unit->GetValue("h").number, defbounds::kPictureSide);
  if (w != 0) ResizeCentered(w, Height());
  if (h != 0) ResizeCentered(Width(), h);

  // Ends any walk, since IsMoving is false while the index is Unset.
  index = Unset;
  if (unit->GetSpotData() != nullptr) {
    Spot* icon = UnitIcon();
    if (icon == nullptr || !icon->IsShown()) {
      Detach();
      return;
    }
    base = {icon->CentreX(), icon->rect.bottom};
  }
  // The idle branch of Act moves a shown flag to the new base on its next frame.
  if (shown) return;
  // A unit standing nowhere has no foot to stand the flag on.
  if (base.x == Unset) {
    Detach();
    return;
  }
  shown = true;
  const std::int32_t width = Width(), height = Height();
  // Rounds down for odd widths: base x 100 with width 33 gives left 83 and right 116.
  const std::int32_t left = static_cast<std::int32_t>(std::floor(base.x - width / 2.0));
  rect = {left, base.y - height, left + width, base.y};
  if (owner != nullptr) owner->AddChara(this);
}

// The route and index are left as they are: IsMoving is false while the flag is not shown, and
// Attach resets the index before showing it again.
void HeroFlagObj::Detach() {
  shown = false;
  unit = nullptr;
  battleArgument = 0;
  battlePending = false;
  bob = 0;
  base = {Unset, Unset};
  if (owner != nullptr) owner->RemoveChara(this, false);
}

bool HeroFlagObj::MoveTo(SpotData* target, bool ownOnly) {
  const MapContext& context = TheMapContext();
  if (!shown || unit == nullptr || context.table == nullptr || context.data == nullptr) {
    return false;
  }
  // Takes out the lift of the bobbing, so the walk starts from the foot of the icon.
  StandAt(base.x, base.y);
  RoadSearch search(*context.table, *context.data);
  route = search.GetRoute(unit->GetSpotData(), target, ownOnly);
  // An empty route still returns true but leaves IsMoving false, which is why DefectorMarch::Start
  // checks both.
  index = 0;
  if (context.root != nullptr) context.root->PlaySe("army", nullptr);
  return true;
}

bool HeroFlagObj::IsMoving() const {
  return shown && index != Unset && index < static_cast<std::int32_t>(route.size());
}

void HeroFlagObj::MarkCurrentSpot() {
  Spot* icon = UnitIcon();
  if (icon == nullptr || !icon->IsShown()) return;
  // The unit is not null here, because UnitIcon gives no icon without one.
  icon->ShowMark(unit->roamingSpot.empty() ? 3 : 4);
}

void HeroFlagObj::Act() {
  if (!shown) return;
  if (!IsMoving()) {
    // One cycle takes 48 frames: the lift climbs by 2 to 48, then falls back, so a bob of 50 lifts
    // by 46.
    bob += 2;
    if (bob >= 96) bob = 0;
    index = Unset;
    const std::int32_t lift = bob < 48 ? bob : 96 - bob;
    StandAt(base.x, base.y - lift);
    return;
  }
  const MapContext& context = TheMapContext();
  // Only the walk waits for dialogs and scrolling; the bobbing above goes on.
  if (context.DialogPending() || context.ViewScrolling()) return;
  Spot* next = route[static_cast<std::size_t>(index)];
  const IntPoint foot = FootOf(*this);
  const IntPoint goal{next->CentreX(), next->rect.bottom};
  const double distance = std::hypot(goal.x - foot.x, goal.y - foot.y);
  const double angle =
      std::atan2(static_cast<double>(goal.x - foot.x), static_cast<double>(goal.y - foot.y)) +
      3.14159265358979323846;
  // The length is capped by the distance left, so the flag does not overshoot, and a zero step is
  // the sign of arrival.
  const IntPoint step = PointFromAngle(angle, std::min(distance, 8.0));
  if (step.x == 0 && step.y == 0) {
    ++index;
    if (owner != nullptr) {
      IntRect visible = owner->GetVisibleRect();
      // The view is shrunk by 128 on each side, so it scrolls before the flag reaches the edge: a
      // view from 0 to 800 counts as 128 to 672.
      visible = {visible.left + 128, visible.top + 128, visible.right - 128, visible.bottom - 128};
      const bool overlaps = rect.left < visible.right && visible.left < rect.right &&
                            rect.top < visible.bottom && visible.top < rect.bottom;
      if (!overlaps && context.scrollToCentre) {
        context.scrollToCentre(rect.left + (Width() >> 1), rect.top + (Height() >> 1));
      }
    }
    if (context.root != nullptr) context.root->PlaySe("army", nullptr);
    if (index < static_cast<std::int32_t>(route.size())) return;
    if (battlePending) {
      // The war is set up while the flag still stands on the territory it
      // reached; the flag leaves after.
      if (context.setupBattle) context.setupBattle(battleArgument);
      Detach();
      return;
    }
    // The walk is over: the flag bobs at the territory its unit now stands
    // in. Left on its old base it would stand where its unit was, against
    // the rosters and the ring mark, until the next turn attached it.
    Attach(unit, battleArgument, battlePending);
    return;
  }
  if (owner != nullptr) {
    owner->MoveCharaBy(this, step.x, step.y);
  } else {
    Offset(step.x, step.y);
  }
}
