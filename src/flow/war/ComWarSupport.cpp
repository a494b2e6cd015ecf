/*
 * Passes a war's calls for troops to the turn controller's decisions, which read and extend the
 * war through one shared view. The Gather calls bind that view to the maps handed in, the Request
 * calls to the flow's own, so each call redirects whoever still holds the view from an earlier
 * one. The view keeps only pointers, so the bound maps must outlive its use.
 */
#include "flow/war/ComWarSupport.h"

#include "event/WarArmies.h"
#include "flow/GameEvent.h"
#include "flow/turn/ComDecisions.h"
#include "flow/turn/GameCtrl.h"

std::vector<WarArmy> WarArmyView::List() const {
  std::vector<WarArmy> list;
  if (armies_ == nullptr) return list;
  for (const SortieArmy& army : *armies_) {
    WarArmy item{army.source, army.leaders};
    // An army without an entry keeps the defaults of WarArmy for these three fields.
    if (const ReinforcementEntry* entry = reinforcements_->Find(army.source)) {
      item.reinforcement = true;
      item.sender = entry->sender;
      item.joinsDefence = entry->joinsDefence;
    }
    list.push_back(std::move(item));
  }
  return list;
}

void WarArmyView::Add(SpotData& origin, const std::vector<UnitData*>& leaders, PowerData* sender,
                      bool joinsDefence) {
  if (armies_ == nullptr) return;
  armies_->Add(&origin);
  for (UnitData* leader : leaders) armies_->AddLeader(&origin, leader);
  // This entry, under the same origin as the army, is what makes List mark the army as a
  // reinforcement.
  reinforcements_->Set(&origin, {sender, joinsDefence});
}

WarArmies& ComWarSupport::ViewOfWar() {
  // Bound anew at each call, because a Gather call may have left the view on other maps.
  view_.Bind(flow_.armies, flow_.reinforcements);
  return view_;
}

bool ComWarSupport::GatherAllySupport(SpotData& spot, ArmyMap& armies,
                                      ReinforcementMap& reinforcements, PowerData* defender,
                                      PowerData* attacker, bool askedPass) {
  GameCtrl* ctrl = flow_.turnController;
  if (ctrl == nullptr) return false;
  view_.Bind(armies, reinforcements);
  return ctrl->Decisions().GatherAllySupport(*ctrl, spot, view_, defender, attacker, askedPass);
}

void ComWarSupport::RequestSupport() {
  GameCtrl* ctrl = flow_.turnController;
  // The spot is passed on by reference, so a war without one asks nobody.
  if (ctrl == nullptr || flow_.battleSpot == nullptr) return;
  ctrl->Decisions().RequestSupport(*ctrl, *flow_.battleSpot, ViewOfWar(), flow_.defenderPower,
                                   flow_.attackerPower);
}

bool ComWarSupport::GatherHomeDefence(SpotData& spot, ArmyMap& armies,
                                      ReinforcementMap& reinforcements, PowerData* defender,
                                      PowerData* attacker) {
  GameCtrl* ctrl = flow_.turnController;
  if (ctrl == nullptr) return false;
  view_.Bind(armies, reinforcements);
  return ctrl->Decisions().GatherHomeDefence(*ctrl, spot, view_, defender, attacker);
}

void ComWarSupport::RequestHelp() {
  GameCtrl* ctrl = flow_.turnController;
  if (ctrl == nullptr || flow_.battleSpot == nullptr) return;
  ctrl->Decisions().RequestHelp(*ctrl, *flow_.battleSpot, ViewOfWar());
}
