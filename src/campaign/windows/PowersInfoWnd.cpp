/*
 * Lists powers either as a full table with sortable columns or as a compact column of names, which
 * also serves to pick the target of a joint front. Open chooses the form, BuildList filters, sorts
 * and sizes the list, and DrawRows records which power stands in which row for the mouse handlers.
 * The compact flag and the play mode reported by links_ decide what a press, click or hover means.
 * A press stores what is held in pressedHeader, and OnClick acts only if the release is over the
 * same place.
 */
#include "campaign/windows/PowersInfoWnd.h"

#include <algorithm>

#include "campaign/select/WindowBits.h"
#include "campaign/windows/PowerSortKeys.h"
#include "campaign/windows/TextCells.h"
#include "core/Sjis.h"
#include "core/image/FlagBitmaps.h"
#include "core/loop/Options.h"
#include "flow/scene/ChoiceQuestions.h"
#include "platform/gdi/DrawContext.h"
#include "script/GameData.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/font/UiFonts.h"
#include "ui/frame/ScreenPlacement.h"
#include "ui/text/TextLayout.h"
#include "world/ContextSettings.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

constexpr std::uint32_t kPowersCellFrame = 0xFFC8C8;  // RGB 200, 200, 255
// Equals the right edge of the last column, so the flash covers a whole table row.
constexpr std::int32_t kPowersRowFlashRight = 520;
constexpr std::int32_t kCompactCell = 200;

// The titles follow the column numbers of PowerSortKey, because a header's index is passed on as
// the sort column.
const char* const kPowersTitles[PowersInfoWnd::kColumns] = {
    "勢力名", "友好度", "総戦力", "総収入", "軍資金", "領地数", "ユニット数"};

bool PowersCellContains(const IntRect& r, std::int32_t x, std::int32_t y) {
  return Contains(r, IntPoint{x, y});
}

}  // namespace

// Left and right edge of each column. Header buttons and table cells both take their edges from
// here, which keeps them aligned, and each column begins where the one before ends.
const std::array<std::array<std::int32_t, 2>, PowersInfoWnd::kColumns>&
PowersInfoWnd::ColumnSpans() {
  static const std::array<std::array<std::int32_t, 2>, kColumns> spans = {
      {{0, 160}, {160, 230}, {230, 290}, {290, 350}, {350, 410}, {410, 460}, {460, 520}}};
  return spans;
}

IntRect PowersInfoWnd::HeaderRect(std::int32_t column) const {
  const auto& span = ColumnSpans()[static_cast<std::size_t>(column)];
  return HeaderButtonRect(*this, span[0], span[1]);
}

IntRect PowersInfoWnd::WatchRect() const {
  return HeaderButtonRect(*this, 40, 160);
}

IntRect PowersInfoWnd::TitleRect() const {
  return HeaderButtonRect(*this, 0, kCompactCell);
}

void PowersInfoWnd::Setup() {
  skinName = "powerinfo";
  FrameWnd::Setup(kTiled, 0, kFullWidth, 1500, kFullWidth, kVisibleHeight, kHeaderHeight, 255, true,
                  true);
}

void PowersInfoWnd::Attach(GameWindow* newOwner, WindowList* newPlayer, GameData* data,
                           InfoWindowLinks* links) {
  FrameWnd::Attach(newOwner, newPlayer);
  data_ = data;
  links_ = links != nullptr ? links : &NoInfoWindowLinks();
  pressedHeader = hoverIndex = Unset;
  pressedWithLeft = compact = false;
  selectedPower = nullptr;
  rowCount = 0;
  rowPowers.fill(nullptr);
  listed_.clear();
  // Text is drawn over buttons and chequered rows, so its background must not be filled.
  for (DibSurface* surface : {&FrameSurface(), &ContentSurface()}) {
    if (surface->HasDC()) surface->dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
  }
}

bool PowersInfoWnd::IsJointFrontChoice() {
  // The play mode is asked anew on each call, so the answer follows the game and not the moment of
  // opening.
  return compact && links_->PlayMode() == 1;
}

// Whose point of view friendship and leagues are seen from. The player's own power comes first,
// then that of the hero, where a power with an empty id counts as none. The result can be null,
// and data_ must be set.
PowerData* PowersInfoWnd::ReferencePower() const {
  if (data_->playerPower != nullptr) return data_->playerPower;
  if (UnitData* hero = data_->hero) {
    PowerData* power = hero->GetPower();
    if (power != nullptr && !power->id.empty()) return power;
  }
  return nullptr;
}

// ---- Opening and building ----

void PowersInfoWnd::Open(bool compactForm) {
  compact = compactForm;
  faceAlpha = compact ? 160 : baseAlpha;
  // A selection left from an earlier showing must not bring up its panel on the next OnLeave.
  selectedPower = nullptr;
  if (IsJointFrontChoice() && IsOpen()) Close(true);
  // BuildList has to precede Place, because it resizes the window and Place works from the width
  // and height. The list opens sorted by column 0 with ascending keys.
  BuildList(0, false, false);
  Place();
  if (IsOpen(true)) {
    Redraw(0, true);
  } else {
    const WndMotion grow = InitMotion(*this, 64, true, std::nullopt, IntPoint{32, 32}, 10, 10);
    FadeWnd::Open(&grow);
  }
  if (links_->PlayMode() != 5) links_->PlaySe("open");
}

void PowersInfoWnd::Place() {
  const std::int32_t width = windowRect.right, height = windowRect.bottom;
  std::int32_t left = (ScreenWidth - width) / 2;
  std::int32_t top = (ScreenHeight - height) / 2;
  if (IsJointFrontChoice()) {
    // Right of the diplomacy window where it fits, vertically centred on it.
    const IntRect diplo = links_->DiplomacyRect();
    // The top is the middle of the diplomacy window less half of this height. For a window from
    // 100 to 300 and a height of 160 that is 200 - 80 = 120.
    rect = PlaceBeside(diplo, width, height, BesideSide::Right,
                       (diplo.top + diplo.bottom) / 2 - height / 2);
    return;
  }
  if (compact) {
    // The compact form stands in the top right corner, the full table in the middle of the screen.
    left = ScreenWidth - width;
    top = 0;
  }
  rect = {left, top, left + width, top + height};
}

// Rebuilds the whole window for one sort order. With redrawIfOpen a closed window is skipped and
// an open one is shown again at the end; Open passes false and does the showing itself.
void PowersInfoWnd::BuildList(std::int32_t column, bool descending, bool redrawIfOpen) {
  if (redrawIfOpen && !IsOpen()) return;
  if (data_ == nullptr) return;
  PowerData* reference = ReferencePower();
  const bool choosing = links_->PlayMode() == 5;
  listed_.clear();
  for (const auto& [id, power] : data_->powers) {
    if (power == nullptr || id.empty()) continue;
    // Powers without a visible spot are left out, except event powers while the play mode is 5.
    if (power->HasVisibleSpot() || (choosing && power->IsEventPower())) {
      // The list only borrows the pointers, the powers belong to data_. It is rebuilt from scratch
      // on each call.
      listed_.push_back(power.get());
    }
  }
  listed_ = SortPowers(listed_, *data_, reference, column, descending);

  const std::int32_t count = static_cast<std::int32_t>(listed_.size());
  // The rows drawn are capped at kMaxRows, while the content height below follows the full count.
  const std::int32_t limit = std::min(count, kMaxRows);
  const std::int32_t width = compact ? kCompactWidth : kFullWidth;
  Resize(width, width, RowHeight() * count + 16, kVisibleHeight);
  DrawHeader();
  DrawRows(limit, reference);
  if (redrawIfOpen) Redraw(0, false);
}

void PowersInfoWnd::DrawHeaderButton(std::int32_t index, bool pressed) {
  if (!FrameSurface().HasDC()) return;
  platform::DrawContext& dc = *FrameSurface().dc;
  dc.SelectFont(GetUiFont(UiFont::Normal12));
  dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  // The index is either a column or kWatchButton, which has a rectangle, colour and caption of its
  // own.
  const bool watch = index == kWatchButton;
  const IntRect r = watch ? WatchRect() : HeaderRect(index);
  dc.SetTextColour(watch ? ColorWhite : ColorBlue);
  DrawHeldButton(*this, dc, r, watch ? Sjis("観戦する") : Sjis(kPowersTitles[index]), pressed);
}

void PowersInfoWnd::DrawHeader() {
  if (!FrameSurface().HasDC()) return;
  // The full form has sort buttons, the joint front choice a title naming the partner, and the
  // remaining compact form the watch button.
  if (!compact) {
    for (std::int32_t i = 0; i < kColumns; ++i) DrawHeaderButton(i, false);
  } else if (IsJointFrontChoice()) {
    platform::DrawContext& dc = *FrameSurface().dc;
    dc.SelectFont(GetUiFont(UiFont::Normal12));
    dc.SetTextColour(ColorYellow);
    PowerData* partner = links_->DiplomacyPartner();
    const std::string name = partner != nullptr ? partner->GetName() : std::string();
    DrawTextLine(dc, name + Sjis("との共闘"), TitleRect(), platform::HAlign::Center);
  } else {
    DrawHeaderButton(kWatchButton, false);
  }
}

void PowersInfoWnd::DrawTargetButton(std::int32_t row, bool pressed) {
  // A row at or beyond rowCount is ignored, so DrawRows must count a row before it asks for its
  // button.
  if (!ContentSurface().HasDC() || row < 0 || row >= rowCount) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  PowerData* power = rowPowers[static_cast<std::size_t>(row)];
  PowerData* partner = links_->DiplomacyPartner();
  const auto& fronts = data_->GetJointFrontPowers(partner);
  // Powers already in a joint front with the partner are yellow, the others white.
  const bool joined = std::find(fronts.begin(), fronts.end(), power) != fronts.end();
  dc.SelectFont(GetUiFont(UiFont::Normal12));
  dc.SetTextColour(joined ? ColorYellow : ColorWhite);
  const IntRect& r = rowRects[static_cast<std::size_t>(row)];
  DrawHeldButton(*this, dc, r, power->GetName(), pressed);
}

// Draws up to limit powers and records the rectangle and power of each row. The records are
// cleared before the surface is tested, so without a surface no row can be hit.
void PowersInfoWnd::DrawRows(std::int32_t limit, PowerData* reference) {
  rowCount = 0;
  rowPowers.fill(nullptr);
  rowRects.fill(IntRect{});
  if (!ContentSurface().HasDC()) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  FillRectColor(kWindowKeyColour, dc,
                {0, 0, ContentSurface().bitmap.width, ContentSurface().bitmap.height});
  dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  const bool choice = IsJointFrontChoice();
  PowerData* partner = choice ? links_->DiplomacyPartner() : nullptr;
  const std::int32_t height = RowHeight();
  for (std::int32_t i = 0; i < limit; ++i) {
    PowerData& power = *listed_[static_cast<std::size_t>(i)];
    // The position comes from the rows kept, not from i. If the first power is skipped, the second
    // is drawn at top 0 and no hole appears.
    const std::int32_t top = rowCount * height;
    const IntRect first = compact ? IntRect{0, top, kCompactCell, top + height}
                                  : IntRect{0, top, ColumnSpans()[0][1], top + height};
    if (choice) {
      // A target must be a third power: neither the player's side nor the partner, not in league
      // with the player's side, and adjacent to it. Without a reference power no row remains.
      if (&power == reference || &power == partner) continue;
      if (data_->GetLeagueTurnsLeft(reference, &power) > 0) continue;
      if (reference == nullptr || !links_->PowersAdjacent(*reference, power)) continue;
    }
    const std::size_t row = static_cast<std::size_t>(rowCount);
    // In the full table only the name cell, 0 to 160, is recorded, so the figures to its right do
    // not react as part of the row.
    rowRects[row] = first;
    rowPowers[row] = &power;
    ++rowCount;
    if (choice) {
      DrawTargetButton(rowCount - 1, false);
    } else {
      // rowCount has already been raised, so the first row counts as 1 and is white, the second
      // cyan, and so on. Compact rows are all white.
      dc.SetTextColour(compact || rowCount % 2 == 1 ? ColorWhite : ColorCyan);
    }
    if (!power.flag.empty()) {
      if (std::optional<FlagBitmaps> flags = GetFlagBitmaps(power.flag); flags && flags->left) {
        // The flag is drawn after the target button so that it lies on top of it. Pixels of the
        // key colour are left out, and the square is stretched to the row height.
        dc.TransparentBlt(0, top, kFlagSize, height, flags->left.get(), 0, 0, kFlagSize, kFlagSize,
                          kWindowKeyColour);
      }
    }
    // In the choice the name is already on the target button and must not be drawn twice.
    if (!choice) {
      dc.SelectFont(GetUiFont(UiFont::Normal12));
      // The name starts at 36 to leave the flag free.
      DrawTextLine(dc, power.GetName(), {36, top, first.right, top + height},
                   platform::HAlign::Left);
    }
    const std::int32_t cells = compact ? 1 : kColumns;
    if (!compact) {
      const auto cell = [&](std::int32_t column) {
        const auto& span = ColumnSpans()[static_cast<std::size_t>(column)];
        return IntRect{span[0], top, span[1], top + height};
      };
      const std::int32_t friendship = data_->GetFriendship(reference, &power);
      // An unset friendship leaves the cell empty, though it is still framed.
      if (friendship != Unset) {
        // One or more league turns left add the alliance mark, and the longer text uses the
        // smaller font.
        if (data_->GetLeagueTurnsLeft(reference, &power) >= 1) {
          dc.SelectFont(GetUiFont(UiFont::Normal12));
          DrawTextLine(dc, std::to_string(friendship) + Sjis("(同盟)"), cell(1),
                       platform::HAlign::Center);
        } else {
          dc.SelectFont(GetUiFont(UiFont::Normal14));
          DrawTextLine(dc, std::to_string(friendship), cell(1), platform::HAlign::Center);
        }
      }
      dc.SelectFont(GetUiFont(UiFont::Normal14));
      // Figures for columns 2 to 6, in column order, hence the index c - 2. They come from the
      // same calls as the sort keys, so the order matches the numbers shown.
      const std::int32_t figures[] = {power.SumSpotStrength(), power.GetIncome(), power.money,
                                      static_cast<std::int32_t>(power.GetSpots().size()),
                                      power.CountSpotMembers()};
      for (std::int32_t c = 2; c < kColumns; ++c) {
        DrawTextLine(dc, std::to_string(figures[c - 2]), cell(c), platform::HAlign::Center);
      }
      for (std::int32_t c = 0; c < cells; ++c) dc.FrameRect(ToRect(cell(c)), kPowersCellFrame);
    } else {
      dc.FrameRect(ToRect(first), kPowersCellFrame);
    }
  }
}

// ---- Mouse ----

std::int32_t PowersInfoWnd::RowAt(std::int32_t x, std::int32_t y) {
  // Rows are tested in content coordinates, whereas header and watch buttons are tested in window
  // coordinates.
  const IntPoint point = ScreenToContent(x, y);
  for (std::int32_t r = 0; r < rowCount; ++r) {
    if (PowersCellContains(rowRects[static_cast<std::size_t>(r)], point.x, point.y)) return r;
  }
  return Unset;
}

// Tries the sort headers, then the rows, then the watch button. Headers, watch button and joint
// front targets are held until the release, while an ordinary row acts at once and holds nothing.
std::int32_t PowersInfoWnd::OnPress(bool left, std::int32_t x, std::int32_t y) {
  const IntPoint at = ScreenToWindow(x, y);
  if (!compact) {
    if (pressedHeader != Unset) return MouseResult::Handled;
    // OnClick needs the button to choose the sort direction and is not told it.
    pressedWithLeft = left;
    for (std::int32_t i = 0; i < kColumns; ++i) {
      if (!PowersCellContains(HeaderRect(i), at.x, at.y)) continue;
      pressedHeader = i;
      DrawHeaderButton(i, true);
      UploadFrame();
      return MouseResult::Capture;
    }
  }
  if (pressedHeader != Unset) return MouseResult::Handled;
  const std::int32_t row = RowAt(x, y);
  if (row != Unset) {
    PowerData& power = *rowPowers[static_cast<std::size_t>(row)];
    if (IsJointFrontChoice()) {
      // In the joint front choice pressedHeader holds a row number instead of a column.
      pressedHeader = row;
      DrawTargetButton(row, true);
      Redraw(0, false);
      return MouseResult::Capture;
    }
    const SpotData* home = power.GetHomeSpot();
    // A power without a home spot, or whose spot has no centre, cannot be scrolled to, so the
    // press goes on to the watch button test.
    const auto centre = home != nullptr ? links_->SpotCentre(*home) : std::nullopt;
    if (centre.has_value()) {
      // Remembered until the mouse leaves the window, when OnLeave shows the power's panel. An
      // event power clears the selection instead.
      selectedPower = power.IsEventPower() ? nullptr : &power;
      // Half a screen is taken off both coordinates so that the home spot comes to the middle of
      // the view.
      links_->ScrollTo(centre->x - ScreenWidth / 2, centre->y - ScreenHeight / 2);
      links_->PlaySe("flag");
      return MouseResult::Swallowed;
    }
  }
  if (HasWatchButton() && PowersCellContains(WatchRect(), at.x, at.y)) {
    pressedHeader = kWatchButton;
    DrawHeaderButton(kWatchButton, true);
    UploadFrame();
    return MouseResult::Capture;
  }
  return MouseResult::NotHandled;
}

void PowersInfoWnd::ReleaseWatch() {
  GameData& data = *data_;
  // There are three outcomes: a notice if watching is not allowed, nothing if the scenario sets
  // enable_select to "off", and otherwise the question. The windows are closed in each case.
  if (!links_->IsWatchAllowed()) {
    links_->ShowNotice(Sjis("このシナリオは観戦できません。"), 50);
  } else if (data.GetScenarioSetting("enable_select") != "off") {
    links_->AskDecision(
        WatchQuestion(data.difficulty,
                      data.GetProperty(data.ScenarioName(), "name", "scenario").text),
        "nopower", "decide11");
  }
  links_->ClosePersonSelect();
  Close(true);
  links_->CloseHelp();
  links_->CloseDetails();
}

// Checks a proposed target and asks for confirmation. Nothing is paid here: the price is only
// compared and shown, and money equal to the price is enough. An existing joint front is reported
// before a lack of money.
void PowersInfoWnd::ChooseTarget(PowerData& target) {
  PowerData* partner = links_->DiplomacyPartner();
  PowerData* mine = data_->playerPower;
  if (partner == nullptr || mine == nullptr) return;
  const std::int32_t price = partner->GetDiplomacyCost();
  const auto& fronts = data_->GetJointFrontPowers(partner);
  if (std::find(fronts.begin(), fronts.end(), &target) != fronts.end()) {
    links_->ShowError(Sjis("すでに共同作戦を結んでます"));
  } else if (mine->money < price) {
    links_->ShowError(Sjis("資金が足りません"));
  } else {
    // The target is stored before the question, since the question itself carries only its text
    // and the "diplo_common" key.
    links_->SetJointFrontTarget(&target);
    links_->AskDecision(partner->GetName() + Sjis("に金") + std::to_string(price) +
                            Sjis("を提供して\n") + target.GetName() +
                            Sjis("への共同戦線を求めます\nよろしいですか？"),
                        "diplo_common");
  }
}

std::int32_t PowersInfoWnd::OnClick(std::int32_t x, std::int32_t y) {
  if (pressedHeader == Unset) return MouseResult::NotHandled;
  const std::int32_t held = pressedHeader;
  // Cleared first, so whichever branch follows, the next press starts with nothing held.
  pressedHeader = Unset;
  const IntPoint at = ScreenToWindow(x, y);
  if (held == kWatchButton) {
    DrawHeaderButton(kWatchButton, false);
    UploadFrame();
    if (PowersCellContains(WatchRect(), at.x, at.y)) ReleaseWatch();
  } else if (IsJointFrontChoice()) {
    DrawTargetButton(held, false);
    Redraw(0, false);
    // The match with the held row also proves that the row is still in the list before its power
    // is used.
    if (RowAt(x, y) == held) ChooseTarget(*rowPowers[static_cast<std::size_t>(held)]);
  } else {
    DrawHeaderButton(held, false);
    UploadFrame();
    if (PowersCellContains(HeaderRect(held), at.x, at.y)) {
      // The left button sorts descending and the right ascending. The rebuild redraws headers and
      // rows for the new order.
      BuildList(held, pressedWithLeft, true);
      links_->PlaySe(pressedWithLeft ? "decide12" : "decide4");
    }
  }
  return MouseResult::Handled;
}

// hoverIndex tells what was last under the mouse, so help, marks and flash are renewed only on a
// change. Columns use 0 to 6 and rows 100 plus their number, so column 3 is 3 and row 3 is 103.
bool PowersInfoWnd::OnHover(std::int32_t x, std::int32_t y) {
  const IntPoint at = ScreenToWindow(x, y);
  if (!compact) {
    for (std::int32_t i = 0; i < kColumns; ++i) {
      if (!PowersCellContains(HeaderRect(i), at.x, at.y)) continue;
      if (hoverIndex == i) return true;
      hoverIndex = i;
      links_->ShowHelp(Sjis("左クリックで降順、右クリックで昇順でソートします。"));
      links_->ClosePowerPanel();
      links_->ClearSpotMarks(Unset);
      FlashItem(HeaderRect(i), false);
      return true;
    }
  }
  links_->CloseDetails();
  const bool choice = IsJointFrontChoice();
  const std::int32_t row = RowAt(x, y);
  if (row != Unset) {
    if (hoverIndex == 100 + row) return true;
    hoverIndex = 100 + row;
    PowerData& power = *rowPowers[static_cast<std::size_t>(row)];
    IntRect flash = rowRects[static_cast<std::size_t>(row)];
    if (!choice) {
      // The player's own power and event powers get no panel, and one left from another row is
      // closed.
      if (&power != data_->playerPower && !power.IsEventPower()) {
        links_->ShowPowerPanel(power);
      } else {
        links_->ClosePowerPanel();
      }
      links_->ShowHelp(power.GetInfoText(false));
      // The recorded rectangle covers the name cell only, so it is widened to light up the entire
      // row.
      if (!compact) flash.right = kPowersRowFlashRight;
    }
    // Marks of the previous power are removed before those of this one are set.
    links_->ClearSpotMarks(Unset);
    for (SpotData* spot : power.GetSpots()) {
      // Spots without a centre are passed over, as they are for scrolling.
      if (spot != nullptr && links_->SpotCentre(*spot).has_value()) links_->MarkSpot(*spot, 2);
    }
    FlashItem(flash, true);
    return true;
  }
  if (!choice && HasWatchButton() && PowersCellContains(WatchRect(), at.x, at.y)) {
    if (hoverIndex == kWatchButton) return true;
    hoverIndex = kWatchButton;
    links_->ShowHelp(Sjis("ゲームを観戦します。"));
    FlashItem(WatchRect(), false);
    return true;
  }
  if (hoverIndex == kElsewhere) return false;
  hoverIndex = kElsewhere;
  links_->CloseHelp();
  links_->ClosePowerPanel();
  links_->ClearSpotMarks(Unset);
  // Turned on here for the compact form outside play mode 1, and turned off again by OnLeave.
  if (compact && links_->PlayMode() != 1) data_->ShowZoneColours(true);
  if (choice) {
    // This follows CloseHelp above, which would otherwise take the text away again.
    links_->ShowHelp(
        Sjis("隣接してる非同盟国のみが列挙されます。\n国名をクリックして共闘対象国を指定してくださ"
             "い。"));
  }
  HideButtonFlash(owner);
  return false;
}

bool PowersInfoWnd::OnLeave() {
  if (hoverIndex != Unset) {
    hoverIndex = Unset;
    links_->CloseHelp();
    links_->ClosePowerPanel();
    links_->ClearSpotMarks(Unset);
    if (data_ != nullptr) data_->ShowZoneColours(false);
    HideButtonFlash(owner);
  }
  // Comes after the hover panel has been closed, or the selected power's panel would vanish with
  // it. Clearing the selection makes this happen once per press on a row.
  if (selectedPower != nullptr) {
    links_->ShowPowerPanel(*selectedPower);
    links_->ShowHelp(selectedPower->GetInfoText(true));
    selectedPower = nullptr;
  }
  return false;
}
