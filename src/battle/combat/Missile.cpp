// A missile's frame: waiting, animation, shaking, its flight step, the hit
// tests, interception and follow-up skills, and its end.

#include "battle/combat/Missile.h"

#include <algorithm>
#include <cmath>

#include "battle/combat/CombatPools.h"
#include "battle/combat/Damage.h"
#include "battle/combat/Heal.h"
#include "battle/combat/RushMissile.h"
#include "battle/combat/SkillLaunch.h"
#include "battle/combat/Summon.h"
#include "battle/field/FieldGeometry.h"
#include "battle/field/model/NewGameModel.h"
#include "battle/units/SkillEffects.h"
#include "battle/units/Unit.h"
#include "battle/units/UnitGeometry.h"
#include "battle/units/UnitSide.h"
#include "core/Random.h"
#include "core/loop/GameWindow.h"
#include "core/view/GameView.h"
#include "script/GameData.h"
#include "world/ContextSettings.h"
#include "world/skill/SkillData.h"

namespace {

// The getters below return references, so their fallbacks must outlive the call.
const std::string kEmpty;
const std::set<std::string> kNoOffsets;

}  // namespace

// ---- The frame ----

bool Missile::StartFrame() {
  // The frame that completes the wait still returns false: waitTime 3 uses up three frames and the
  // missile acts on the fourth. The sound belongs to that last waiting frame, so a waitTime of 0
  // plays none here.
  if (waitCount < skill->waitTime) {
    ++waitCount;
    if (waitCount == skill->waitTime && !skill->sound.empty()) {
      const IntRect& where = shooter != nullptr ? shooter->rect : rect;
      PlaySkillSound(*skill, owner, where);
    }
    return false;
  }
  if (skill->anime > 0) {
    ++animCount;
    if (animCount >= skill->anime * std::max(skill->animeInterval, 1)) animCount = 0;
  }
  if (skill->rotate != 0) imageAngle += skill->rotate;
  if (skill->shake > 0 && owner != nullptr && owner->view != nullptr &&
      field::Contains(owner->GetVisibleRect(), Centre())) {
    // A falling drop shakes the view as it lands, before its lingering is counted. Others shake it
    // on their first acting frame, which works because Act raises frameCount only after this call.
    const bool fallingDrop = skill->drop && speed >= 0;
    const bool now = fallingDrop ? arcHeight <= 0 && lingerCount == 0 : frameCount == 0;
    if (now) owner->view->Shake(skill->shake, 2);
  }
  return true;
}

void Missile::Act() {
  if (inUse == 0 || skill == nullptr) return;
  if (!StartFrame()) return;
  // Tested before frameCount rises, so these follow-ups are launched once. A launch may end this
  // missile, hence the check of inUse.
  if (frameCount == 0 && skill->nextFirst) {
    SpawnFollowUps(nullptr);
    if (inUse == 0) return;
  }
  Frame frame;
  frame.previous = frameCount;
  ++frameCount;
  // Ticks are counted from the previous frame number, so the first frame always has one: hard 10
  // ticks at 0, 10 and 20. With hard 0 a tick has to come from elsewhere, such as Linger.
  frame.hitTick = skill->hard != 0 && frame.previous % skill->hard == 0;
  if (skill->resizeInterval != 0 && frameCount % skill->resizeInterval == 0) Resize(frame, true);

  const bool moving = !skill->arc && !skill->drop && skill->speed != 0;
  bool tests = false;
  if (skill->arc) {
    tests = ArcStep(frame);
  } else if (skill->drop) {
    tests = DropStep(frame);
  } else if (!moving) {
    tests = StationaryStep(frame);
  } else {
    tests = MovingStep(frame);
  }
  if (inUse == 0) return;
  if (tests) HitTests(frame);
  if (inUse == 0) return;
  // Comes after the tests and both checks of inUse, so a missile that ended in this frame is not
  // moved.
  if (moving) Move();
}

void Missile::NextInterval(std::int32_t count) {
  if (skill->nextInterval != 0 && count % skill->nextInterval == 0) SpawnFollowUps(nullptr);
}

bool Missile::Linger(Frame& frame) {
  // The count is compared before it is raised, so time 10 allows eleven lingering frames and the
  // twelfth call ends the missile. One that was stopped launches no last follow-ups.
  if (lingerCount > skill->time) {
    if (skill->nextLast && !stopped) SpawnFollowUps(nullptr);
    End();
    return false;
  }
  ++lingerCount;
  NextInterval(lingerCount);
  // Adds one tick at a set moment of the lingering: damage 0 gives it on the first lingering
  // frame, damage 3 on the fourth.
  frame.hitTick = frame.hitTick || lingerCount == skill->damage + 1;
  return true;
}

// ---- Hits ----

void Missile::HitTests(const Frame& frame) {
  if (Width() == 0 || Height() == 0 || eventMissile || model == nullptr) return;
  // Interception keeps its own rhythm: hard 0 counts as 1 here and tests every frame, though it
  // gives no hit tick.
  if (!stopped && !SkillOffsets().empty() && frame.previous % std::max(skill->hard, 1) == 0) {
    UnitSide* own = OwnSide();
    UnitSide* opposing = own != nullptr ? own->Opponent() : nullptr;
    if (opposing != nullptr) {
      if (auto* found = dynamic_cast<Missile*>(opposing->FindCollidingMissile(*this))) {
        // Each missile judges itself against the other in Cancel by hard2, which neither call
        // changes, so the order does not affect who stops.
        found->Cancel(*this);
        Cancel(*found);
      }
    }
  }
  // Interception may just have stopped this missile, which then hits nothing. A damage of -1 still
  // passes, for skills that only launch follow-ups on contact.
  if (stopped || skill->damage < -1 || !frame.hitTick) return;
  if (!skill->bom) {
    Chara* first = model->FindFirstHit(*this);
    if (first == nullptr) return;
    if (auto* unit = dynamic_cast<Unit*>(AsFieldUnit(first))) {
      HitUnit(*unit);
    } else {
      stopped = true;
    }
    return;
  }
  // The hits may launch more missiles, which ask the model again.
  const std::vector<Chara*> hits = model->CollectHits(*this);
  // stopped is not tested between hits, so everything caught in the same tick is struck; only the
  // end of the missile breaks off the loop.
  for (Chara* object : hits) {
    if (inUse == 0) return;
    if (auto* unit = dynamic_cast<Unit*>(AsFieldUnit(object))) {
      HitUnit(*unit);
    } else {
      stopped = true;
    }
  }
}

void Missile::HitUnit(Unit& unit) {
  if (skill->damage >= 0 && skill->damageKind != DamageKind::None) CalcDamage(*this, unit);
  // Skills with an interval or nextFirst launch their follow-ups elsewhere and not on each hit.
  if (skill->nextInterval == 0 && !skill->nextFirst) SpawnFollowUps(&unit);
  if (skill->onehit) {
    stopped = true;
    // A count far beyond the usual skill time makes the next call of Linger end the missile.
    lingerCount = 1000000;
  }
  // With hard 0 the first hit stops the missile; otherwise it carries on and may hit again at its
  // next tick.
  if (skill->hard == 0) stopped = true;
}

// A straight flight pushes along its own direction. Arcs, drops, circling and standing missiles
// push outward from their centre to the point.
double Missile::GetKnockAngle(IntPoint point) const {
  const bool straight = speed != 0 && !skill->arc && !skill->drop && !skill->circle;
  if (straight) return direction;
  return units::AngleToward(Centre(), point);
}

void Missile::Cancel(Missile& other) {
  const SkillData* otherSkill = other.damageSkill != nullptr ? other.damageSkill : other.skill;
  // Only the higher hard2 survives: 5 against 3 stops the 3, and equal values stop both.
  if (otherSkill != nullptr && skill->hard2 > otherSkill->hard2) return;
  GameData* data = skill->gameData;
  SkillData* effect = nullptr;
  // The clash effect is the skill's own collision skill, then the one named by SkillOffset, and
  // failing both a plain flash.
  if (data != nullptr && !skill->collision.empty()) effect = data->GetSkill(skill->collision);
  if (effect == nullptr && data != nullptr && !SkillOffset.empty())
    effect = data->GetSkill(SkillOffset);
  if (effect != nullptr) {
    LaunchRequest request;
    request.skill = effect;
    request.source = SkillSource::Of(*this);
    LaunchSkill(request);
  } else if (data != nullptr) {
    if (SkillData* flash = data->GetSkill("MissileFlash")) {
      const IntPoint centre = Centre();
      ShowSkillFlash(owner, *flash, centre.x, centre.y);
    }
  }
  stopped = true;
}

// ---- Follow-ups ----

std::string Missile::FollowUpName(const Unit* hitUnit, std::size_t pass) {
  // The lists are tried in a fixed order: next4 only when no unit was hit, then next3 by pass,
  // next, and last next2, either at random or in turn.
  const SkillData& s = *skill;
  if (hitUnit == nullptr && !s.next4.empty()) return s.next4;
  if (!s.next3.empty()) return s.next3[pass];
  if (!s.next.empty()) return s.next;
  if (s.next2.empty()) return {};
  const auto n = static_cast<std::int32_t>(s.next2.size());
  if (!s.nextOrder) return s.next2[static_cast<std::size_t>(RandInt(0, n))];
  // Starts over at the end of the list, so three names are taken as 0, 1, 2, 0. The index is kept
  // in the missile between calls.
  if (nextIndex >= n || nextIndex < 0) nextIndex = 0;
  return s.next2[static_cast<std::size_t>(nextIndex++)];
}

void Missile::SpawnFollowUps(Unit* hitUnit) {
  const SkillData& s = *skill;
  if (s.next.empty() && s.next2.empty() && s.next3.empty() && s.next4.empty()) return;
  GameData* data = s.gameData;
  if (data == nullptr) return;
  // next3 launches one skill per entry in the same call; the other lists get a single pass.
  const std::size_t passes = std::max<std::size_t>(s.next3.size(), 1);
  // Once the pool refuses a missile, the later passes launch none: the pool
  // stays full within the hit.
  bool room = true;
  for (std::size_t pass = 0; pass < passes; ++pass) {
    const std::string name = FollowUpName(hitUnit, pass);
    SkillData* next = data->GetSkill(name);
    // An empty or unknown name gives up the remaining passes too.
    if (next == nullptr || name.empty()) return;
    if (next->func == SkillKind::Summon) {
      if (shooter == nullptr || shooter->side == nullptr) continue;
      if (SideRefusesSummons(shooter->side)) continue;
      if (next->rush == 0) {
        SummonRequest summon;
        summon.skill = next;
        summon.summoner = shooter;
        summon.from = {Centre().x, rect.bottom};
        SummonUnits(summon);
      } else {
        RushRequest rush;
        rush.skill = next;
        rush.source = SkillSource::Of(*this);
        StartRushMissile(rush);
      }
      continue;
    }
    if (next->func == SkillKind::Heal) {
      // Healing needs a unit that was really hit, so follow-ups launched by interval or at the end
      // skip it.
      if (hitUnit != nullptr && !hitUnit->isSimple && !hitUnit->isStatic && shooter != nullptr)
        LaunchHeal(*hitUnit, *shooter, *next);
      continue;
    }
    const bool imageDirection = s.swing || s.sendImageDegree;
    std::optional<double> handed = imageDirection ? imageAngle : direction;
    Unit* aim = hitUnit;
    // A homing or joint follow-up aims at this missile's target instead of the unit hit.
    // sendTarget does so too, but drops the handed direction when there is a target to aim at.
    if (next->homing != 0) {
      aim = target;
    } else if (s.sendTarget) {
      aim = target;
      if (aim != nullptr) handed.reset();
    } else if (s.jointSkill) {
      aim = target;
    }
    if (next->rush == 0) {
      if (!room) continue;
      LaunchRequest request;
      request.skill = next;
      request.source = SkillSource::Of(*this);
      request.target = aim;
      request.direction = handed;
      Missile* made = LaunchSkill(request);
      room = made != nullptr;
      if (made != nullptr) {
        // The new missile takes this one's place in a chain.
        made->leader = leader;
        // The first missile made takes over the follower. Clearing it here keeps later passes from
        // claiming it again and End from cutting the new link.
        if (follower != nullptr) {
          follower->leader = made;
          made->follower = follower;
          follower = nullptr;
        }
      }
    } else {
      RushRequest rush;
      rush.skill = next;
      rush.source = SkillSource::Of(*this);
      rush.target = aim;
      rush.direction = handed;
      StartRushMissile(rush);
    }
    // A launch can end this missile, after which no further pass may run.
    if (inUse == 0) return;
  }
}

// ---- The end ----

UnitSide* Missile::OwnSide() const {
  Unit* unit = SideUnit();
  return unit != nullptr ? unit->side : nullptr;
}

Unit* Missile::SideUnit() const {
  return shooter != nullptr ? shooter : sideUnit;
}

// Calling it twice is harmless because inUse is tested first. Neighbours in the chain lose their
// link only if it still points here, so one that has been relinked keeps its new partner.
void Missile::End() {
  if (inUse == 0) return;
  if (UnitSide* side = OwnSide()) side->RemoveMissile(this);
  if (leader != nullptr && leader->follower == this) leader->follower = nullptr;
  if (follower != nullptr && follower->leader == this) follower->leader = nullptr;
  leader = follower = nullptr;
  if (owner != nullptr) {
    owner->RemoveChara(this, true);
  }
  inUse = 0;
}

// ---- What the battle model reads ----

FieldUnit* Missile::Owner() const {
  return SideUnit();
}

std::int32_t Missile::SkillSpeed() const {
  // Hundredths, rounded, so that fractions survive as an integer: 1.25 becomes 125.
  return skill != nullptr ? static_cast<std::int32_t>(std::lround(skill->speed * 100)) : 0;
}

const std::string& Missile::SkillMoveType() const {
  return moveType;
}

const std::string& Missile::SkillCenter() const {
  return centreWord;
}

bool Missile::TurnsWithFlight() const {
  return skill != nullptr && skill->d360;
}

std::int32_t Missile::SkillAngleAdjust() const {
  // The adjustment is held in radians and handed out in whole degrees: about 0.7854 gives 45.
  return skill != nullptr
             ? static_cast<std::int32_t>(std::lround(skill->d360Adj / kDegreesToRadians))
             : 0;
}

const std::set<std::string>& Missile::SkillOffsets() const {
  return skill != nullptr ? skill->offset : kNoOffsets;
}

const std::string& Missile::SkillAttr() const {
  return skill != nullptr ? skill->attr : kEmpty;
}

std::int32_t Missile::GetDepth() {
  return skill != nullptr && skill->imageAtAt ? 1000000 : 0;
}

std::int32_t Missile::GetLayer() {
  return skill != nullptr ? skill->layer : 1;
}
