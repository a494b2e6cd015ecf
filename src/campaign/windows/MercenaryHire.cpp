// Hiring the candidate of a released row: the realm's unit limit, the troop
// size, the funds and the candidate's willingness; then the payment, the
// troop the candidate joins or leads, and the refreshed windows. A right
// press on a definition row hires one unit after another into one troop.

#include <algorithm>

#include "campaign/map/MapContext.h"
#include "campaign/map/RoadSearch.h"
#include "campaign/windows/CampaignWindowLinks.h"
#include "campaign/windows/MercenaryWnd.h"
#include "core/Sjis.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "script/GameData.h"
#include "script/vars/RelationKeys.h"
#include "ui/talk/TalkWindowParts.h"
#include "world/ContextSettings.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"

namespace {

// A politics territory holds at most this many units.
constexpr std::size_t kPoliticsCapacity = 128;

// Carries out a hire from the released row to the refreshed windows. Hire works out the payer,
// purse, price and limits once into a HireState, then repeats HirePass while it asks for another
// unit and places remain. HirePass makes or finds the candidate, tests it, places it and takes the
// price; politics and mercenary hires branch off to methods that do their own refresh and set
// settled. Refusals go back through the state as stopped, and AfterHiring refreshes the windows
// once for the whole series. A unit created for a pass that fails has to be deleted again, unless
// it is a master or talent.
std::string FamilyOf(const GameData& data, const std::string& unitClass) {
  return data.GetProperty(unitClass, "fkey", "class").text;
}

}  // namespace

// Lives for one call of Hire and is shared by its passes. The troop chosen in the first pass is
// kept here, so later units of the series join the same one.
struct MercenaryWnd::HireState {
  Flags flags;
  PowerData* payer = nullptr;
  // Whose money pays: the hero's in the hero's own phase, else the payer's.
  std::int32_t* purse = nullptr;
  // Counts the leader too, so a limit of 8 allows seven members.
  std::int32_t troopLimit = 8;
  // How many more units this series may add; each placed unit takes one.
  std::int32_t freePlaces = 0;
  std::int32_t price = 0;
  // The territory of the latest placement, which AfterHiring refreshes.
  SpotData* target = nullptr;
  // Set by the first placement and then kept: the leader joined, or the candidate itself if it
  // leads its own troop.
  UnitData* leader = nullptr;
  UnitData* last = nullptr;
  bool hired = false;
  // An error ended the hire: nothing more is done.
  bool stopped = false;
  // A politics hire or a mercenary contract did its own follow-up.
  bool settled = false;
};

void MercenaryWnd::Hire(std::int32_t row) {
  if (data_ == nullptr || employer == nullptr) return;
  GameData& data = *data_;
  HireState state;
  state.flags = ComputeFlags();
  const Flags& flags = state.flags;
  state.payer = flags.buyer;
  // The neutral power stands in when there is no buyer, and for a free agent acting in the hero's
  // own phase. It then also counts for the unit limit and the loyalty.
  if (state.payer == nullptr || (flags.heroPhase && flags.freeAgentEmployer)) {
    state.payer = data.neutralPower.get();
  }
  if (state.payer == nullptr) return;
  // A pointer to the money itself, so each pass spends directly and the next one sees what is
  // left.
  state.purse = flags.heroPhase ? &data.hero->money : &state.payer->money;
  state.price = rows[static_cast<std::size_t>(row)].price;

  state.troopLimit = ContextTroopSize(data);
  if (employer->IsFreeAgent()) {
    // A free agent may bring its own troop size; zero means none is set and the scenario's size
    // stays.
    const std::int32_t own = employer->GetUnitValue("arbeit_capacity").number;
    if (own != 0) state.troopLimit = own;
  }
  // A politics hire is not measured against the realm's units; HirePolitics applies the
  // territory's own limit instead.
  state.freePlaces = data.max_unit;
  if (!flags.politics) {
    // With max_unit at 100 and 97 units in the payer's territories, three places are left and a
    // repeated hire ends after three.
    state.freePlaces = data.max_unit - state.payer->CountSpotMembers();
    if (state.freePlaces <= 0) {
      if (links_ != nullptr) links_->ShowError(Sjis("勢力の最大ユニット数を越えました"));
      return;
    }
    if (flags.heroPhase &&
        static_cast<std::int32_t>(data.hero->members.size()) >= state.troopLimit - 1) {
      if (links_ != nullptr) links_->ShowError(Sjis("メンバーが満員です"));
      return;
    }
  }
  // A repeated hire stops where the world holds its most units, whatever
  // troop size and money the scenario gives.
  while (state.freePlaces > 0 && data.UnitsLeft() > 0 && HirePass(row, state)) {
  }
  // A settled hire has refreshed its own windows, and one refused at the first pass has nothing to
  // refresh. A refusal after earlier successes still goes on, as those units were placed and paid
  // for.
  if (state.settled || (state.stopped && !state.hired)) return;
  AfterHiring(state);
}

// Pass the unit in created just when this pass made it, since a generic one is deleted here; an
// existing candidate must be given as null. Setting stopped tells Hire that an error has been
// shown.
void MercenaryWnd::Refuse(const std::string& text, UnitData* created, HireState& state) {
  if (links_ != nullptr) links_->ShowError(text);
  if (created != nullptr && !created->IsMasterOrTalent()) data_->DeleteUnit(created);
  state.stopped = true;
}

// Returns true when another pass should follow, which happens after a placement from a definition
// row that was not pressed with the left button. Each failure returns false and ends the series.
bool MercenaryWnd::HirePass(std::int32_t row, HireState& state) {
  GameData& data = *data_;
  const Flags& flags = state.flags;
  const std::string& name = names.At(static_cast<std::size_t>(row));
  const bool existingRow = rows[static_cast<std::size_t>(row)].existing;

  // 1. The candidate: a new unit for a definition row, else the roamer or
  // unit of the row's name.
  UnitData* candidate = nullptr;
  UnitData* created = nullptr;
  bool repeat = false;
  if (!existingRow) {
    // The unit exists from here on, before it is known whether it can be hired, so the exits below
    // remove it through dropCreated or Refuse.
    created = candidate = data.CreateUnit(DefinitionNameOf(name), state.payer, false);
    if (candidate != nullptr && employer->IsMasterOrTalent()) {
      const std::string family = FamilyOf(data, employer->unitClass);
      // For a class with "same_sex" on, a new unit of the same family as a master or talent
      // employer takes the employer's sex. An empty family matches nothing, so two classes without
      // one are not taken for relatives.
      if (!family.empty() && family == FamilyOf(data, candidate->unitClass) &&
          data.GetProperty(employer->unitClass, "same_sex", "class").text == "on") {
        candidate->sex = employer->sex;
      }
    }
    repeat = !pressedWithLeft;
  } else {
    // Roamers are looked up first; a unit already in service is found by the second search.
    candidate = data.FindEnabledRoamer(name);
    if (candidate == nullptr) candidate = data.FindUnit(name);
  }
  // A generic unit made by this pass goes again when it is not hired.
  const auto dropCreated = [&] {
    if (created != nullptr && !created->IsMasterOrTalent()) data.DeleteUnit(created);
    return false;
  };
  // Matters from the second pass on, when the troop is fixed. The series ends without an error,
  // and the units hired before keep their places.
  if (candidate != nullptr && state.leader != nullptr &&
      !UnitData::CanJoinTroop(*candidate, *state.leader)) {
    return dropCreated();
  }
  if (candidate == nullptr) return false;
  const std::int32_t price = state.price;
  // A price of zero or less passes even when the purse is in debt: with -50 in the purse, a free
  // unit can still be hired.
  if (price > *state.purse && price > 0) return dropCreated();
  // The order decides: in politics mode even a free agent goes to the politics territory and gets
  // no contract.
  if (flags.politics) {
    HirePolitics(*candidate, created != nullptr, state);
    return false;
  }
  if (candidate->IsFreeAgent()) {
    HireMercenary(*candidate, state);
    return false;
  }
  const std::int32_t memberLimit = state.troopLimit - 1;
  // A repeated hire ends quietly once the troop is full, without the message that a first hire
  // would get.
  if (state.leader != nullptr &&
      static_cast<std::int32_t>(state.leader->members.size()) >= memberLimit) {
    return dropCreated();
  }

  // 2. Where the candidate goes and whose troop it joins.
  SpotData* target = spot != nullptr ? spot : candidate->GetSpotData();
  UnitData* join = state.leader;
  if (join == nullptr) {
    // An existing unit with members of its own keeps them and is not put under another leader.
    const bool leadsOwnTroop = existingRow && !candidate->members.empty();
    if (!leadsOwnTroop) {
      if (flags.freeAgentEmployer) {
        join = employer;
      } else if (target != nullptr) {
        std::vector<UnitData*> leaders;
        target->GetTroopLeaders(leaders, false, true);
        const auto own = std::find(leaders.begin(), leaders.end(), employer->FindLeader());
        // Puts the employer's own troop first, so that it is filled before others in the territory
        // are tried.
        if (own != leaders.end()) std::iter_swap(leaders.begin(), own);
        // In the hero's phase the front troop is taken as it stands; otherwise the first with room
        // that accepts the candidate is used.
        if (flags.heroPhase) {
          if (!leaders.empty()) join = leaders.front();
        } else {
          for (UnitData* leader : leaders) {
            if (static_cast<std::int32_t>(leader->members.size()) < memberLimit &&
                UnitData::CanJoinTroop(*candidate, *leader)) {
              join = leader;
              break;
            }
          }
        }
      }
    }
    // Without a troop to join, the candidate has to lead one. The hero's phase and a free agent
    // employer do not allow that, and a territory is needed to put it in.
    if (join == nullptr) {
      if (flags.heroPhase) {
        Refuse(Sjis("人材プレイでは、陪臣を持ってるユニットを雇用できません。"), created, state);
        return false;
      }
      if (flags.freeAgentEmployer) {
        Refuse(Sjis("雇用できません"), created, state);
        return false;
      }
      const std::string full = Sjis("もう加入可能な枠がありません");
      if (target == nullptr) {
        Refuse(full, created, state);
        return false;
      }
      if (target->CountTroops() >= target->capacity) {
        // A territory chosen for the window is binding, and generic units are not sent elsewhere.
        // A master or talent hired without a chosen territory may go to the nearest one found by
        // road.
        if (spot != nullptr || !candidate->IsMasterOrTalent()) {
          Refuse(full, created, state);
          return false;
        }
        SpotData* nearest = nullptr;
        if (const MapObjectMap* table = TheMapContext().table) {
          RoadSearch search(*table, data);
          nearest = search.FindNearestSpotFrom(search.IconOf(target));
        }
        if (nearest == nullptr) {
          Refuse(full, created, state);
          return false;
        }
        target = nearest;
      } else if (!state.payer->IsStaffCandidate(*candidate)) {
        Refuse(Sjis("このユニットは、この勢力ではリーダーになれません"), created, state);
        return false;
      }
    }
  }

  // 3. A roaming candidate may refuse.
  if (!candidate->roamingSpot.empty()) {
    const std::int32_t loyalty = flags.heroPhase ? UnitData::GetLoyalty(*candidate, data.hero)
                                                 : state.payer->GetLoyaltyOf(*candidate);
    const std::int32_t turn = data.CurrentTurn();
    // Refuses when loyalty is at or below the bad mark, or when the unit left too recently. With
    // turn 20 and a period of 5, a leftTurn of 15 or later refuses and 14 passes.
    if (loyalty <= data.GetContextInt("compati_bad", 0) ||
        candidate->leftTurn >= turn - data.GetContextInt("leave_period", 5)) {
      if (links_ != nullptr) {
        links_->CloseHoverStatus();
        links_->OpenDialog(candidate->GetName() + Sjis("は仕官を拒否しました"), {}, 1, 20,
                           "decide4");
      }
      // Set by hand instead of through Refuse, because the answer is a dialog and not an error
      // message.
      state.stopped = true;
      return false;
    }
    data.RemoveRoamer(candidate->id);
  } else if (candidate->troopLeader) {
    // A leader already in service leaves its old territory before it is placed, or its troop would
    // stand in two places.
    if (SpotData* from = candidate->GetSpotData()) from->RemoveTroop(*candidate, false);
  }

  // 4. Placement.
  candidate->retainer = false;
  candidate->merits = 0;
  // The loyalty is first counted towards the payer; in the hero's phase a master or talent gets it
  // recounted towards the hero below.
  candidate->loyalty = state.payer->GetLoyaltyOf(*candidate);
  if (join == nullptr) {
    candidate->troopLeader = true;
    // The target cannot be null here, since the checks for a unit without a troop to join refused
    // that case.
    target->AddTroop(*candidate);
    if (state.leader == nullptr) state.leader = candidate;
  } else {
    candidate->troopLeader = false;
    join->members.push_back(candidate->id);
    // Members of a roaming leader belong to no territory, so the id is entered just when the
    // leader is settled.
    if (join->roamingSpot.empty() && target != nullptr) target->members.insert(candidate->id);
    if (state.leader == nullptr) state.leader = join;
  }
  state.target = target;
  // The new unit counts as having acted this turn; in the hero's phase its turn is left alone.
  if (!flags.heroPhase) candidate->actedTurn = data.CurrentTurn();
  if (candidate->IsMasterOrTalent()) {
    if (flags.heroPhase) {
      candidate->retainer = true;
      candidate->loyalty = UnitData::GetLoyalty(*candidate, data.hero);
    }
    // A master or talent receives the price as its own money. The sum is made in 64 bits and then
    // limited, so 2147483000 plus 1000 ends at 2147483647 and does not wrap to a negative number.
    candidate->money = SaturateInt32(std::int64_t{candidate->money} + price);
    // Members who come along take over their leader's new loyalty.
    for (const std::string& id : candidate->members) {
      if (UnitData* member = data.FindUnit(id)) member->loyalty = candidate->loyalty;
    }
  }
  *state.purse -= price;
  --state.freePlaces;
  state.hired = true;
  state.last = candidate;
  return repeat;
}

void MercenaryWnd::AfterHiring(const HireState& state) {
  GameData& data = *data_;
  const Flags& flags = state.flags;
  const bool lastNamed = state.last != nullptr && state.last->IsMasterOrTalent();
  // Hiring generic units uses up the employer's turn; when the last one hired is a master or
  // talent, it does not.
  if (state.hired && !lastNamed) employer->actedTurn = data.CurrentTurn();
  if (links_ != nullptr) {
    if (!(flags.heroPhase && flags.freeAgentEmployer) && state.target != nullptr) {
      links_->RefreshRoster(*state.target, state.leader);
      SpotData* home = employer->GetSpotData();
      // The employer may stand in another territory than the new unit, and its roster shows the
      // changed turn as well.
      if (home != nullptr && home != state.target) links_->RefreshRoster(*home, nullptr);
    }
    if (links_->StatusShows(*employer)) links_->RedrawStatusUnitPage();
    if (flags.heroPhase) {
      links_->RefreshHeroMenu();
      links_->RefreshHeroTroop();
    } else {
      links_->RedrawCommandMenu();
    }
  }
  BuildList(true);
  // The funds and the candidates have changed for both windows, so the partner's rows are rebuilt
  // too.
  if (partner_ != nullptr) partner_->BuildList(true);
  if (links_ != nullptr) links_->CloseHoverStatus();
  talk::PlayEffect(*this, "decide1");
  // Generic units join without a word; for a master or talent its "join" text is spoken, if there
  // is one, and then the dialog opens.
  if (lastNamed && links_ != nullptr) {
    const std::string join = state.last->GetUnitValue("join").text;
    if (!join.empty()) links_->ShowWorldTalk(*state.last, join);
    links_->OpenDialog(state.last->GetName() + Sjis("を登用しました"), {}, 1, 50, "decide2");
  }
}

void MercenaryWnd::HirePolitics(UnitData& candidate, bool created, HireState& state) {
  GameData& data = *data_;
  // The politics territory known to the links comes first, and the window's own spot is the
  // fallback.
  SpotData* politics = links_ != nullptr ? links_->PoliticsSpot() : nullptr;
  if (politics == nullptr) politics = spot;
  // A full politics territory takes nobody: the candidate stays where it
  // was and nothing is paid.
  if (politics == nullptr || politics->members.size() >= kPoliticsCapacity) {
    // Only a unit made by this pass is handed over for deletion; an existing candidate is passed
    // as null and stays.
    Refuse(Sjis("もう加入可能な枠がありません"), created ? &candidate : nullptr, state);
    return;
  }
  // Set after the last refusal, so that from here on Hire leaves the follow-up to this method.
  state.settled = true;
  politics->members.insert(candidate.id);
  if (!candidate.roamingSpot.empty()) data.RemoveRoamer(candidate.id);
  *state.purse -= state.price;
  state.hired = true;
  if (links_ != nullptr) {
    // The menus show the funds just spent.
    if (state.flags.heroPhase) {
      links_->RefreshHeroMenu();
    } else {
      links_->RedrawCommandMenu();
    }
    // Runs after the member, the payment and the menus are up to date, so that the event meets the
    // finished hire.
    links_->CallPoliticsEvent();
  }
  // Just the list of units is rebuilt, whether this window shows it or its partner does.
  MercenaryWnd* unitWindow = unitMode ? this : partner_;
  if (unitWindow != nullptr) unitWindow->BuildList(true);
  talk::PlayEffect(*this, "decide1");
}

// The candidate is bound by a contract and is not put into a troop or territory here, so none of
// the placement checks of HirePass apply.
void MercenaryWnd::HireMercenary(UnitData& candidate, HireState& state) {
  GameData& data = *data_;
  state.settled = true;
  // The contract gets the scenario's "arbeit_turn", or 3 turns if it sets none.
  data.AddMercenaryContract(state.payer, candidate.id, data.GetContextInt("arbeit_turn", 3));
  *state.purse -= state.price;
  state.hired = true;
  if (links_ != nullptr) links_->RedrawCommandMenu();
  BuildList(true);
  if (partner_ != nullptr) partner_->BuildList(true);
  // The hover status may still show the row as it was before the lists were rebuilt.
  if (links_ != nullptr) links_->CloseHoverStatus();
  talk::PlayEffect(*this, "decide1");
  if (links_ != nullptr) {
    const std::string join = candidate.GetUnitValue("join").text;
    if (!join.empty()) links_->ShowWorldTalk(candidate, join);
    links_->OpenDialog(candidate.GetName() + Sjis("と傭兵契約を結びました"), {}, 1, 50, "decide2");
  }
}
