// The strategy menu: the command menu and the power panel, set-up, the
// power shown, placement beside a territory, and the presses, clicks and
// hover hints. The drawing lives in MenuWndDrawing.cpp.

#include "campaign/windows/MenuWnd.h"

#include <cmath>
#include <optional>

#include "campaign/windows/MenuTexts.h"
#include "campaign/windows/StrategyCommands.h"
#include "campaign/windows/WindowDrawing.h"
#include "core/image/DibSurface.h"
#include "core/image/FaceBitmaps.h"
#include "core/image/FlagBitmaps.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "event/services/TurnQueries.h"
#include "platform/gdi/DrawContext.h"
#include "script/GameData.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/font/UiFonts.h"
#include "ui/text/TextLayout.h"
#include "world/ContextSettings.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// Runs one window class in two roles, chosen by commandMenu_: a menu that takes commands and a
// panel that shows a power. Attach supplies the data, hooks and turn queries; SetPower then stores
// the power, draws the content and opens or refreshes the window. A mouse position is turned into
// content coordinates and by ItemAt into an item index. OnPress keeps a pressed command in
// pressedCommand, OnClick takes it back and CarryOut passes it to the StrategyCommands hooks.
// PlaceCommands sets the live rectangles that both hit testing and drawing read, so a hidden
// command is neither drawn nor pressed.
bool Contains(const IntRect& r, std::int32_t x, std::int32_t y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Indexed by item less kFaceItem, so item 11 reads entry 3, the upkeep hint. Entry 0 is null
// because OnHover takes the face's hint from the power itself. The order must follow items 9 to 13
// of DefaultItems.
const std::array<const char*, MenuWnd::kItemCount - MenuWnd::kCommandCount> kItemHelps = {
    nullptr, kHelpTrainingLimit, kHelpTrainingUp, kHelpUpkeep, kHelpFinance, kHelpLevel};
// Indexed by command number, in the same order as Captions and the cases of CarryOut.
const std::array<const char*, MenuWnd::kCommandCount> kCommandHelps = {
    kHelp0, kHelp1, kHelp2, kHelp3, kHelp4, kHelp5, kHelp6, kHelp7};

}  // namespace

// Entries 0 to 7 are the commands, 8 the face and 9 to 13 the figures. The upper row of commands
// runs left to right and the lower row right to left, so command 4 sits under command 3 and
// command 7 under command 0. DrawFigures prints into entries 9 to 13, which keeps the hints over
// the figures they explain.
const std::array<IntRect, MenuWnd::kItemCount>& MenuWnd::DefaultItems() {
  static const std::array<IntRect, kItemCount> items = {{
      {4, 180, 64, 208},
      {64, 180, 124, 208},
      {124, 180, 184, 208},
      {184, 180, 244, 208},
      {184, 212, 244, 240},
      {124, 212, 184, 240},
      {64, 212, 124, 240},
      {4, 212, 64, 240},
      {144, 32, 240, 128},
      {100, 130, 180, 150},
      {100, 150, 180, 170},
      {8, 130, 100, 150},
      {8, 150, 100, 170},
      {170, 150, 240, 170},
  }};
  return items;
}

// The captions are also the keys that PlaceCommands looks up in the "offset" set, so a changed
// text no longer matches a scenario that hides the command by its old one.
const std::array<const char*, MenuWnd::kCommandCount>& MenuWnd::Captions() {
  static const std::array<const char*, kCommandCount> captions = {
      kCmdTurnEnd, kCmdDelegate, kCmdHire,    kCmdDiplomacy,
      kCmdTools,   kCmdWatch,    kCmdExplore, kCmdPolitics};
  return captions;
}

// Both set-ups use the same 250 by 250 size, so one table of item rectangles, which reaches to 244
// by 240, fits either window.
void MenuWnd::SetupAsCommandMenu() {
  skinName = "menu";
  FrameWnd::Setup(kTiled, 0, kSize, kSize, kSize, kSize, 0, 216, false, true);
}

void MenuWnd::SetupAsPowerPanel() {
  skinName = "commenu";
  FrameWnd::Setup(kWide, 0, kSize, kSize, kSize, kSize, 0, 192, false, true);
}

void MenuWnd::Attach(GameWindow* newOwner, WindowList* newPlayer, GameData* data,
                     StrategyCommands* commandHooks, const TurnQueries* turn) {
  FrameWnd::Attach(newOwner, newPlayer);
  data_ = data;
  commands_ = commandHooks;
  turn_ = turn;
  // A press or hover left from an earlier attachment is forgotten; otherwise the next OnPress
  // would be swallowed as a second press.
  pressedCommand = Unset;
  hoverItem = Unset;
  portrait = nullptr;
  if (ContentSurface().HasDC()) {
    ContentSurface().dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
  }
  // Comes after data_ is set, because the hidden names and the hero are read from it.
  PlaceCommands();
}

void MenuWnd::PlaceCommands() {
  ScriptSet hidden;
  // Without data the set stays empty and there is no hero, so just the watch and explore commands
  // are hidden.
  if (data_ != nullptr) hidden = data_->GetPropertySet(data_->ScenarioName(), "offset", "scenario");
  // Watching and exploring follow the hero: without one they are not
  // offered at all.
  const bool hero = data_ != nullptr && data_->hero != nullptr;
  for (std::size_t i = 0; i < kCommandCount; ++i) {
    const bool needsHero = i == kWatchCommand || i == kExploreCommand;
    const bool off = hidden.names.count(Captions()[i]) != 0 || (needsHero && !hero);
    // An empty rectangle is the mark for hidden: ItemAt skips it, DrawCommand returns on it and
    // OnClick's hit test fails on it.
    commands[i] = off ? IntRect{} : DefaultItems()[i];
  }
}

// Null stands for no current power, and also for no turn queries attached; callers treat the two
// alike.
PowerData* MenuWnd::TurnPower() const {
  return turn_ != nullptr ? turn_->CurrentPower() : nullptr;
}

// Compares the shown power with the player's, not whose turn it is. The null test keeps an empty
// panel in a game without a player power from counting as the player's.
bool MenuWnd::IsPlayerTurnShown() const {
  return data_ != nullptr && data_->playerPower != nullptr && power == data_->playerPower;
}

// The lowest index wins where rectangles overlap. Items 10 and 13 share x from 170 to 179, so the
// point 175, 160 gives item 10.
std::int32_t MenuWnd::ItemAt(std::int32_t x, std::int32_t y) const {
  for (std::int32_t i = 0; i < kItemCount; ++i) {
    // Commands are tested against their live rectangles, the face and figures against the fixed
    // table, as these are not hidden by "offset".
    const IntRect& r = i < kCommandCount ? commands[static_cast<std::size_t>(i)]
                                         : DefaultItems()[static_cast<std::size_t>(i)];
    if (!IsEmptyRect(r) && Contains(r, x, y)) return i;
  }
  return -1;
}

void MenuWnd::SetPower(PowerData* shown, bool withPortrait) {
  // Must be taken before power is overwritten; the panel's closing and the choice of portrait
  // below depend on it.
  const bool changed = shown != power;
  power = shown;
  // A null power closes the portrait but leaves the window itself as it is; closing that is up to
  // the caller.
  if (shown == nullptr) {
    if (portrait != nullptr) portrait->Close(true);
    portrait = nullptr;
    return;
  }
  // Draws the content surface first, so that the window opens or refreshes with the new power's
  // figures.
  Redraw(false);
  const std::int32_t width = windowRect.right, height = windowRect.bottom;
  if (commandMenu_) {
    layer = 0;
    rect = {ScreenWidth - width, ScreenHeight - height, ScreenWidth, ScreenHeight};
    if (!IsOpen()) {
      restingRect = rect;
      // The starting point lies half a screen left of the menu's centre at the same height. On a
      // screen 1024 wide, a menu 250 wide rests with its centre at 899 and starts from 387.
      const IntPoint from{rect.left + width / 2 - ScreenWidth / 2, rect.top + height / 2};
      WndMotion m = InitMotion(*this, 0, true, from, std::nullopt, 10, 10);
      Open(&m);
    } else {
      FrameWnd::Redraw(0, true);
    }
    // The command menu stops here, so withPortrait has no effect on it.
    return;
  }
  if (changed) {
    // Calls the base Close because the portrait is handled by the next line. The panel then goes
    // through its opening again for the new power.
    if (IsOpen()) FadeWnd::Close(false);
    if (portrait != nullptr) portrait->Close(true);
    portrait = nullptr;
  }
  layer = -1;
  rect = {0, ScreenHeight - height, width, ScreenHeight};
  if (IsOpen()) {
    FrameWnd::Redraw(0, true);
  } else {
    restingRect = rect;
    PowerData* current = TurnPower();
    const bool selecting = commands_ != nullptr && commands_->IsPowerSelection();
    const bool paused = owner && owner->owner && owner->owner->task.paused;
    // Ten frames are used during power selection, on the player's own turn, with a lone hero and
    // no current power, or while watching a paused game. Other cases, such as another power's
    // turn, take two.
    const bool slow = selecting || (current == nullptr && data_ && data_->IsHeroOnly()) ||
                      (current != nullptr && data_ && current == data_->playerPower) ||
                      (data_ && data_->IsWatching() && paused);
    const std::int32_t frames = slow ? 10 : 2;
    // The panel starts an eighth of the screen's height above its resting centre.
    const IntPoint from{rect.left + width / 2, rect.top + height / 2 - ScreenHeight / 8};
    WndMotion m = InitMotion(*this, 0, true, from, std::nullopt, frames, frames);
    Open(&m);
  }
  if (withPortrait) {
    // A new power needs a new picture, placed from restingRect, which has been set above by then.
    // For the same power a portrait that was closed but kept is opened again.
    if (changed) {
      ShowMasterPicture();
    } else if (portrait != nullptr && !portrait->IsOpen()) {
      portrait->Open(nullptr);
    }
  }
}

void MenuWnd::ShowMasterPicture() {
  if (power == nullptr || commands_ == nullptr) return;
  UnitData* master = power->GetMaster();
  if (master == nullptr || master->id.empty()) return;
  const ScriptData menu = master->GetValue("picture_menu");
  // An unset value has neither text nor number; a master without "picture_menu" gets no portrait.
  if (menu.text.empty() && menu.number == 0) return;
  if (menu.text == "off") return;
  if (master->GetPicture("master").empty()) return;
  const IntRect home = restingRect;
  const std::int32_t x = home.left + (home.right - home.left) / 2;
  // The number is a percentage of the panel's height, measured up from its bottom and rounded.
  // With a bottom of 768, a height of 250 and the number 25, the offset 62.5 becomes 63 and y is
  // 705.
  const std::int32_t y =
      home.bottom - static_cast<std::int32_t>((home.bottom - home.top) * menu.number / 100.0 + 0.5);
  portrait = commands_->ShowPicture(*master, "master", x, y);
  if (portrait != nullptr) portrait->layer = -100;
}

void MenuWnd::MoveAwayFromSpot(const IntRect& iconRect, IntPoint viewOrigin) {
  if (!commandMenu_ || !IsOpen()) return;
  // Less the view's origin, the map rectangle becomes a screen rectangle; the 32 on each side keep
  // the menu from standing right against the icon.
  const IntRect icon{iconRect.left - viewOrigin.x - 32, iconRect.top - viewOrigin.y - 32,
                     iconRect.right - viewOrigin.x + 32, iconRect.bottom - viewOrigin.y + 32};
  const IntRect menu = restingRect;
  // The comparisons are strict, so rectangles that merely touch do not count as overlapping.
  const bool overlaps = menu.left < icon.right && icon.left < menu.right &&
                        menu.top < icon.bottom && icon.top < menu.bottom;
  const std::int32_t width = menu.right - menu.left, height = menu.bottom - menu.top;
  std::int32_t left = menu.left;
  // The side is judged by the menu's centre. On a screen 1024 wide, a menu 250 wide at 774 has its
  // centre at 899, past 512, and goes to 0; from 0 it goes back to 774.
  if (overlaps) left = (menu.left + width / 2 < ScreenWidth / 2) ? ScreenWidth - width : 0;
  restingRect = {left, ScreenHeight - height, left + width, ScreenHeight};
  // A menu still flying in lands at its new place.
  if (!IsFading()) rect = restingRect;
}

void MenuWnd::CloseChildAtSpot(IntPoint iconCentre, IntPoint viewOrigin) {
  if (commandMenu_ || !IsOpen() || portrait == nullptr) return;
  const std::int32_t x = iconCentre.x - viewOrigin.x;
  const std::int32_t y = iconCentre.y - viewOrigin.y;
  const IntRect& covered = portrait->rect;
  // Right and bottom edges are outside, as in Contains.
  if (x < covered.left || x >= covered.right || y < covered.top || y >= covered.bottom) return;
  portrait->Close(true);
  portrait = nullptr;
}

// The portrait is a separate window and would stay on the screen alone, so it goes with the panel.
// The caller gets the base class's result.
std::int32_t MenuWnd::Close(bool animate) {
  const std::int32_t result = FadeWnd::Close(animate);
  if (portrait != nullptr) portrait->Close(true);
  portrait = nullptr;
  return result;
}

std::int32_t MenuWnd::OnPress(bool left, std::int32_t x, std::int32_t y) {
  // While a command is held down, further presses are swallowed, so pressedCommand cannot change
  // before the release.
  if (pressedCommand != Unset) return MouseResult::Handled;
  if (!IsPlayerTurnShown()) return MouseResult::NotHandled;
  // Over the player's power a right press is consumed before any hit test, even between the items.
  if (!left) return MouseResult::Handled;
  const IntPoint point = ScreenToContent(x, y);
  const std::int32_t item = ItemAt(point.x, point.y);
  if (item < 0) return MouseResult::NotHandled;
  // The face and the figures swallow the press but start no command.
  if (item >= kCommandCount) return MouseResult::Handled;
  pressedCommand = item;
  DrawCommand(item, true);
  FrameWnd::Redraw(0, false);
  return MouseResult::Capture;
}

std::int32_t MenuWnd::OnClick(std::int32_t x, std::int32_t y) {
  if (pressedCommand == Unset) return MouseResult::NotHandled;
  const std::int32_t command = pressedCommand;
  // Cleared before the command runs, so that a press arriving afterwards is not taken for a second
  // one.
  pressedCommand = Unset;
  DrawCommand(command, false);
  FrameWnd::Redraw(0, false);
  const IntPoint point = ScreenToContent(x, y);
  // Releasing outside the pressed button cancels the command. The live rectangle is used, so a
  // button hidden since the press does nothing either.
  if (Contains(commands[static_cast<std::size_t>(command)], point.x, point.y)) {
    CarryOut(command, x, y);
  }
  return MouseResult::Handled;
}

void MenuWnd::CarryOut(std::int32_t command, std::int32_t x, std::int32_t y) {
  if (commands_ == nullptr || data_ == nullptr) return;
  StrategyCommands& hooks = *commands_;
  UnitData* hero = data_->hero;
  // An open war window blocks hiring, diplomacy and politics without a message; the other commands
  // do not look at it.
  const bool warOpen = hooks.IsWarWindowOpen();
  switch (command) {
    case 0:
      hooks.AskDecision(kAskTurnEnd, "turnend");
      break;
    case 1:
      hooks.AskDecision(kAskDelegate, "commission");
      break;
    case 2:
      if (!warOpen) hooks.OpenHiring(x, y);
      break;
    case 3:
      // Tested before the war window, so the refusal is shown even while that window is open.
      if (power != nullptr && !power->IsDiplomacyOn()) {
        hooks.ShowError(kNoDiplomacy);
      } else if (!warOpen) {
        hooks.OpenDiplomacy(x, y);
      }
      break;
    case 4:
      hooks.OpenTools(x, y);
      break;
    case 5: {
      // Watching hands the game over to the hero's fate: there must be one.
      if (hero == nullptr) break;
      const std::string name = hero->GetName();
      hooks.AskDecision(kWatchAsk1 + name + kWatchAsk2 + name + kWatchAsk3, "all_auto");
      break;
    }
    case 6: {
      if (hero == nullptr) break;
      // Exploring needs a hero who has not acted this turn: in turn 5 an actedTurn of 5 is refused
      // and 4 goes on.
      if (hero->actedTurn >= data_->CurrentTurn()) {
        hooks.ShowError(kActed);
        break;
      }
      SpotData* spot = hero->GetSpotData();
      const std::string dungeon = spot ? spot->dungeon : std::string();
      // Switched off by the territory's id, as the script command writes it.
      const std::string disable = "@dun_disable_" + (spot ? spot->id : std::string());
      // A missing territory leaves the dungeon name empty and ends in the notice, so the other
      // branch has a spot to dereference. An absent or zero variable leaves the dungeon open.
      if (dungeon.empty() || (data_->HasVar(disable) && data_->GetVar(disable).number != 0)) {
        hooks.ShowNotice((spot ? spot->GetName() : std::string()) + kNoDungeon);
      } else {
        hooks.OpenDungeonList(*spot, dungeon);
      }
      break;
    }
    case 7:
      if (data_->HasVar("@politics_hide") && data_->GetVar("@politics_hide").number != 0) {
        hooks.ShowError(kNoPolitics);
      } else if (!warOpen) {
        hooks.OpenPolitics(x, y);
      }
      break;
    default:
      break;
  }
}

// Returns true just when the hovered item changes, so hints and flashes are not set again on each
// mouse move. kElsewhere means over the window but on no item, while Unset means not hovering at
// all.
bool MenuWnd::OnHover(std::int32_t x, std::int32_t y) {
  if (!IsPlayerTurnShown()) return false;
  const IntPoint point = ScreenToContent(x, y);
  const std::int32_t item = ItemAt(point.x, point.y);
  if (item < 0) {
    if (hoverItem == kElsewhere) return false;
    hoverItem = kElsewhere;
    if (commands_ != nullptr) commands_->ShowHelp(kHelpMap);
    if (data_ != nullptr) data_->ShowZoneColours(false);
    HideButtonFlash(owner);
    return true;
  }
  if (item == hoverItem) return false;
  hoverItem = item;
  if (item == kFaceItem) {
    if (commands_ != nullptr && power != nullptr) commands_->ShowHelp(power->GetStaffHelpText());
    // The zone colours go with the face; leaving the items or the window turns them off again.
    if (data_ != nullptr) data_->ShowZoneColours(true);
  } else if (item > kFaceItem) {
    if (commands_ != nullptr) {
      commands_->ShowHelp(kItemHelps[static_cast<std::size_t>(item - kFaceItem)]);
    }
  } else {
    if (commands_ != nullptr) commands_->ShowHelp(kCommandHelps[static_cast<std::size_t>(item)]);
    FlashItem(commands[static_cast<std::size_t>(item)], true);
  }
  return true;
}

// Undoes what OnHover switched on, and does nothing if no hover was recorded.
bool MenuWnd::OnLeave() {
  if (hoverItem != Unset) {
    hoverItem = Unset;
    if (commands_ != nullptr) commands_->CloseHelp();
    if (data_ != nullptr) data_->ShowZoneColours(false);
    HideButtonFlash(owner);
  }
  return false;
}
