// The rules of a roster drop, tested in a fixed order: whose territory, how
// far, which cell, and what the dragged unit or troop may become there; the
// first rule that fails is told and nothing changes. Then what the drop
// changes in the unit records, the territories' member sets and the troop
// orders. Also the drop of every troop on a roster and the drop on a
// territory icon of the map.

#include <algorithm>

#include "campaign/map/MapContext.h"
#include "campaign/map/RoadSearch.h"
#include "campaign/map/Spot.h"
#include "campaign/windows/CharaWnd.h"
#include "campaign/windows/RosterLinks.h"
#include "core/Sjis.h"
#include "event/services/TurnQueries.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/rules/UnitOrders.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// The reach of a move between two territories of the map.
class Reach {
 public:
  explicit Reach(GameData& data) : data_(data) {}

  bool ZonesOn() const { return !data_.ZonesOff(); }
  bool SameZone(const SpotData& a, const SpotData& b) const { return data_.IsSameZone(a.id, b.id); }
  // Joined over roads through own territory (zones off), or within the
  // zone steps of a move (zones on).
  bool Reaches(SpotData& from, SpotData& to) {
    // Without a map table no route can be searched, so each move counts as out of reach.
    const MapObjectMap* table = TheMapContext().table;
    if (table == nullptr) return false;
    RoadSearch search(*table, data_);
    Spot* start = search.IconOf(&from);
    if (!ZonesOn()) return search.IsSpotConnected(start, search.IconOf(&to), true) == 1;
    // The result holds territory records, not icons, and is searched by address, so the target
    // must be the same SpotData object the search knows.
    const std::vector<SpotData*>& reachable = search.GetReachableSpots(start, false, false);
    return std::find(reachable.begin(), reachable.end(), &to) != reachable.end();
  }

 private:
  GameData& data_;
};

// Changes only the two member sets; acted turn, troop lists and row order are left to the caller.
void MoveUnit(UnitData& unit, SpotData& from, SpotData& to) {
  from.members.erase(unit.id);
  to.members.insert(unit.id);
}

// The troop of the leader goes over, every unit marked as acted.
void MoveTroop(UnitData& leader, SpotData& from, SpotData& to) {
  // Unlike step 8 of DropOnRoster, which can leave a hero's move unstamped, this path always ends
  // in the stamp.
  for (UnitData* unit : leader.GetTroop()) MoveUnit(*unit, from, to);
  leader.SetActedTurn();
}

std::vector<UnitData*> LeadersInTroopOrder(const SpotData& spot) {
  std::vector<UnitData*> leaders;
  spot.GetTroopLeaders(leaders, false, false);
  return leaders;
}

// A stamp at or beyond the current turn counts: in turn 5 a unit stamped 5 has acted, while one
// stamped 4 may act again.
bool Acted(const UnitData& unit, std::int32_t turn) {
  return unit.actedTurn >= turn;
}

}  // namespace

// With memberIndex Unset the drag carries a whole troop; otherwise unit sits at that index of
// leader.members, and the index must still be valid because the list is erased and written through
// it. Each branch finishes its checks before its first write, so an early return needs no undo.
// The branches settle roles, troop lists and the wanted row; only then do the later steps move the
// units between territories and renumber the rows.
void CharaWnd::DropOnRoster(CharaWnd& source, UnitData& leader, UnitData& unit,
                            std::int32_t memberIndex, std::int32_t x, std::int32_t y) {
  if (spot == nullptr || source.spot == nullptr || data_ == nullptr) return;
  GameData& data = *data_;
  RosterLinks& links = Links();
  SpotData& dst = *spot;
  SpotData& src = *source.spot;
  const bool heroPhase = InHeroPhase();
  const bool isTroop = memberIndex == Unset;
  const std::int32_t member = Shared().member;
  const std::int32_t turn = data.CurrentTurn();
  Reach reach(data);
  const auto refuse = [&links](const char* text) { links.ShowError(Sjis(text)); };

  // 1. Whose territory.
  if (dst.GetPower() != data.playerPower) {
    // The one way onto a territory that is not the player's: in the hero phase, for a troop not
    // led by the hero, between two territories of the same power.
    const bool allowed = heroPhase && &leader != data.hero && src.GetPower() == dst.GetPower();
    if (!allowed) {
      refuse(heroPhase && &leader == data.hero ? "プレイヤー本人のドラッグ移動は出来ません"
                                               : "他勢力の領地には移動できません");
      return;
    }
  }
  // 2. How far.
  if (&src != &dst) {
    if (!reach.ZonesOn()) {
      if (!reach.Reaches(src, dst)) return refuse("連結してない領地へは移動できません");
    } else {
      if (!reach.SameZone(src, dst)) {
        // A dragged troop is held back by its units that have acted, a dragged member only by its
        // own stamp. Inside one zone neither test applies, but the reach test below still does.
        if (isTroop && leader.HasTroopActed())
          return refuse("行動済みユニットのいる部隊はゾーン外へ移動できません");
        if (!isTroop && Acted(unit, turn))
          return refuse("行動済みユニットはゾーン外へ移動できません");
      }
      if (!reach.Reaches(src, dst)) return refuse("移動範囲外です。");
    }
  }
  // 3. The cell under the mouse.
  const IntPoint p = ScreenToContent(x, y);
  const std::int32_t cell = p.x == kNoPoint ? -1 : CellAt(p.x, p.y, false, true);
  if (cell < 0) return;
  // A row is a leader followed by its members, so column c > 0 shows members[c - 1]. With member =
  // 8, cell 19 is row 2, column 3: the row's leader is in cell 16 and the cell belongs to
  // members[2].
  const std::int32_t column = cell % member, row = cell / member;
  UnitData* held = cellUnits[static_cast<std::size_t>(cell)];
  UnitData* rowLeader = cellUnits[static_cast<std::size_t>(cell - column)];
  // Counts troops, not units, so only the branches that add a row to the territory consult it;
  // joining an existing troop is limited by the row width instead.
  const bool full = dst.CountTroops() >= dst.capacity;
  PowerData* dstPower = dst.GetPower();
  const auto mayLead = [&](const UnitData& who) {
    return dstPower != nullptr && dstPower->IsStaffCandidate(who);
  };
  std::int32_t insertRow = Unset;
  // A member leaves its troop and leads a troop of its own.
  const auto newTroop = [&] {
    // The order -1 marks the unit as the newcomer that step 9 looks for, so insertRow has to be
    // set along with it.
    leader.members.erase(leader.members.begin() + memberIndex);
    unit.troopLeader = true;
    unit.troopOrder = -1;
    insertRow = row;
  };

  if (isTroop && column == 0) {
    // 4. A troop on a leader cell.
    if (&src != &dst && full) return refuse("領地の定員を越えてしまいます");
    if (held == &unit) return;
    if (held == nullptr) {
      // An empty row is simply taken over. insertRow stays Unset, so no other troop is renumbered.
      unit.troopOrder = row;
    } else {
      unit.troopOrder = -1;
      insertRow = row;
    }
  } else if (isTroop) {
    // 5. A troop on a member cell: a new row, or joining the row's troop.
    if (held != nullptr) return;
    if (rowLeader == nullptr) {
      if (full) return refuse("領地の定員数を越えてしまいます");
      unit.troopOrder = -1;
      insertRow = row;
    } else {
      if (rowLeader == &unit) return;
      if (unit.master) return refuse("マスターは部隊メンバーに出来ません");
      if (unit.HasRetainers()) return refuse("陪臣持ちの人材は部隊メンバーに出来ません");
      if (heroPhase) return refuse("重臣によるメンバー配属変更は出来ません");
      if (!UnitData::CanJoinTroop(unit, *rowLeader))
        return refuse("このユニットは、このリーダーの部隊に入れません");
      // The row leader takes one of the member cells, and the extra 1 is the joining leader
      // itself. With member = 8, 3 members plus a troop with 3 gives 7 and fits; 3 plus 4 gives 8
      // and is refused. A lone unit skips the test, since the empty cell under the mouse is its
      // room.
      if (!unit.members.empty() &&
          static_cast<std::int32_t>(rowLeader->members.size() + unit.members.size()) + 1 >= member)
        return refuse("追加先部隊の定員を越えてしまいます");
      for (const std::string& name : unit.members) {
        UnitData* each = data.FindUnit(name);
        if (each == nullptr || !UnitData::CanJoinTroop(*each, *rowLeader))
          return refuse("メンバー条件に適合しないのでこの入れ替えは出来ません");
      }
      rowLeader->members.push_back(unit.id);
      rowLeader->members.insert(rowLeader->members.end(), unit.members.begin(), unit.members.end());
      unit.troopLeader = false;
      // Between territories the list must survive until step 8, which walks it to move the members
      // and clears it afterwards.
      if (&src == &dst) unit.members.clear();
    }
  } else if (column == 0) {
    // 6. A member on a leader cell.
    if (unit.retainer) return refuse("陪臣の移動は出来ません");
    if (heroPhase) return refuse("重臣によるメンバーの配属変更は出来ません");
    if (held == &leader) {
      // Leader and member exchange their roles.
      if (leader.master) return refuse("マスターは部隊メンバーに出来ません");
      if (leader.HasRetainers()) return refuse("陪臣持ちの人材は部隊メンバーにできません");
      for (const std::string& name : leader.members) {
        UnitData* each = data.FindUnit(name);
        // The dragged unit is left out of the test because it becomes the leader; the old leader
        // is tested separately below.
        if (each == nullptr || (each != &unit && !UnitData::CanJoinTroop(*each, unit)))
          return refuse("所属可能条件に適合しないので$この入れ替えは出来ません");
      }
      if (!UnitData::CanJoinTroop(leader, unit))
        return refuse("所属可能条件に適合しないので$この入れ替えは出来ません");
      if (!mayLead(unit)) return refuse("このユニットは、この勢力ではリーダーにできません");
      // The old leader takes the seat the unit leaves: members a, unit, c become a, leader, c. The
      // copy must come before leader.members is cleared.
      unit.members = leader.members;
      std::replace(unit.members.begin(), unit.members.end(), unit.id, leader.id);
      unit.troopLeader = true;
      // Taking over the order keeps the troop in its row, so step 9 has nothing to do.
      unit.troopOrder = leader.troopOrder;
      leader.troopLeader = false;
      leader.members.clear();
    } else {
      if (full) return refuse("領地の定員数を越えてしまいます");
      if (!mayLead(unit)) return refuse("このユニットは、この勢力ではリーダーにできません");
      newTroop();
    }
  } else {
    // 7. A member on a member cell.
    if (unit.retainer) return refuse("陪臣ユニットは部隊から移動できません");
    if (heroPhase) return refuse("重臣によるメンバー配属変更は出来ません");
    if (held != nullptr) {
      if (held == &unit) return;
      if (held->retainer) return refuse("陪臣ユニットは部隊から移動できません");
      if (&src != &dst) return refuse("異なる領地間での入れ替え処理は出来ません");
      if (rowLeader == nullptr || !UnitData::CanJoinTroop(unit, *rowLeader) ||
          !UnitData::CanJoinTroop(*held, leader))
        return refuse("所属可能条件に適合しないので$この入れ替えはできません");
      // Both writes are by seat, so this also works when the two units belong to the same troop:
      // a, b becomes b, a.
      rowLeader->members[static_cast<std::size_t>(column - 1)] = unit.id;
      leader.members[static_cast<std::size_t>(memberIndex)] = held->id;
    } else if (rowLeader == nullptr) {
      if (full) return refuse("領地の定員数を越えてしまいます");
      if (!mayLead(unit)) return refuse("このユニットは、この勢力ではリーダーにできません");
      newTroop();
    } else {
      if (!UnitData::CanJoinTroop(unit, *rowLeader))
        return refuse("このユニットは、このリーダーの部隊に入れません");
      // The unit joins at the end of the list, whichever empty cell was hit. Within its own troop,
      // dragging a out of a, b, c gives b, c, a; erasing first keeps the id from being listed
      // twice.
      leader.members.erase(leader.members.begin() + memberIndex);
      rowLeader->members.push_back(unit.id);
    }
  }

  // 8. Between territories every moved unit counts as acted, except for a
  // hero's move inside its zone.
  if (&src != &dst) {
    const bool stamp = !(heroPhase && reach.SameZone(src, dst));
    MoveUnit(unit, src, dst);
    if (stamp) unit.actedTurn = turn;
    // For a dragged troop this brings its members along, including those already entered in
    // another leader's list in step 5.
    for (const std::string& name : unit.members) {
      if (UnitData* each = data.FindUnit(name)) {
        MoveUnit(*each, src, dst);
        if (stamp) each->actedTurn = turn;
      }
    }
    // Only a former leader that has just joined another troop still holds a list here; its members
    // now belong to the new leader.
    if (!unit.troopLeader && !unit.members.empty()) unit.members.clear();
  }
  // 9. The inserted troop takes its row; the troops from there on move down.
  if (insertRow != Unset) {
    // With insertRow = 2 and orders -1, 0, 1, 2, 3, the newcomer gets 2, rows 0 and 1 stay, and
    // the old 2 and 3 become 3 and 4.
    std::int32_t next = insertRow + 1;
    for (UnitData* each : LeadersInTroopOrder(dst)) {
      if (each->troopOrder == -1) {
        each->troopOrder = insertRow;
      } else if (each->troopOrder >= insertRow) {
        each->troopOrder = next++;
      }
    }
  }
  Refresh(true);
  if (&source != this) source.Refresh(true);
}

void CharaWnd::DropAllOnRoster(CharaWnd& source, std::int32_t x, std::int32_t y) {
  if (&source == this || spot == nullptr || source.spot == nullptr || data_ == nullptr) return;
  GameData& data = *data_;
  RosterLinks& links = Links();
  SpotData& dst = *spot;
  SpotData& src = *source.spot;
  Reach reach(data);
  if (dst.GetPower() != data.playerPower) {
    links.ShowError(Sjis(InHeroPhase() ? "重臣による全部隊移動は出来ません"
                                       : "他勢力の領地には移動できません"));
    return;
  }
  if (!reach.Reaches(src, dst)) {
    links.ShowError(
        Sjis(reach.ZonesOn() ? "移動範囲外です" : "連結してない領地へは移動できません"));
    return;
  }
  // Free room is counted in troops and caps the loop below, so a roster too large for the target
  // is moved in part.
  const std::int32_t free = dst.FreeRoom();
  if (free <= 0) {
    links.ShowError(Sjis("領地の定員数を越えてしまいます"));
    return;
  }
  const IntPoint p = ScreenToContent(x, y);
  const std::int32_t cell = p.x == kNoPoint ? -1 : CellAt(p.x, p.y, false, true);
  // A drop beside the cells starts at the capacity, behind the rows in regular use.
  const std::int32_t startRow = cell >= 0 ? cell / Shared().member : dst.capacity;
  const std::vector<UnitData*> leaders = LeadersInTroopOrder(src);
  const bool crossing = reach.ZonesOn() && !reach.SameZone(src, dst);
  std::int32_t moved = 0;
  bool skipped = false;
  for (std::size_t i = 0; i < leaders.size() && moved < free; ++i) {
    UnitData& leader = *leaders[i];
    // A skipped troop uses up no room, so a later one in the list can still move.
    if (crossing && leader.HasTroopActed()) {
      skipped = true;
      continue;
    }
    // Negative orders put the arrivals ahead of the troops already there and keep their source
    // order: the first gets -10000, the second -9999.
    leader.troopOrder = static_cast<std::int32_t>(i) - 10000;
    MoveTroop(leader, src, dst);
    ++moved;
  }
  // Nothing has changed at this point, so neither roster needs a refresh.
  if (moved == 0 && skipped) {
    links.ShowError(Sjis(
        "全部隊の移動ができませんでした\n行動済みユニットのいる部隊はゾーン外へ移動できません"));
    return;
  }
  if (moved > 0 && moved < static_cast<std::int32_t>(leaders.size()))
    links.OpenDialog(std::to_string(moved) + Sjis("部隊を移動しました"), {}, 1, 50, {});
  // The moved troops come in at the start row, in their source order,
  // ahead of the troops that were there.
  std::int32_t next = startRow;
  // With startRow = 1, arrivals at -10000 and -9999 and old rows 0 and 1, the arrivals become 1
  // and 2, row 0 stays and the old row 1 becomes 3.
  for (UnitData* each : LeadersInTroopOrder(dst)) {
    if (each->troopOrder < 0 || each->troopOrder >= startRow) each->troopOrder = next++;
  }
  Refresh(true);
  source.Refresh(true);
}

// Takes a mix of leaders and members: a leader brings its troop, a member is first made the leader
// of a new one. Each entry therefore needs one free troop place in the target.
void CharaWnd::DropOnSpot(SpotData& dst, const std::vector<UnitData*>& units, SpotData& src) {
  if (&dst == &src || units.empty() || data_ == nullptr) return;
  GameData& data = *data_;
  RosterLinks& links = Links();
  Reach reach(data);
  if (dst.GetPower() != data.playerPower) {
    links.ShowError(Sjis(InHeroPhase() ? "重臣は、領地直接ドロップを使用できません"
                                       : "他勢力の領地には移動できません"));
    return;
  }
  const std::int32_t free = dst.FreeRoom();
  if (free <= 0) {
    links.ShowError(Sjis("領地の定員数を越えてしまいます"));
    return;
  }
  if (!reach.Reaches(src, dst)) {
    links.ShowError(
        Sjis(reach.ZonesOn() ? "移動範囲外です" : "連結してない領地へは移動できません"));
    return;
  }
  // Taken before the loop, because each move raises the count. With 3 troops present the arrivals
  // get orders 3, 4 and so on.
  const std::int32_t base = dst.CountTroops();
  const std::int32_t turn = data.CurrentTurn();
  const bool crossing = reach.ZonesOn() && !reach.SameZone(src, dst);
  PowerData* srcPower = src.GetPower();
  std::int32_t moved = 0;
  bool skipped = false;
  for (UnitData* unit : units) {
    if (moved >= free) break;
    if (unit->troopLeader) {
      if (crossing && unit->HasTroopActed()) {
        skipped = true;
        continue;
      }
    } else {
      if (crossing && Acted(*unit, turn)) {
        skipped = true;
        continue;
      }
      // A member that may not lead ends the whole loop, unlike an acted one, which is only passed
      // over. Units moved before it stay moved.
      if (srcPower == nullptr || !srcPower->IsStaffCandidate(*unit)) {
        links.ShowError(Sjis("このユニットは、この勢力ではリーダーにできません"));
        break;
      }
      if (unit->retainer) {
        links.ShowError(Sjis("陪臣の移動は出来ません"));
        break;
      }
      // The old leader's list must drop the id, or the unit would belong to two troops at once.
      if (UnitData* leader = unit->FindLeader(); leader != nullptr && leader != unit) {
        auto& list = leader->members;
        list.erase(std::remove(list.begin(), list.end(), unit->id), list.end());
      }
      unit->troopLeader = true;
    }
    unit->troopOrder = base + moved;
    MoveTroop(*unit, src, dst);
    ++moved;
  }
  if (moved == 0 && skipped) {
    links.ShowError(Sjis("行動済みユニットのいる部隊はゾーン外へ移動できません"));
    return;
  }
  if (moved > 0 && moved < static_cast<std::int32_t>(units.size()))
    links.OpenDialog(std::to_string(moved) + Sjis("部隊を移動しました"), {}, 1, 50, {});
  // The target's roster may not be open; FindSpotWindow then gives null and only the summary is
  // shown.
  if (CharaWnd* shown = FindSpotWindow(dst.id)) shown->Refresh(true);
  links.ShowSpotInfo(dst);
}
