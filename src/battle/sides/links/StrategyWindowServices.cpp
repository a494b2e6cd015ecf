/*
 * Carries out the requests of the strategy windows by handing them to the player's controller, the
 * window table or the turn controller. Most calls are plain forwards; the drag picture is the one
 * piece of state kept here, entered into the game view on its first showing and taken out again by
 * hiding or destruction. The two public pointers may be null, and the calls that need them then do
 * nothing.
 */
#include "battle/sides/links/StrategyWindowServices.h"

#include "battle/sides/player/Player.h"
#include "battle/sides/player/WindowTable.h"
#include "campaign/map/HeroFlagObj.h"
#include "core/loop/GameWindow.h"
#include "core/view/GameView.h"
#include "flow/WarDeclaration.h"
#include "flow/turn/ComDecisions.h"
#include "flow/turn/GameCtrl.h"

void StrategyWindowServices::AskDecision(const std::string& text, const std::string& replyKey) {
  player_.OpenDialog(text, {}, replyKey, 2, 50);
}

void StrategyWindowServices::ShowError(const std::string& text) {
  player_.ShowError(text);
}

void StrategyWindowServices::ShowNotice(const std::string& text, std::int32_t value,
                                        const std::string& sound) {
  // No reply key goes with a notice, unlike the question in AskDecision, so no answer is filed
  // under a key of the caller's.
  player_.OpenDialog(text, {}, {}, 1, value, sound);
}

void StrategyWindowServices::CloseStrategyWindows() {
  player_.CloseStrategyWindows(false);
}

void StrategyWindowServices::ShowHelp(const std::string& text) {
  TheWindowTable().help.ShowText(text);
}

void StrategyWindowServices::CloseHelp() {
  HelpWnd& help = TheWindowTable().help;
  if (help.IsOpen()) help.Close(true);
}

void StrategyWindowServices::CloseSpotWindows() {
  ::CloseSpotWindows();
}

bool StrategyWindowServices::IsWarWindowOpen() const {
  return TheWindowTable().war.IsUp();
}

void StrategyWindowServices::OpenHiring(UnitData& unit, SpotData* spot, std::int32_t x,
                                        std::int32_t y) {
  TheWindowTable().unitHiring.Open(&unit, spot, IntPoint{x, y});
}

void StrategyWindowServices::CloseHiring(bool first, bool second, bool animate) {
  WindowTable& table = TheWindowTable();
  // Each flag picks one window, the unit's hiring list or the territory's. A window that is not
  // open is left alone, so passing true for both is fine whichever is up.
  if (first && table.unitHiring.IsOpen()) table.unitHiring.Close(animate);
  if (second && table.spotHiring.IsOpen()) table.spotHiring.Close(animate);
}

void StrategyWindowServices::OpenTools(std::int32_t x, std::int32_t y) {
  TheWindowTable().tool.Open(true, IntPoint{x, y});
}

void StrategyWindowServices::OpenUnitDetail(UnitData& unit, std::int32_t x, std::int32_t y) {
  TheWindowTable().detail.OpenUnitDetail(unit, x, y);
}

void StrategyWindowServices::CloseUnitDetails() {
  TheWindowTable().CloseDetails();
}

void StrategyWindowServices::ShowStatus(UnitData& unit) {
  TheWindowTable().status.ShowUnit(unit);
}

void StrategyWindowServices::CloseStatus() {
  StatusWnd& status = TheWindowTable().status;
  if (status.IsOpen()) status.Close(true);
}

const UnitData* StrategyWindowServices::StatusUnit() const {
  StatusWnd& status = TheWindowTable().status;
  // The unit counts only while the sheet is open; a unit left in the closed window's field is not
  // reported.
  return status.IsOpen(true) ? status.unit : nullptr;
}

void StrategyWindowServices::OpenHoverStatus(UnitData& unit, std::int32_t x, std::int32_t y) {
  TheWindowTable().OpenHoverStatusLeftOf(unit, x, y);
}

void StrategyWindowServices::CloseHoverStatus() {
  TheWindowTable().CloseHoverStatus();
}

// Called again for each new mouse position. The view must be present for the picture to be listed,
// but the image and rectangle are brought up to date even without one.
void StrategyWindowServices::ShowDragChip(const std::string& chip, IntPoint topLeft) {
  GameWindow* window = player_.gameWindow;
  GameView* view = window != nullptr ? window->view : nullptr;
  // The image is set only on the first showing or when the chip changes; otherwise moving the
  // rectangle is enough.
  if (!dragShown_ || chip != dragChip_) {
    drag_.SetChipImage(topLeft.x, topLeft.y, chip);
    dragChip_ = chip;
  } else {
    const std::int32_t width = drag_.rect.right - drag_.rect.left;
    const std::int32_t height = drag_.rect.bottom - drag_.rect.top;
    // The size is kept and only the corner moves: a picture at 10,20 to 74,84 is 64 by 64, and
    // moved to 100,50 it ends at 164,114.
    drag_.rect = {topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height};
  }
  // On a first showing dragShown_ stays false here, so the next call sets the image again and
  // retries the listing.
  if (view == nullptr) return;
  // Over every window while it follows the mouse.
  drag_.layer = 100;
  // The flag keeps the picture from being entered into the view's list a second time while it is
  // dragged.
  if (!dragShown_) {
    view->AddFrontView(&drag_);
    dragShown_ = true;
  }
  // A fresh z is taken on every call: with the counter at 500 the picture gets 500 and the counter
  // goes to 510. Since the picture is already in the list, the list must be sorted again after the
  // change.
  drag_.z = view->listCounter;
  view->listCounter += 10;
  SortFrontViews(view->frontViews);
}

void StrategyWindowServices::HideDragPicture() {
  if (!dragShown_) return;
  GameWindow* window = player_.gameWindow;
  // The view holds a plain pointer to drag_, so the entry goes before the image is released. With
  // no window or view left, the local state is still reset.
  if (window != nullptr && window->view != nullptr) window->view->RemoveFrontView(&drag_);
  drag_.ReleaseImage();
  // With the name and flag cleared, the next ShowDragChip loads the image and lists the picture
  // anew, even for the same chip.
  dragChip_.clear();
  dragShown_ = false;
}

void StrategyWindowServices::ProposeFriendship(PowerData& target, PowerData& proposer) {
  if (turnController != nullptr)
    turnController->Decisions().ProposeFriendship(*turnController, target, proposer);
}

void StrategyWindowServices::ProposeAlliance(PowerData& target, PowerData& proposer) {
  if (turnController != nullptr)
    turnController->Decisions().ProposeAlliance(*turnController, target, proposer);
}

void StrategyWindowServices::ProposeJointFront(PowerData& proposer, PowerData& ally,
                                               PowerData& enemy) {
  if (turnController != nullptr)
    turnController->Decisions().ProposeJointFront(*turnController, proposer, ally, enemy);
}

// The territory is named twice, once for the battle itself and once as the army's starting point.
// Only the hero's address is handed over, no copy of the unit.
void StrategyWindowServices::SetupHeroBattle(SpotData& spot, UnitData& hero) {
  // The hero's troop is the one army, setting out from where it stands.
  TheWarDeclaration().SetupBattle(spot, {SortieArmy{&spot, {&hero}}});
}

void StrategyWindowServices::DetachHeroFlag() {
  if (heroFlag != nullptr && heroFlag->shown) heroFlag->Detach();
}

StrategyWindowServices::~StrategyWindowServices() {
  // The view would otherwise keep a pointer to a destroyed member. If a picture is still shown,
  // this reads the player's window, so the player must outlive this object.
  HideDragPicture();
}

// ---- The joint front's enemy ----

void StrategyWindowServices::OpenPowersList(const IntRect& /*beside*/) {
  // The list places itself beside the diplomacy window.
  PowersInfoWnd& list = TheWindowTable().powersList;
  // An unattached list is not opened; the call then passes without effect.
  if (list.attached) list.Open(true);
}

void StrategyWindowServices::ClosePowersList() {
  PowersInfoWnd& list = TheWindowTable().powersList;
  if (list.IsOpen()) list.Close(true);
}

PowerData* StrategyWindowServices::PickedPower() const {
  // Read from the diplomacy window, so the choice can be asked for after the powers list has
  // closed. Null while no power is picked.
  return TheWindowTable().diplomacy.targetPower;
}
