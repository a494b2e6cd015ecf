/*
 * Lists the other powers in a sortable table and lets the player offer each one friendship, an
 * alliance or, with a running alliance, a joint front. Refresh collects and sorts the powers,
 * fills rowPowers and draws the rows, and drawing also records the rects that ItemAt searches. A
 * press and a release on the same item either sort the table or start an offer. Offer stores the
 * two powers involved and asks through the links; CarryOutOffer later reads them, makes the
 * proposal and marks the turn, which disables that power's buttons.
 */
#include "campaign/windows/DiploWnd.h"

#include <algorithm>

#include "campaign/windows/MenuWnd.h"
#include "campaign/windows/PowerSortKeys.h"
#include "campaign/windows/StrategyWindowLinks.h"
#include "campaign/windows/WindowDrawing.h"
#include "core/Sjis.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "platform/gdi/GdiTypes.h"
#include "script/GameData.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/font/UiFonts.h"
#include "ui/talk/TalkWindowParts.h"
#include "ui/text/TextLayout.h"
#include "world/ContextSettings.h"
#include "world/WorldLinks.h"
#include "world/power/PowerData.h"

namespace {

constexpr std::int32_t kWidth = 540;
constexpr std::int32_t kRowHeight = 32;
constexpr std::int32_t kHeader = 48;
// At 32 pixels a row, 10 rows are visible at once; the rest is reached by scrolling.
constexpr std::int32_t kVisible = 320;
constexpr std::uint32_t kCellFrame = platform::MakeColour(200, 200, 255);
constexpr std::uint32_t kDisabledFrame = platform::MakeColour(160, 160, 200);
// An item is a single number: a column index for a header, otherwise one of these bases plus the
// row. Item 205 is the alliance button of row 5. The bases are 100 apart, so the number of rows
// must not exceed 100.
constexpr std::int32_t kFriendshipItem = 100;
constexpr std::int32_t kAllianceItem = 200;
constexpr std::int32_t kNameItem = 300;

// Left and right edge of each column. The last two hold the offer buttons and have no header
// label, so loops over labelled columns must stop after the four entries of kHeaderLabels.
constexpr std::array<std::array<std::int32_t, 2>, 6> kColumnX = {
    {{0, 160}, {160, 220}, {220, 280}, {280, 340}, {360, 440}, {450, 530}}};
const char* const kHeaderLabels[] = {"勢力名", "友好度", "総戦力", "総収入"};

// Attach falls back to this object when it gets no links, so the methods can call links_ without a
// null check.
StrategyWindowLinks noDiploLinks;
// ItemRect returns a reference, so its empty result has to outlive the call.
const IntRect kNoRect{};

}  // namespace

// Content coordinates: column 1 in row 2 is 160, 64, 220, 96.
IntRect DiploWnd::ColumnRect(std::int32_t column, std::int32_t row) {
  const auto& x = kColumnX[static_cast<std::size_t>(column)];
  return {x[0], kRowHeight * row, x[1], kRowHeight * row + kRowHeight};
}

// The check of the money, the question and the help text all take the price from here, so they
// agree.
std::int32_t DiploWnd::OfferCost(const PowerData& target) {
  return target.GetDiplomacyCost();
}

void DiploWnd::Setup() {
  skinName = "diplo";
  FrameWnd::Setup(kTiled, 0, kWidth, 2000, kWidth, kVisible, kHeader, 224, true, true);
  // These rects are in window coordinates and build on innerRect, so they come after
  // FrameWnd::Setup. The headers lie on the frame and don't scroll with the rows.
  for (std::int32_t j = 0; j < kColumns; ++j) {
    const auto& x = kColumnX[static_cast<std::size_t>(j)];
    headerRects[static_cast<std::size_t>(j)] = {innerRect.left + x[0], innerRect.top + 8,
                                                innerRect.left + x[1], innerRect.top + 40};
  }
}

void DiploWnd::Attach(GameWindow* newOwner, WindowList* newPlayer, GameData* data,
                      StrategyWindowLinks* links) {
  FrameWnd::Attach(newOwner, newPlayer);
  data_ = data;
  links_ = links != nullptr ? links : &noDiploLinks;
  pressedItem = hoverItem = Unset;
  pressedWithLeft = false;
  sortColumn = 0;
  sortDescending = false;
  rowCount = 0;
  SetWindowText(*this, UiFont::Normal12, ColorBlue);
}

void DiploWnd::Open(std::int32_t x, std::int32_t y) {
  links_->ClosePowersList();
  // The table is drawn before the window opens. False is passed because the window may still be
  // closed, and Refresh(true) would then do nothing.
  Refresh(false);
  OpenCentred(*this, IntPoint{x, y}, true, {32, 32});
  talk::PlayEffect(*this, "open");
}

// Leaves out the player's own power and those without a visible territory, then sorts by the
// column and direction the last header click chose.
std::vector<PowerData*> DiploWnd::Collect() {
  std::vector<PowerData*> powers;
  for (const auto& [id, record] : data_->powers) {
    PowerData* power = record.get();
    if (power != nullptr && power != data_->playerPower && power->HasVisibleSpot())
      powers.push_back(power);
  }
  return SortPowers(powers, *data_, data_->playerPower, sortColumn, sortDescending);
}

// A mark holds the turn it lasts through: a mark of 12 still counts in turn 12 and has run out in
// turn 13. Without a player power nothing is marked.
bool DiploWnd::IsMarked(const PowerData& power) const {
  const PowerData* mine = data_->playerPower;
  if (mine == nullptr) return false;
  const auto it = mine->turnMarks.find(power.id);
  return it != mine->turnMarks.end() && it->second >= data_->CurrentTurn();
}

void DiploWnd::Refresh(bool onlyIfOpen) {
  if (onlyIfOpen && !IsOpen()) return;
  if (data_ == nullptr) return;
  // The old rows are dropped first, so an early return further down leaves no row that could be
  // hit or dereferenced.
  rowCount = 0;
  rowPowers.fill(nullptr);
  const std::vector<PowerData*> powers = Collect();
  // The fixed arrays hold kMaxRows rows. Powers beyond that are neither drawn nor clickable,
  // though the surface is sized for all of them.
  rowCount = std::min<std::int32_t>(static_cast<std::int32_t>(powers.size()), kMaxRows);
  // Rows beyond the surface made at set-up grow it.
  Resize(kWidth, kWidth, kRowHeight * static_cast<std::int32_t>(powers.size()) + 16, kVisible);
  if (contentSurface.dc == nullptr) return;
  contentSurface.dc->FillRect({0, 0, contentSurface.bitmap.width, contentSurface.bitmap.height},
                              kWindowKeyColour);
  for (std::int32_t j = 0; j < kColumns; ++j) DrawHeader(j, false);
  for (std::int32_t i = 0; i < rowCount; ++i) {
    // Must be set before DrawRow, which takes the power from rowPowers without a null check.
    rowPowers[static_cast<std::size_t>(i)] = powers[static_cast<std::size_t>(i)];
    DrawRow(i);
  }
  if (onlyIfOpen) Redraw();
}

// The whole button is drawn each time, so a call with pressed false also removes the sunken edge
// of an earlier press.
void DiploWnd::DrawHeader(std::int32_t column, bool pressed) {
  if (frameSurface.dc == nullptr) return;
  platform::DrawContext& frame = *frameSurface.dc;
  const IntRect& r = headerRects[static_cast<std::size_t>(column)];
  frame.SelectFont(GetUiFont(UiFont::Normal12));
  frame.SetTextColour(ColorWhite);
  DrawButton(r, frame, Sjis(kHeaderLabels[column]));
  if (pressed) frame.DrawEdge(ToRect(r), platform::EdgeKind::Sunken);
}

void DiploWnd::DrawRow(std::int32_t row) {
  platform::DrawContext& dc = *contentSurface.dc;
  PowerData& power = *rowPowers[static_cast<std::size_t>(row)];
  PowerData* mine = data_->playerPower;
  // One remaining turn is enough to colour the row as allied, while the joint front needs two or
  // more. With exactly one turn left the row is yellow and the button still offers an alliance.
  const bool allied = mine != nullptr && data_->GetLeagueTurnsLeft(mine, &power) >= 1;
  dc.SetTextColour(allied ? ColorYellow : ColorWhite);

  const IntRect name = ColumnRect(0, row);
  rowRects[static_cast<std::size_t>(row)] = name;
  DrawFlagHalf(dc, power.flag, name.left, name.top);
  dc.SelectFont(GetUiFont(UiFont::Normal12));
  DrawTextLine(dc, power.GetName(), {name.left + 36, name.top, name.right, name.bottom},
               platform::HAlign::Left);
  dc.SelectFont(GetUiFont(UiFont::Normal14));
  // Without a player power, or with no value on record, the cell stays blank instead of showing
  // the Unset number.
  const std::int32_t friendship = mine != nullptr ? data_->GetFriendship(mine, &power) : Unset;
  DrawTextLine(dc, friendship == Unset ? std::string() : std::to_string(friendship),
               ColumnRect(1, row), platform::HAlign::Center);
  DrawTextLine(dc, std::to_string(power.SumSpotStrength()), ColumnRect(2, row),
               platform::HAlign::Center);
  DrawTextLine(dc, std::to_string(power.GetIncome()), ColumnRect(3, row), platform::HAlign::Center);
  DrawOfferButton(row, false, false);
  DrawOfferButton(row, true, false);
  // Drawn last so that the cell fills and texts don't cover the frames.
  for (std::int32_t j = 0; j < kColumns; ++j) dc.FrameRect(ToRect(ColumnRect(j, row)), kCellFrame);
}

// Draws one button and keeps its clickable rect in step with what is shown. The text colour is
// saved and put back, since the caller sets it once for the row.
void DiploWnd::DrawOfferButton(std::int32_t row, bool alliance, bool pressed) {
  platform::DrawContext& dc = *contentSurface.dc;
  PowerData& power = *rowPowers[static_cast<std::size_t>(row)];
  const IntRect r = ColumnRect(alliance ? 5 : 4, row);
  IntRect& live = (alliance ? allianceRects : friendshipRects)[static_cast<std::size_t>(row)];
  const bool jointFront =
      data_->playerPower != nullptr && data_->GetLeagueTurnsLeft(data_->playerPower, &power) > 1;
  const std::string label = Sjis(!alliance ? "親睦" : jointFront ? "共闘" : "同盟");
  const std::uint32_t colour = dc.TextColour();
  dc.SelectFont(GetUiFont(UiFont::Normal12));
  if (IsMarked(power)) {
    dc.FillRect(ToRect(r), kWindowKeyColour);
    DrawTextLine(dc, label, r, platform::HAlign::Center);
    dc.FrameRect(ToRect(r), kDisabledFrame);
    // The empty rect takes the button out of ItemAt's search, so a power already approached can't
    // be pressed or hovered there.
    live = IntRect{};
    return;
  }
  dc.SetTextColour(ColorWhite);
  DrawButton(r, dc, label);
  if (pressed) dc.DrawEdge(ToRect(r), platform::EdgeKind::Sunken);
  dc.SetTextColour(colour);
  live = r;
}

// Headers are tested in window coordinates and rows in content coordinates. Hovering asks for the
// names too; presses pass false, so a click on a name does nothing.
std::int32_t DiploWnd::ItemAt(std::int32_t x, std::int32_t y, bool names) {
  const IntPoint window = ScreenToWindow(x, y);
  for (std::int32_t j = 0; j < kColumns; ++j) {
    if (Contains(headerRects[static_cast<std::size_t>(j)], window)) return j;
  }
  const IntPoint point = ScreenToContent(x, y);
  for (std::int32_t i = 0; i < rowCount; ++i) {
    if (Contains(friendshipRects[static_cast<std::size_t>(i)], point)) return kFriendshipItem + i;
  }
  for (std::int32_t i = 0; i < rowCount; ++i) {
    if (Contains(allianceRects[static_cast<std::size_t>(i)], point)) return kAllianceItem + i;
  }
  for (std::int32_t i = 0; names && i < rowCount; ++i) {
    if (Contains(rowRects[static_cast<std::size_t>(i)], point)) return kNameItem + i;
  }
  return -1;
}

const IntRect& DiploWnd::ItemRect(std::int32_t item) const {
  if (item >= 0 && item < kColumns) return headerRects[static_cast<std::size_t>(item)];
  const std::int32_t row = item % 100;
  // Catches -1 and a row that has vanished since the item was found, for example after a Refresh
  // with fewer powers.
  if (row < 0 || row >= rowCount) return kNoRect;
  switch (item / 100) {
    case 1:
      return friendshipRects[static_cast<std::size_t>(row)];
    case 2:
      return allianceRects[static_cast<std::size_t>(row)];
    case 3:
      return rowRects[static_cast<std::size_t>(row)];
    default:
      return kNoRect;
  }
}

std::int32_t DiploWnd::Close(bool animate) {
  const std::int32_t result = FadeWnd::Close(animate);
  links_->ClosePowersList();
  return result;
}

std::int32_t DiploWnd::OnPress(bool left, std::int32_t x, std::int32_t y) {
  // While one button is held, a second press is absorbed and changes neither the item nor
  // pressedWithLeft.
  if (pressedItem != Unset) return MouseResult::Handled;
  // Remembered for the release, where the mouse button decides the sort direction.
  pressedWithLeft = left;
  const std::int32_t item = ItemAt(x, y, false);
  if (item < 0) return MouseResult::NotHandled;
  pressedItem = item;
  if (item < kColumns) {
    DrawHeader(item, true);
  } else {
    DrawOfferButton(item % 100, item >= kAllianceItem, true);
  }
  Redraw();
  return MouseResult::Capture;
}

std::int32_t DiploWnd::OnClick(std::int32_t x, std::int32_t y) {
  if (pressedItem == Unset) return MouseResult::NotHandled;
  const std::int32_t item = pressedItem;
  // Cleared before anything else, and the item is drawn unpressed even if the pointer has left it.
  pressedItem = Unset;
  if (item < kColumns) {
    DrawHeader(item, false);
  } else {
    DrawOfferButton(item % 100, item >= kAllianceItem, false);
  }
  Redraw();
  // Releasing elsewhere cancels the press.
  if (ItemAt(x, y, false) != item) return MouseResult::Handled;
  if (item < kColumns) {
    sortColumn = item;
    // Left sorts descending, right ascending, as the help text in OnHover says.
    sortDescending = pressedWithLeft;
    Refresh(true);
    talk::PlayEffect(*this, pressedWithLeft ? "decide12" : "decide4");
  } else {
    Offer(item % 100, item >= kAllianceItem);
  }
  return MouseResult::Handled;
}

// Sets offeringPower and targetPower and asks the question; no money is taken and no proposal is
// made at this point.
void DiploWnd::Offer(std::int32_t row, bool alliance) {
  PowerData* power = rowPowers[static_cast<std::size_t>(row)];
  PowerData* mine = data_->playerPower;
  if (power == nullptr || mine == nullptr) return;
  // The same limit as the label in DrawOfferButton: two or more turns left mean a joint front. The
  // ally then goes into offeringPower and targetPower is null, because the enemy is still to be
  // picked from the list.
  if (alliance && data_->GetLeagueTurnsLeft(mine, power) >= 2) {
    offeringPower = power;
    targetPower = nullptr;
    links_->OpenPowersList(rect);
    talk::PlayEffect(*this, "open");
    return;
  }
  offeringPower = mine;
  targetPower = power;
  const std::int32_t cost = OfferCost(*power);
  // Having exactly the price is enough: 500 in hand covers a cost of 500.
  if (mine->money < cost) {
    links_->ShowError(Sjis("資金が足りません"));
    return;
  }
  const std::string head = power->GetName() + Sjis("に金") + std::to_string(cost);
  if (!alliance) {
    links_->AskDecision(head + Sjis("を提供して\n友好を深めます\nよろしいですか？"),
                        "diplo_friendly");
    return;
  }
  const std::int32_t turns = data_->GetContextInt("diplo_league_up", 6);
  links_->AskDecision(head + Sjis("を提供して\n") + std::to_string(turns) +
                          Sjis("ターンの同盟を求めます\nよろしいですか？"),
                      "diplo_league");
}

// If either argument is null, both are replaced by the stored pair, so a mix of the two can't
// arise. If that pair is incomplete as well, no mark is set.
void DiploWnd::CommitTurnMark(PowerData* power, PowerData* other) {
  if (power == nullptr || other == nullptr) {
    power = offeringPower;
    other = targetPower;
  }
  if (power != nullptr && other != nullptr) power->SetTurnMark(other->id);
}

// Depends on the powers that Offer stored, so it must follow the Offer call it answers. An unknown
// number returns before the refresh and leaves the table and the list as they are.
void DiploWnd::CarryOutOffer(std::int32_t offer) {
  if (data_ == nullptr) return;
  PowerData* mine = data_->playerPower;
  switch (offer) {
    case Friendship:
      // The target comes first and the offering power second, the reverse of the order used for
      // the mark below.
      if (targetPower != nullptr && offeringPower != nullptr)
        links_->ProposeFriendship(*targetPower, *offeringPower);
      CommitTurnMark(offeringPower, targetPower);
      break;
    case Alliance:
      if (targetPower != nullptr && offeringPower != nullptr)
        links_->ProposeAlliance(*targetPower, *offeringPower);
      CommitTurnMark(offeringPower, targetPower);
      break;
    case JointFront:
      // The enemy is read from the powers list, which is why the list is closed at the very end.
      if (PowerData* enemy = links_->PickedPower();
          enemy != nullptr && mine != nullptr && offeringPower != nullptr) {
        links_->ProposeJointFront(*mine, *offeringPower, *enemy);
      }
      // The mark goes on the player's power under the ally's id, the place where IsMarked looks.
      // Offer left targetPower null, so the stored pair wouldn't do.
      CommitTurnMark(mine, offeringPower);
      break;
    default:
      return;
  }
  // Draws the table again so that the buttons of the power just marked turn flat and lose their
  // rects.
  Refresh(true);
  links_->ClosePowersList();
}

bool DiploWnd::OnHover(std::int32_t x, std::int32_t y) {
  const std::int32_t item = ItemAt(x, y, true);
  if (item < 0) {
    OnLeave();
    return false;
  }
  // Staying on the same item does no further work, so help and flash start once per item.
  if (item == hoverItem) return true;
  hoverItem = item;
  if (item < kColumns) {
    links_->ShowHelp(Sjis("左クリックで降順、右クリックで昇順でソートします。"));
    FlashItem(headerRects[static_cast<std::size_t>(item)], false);
    return true;
  }
  PowerData& power = *rowPowers[static_cast<std::size_t>(item % 100)];
  const std::string cost = Sjis("金") + std::to_string(OfferCost(power));
  const IntRect& r = ItemRect(item);
  if (item >= kNameItem) {
    links_->ShowHelp(power.GetInfoText(true));
    if (powerPanel_ != nullptr) powerPanel_->SetPower(&power, false);
  } else if (item >= kAllianceItem) {
    // Uses the same limit as the button's label, so help and label name the same offer.
    const bool joint =
        data_->playerPower != nullptr && data_->GetLeagueTurnsLeft(data_->playerPower, &power) > 1;
    links_->ShowHelp(joint ? cost + Sjis("を提供して隣接国への共同戦線を求めます")
                           : cost + Sjis("を提供して") +
                                 std::to_string(data_->GetContextInt("diplo_league_up", 6)) +
                                 Sjis("ターンの同盟を求めます"));
  } else {
    links_->ShowHelp(cost + Sjis("を提供して友好を深めます"));
  }
  FlashItem(r, true);
  return true;
}

bool DiploWnd::OnLeave() {
  // Without a hovered item there is nothing to take back, and the help text or flash of another
  // window is left alone.
  if (hoverItem == Unset) return false;
  hoverItem = Unset;
  links_->CloseHelp();
  if (powerPanel_ != nullptr && powerPanel_->IsOpen()) powerPanel_->Close(true);
  if (WorldLinks* world = GetWorldLinks()) world->ClearSpotMarks();
  HideButtonFlash(owner);
  return false;
}
