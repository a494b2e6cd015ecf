// The status window's buttons (employ or direct vassal, dismiss, item), what
// pressing and releasing them does, the two confirmations and their yes
// answers, the item drop from the skill icons, and the hints.

#include <algorithm>
#include <set>

#include "campaign/select/WindowBits.h"
#include "campaign/windows/InfoWindowLinks.h"
#include "campaign/windows/StatusWnd.h"
#include "campaign/windows/TextCells.h"
#include "core/Sjis.h"
#include "core/image/PictureCache.h"
#include "core/loop/GameWindow.h"
#include "core/view/GameMouse.h"
#include "platform/gdi/DrawContext.h"
#include "script/GameData.h"
#include "script/vars/RelationKeys.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/font/UiFonts.h"
#include "world/ContextSettings.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// The comparison is exact: the flag counts as set only when its text reads "on", and any other
// text leaves it off.
bool IsOn(const UnitData& unit, const char* key) {
  return unit.GetValue(key).text == "on";
}

// No rank among the roamers; a rank of at least 1 otherwise.
bool Ranked(const UnitData* unit) {
  return unit != nullptr && unit->roamingSpot.empty() && unit->GetRank() >= 1;
}

// Indexed by button number, so the order has to match buttonRects and the button constants: 0
// employs, 1 dismisses, 2 opens the items.
const char* const kCaptions[] = {"雇用", "解雇", "アイテム"};

}  // namespace

// ---- Buttons ----

bool StatusWnd::ButtonShown(std::int32_t index) const {
  // The first button has two roles, employing and making a direct vassal, so either flag shows it.
  // An index outside the three buttons counts as hidden.
  switch (index) {
    case kEmployButton:
      return showsEmploy || showsDirectVassal;
    case kDismissButton:
      return showsDismiss;
    case kItemButton:
      return showsItem;
    default:
      return false;
  }
}

void StatusWnd::DrawButtonFace(std::int32_t index, bool pressed) {
  if (!ContentSurface().HasDC()) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  dc.SelectFont(GetUiFont(UiFont::Normal12));
  dc.SetTextColour(ColorWhite);
  const IntRect& r = buttonRects[static_cast<std::size_t>(index)];
  // The shared first button changes its caption with its role. When a power is played, the two
  // flags exclude each other, since one needs a retainer and the other a unit that is none.
  const std::string caption = index == kEmployButton && showsDirectVassal
                                  ? Sjis("召上げ")
                                  : Sjis(kCaptions[static_cast<std::size_t>(index)]);
  DrawHeldButton(*this, dc, r, caption, pressed);
}

// Decides the show flags from the unit, its leader and the side played, then draws the shown
// buttons raised. The flags also steer OnPress, OnClick and OnHover, so a rule changed here
// changes what can be clicked. An early return sets no flag and draws nothing. Needs a unit and
// data_, as neither is tested.
void StatusWnd::DrawButtons() {
  GameData& data = *data_;
  UnitData* hero = data.hero;
  PowerData* mine = data.playerPower;
  if (mine == nullptr && hero == nullptr) return;
  if (links_->IsGameCleared() || links_->IsWarWindowOpen()) return;
  const bool mayDismiss = !IsOn(*unit, "noremove_unit");
  const bool mayEquip = !IsOn(*unit, "noitem_unit");
  const bool mayEmploy = !IsOn(*unit, "noemploy_unit");
  const UnitData* leader = unit->FindLeader();
  if (mine == nullptr) {
    // Without a power the lone hero commands only his own troop, and only in turn phase 0. Past
    // this line leader and hero are the same unit.
    if (links_->TurnPhase() != 0 || leader == nullptr || leader != hero) return;
    const bool leaderRanked = Ranked(leader);
    showsEmploy =
        mayEmploy && (Ranked(unit) || unit->IsFreeAgent() || (leaderRanked && unit->retainer));
    // The hero can't dismiss himself. He must also hold a rank or be a free agent.
    showsDismiss = mayDismiss && unit != hero && (leaderRanked || leader->IsFreeAgent());
    showsItem = mayEquip;
  } else {
    const SpotData* spot = unit->GetSpotData();
    if (spot == nullptr || spot->GetPower() != mine) return;
    // A retainer belongs to his leader unless that leader is the hero. For another lord's retainer
    // only the direct vassal button appears: employ, dismiss and item all stay off.
    const bool unbound = !unit->retainer || (leader != nullptr && leader == hero);
    showsEmploy = !unit->retainer && mayEmploy;
    showsDirectVassal = unit->retainer;
    showsDismiss = mayDismiss && unit != hero && unbound;
    showsItem = mayEquip && unbound;
  }
  const IntRect& item = buttonRects[kItemButton];
  // A button rectangle without width withdraws the item button, and with it the taking off of
  // items in OnPress, which tests the same flag.
  if (item.right <= item.left) showsItem = false;
  for (std::int32_t i = 0; i < 3; ++i)
    if (ButtonShown(i)) DrawButtonFace(i, false);
}

// The coefficient is a percentage, so the default of 1000 asks ten times the unit's price. Adding
// 0.5 before the cast rounds to the nearest whole number: price 33 at 150 gives 49.5 + 0.5 = 50.
// The question in OnClick and the payment in MakeDirectVassal both call this, so they agree while
// the price and coefficient stay the same.
std::int32_t StatusWnd::VassalPrice(const UnitData& vassal) const {
  const std::int32_t coe = data_ != nullptr ? data_->GetContextInt("vassal_price_coe", 1000) : 1000;
  return static_cast<std::int32_t>(
      vassal.GetValueAny("price").number * static_cast<double>(coe) / 100 + 0.5);
}

// ---- Mouse ----

std::int32_t StatusWnd::OnPress(bool left, std::int32_t x, std::int32_t y) {
  // While a button is held, further presses are consumed, so the first one keeps its state until
  // OnClick ends it.
  if (pressedButton != Unset) return MouseResult::Handled;
  if (links_->IsWarWindowOpen()) return MouseResult::NotHandled;
  const IntPoint point = ScreenToContent(x, y);
  if (FullbodyDetail && Contains(kNameRect, point)) {
    links_->SetHelpLayer(-1);
    return MouseResult::Handled;
  }
  if (!showsEmploy && !showsDirectVassal && !showsDismiss && !showsItem) {
    return MouseResult::NotHandled;
  }
  for (std::int32_t i = 0; i < 3; ++i) {
    if (!Contains(buttonRects[static_cast<std::size_t>(i)], point)) continue;
    // A press inside a button's rectangle is consumed even with the right mouse button or when
    // that button is hidden. It therefore never reaches the skill icons below.
    if (!left || !ButtonShown(i)) return MouseResult::Handled;
    pressedButton = i;
    DrawButtonFace(i, true);
    Redraw(0, false);
    // The capture pairs with OnClick, which clears pressedButton on release.
    return MouseResult::Capture;
  }
  if (!showsItem) return MouseResult::NotHandled;
  for (std::int32_t i = 0; i < skillIconCount; ++i) {
    if (!Contains(skillIconRects[static_cast<std::size_t>(i)], point)) continue;
    // A local copy, so the name stays intact while TakeOffItem erases from the unit's lists and
    // redraws the page.
    const std::string name = skillIconNames.At(static_cast<std::size_t>(i));
    const bool doubleClick =
        !left && owner != nullptr && owner->mouse != nullptr && owner->mouse->rightDoubleClick != 0;
    const auto& items = unit->itemSkills;
    // Only skills that came from items can be taken off. A double click on another skill's icon is
    // consumed without effect.
    if (doubleClick && std::find(items.begin(), items.end(), name) != items.end()) {
      TakeOffItem(name);
      return MouseResult::Swallowed;
    }
    return MouseResult::Handled;
  }
  return MouseResult::NotHandled;
}

// Removes the skill from the unit and hands its name to the @stockitem variable. That happens
// before the shop list is rebuilt, so the rebuild can already see the returned item.
void StatusWnd::TakeOffItem(const std::string& skill) {
  for (std::vector<std::string>* list :
       {&unit->skills, &unit->frontItems, &unit->backItems, &unit->itemSkills}) {
    // Drops each occurrence of the name; a list that doesn't hold it stays as it is.
    list->erase(std::remove(list->begin(), list->end(), skill), list->end());
  }
  data_->SetVarString("@stockitem", skill, false);
  links_->RebuildShopList();
  DrawUnitPage(true);
  links_->PlaySe("drop");
}

// Finishes the press that OnPress began. The button acts only if the release falls inside the
// rectangle where the press started; elsewhere the press is cancelled.
std::int32_t StatusWnd::OnClick(std::int32_t x, std::int32_t y) {
  if (pressedButton == Unset) return MouseResult::NotHandled;
  const std::int32_t button = pressedButton;
  // Cleared before any of the later returns, so no path leaves the button held and blocks the next
  // press.
  pressedButton = Unset;
  DrawButtonFace(button, false);
  Redraw(0, false);
  const IntPoint point = ScreenToContent(x, y);
  if (!Contains(buttonRects[static_cast<std::size_t>(button)], point) ||
      links_->IsWarWindowOpen() || unit == nullptr) {
    return MouseResult::Handled;
  }
  const std::string name = unit->GetName();
  if (button == kDismissButton) {
    // Nobody is dismissed yet: this only asks, with "dispose" as the reply key. A unit with
    // members gets the longer text, which warns that the whole troop goes too.
    links_->AskDecision(unit->members.empty() ? name + Sjis("を解雇しますか？")
                                              : Sjis("部隊のメンバーも全て解雇されます。\n") +
                                                    name + Sjis("を解雇しますか？"),
                        "dispose");
  } else if (button == kEmployButton && showsEmploy) {
    links_->OpenHiring(*unit, x, y);
  } else if (button == kEmployButton) {
    const UnitData* leader = unit->FindLeader();
    // A retainer of the master changes over for free, so the question names no price.
    // MakeDirectVassal makes the same test, and the two have to stay in step.
    if (leader != nullptr && leader->master) {
      links_->AskDecision(name + Sjis("を直臣にしますか？"), "extract_vassal");
    } else {
      links_->AskDecision(name + Sjis("を直臣にしますか？\n（資金") +
                              std::to_string(VassalPrice(*unit)) + Sjis("が必要）"),
                          "extract_vassal");
    }
  } else if (button == kItemButton && showsItem) {
    links_->OpenShop(*unit, x, y);
    links_->PlaySe("open");
  }
  return MouseResult::Handled;
}

// ---- Dialog answers ----

void StatusWnd::DismissUnit() {
  if (unit == nullptr || data_ == nullptr || unit->master) return;
  GameData& data = *data_;
  // The unit and its territory are taken before Close, so the rest of the method doesn't depend on
  // the window still holding them.
  UnitData* dismissed = unit;
  SpotData* spot = dismissed->GetSpotData();
  Close(true);
  const auto roam = [&](UnitData& person) {
    links_->ShowNotice(person.GetName() + Sjis("は放浪しました"), 50, "decide3");
    person.leftTurn = data.CurrentTurn();
    // Without a territory there is nowhere to roam, so the person only gets the notice and the
    // turn of leaving.
    if (spot != nullptr) data.MakeRoamer(person, *spot);
  };
  if (dismissed->IsLeaderOrRoamer()) {
    std::vector<std::string>& list = dismissed->members;
    // The index moves on only past a member that stays. Erasing shifts the next name into the same
    // place: dropping the first of three leaves the second at index 0.
    for (std::size_t i = 0; i < list.size();) {
      // Copied, because the list entry is erased below while the name is still needed.
      const std::string name = list[i];
      if (spot != nullptr) spot->members.erase(name);
      UnitData* member = data.FindUnit(name);
      if (member == nullptr) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      } else if (member->IsMasterOrTalent()) {
        // A master or talent who is a retainer stays on the list, and one who is not goes roaming.
        // Ordinary members are deleted, and names without a unit are just struck out.
        if (member->retainer) {
          ++i;
        } else {
          list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
          roam(*member);
        }
      } else {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        data.DeleteUnit(member);
      }
    }
  } else if (UnitData* leader = dismissed->FindLeader()) {
    // An ordinary member leaves only its leader's list; the rest of the troop is untouched.
    auto& members = leader->members;
    const auto found = std::find(members.begin(), members.end(), dismissed->id);
    if (found != members.end()) members.erase(found);
  }
  // Struck from the territory before MakeRoamer or DeleteUnit runs, so no entry of the old
  // membership outlives the dismissal.
  if (spot != nullptr) spot->members.erase(dismissed->id);
  if (dismissed->talent) {
    roam(*dismissed);
  } else {
    // The pointer must not be used after this; the refreshes below need only the territory.
    data.DeleteUnit(dismissed);
  }
  if (spot != nullptr) links_->RefreshRoster(*spot);
  links_->RefreshHeroTroop();
  // The menu counts the realm's units and sums their upkeep.
  links_->RedrawCommandMenu();
}

void StatusWnd::MakeDirectVassal() {
  // The state is tested again because the answer comes later than the question. A unit that is no
  // longer a retainer is left alone, so a repeated answer can't charge twice.
  if (unit == nullptr || data_ == nullptr || !unit->retainer) return;
  UnitData* leader = unit->FindLeader();
  if (leader == nullptr || leader == unit) return;
  const std::string name = unit->GetName();
  if (leader->master) {
    links_->ShowNotice(name + Sjis("を直臣にしました"), 50);
    unit->retainer = false;
    DrawUnitPage(true);
    return;
  }
  const std::int32_t price = VassalPrice(*unit);
  PowerData* mine = data_->playerPower;
  // Tested before anything changes, so a refusal leaves money and vassalage as they were. Funds
  // exactly equal to the price are enough.
  if (mine == nullptr || mine->money < price) {
    links_->ShowError(Sjis("資金が足りません"));
    return;
  }
  mine->money -= price;
  // The price passes from the power to the former leader. The sum is formed in 64 bits, so it
  // can't overflow before SaturateInt32 narrows it.
  leader->money = SaturateInt32(std::int64_t{leader->money} + price);
  unit->retainer = false;
  DrawUnitPage(true);
  links_->RedrawCommandMenu();
  links_->ShowNotice(name + Sjis("を直臣にしました。\n上司の") + leader->GetName() +
                         Sjis("に召上げ金") + std::to_string(price) + Sjis("を支払いました。"),
                     500);
}

// ---- Hints ----

std::int32_t StatusWnd::AreaAt(const IntPoint& point) const {
  const IntRect fixed[] = {buttonRects[0],      buttonRects[1], buttonRects[2], {10, 110, 166, 130},
                           {10, 350, 166, 370}, kClassRect,     kNameRect};
  for (std::int32_t i = 0; i < 7; ++i)
    if (Contains(fixed[i], point)) return i;
  for (std::int32_t i = 0; i < skillIconCount; ++i)
    if (Contains(skillIconRects[static_cast<std::size_t>(i)], point)) return kFirstIconArea + i;
  return Unset;
}

// The list mixes levels and skills: a number sets the level for the skills after it, its sign
// ignored. With 5, a, b, -10, c the lines give a and b at level 5 and c at level 10.
std::string StatusWnd::LearnLines(const std::string& kind, const std::string& name,
                                  bool scenarioForm) const {
  const ScriptBlock list = scenarioForm
                               ? data_->GetScenarioPropertyList(kind, name, "learn")
                               : data_->GetPropertyList("learn", kind, name, ListMode::FirstHolder);
  std::string lines;
  std::set<std::string> seen;
  std::int32_t level = 0;
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    const ScriptData entry = ListItem(list, i);
    if (entry.number != 0) {
      level = entry.number < 0 ? -entry.number : entry.number;
      continue;
    }
    // A skill counts only at its first place. This runs before the level test, so one first listed
    // at level 1 or without a level gets no line later either.
    if (!seen.insert(entry.text).second) continue;
    if (level > 1) {
      lines += data_->GetSkillName(entry.text) + Sjis(" をレベル") + std::to_string(level) +
               Sjis("で習得します\n");
    }
  }
  return lines;
}

std::string StatusWnd::ClassHint() const {
  GameData& data = *data_;
  const std::string& cls = unit->unitClass;
  std::string text = data.GetProperty(cls, "name", "class").text;
  const std::string family =
      data.GetProperty(data.GetProperty(cls, "fkey", "class").text, "name", "class").text;
  text += family.empty() ? std::string("\n") : Sjis("　（") + family + Sjis("系）\n");
  // The change property carries both halves of the promotion: its text names the next class and
  // its number the level. Empty text means there is none.
  const ScriptData change = data.GetOwnProperty(cls, "change", "class");
  if (change.text.empty()) {
    text += Sjis("クラスチェンジ無し\n\n");
  } else {
    text += Sjis("レベル") + std::to_string(change.number) + Sjis("で") +
            data.GetProperty(change.text, "name", "class").text + Sjis("にクラスチェンジ\n\n");
  }
  return text + LearnLines("class", cls, false);
}

// Acts only when the pointer enters another area, so help and pop-ups aren't reopened on each
// mouse move. hoverArea holds the last area until OnLeave resets it.
bool StatusWnd::OnHover(std::int32_t x, std::int32_t y) {
  if (unit == nullptr || data_ == nullptr) return false;
  const IntPoint point = ScreenToContent(x, y);
  const std::int32_t area = AreaAt(point);
  if (area == Unset) {
    // kElsewhere means inside the window but over no area, while Unset means not hovering at all.
    // Keeping them apart lets the general hint appear on first entry.
    if (hoverArea == kElsewhere) return true;
    hoverArea = kElsewhere;
    links_->ShowHelp(Sjis("ウィンドウ内を右クリックするとウィンドウを閉じます。"));
    links_->CloseAllPictures();
    links_->CloseDetails();
    HideButtonFlash(owner);
    return true;
  }
  if (area == hoverArea) return true;
  hoverArea = area;
  const auto flash = [&](const IntRect& r) { FlashItem(r, true); };
  switch (area) {
    case 0:
      if (showsEmploy) {
        links_->ShowHelp(Sjis("ユニットの雇用ウィンドウを表示します"));
        flash(buttonRects[0]);
      } else if (showsDirectVassal) {
        links_->ShowHelp(Sjis("このユニットを陪臣からマスター直属の家臣にします。"));
        flash(buttonRects[0]);
      }
      break;
    case 1:
      if (showsDismiss) {
        links_->ShowHelp(Sjis("ユニットを解雇します"));
        flash(buttonRects[1]);
      }
      break;
    case 2:
      if (showsItem) {
        links_->ShowHelp(Sjis("スキルを装着します"));
        flash(buttonRects[2]);
      }
      break;
    case 3:
      links_->ShowHelp(data_->GetProperty(unit->movetype, "name", "movetype").text + "\n" +
                       data_->GetProperty(unit->movetype, "help", "movetype").text);
      flash({10, 110, 166, 130});
      break;
    case 4:
      links_->ShowHelp(Sjis("標準召喚レベル比率は") +
                       std::to_string(data_->GetContextInt("unit_summon_level", 25)) +
                       Sjis("%です。") + Sjis("\nユニット特有の比率があると = の右に記されます。"));
      flash({10, 350, 166, 370});
      break;
    case 5:
      links_->ShowHelp(ClassHint());
      links_->CloseAllPictures();
      links_->OpenUnitDetail(*unit, x, y);
      flash(kClassRect);
      break;
    case 6:
      links_->ShowHelp(unit->GetName() + "\n" + LearnLines("unit", unit->definition, true));
      if (unit->IsMasterOrTalent()) {
        links_->OpenUnitPicture(*unit, x, y);
      } else {
        links_->OpenUnitHelp(*unit, x, y);
      }
      flash(kNameRect);
      break;
    default: {
      // Undoes the offset AreaAt added: the third icon arrives as kFirstIconArea + 2 and gives
      // index 2.
      const std::size_t icon = static_cast<std::size_t>(area - kFirstIconArea);
      links_->ShowSkillHelp(skillIconNames.At(icon), *unit);
      flash(skillIconRects[icon]);
      break;
    }
  }
  return true;
}

bool StatusWnd::OnLeave() {
  if (hoverArea != Unset) {
    // Forgetting the area makes the next hover show its help again, even over the same spot.
    hoverArea = Unset;
    links_->CloseHelp();
    links_->CloseAllPictures();
    links_->CloseDetails();
    HideButtonFlash(owner);
  }
  return false;
}
