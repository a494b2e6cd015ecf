// The computer commander's orders to single units: curers sent to the
// afflicted, the cavalry held near its leaders or released, flanked units
// stepping back, the call-outs of how the battle goes, and its measures.

#include <algorithm>
#include <cmath>

#include "battle/sides/commander/CommanderLinks.h"
#include "battle/sides/commander/CommanderRolls.h"
#include "battle/sides/commander/Enemy.h"
#include "battle/units/SkillModes.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "core/Directions.h"
#include "core/Random.h"
#include "core/Sjis.h"
#include "world/skill/SkillData.h"
#include "world/unit/UnitData.h"

using commander::Round;

namespace {

// Cure index (Enemy::kCures) of each status need, in the order they are
// served.
struct Need {
  std::size_t status;
  std::size_t cure;
};
constexpr std::array<Need, 7> kStatusNeeds{{{Status::Stone, 6},
                                            {Status::Paralysis, 2},
                                            {Status::Confusion, 4},
                                            {Status::Fear, 7},
                                            {Status::Silence, 3},
                                            {Status::Illusion, 5},
                                            {Status::Poison, 1}}};
constexpr std::size_t kHpCure = 0;
// Units of this set are asked first for each status, before those with the matching single cure.
constexpr std::size_t kAllCure = 8;

double HpShare(const Unit& unit) {
  return unit.maxHp > 0 ? static_cast<double>(unit.hp) / unit.maxHp : 0.0;
}

}  // namespace

// Frees only the skill preference; a unit in assignedCurers stays there until the caller erases
// it.
void Enemy::ReleaseUnitOrder(Unit* unit) {
  if (unit != nullptr && !unit->dead) unit->PreferSkills(SkillMode::SelectorKind, "");
}

double Enemy::GetHealerShare() const {
  std::int32_t living = 0, livingHealers = 0;
  for (const Unit* unit : units) living += unit->dead ? 0 : 1;
  for (const Unit* unit : healers) livingHealers += unit->dead ? 0 : 1;
  return living > 0 ? static_cast<double>(livingHealers) / living : 0.0;
}

// Averages the hits over all units, dead ones included. A dead member of a troop weighs 10000, so
// one loss among 20 units gives at least 500 and passes a threshold such as 0.25 or 2.0. Without
// losses, 6 hits on 20 units give 0.3.
bool Enemy::IsEngaged(double threshold) const {
  if (units.empty()) return false;
  std::int64_t hits = 0;
  for (const Unit* unit : units)
    hits += unit->dead && unit->troop != nullptr ? 10000 : unit->hitCount;
  return static_cast<double>(hits) / static_cast<double>(units.size()) > threshold;
}

// A side without living units also yields true.
bool Enemy::HaveAllActed() const {
  return std::none_of(units.begin(), units.end(),
                      [](const Unit* unit) { return !unit->dead && unit->canAttack; });
}

// Counts the needs of the living troop members, then hands out cure orders until each need is met
// or its curers run out. Since the needs are counted afresh each time, a curer no longer wanted is
// released at the end, also when nobody is afflicted any more.
void Enemy::AssignHealers() {
  std::array<std::int32_t, Status::Count> needs{};
  std::int32_t hpNeed = 0;
  for (const Unit* unit : units) {
    if (unit->dead || unit->troop == nullptr) continue;
    for (std::size_t s = 0; s < Status::Count; ++s) needs[s] += unit->HasStatus(s) ? 1 : 0;
    // Each unit below half its hp asks for two healers, so three such units ask for up to six.
    if (unit->hp * 2 < unit->maxHp) hpNeed += 2;
  }
  UnitSet counted;
  // Takes living units of the set while the counter is below the need.
  auto serve = [&](const UnitSet& set, const char* cure, std::int32_t need, std::int32_t& counter,
                   bool joins) {
    for (Unit* unit : set) {
      if (counter >= need) break;
      if (unit->dead) continue;
      // A curer assigned earlier is not given a new order but still fills a place, so repeated
      // decisions do not pile ever more curers onto the same need.
      if (!assignedCurers.Contains(unit)) {
        unit->PreferSkills(SkillKind::Heal, cure);
        if (joins) assignedCurers.Insert(unit);
      }
      if (joins) counted.Insert(unit);
      ++counter;
    }
  };
  for (const Need& need : kStatusNeeds) {
    const std::int32_t n = needs[need.status];
    if (n <= 0) continue;
    std::int32_t counter = 0;
    serve(cureSets[kAllCure], kCures[kAllCure], n, counter, true);
    serve(cureSets[need.cure], kCures[need.cure], n, counter, true);
  }
  if (hpNeed > 0) {
    std::int32_t counter = 0;
    // Passing false keeps these healers out of assignedCurers, so the release below does not touch
    // them and FreeChoiceForAll can free them at the next ranking.
    serve(cureSets[kHpCure], kCures[kHpCure], hpNeed, counter, false);
  }
  // Collected first, because erasing from assignedCurers while walking through it would invalidate
  // the iteration.
  std::vector<Unit*> released;
  for (Unit* unit : assignedCurers) {
    if (!counted.Contains(unit)) released.push_back(unit);
  }
  for (Unit* unit : released) {
    ReleaseUnitOrder(unit);
    assignedCurers.Erase(unit);
  }
}

// The tests run from the general to the particular, and the first one that applies settles the
// flag. It stays false only if none gives a reason to release the cavalry.
void Enemy::DecideLooseFormation() {
  const auto& c = cavalryThresholds;
  if (!hasCavalry || mode == 3) {
    looseFormation = true;
    return;
  }
  if (static_cast<double>(strengthNow) / std::max(strengthStart, 1) <= c[0]) {
    looseFormation = true;
    return;
  }
  const bool castle = Links().IsCastleBattle();
  if (castle) {
    // In a castle battle the release is final: once loose, the formation is not tightened again by
    // the tests below.
    if (looseFormation) return;
    double share = 0;
    std::int32_t n = 0;
    if (opponent != nullptr) {
      for (const Unit* unit : opponent->units) {
        if (unit->dead) continue;
        share += HpShare(*unit);
        ++n;
      }
    }
    if (n > 0 && share / n < c[1]) {
      looseFormation = true;
      return;
    }
  }
  looseFormation = false;
  std::int32_t cavN = 0, living = 0, others = 0;
  std::int64_t cavV = 0;
  double hpSum = 0;
  for (const Unit* unit : units) {
    if (unit->dead) continue;
    ++living;
    if (unit->cavalryRange > 0) {
      ++cavN;
      cavV += unit->data != nullptr ? unit->data->valueCache : 0;
    } else {
      hpSum += HpShare(*unit);
      ++others;
    }
  }
  // Averages over no unit count as 0.
  const double hpAvg = others > 0 ? hpSum / others : 0.0;
  const double cavShare = living > 0 ? static_cast<double>(cavN) / living : 0.0;
  const bool engaged = IsEngaged(c[2]);
  // With the default thresholds, cavalry making up over 60% of the living releases it before
  // contact. After contact the limit is 40% in mode 1 and 30% in mode 2, or an average hp share of
  // the other units under 0.6.
  if ((!engaged && cavShare > c[3]) ||
      (engaged && mode == 1 && (cavShare > c[4] || hpAvg < c[5])) ||
      (engaged && mode == 2 && (cavShare > c[6] || hpAvg < c[7]))) {
    looseFormation = true;
    return;
  }
  if (castle) return;
  std::int32_t front = 0, rear = 0;
  std::int64_t frontValue = 0;
  if (opponent != nullptr) {
    for (const Unit* unit : opponent->units) {
      if (unit->dead || unit->cavalryRange > 0) continue;
      const bool line = unit->data != nullptr && unit->data->frontLine;
      if (unit->attackStyle == 0 || (unit->attackStyle == 1 && line)) {
        ++front;
        frontValue += unit->data != nullptr ? unit->data->valueCache : 0;
      } else {
        ++rear;
      }
    }
  }
  if (front == 0 || rear == 0) {
    looseFormation = true;
    return;
  }
  if (!engaged) return;
  if (frontValue <= cavV || front <= cavN) {
    looseFormation = true;
    return;
  }
  // With the defaults, mode 1 holds the cavalry while q lies between 0.5 and 3.5. Eight front
  // units against two rear ones give 4 and release it. In mode 0 the flag stays false.
  const double q = static_cast<double>(front) / rear;
  if (mode == 1) looseFormation = q < c[8] || q > c[9];
  if (mode == 2) looseFormation = q < c[10] || q > c[11];
}

bool Enemy::EscapeFlanked() {
  std::int32_t n = 0, flanked = 0;
  for (const Unit* unit : units) {
    if (unit->dead || unit->nearestObject == nullptr) continue;
    ++n;
    const IntRect own = unit->GetHitRect();
    const IntRect foe = unit->nearestObject->GetHitRect();
    const std::int32_t toward = DirectionFromPoints(own.left, own.top, foe.left, foe.top);
    // Directions wrap around at 8, so the shorter way counts: facing 1 with the foe toward 7
    // differs by 6, which becomes 2 and counts as flanked.
    std::int32_t difference = std::abs(toward - unit->facing) % 8;
    if (difference > 4) difference = 8 - difference;
    if (difference >= 2) ++flanked;
  }
  if (n == 0 || static_cast<double>(flanked) / n <= 0.5) return false;
  const double run = Setting("unit_escape_run", 100);
  for (Unit* unit : units) {
    if (unit->dead || unit->nearestObject == nullptr || unit->attackStyle == 0) continue;
    if (auto point = commander::PointOnFoeLine(*unit, *unit->nearestObject, run, -1)) {
      unit->targetX = point->x;
      unit->targetY = point->y;
    }
  }
  return true;
}

void Enemy::CallOut(std::int32_t code) {
  if (voiceUnits.empty()) return;
  const bool castle = Links().IsCastleBattle();
  // In the first moments each code but 0 becomes 6. Later, 1 and 7 still do so during the first
  // fifth of the time limit, which is 100 for a limit of 500. The castle rule has to follow, as it
  // turns that 6 into 7 for the defender.
  if (frameCounter > 10) {
    if ((code == 1 || code == 7) && Links().ElapsedTime() < Round(0.2 * TimeLimit())) code = 6;
  } else if (code != 0) {
    code = 6;
  }
  if (castle && !attacking && code == 6) code = 7;
  const char* key = "hold";
  switch (code) {
    case 1:
    case 2:
    case 7:
      key = "even";
      break;
    case 3:
      key = "push";
      break;
    case 6:
      key = "advance";
      break;
    case 8:
      key = "back";
      break;
    default:
      break;
  }
  const double f = code == 0 ? 0.6 : code == 6 ? 0.3 : 0.8;
  // Uses the code as rewritten above. An interval of 200 gives a bound of 120 for code 0, 60 for
  // code 6 and 160 for the rest, below the interval in each case.
  const std::int32_t bound = Round(decisionInterval * f);
  for (Unit* unit : voiceUnits) {
    if (unit->dead || unit->retreating || unit->HasStatus(Status::Paralysis) ||
        unit->HasStatus(Status::Confusion) || unit->HasStatus(Status::Stone)) {
      continue;
    }
    unit->QueueVoice(key, RandInt(1, bound));
  }
}
