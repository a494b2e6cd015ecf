/*
 * Walks an army across the strategy map as a row of small chips. StartArmyMarch finds the road
 * route, cuts it into legs and hands them to a builder on the window's task list. The builder's
 * Act sends out one chip at a time, each with its own copy of the legs, and each chip walks by its
 * own Act. The chip marked last sets the builder's arrived flag, and the builder's next working
 * frame takes the chips off the window, tells the war flow and leaves the task list.
 */
#include "campaign/map/ArmyMarch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "campaign/map/MapContext.h"
#include "campaign/map/RoadSearch.h"
#include "campaign/map/Spot.h"
#include "core/image/ImageAtlas.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "script/GameData.h"
#include "world/DefinitionBounds.h"
#include "world/unit/UnitData.h"

namespace {

void TellWarFlow() {
  if (TheMapContext().marchArrived) TheMapContext().marchArrived();
}

void MoveBy(Chara& chara, std::int32_t dx, std::int32_t dy) {
  if (chara.owner != nullptr) {
    chara.owner->MoveCharaBy(&chara, dx, dy);
  } else {
    chara.Offset(dx, dy);
  }
}

// Halves the size with the same shift as ArmyChip::Act, so a chip centred on a point compares
// equal to it there.
void CentreOn(Chara& chara, IntPoint point) {
  const std::int32_t cx = chara.rect.left + ((chara.rect.right - chara.rect.left) >> 1);
  const std::int32_t cy = chara.rect.top + ((chara.rect.bottom - chara.rect.top) >> 1);
  MoveBy(chara, point.x - cx, point.y - cy);
}

// A step never passes the remaining distance on its axis.
std::int32_t Limit(std::int32_t step, std::int32_t left) {
  // The result takes the sign of the remaining distance: a step of 14 with 5 left gives 5.
  return std::abs(step) > std::abs(left) ? left : step;
}

}  // namespace

ArmyChipBuilder::ArmyChip::ArmyChip(UnitData& unit, GameWindow* window, ArmyChipBuilder* owner,
                                    const std::vector<IntPoint>& from,
                                    const std::vector<IntPoint>& to, bool isLast)
    : builder(owner), starts(from), ends(to), last(isLast) {
  Chara::Setup(window, 0, 0, 32, 32);
  chip = GetChipUV(unit.GetImage(true));
  const std::int32_t w = defbounds::Within(unit.GetValue("w").number, defbounds::kPictureSide);
  const std::int32_t h = defbounds::Within(unit.GetValue("h").number, defbounds::kPictureSide);
  // A picture side of 0 falls back to 32, each side on its own.
  ResizeCentered(w != 0 ? w : 32, h != 0 ? h : 32);
  if (!starts.empty()) SetCenter(starts.front().x, starts.front().y);
}

void ArmyChipBuilder::ArmyChip::Act() {
  // No legs left means the chip stands at the destination. Only the last chip reports it, and
  // clearing its mark makes it report once.
  if (ends.empty()) {
    if (last) {
      builder->arrived = true;
      last = false;
    }
    return;
  }
  const std::int32_t cx = rect.left + ((rect.right - rect.left) >> 1);
  const std::int32_t cy = rect.top + ((rect.bottom - rect.top) >> 1);
  const IntPoint target = ends.front();
  // Needs an exact hit, which the per-axis limit on the step below makes possible. The finished
  // leg is dropped from both lists together so that their fronts stay one pair.
  if (cx == target.x && cy == target.y) {
    starts.erase(starts.begin());
    ends.erase(ends.begin());
    if (!starts.empty()) CentreOn(*this, starts.front());
    return;
  }
  const std::int32_t dx = target.x - cx, dy = target.y - cy;
  // With x passed first the angle counts from the vertical: a target straight below has dx 0 and
  // dy above 0, so atan2 gives 0 and the sum is half a turn.
  const double raw =
      std::atan2(static_cast<double>(dx), static_cast<double>(dy)) + std::numbers::pi;
  const std::int32_t degrees = static_cast<std::int32_t>(raw * 180 / std::numbers::pi) % 360;
  const IntPoint step = PointFromAngle(degrees * std::numbers::pi / 180, 20);
  MoveBy(*this, Limit(step.x, dx), Limit(step.y, dy));
}

ArmyChipBuilder::~ArmyChipBuilder() {
  for (ArmyChip* chip : chips) {
    // The window has to let go of the chip before the delete, or it would keep a dangling pointer.
    if (chip->owner != nullptr) chip->owner->RemoveChara(chip, false);
    delete chip;
  }
}

void ArmyChipBuilder::Act() {
  if (finished) return;
  const MapContext& context = TheMapContext();
  if (context.DialogPending() || context.ViewScrolling()) return;
  if (arrived) {
    for (ArmyChip* chip : chips) {
      if (chip->owner != nullptr) chip->owner->RemoveChara(chip, false);
    }
    // Set before the hook runs, so that another Act does nothing.
    finished = true;
    TellWarFlow();
    GameWindow* window = source ? source->owner : nullptr;
    // The task list may delete the builder here, so no member is touched afterwards.
    if (window != nullptr && window->owner != nullptr) window->owner->task.RemoveTask(this, true);
    return;
  }
  // The interval starts at 0, so the first chip leaves at once. An interval of 1 costs one idle
  // frame between chips, one of 8 costs eight.
  if (timer < interval) {
    ++timer;
    return;
  }
  timer = 0;
  interval = 1;
  bool pictureAllowed = true;
  const bool pictures =
      context.data != nullptr && context.data->GetContextString("fullbody_detail", "") == "on";
  const std::int32_t amount = context.pictureAmount ? context.pictureAmount() : 0;
  if (pictures && context.pictureCutInShown && context.pictureCutInShown()) {
    if (amount != 0) {
      pictureAllowed = false;
    } else {
      // Without a picture amount the march waits for the picture to go.
      timer = 1;
      // With the interval at 1, a timer of 1 makes the next frame look again without an idle
      // frame.
      return;
    }
  }
  const auto shown = static_cast<std::int32_t>(std::min(units.size(), kMostMarchChips));
  if (spawned >= shown) return;
  UnitData* unit = units[static_cast<std::size_t>(spawned)];
  const bool last = spawned + 1 == shown;
  ++spawned;
  GameWindow* window = source->owner;
  auto* chip = new ArmyChip(*unit, window, this, starts, ends, last);
  // Replaces the centre the constructor took from the first leg.
  chip->SetCenter(source->CentreX(), source->CentreY());
  chip->depth = 1000 - spawned;
  chips.push_back(chip);
  if (window != nullptr) window->AddChara(chip);
  // spawned already counts this chip, so an amount of 3 gives pictures to the first two chips at
  // most, and 0 sets no such limit.
  if (pictures && !unit->master && unit->IsMasterOrTalent() &&
      !unit->GetValue("picture").text.empty() && amount < 5 &&
      (amount == 0 || spawned <= 5 - amount) && pictureAllowed) {
    if (context.showMarchPicture) context.showMarchPicture(*unit, *source);
    interval = 8;
  }
  if (context.root != nullptr) context.root->PlaySe("army", &chip->rect);
}

ArmyChipBuilder* StartArmyMarch(Spot* destination, const std::vector<UnitData*>& units,
                                Spot* source, const std::vector<PowerData*>& powers) {
  const MapContext& context = TheMapContext();
  if (source == nullptr || destination == nullptr || context.table == nullptr ||
      context.data == nullptr) {
    return nullptr;
  }
  RoadSearch search(*context.table, *context.data);
  const std::vector<Spot*> route = search.FindRoute(powers, source->spot, destination->spot,
                                                    powers.empty() ? nullptr : destination->spot);
  if (route.empty()) return nullptr;
  auto* builder = new ArmyChipBuilder;
  builder->source = source;
  builder->destination = destination;
  // A route A, B, C gives the legs A-B and B-C, so each end is the next start. A route of one
  // territory gives no legs, and the last chip then reports arrival on its first Act.
  for (std::size_t i = 0; i + 1 < route.size(); ++i) {
    builder->starts.push_back({route[i]->CentreX(), route[i]->CentreY()});
    builder->ends.push_back({route[i + 1]->CentreX(), route[i + 1]->CentreY()});
  }
  builder->units = units;
  GameWindow* window = source->owner;
  if (window != nullptr && window->owner != nullptr) window->owner->task.AddTask(builder);
  return builder;
}
