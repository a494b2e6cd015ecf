// The hero menu's commands and the two actions that change the hero's
// standing once confirmed: roaming and raising a flag.

#include <algorithm>

#include "campaign/windows/DungeonWnd.h"
#include "campaign/windows/HeroMemberWnd.h"
#include "campaign/windows/HeroMenuWnd.h"
#include "campaign/windows/PoliticsWnd.h"
#include "campaign/windows/StrategyWindowLinks.h"
#include "campaign/windows/WindowDrawing.h"
#include "core/Sjis.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

// Turns a left press and its release on the menu into a command, which opens a window, asks for a
// decision or reports why it can't go ahead. OnPress notes the button in pressedButton and
// captures the mouse; OnClick calls CarryOut only when the release falls on that same button.
// Roaming and raising a flag are merely asked about there, under the reply keys roam_hero and
// raise_hero; RoamHero and RaiseHeroFlag make the change once it is confirmed. Both also spend the
// hero's action through SetActedTurn.
std::int32_t HeroMenuWnd::OnPress(bool left, std::int32_t x, std::int32_t y) {
  if (pressedButton != Unset || !left) return MouseResult::Handled;
  if (IsFaded()) return MouseResult::NotHandled;
  const IntPoint point = ScreenToContent(x, y);
  for (std::int32_t i = 0; i < kCommandCount; ++i) {
    const IntRect& r = live[static_cast<std::size_t>(i)];
    if (IsEmptyRect(r) || !Contains(r, point)) continue;
    pressedButton = i;
    DrawCommand(i, true);
    Redraw();
    return MouseResult::Capture;
  }
  return MouseResult::NotHandled;
}

std::int32_t HeroMenuWnd::OnClick(std::int32_t x, std::int32_t y) {
  if (pressedButton == Unset) return MouseResult::NotHandled;
  const std::int32_t command = pressedButton;
  // Cleared before CarryOut runs, because OnPress swallows further presses as long as a button is
  // noted here.
  pressedButton = Unset;
  DrawCommand(command, false);
  Redraw();
  const IntRect& r = live[static_cast<std::size_t>(command)];
  if (!IsEmptyRect(r) && Contains(r, ScreenToContent(x, y))) CarryOut(command, x, y);
  return MouseResult::Handled;
}

void HeroMenuWnd::CarryOut(std::int32_t command, std::int32_t x, std::int32_t y) {
  UnitData* unit = Hero();
  if (unit == nullptr || data_ == nullptr) return;
  const std::string acted = Sjis("すでに行動済みです");
  SpotData* spot = unit->GetSpotData();
  switch (command) {
    case 0:
      links_->AskDecision(Sjis("プレイヤーのターンを終了します"), "turnend");
      break;
    case 1:
      if (!links_->IsWarWindowOpen() && troop_ != nullptr) troop_->Open(x, y);
      break;
    case 2:
      if (HasActed(*unit)) {
        links_->ShowError(acted);
      } else if (IsRoaming()) {
        PowerData* owner = spot != nullptr ? spot->GetPower() : nullptr;
        const bool neutral = owner == nullptr || owner->id.empty();
        // The territory must exist, must not have no_raise set to "on", and must be neutral (no
        // owner, or one with an empty id) or belong to a power whose free_raise is "on". The
        // contract test comes first, so a hired free agent hears about its contract whatever the
        // land allows.
        const bool allowed = spot != nullptr && spot->GetValue("no_raise").text != "on" &&
                             (neutral || owner->GetValue("free_raise").text == "on");
        if (unit->IsHiredFreeAgent()) {
          links_->ShowError(Sjis("まだ傭兵契約期間が残ってます"));
        } else if (!allowed) {
          links_->ShowError(Sjis("この領地では旗上げできません\n（中立領地のみ可）"));
        } else {
          links_->AskDecision(Sjis("この地で旗上げしますか？"), "raise_hero");
        }
      } else if (unit->retainer) {
        links_->AskDecision(Sjis("今のリーダーから離れて野に下りますか？"), "roam_hero");
      } else {
        PowerData* power = unit->GetPower();
        links_->AskDecision((power != nullptr ? power->GetName() : std::string()) +
                                Sjis("の陣営を離れて野に下りますか？"),
                            "roam_hero");
      }
      break;
    case 3: {
      const PowerData* power = spot != nullptr ? spot->GetPower() : nullptr;
      const bool inPower = power != nullptr && !power->id.empty();
      // A free agent passes wherever it stands. Others need rank 1 or more in a territory whose
      // power has an id: rank 0 there gets the error, rank 1 opens the hiring window.
      if (unit->IsFreeAgent() || (unit->GetRank() >= 1 && inPower)) {
        links_->OpenHiring(*unit, spot, x, y);
      } else {
        links_->ShowError(Sjis("陪臣雇用は「上士」以上の身分で可能です"));
      }
      break;
    }
    case 4:
      links_->OpenTools(x, y);
      break;
    case 5: {
      const std::string name = unit->GetName();
      links_->AskDecision(Sjis("静観して") + name + Sjis("の今後を見守りますか？\n") + name +
                              Sjis("がクリアするとエンディングが見れます。"),
                          "all_auto");
      break;
    }
    case 6:
      Explore(*unit);
      break;
    case 7:
      // An absent variable and one holding 0 both leave the camp available.
      if (data_->HasVar("@camp_hide") && data_->GetVar("@camp_hide").number != 0) {
        links_->ShowError(Sjis("今はキャンプできません"));
      } else if (!links_->IsWarWindowOpen() && camp_ != nullptr) {
        const IntPoint from{x, y};
        camp_->Open(&from);
      }
      break;
    default:
      break;
  }
}

// Checks in turn that the hero still has its action, that the territory names a dungeon and that
// no script variable switches it off. Without a territory the name stays empty and the first
// notice is shown.
void HeroMenuWnd::Explore(UnitData& unit) {
  if (HasActed(unit)) {
    links_->ShowError(Sjis("すでに行動済みです"));
    return;
  }
  SpotData* spot = unit.GetSpotData();
  const std::string name = spot != nullptr ? spot->GetName() : std::string();
  if (spot == nullptr || spot->dungeon.empty()) {
    links_->ShowNotice(name + Sjis("に探索箇所はありません"), 250);
    return;
  }
  // Switched off by the territory's id, as the script command writes it.
  const std::string disabled = "@dun_disable_" + spot->id;
  if (data_->HasVar(disabled) && data_->GetVar(disabled).number != 0) {
    links_->ShowNotice(name + Sjis("に探索舞台はありません"), 200);
    return;
  }
  if (dungeons_ != nullptr) dungeons_->Open(spot, spot->dungeon);
}

// Does nothing for a hero that already roams or stands in no territory. The order matters: the
// hero leaves its leader and the territory's member list first, its followers are sorted next, and
// only then does MakeRoamer run.
void HeroMenuWnd::RoamHero() {
  UnitData* unit = Hero();
  if (unit == nullptr || data_ == nullptr || !unit->roamingSpot.empty()) return;
  SpotData* spot = unit->GetSpotData();
  if (spot == nullptr) return;
  // Read before MakeRoamer works on the unit, since the joinTurn test further down asks about the
  // former status.
  const bool wasRetainer = unit->retainer;
  if (!unit->troopLeader) {
    if (UnitData* leader = unit->FindLeader(); leader != nullptr && leader != unit) {
      auto& list = leader->members;
      list.erase(std::remove(list.begin(), list.end(), unit->id), list.end());
    }
  }
  spot->members.erase(unit->id);
  // Masters and talents stay with the hero, while other units are deleted from the game data. Ids
  // that find no unit are dropped as well. All of them leave the territory's list, whichever way
  // they go.
  std::vector<std::string> kept;
  for (const std::string& id : unit->members) {
    spot->members.erase(id);
    UnitData* member = data_->FindUnit(id);
    if (member != nullptr && member->IsMasterOrTalent()) {
      kept.push_back(id);
    } else if (member != nullptr) {
      data_->DeleteUnit(member);
    }
  }
  unit->members = kept;
  PowerData* power = spot->GetPower();
  if (power == nullptr) power = data_->neutralPower.get();
  const bool neutral = power == nullptr || power->id.empty();
  data_->MakeRoamer(*unit, *spot);
  // The turn is stamped on the territory's power, or on the neutral one if it has none. The one
  // exception is a former retainer on neutral land, which leaves joinTurn as it was.
  if (power != nullptr && !(wasRetainer && neutral)) power->joinTurn = data_->CurrentTurn();
  unit->SetActedTurn();
  links_->CloseStrategyWindows();
  // The panel still shows the power, rank and order the hero has left.
  Refresh(true);
  links_->ShowNotice(unit->GetName() + Sjis("は放浪しました"), 500, "decide3");
  if (unit->arbeit != 0 && !unit->IsFreeAgent()) {
    links_->ShowNotice(Sjis("資金と兵士がないので\n現在は傭兵隊長と見なされせん"), 100, "decide3");
  }
}

// The conditions for raising a flag are tested in CarryOut before the question is asked and are
// not tested again here. The battle is set up last, after the strategy windows have been closed.
void HeroMenuWnd::RaiseHeroFlag() {
  UnitData* unit = Hero();
  if (unit == nullptr) return;
  SpotData* spot = unit->GetSpotData();
  unit->troopLeader = true;
  unit->SetActedTurn();
  links_->DetachHeroFlag();
  links_->CloseStrategyWindows();
  if (spot != nullptr) links_->SetupHeroBattle(*spot, *unit);
}
