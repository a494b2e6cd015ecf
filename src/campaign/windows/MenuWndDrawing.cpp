// The strategy menu's drawing: the power's flag, name and figures, the
// command buttons, the status line and the report under them.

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

// Paints the window's content surface and records what was painted. Redraw clears the surface and
// calls DrawBottom for the buttons or the status line, then DrawFigures for the power itself;
// SetStatusText runs a Redraw and puts a report over its lower part. Drawing on the surface and
// showing it are separate steps: FrameWnd::Redraw or an opening must follow. The font and text
// colour are state of the shared draw context, so each step selects what it needs.
constexpr IntRect kFlagRect{4, 4, 36, 36};
constexpr IntRect kNameRect{40, 4, 230, 32};
// Each of the four rows serves twice: the label is drawn to its left edge and the number to its
// right edge.
constexpr IntRect kFundsRect{8, 44, 120, 64};
constexpr IntRect kIncomeRect{8, 64, 120, 84};
constexpr IntRect kTerritoriesRect{8, 84, 120, 104};
constexpr IntRect kUnitsRect{8, 104, 120, 124};
constexpr IntRect kStatusArea{0, 150, 250, 250};
// Starts at 170, where the lowest figure rows of DefaultItems end, so clearing it for a report
// leaves the figures standing.
constexpr IntRect kReportArea{0, 170, 250, 250};

platform::Rect P(const IntRect& r) {
  return {r.left, r.top, r.right, r.bottom};
}

}  // namespace

// Needs a content surface with a draw context, which Redraw has checked before DrawBottom gets
// here. The colour goes back to white for whatever is drawn next.
void MenuWnd::DrawStatusLine(const std::string& text, std::uint32_t colour) {
  statusLine = text;
  platform::DrawContext& dc = *ContentSurface().dc;
  dc.SelectFont(GetUiFont(UiFont::Normal14));
  dc.SetTextColour(colour);
  DrawTextLine(dc, text, kStatusArea, platform::HAlign::Center);
  dc.SetTextColour(ColorWhite);
}

void MenuWnd::DrawCommand(std::int32_t index, bool pressed) {
  const IntRect& r = commands[static_cast<std::size_t>(index)];
  // A hidden command has an empty rectangle and is skipped, so DrawBottom can run through all
  // eight without asking.
  if (IsEmpty(r) || !ContentSurface().HasDC()) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  dc.SelectFont(GetUiFont(UiFont::Normal12));
  dc.SetTextColour(ColorWhite);
  DrawButton(r, dc, Captions()[static_cast<std::size_t>(index)]);
  // The pressed look is an edge laid over the finished button, so it has to come last.
  if (pressed) dc.DrawEdge(P(r), platform::EdgeKind::Bump);
}

// Picks one content for the lower part, first match first: the buttons for the player's own power
// on the player's turn, the relation to another power on that turn, the hero's relation when there
// is neither a player power nor a current one, and else the planning line. statusLine stays empty
// where no line is drawn.
void MenuWnd::DrawBottom() {
  PowerData* current = TurnPower();
  PowerData* mine = data_->playerPower;
  statusLine.clear();
  // Zero or fewer turns mean no alliance and add nothing. The largest 32-bit number marks one
  // without end; any other count is written out, so 3 gives "3" between the two texts.
  const auto allianceSuffix = [&](PowerData* a, PowerData* b) -> std::string {
    const std::int32_t left = data_->GetLeagueTurnsLeft(a, b);
    if (left <= 0) return {};
    if (left == 2147483647) return kEndless;
    return std::string(kAllianceLeft) + std::to_string(left) + kTurnsClose;
  };
  UnitData* hero = data_->hero;
  if (current != nullptr && current == mine && power == mine) {
    for (std::int32_t i = 0; i < kCommandCount; ++i) DrawCommand(i, false);
  } else if (current != nullptr && current == mine) {
    DrawStatusLine(GetRelationName(data_->GetFriendship(mine, power)) + allianceSuffix(mine, power),
                   ColorWhite);
  } else if (mine == nullptr && hero != nullptr && hero->roamingSpot.empty() &&
             current == nullptr) {
    // Reached just for a hero who belongs to a territory, so the relation is told from the hero's
    // power instead of a player's.
    PowerData* heroPower = hero->GetPower();
    if (power == heroPower) {
      DrawStatusLine(hero->GetName() + kHerosPower, ColorWhite);
    } else {
      DrawStatusLine(GetRelationName(data_->GetFriendship(heroPower, power)) +
                         allianceSuffix(power, heroPower),
                     ColorWhite);
    }
  } else if (mine == nullptr && hero != nullptr && current == nullptr) {
    // A roaming hero gets no line.
  } else {
    const bool paused = data_ != nullptr && owner && owner->owner && owner->owner->task.paused;
    const bool cleared = turn_ != nullptr && turn_->IsGameClear();
    const bool selecting = commands_ != nullptr && commands_->IsPowerSelection();
    // The planning line is left out while the game is paused, cleared or at power selection, as no
    // power is then working out its turn.
    if (!paused && !cleared && !selecting) DrawStatusLine(kPlanning, ColorYellow);
  }
}

void MenuWnd::DrawFigures() {
  platform::DrawContext& dc = *ContentSurface().dc;
  // Name in the first font that fits.
  const std::string name = power->GetName();
  dc.SetTextColour(ColorWhite);
  // Tries sizes 16, 14 and 12 against the 190 pixels of the name's rectangle. The font it leaves
  // selected is the one the next line draws with.
  PickFittingFont(
      dc, name, kNameRect.right - kNameRect.left,
      {GetUiFont(UiFont::Normal16), GetUiFont(UiFont::Normal14), GetUiFont(UiFont::Normal12)});
  DrawTextLine(dc, name, kNameRect, platform::HAlign::Left);

  // Face, with the shared face when the master has none.
  const IntRect& face = DefaultItems()[kFaceItem];
  UnitData* master = power->GetMaster();
  // A power may have no master, and a master may have no face; both end at the shared picture
  // below.
  platform::BitmapPtr bitmap = master ? master->GetFace() : nullptr;
  if (!bitmap) bitmap = GetFaceBitmap("Face");
  if (bitmap) DrawFace(bitmap, dc, false, face.left, face.top, face.right, face.bottom);
  dc.DrawEdge(P(face), platform::EdgeKind::Etched);

  // Flag: the first half, colour-keyed.
  if (!power->flag.empty()) {
    // Needs both the flag's bitmaps and their left half; a flag that cannot be found leaves its
    // corner blank.
    if (std::optional<FlagBitmaps> flags = GetFlagBitmaps(power->flag); flags && flags->left) {
      dc.TransparentBlt(kFlagRect.left, kFlagRect.top, kFlagSize, kFlagSize, flags->left.get(), 0,
                        0, kFlagSize, kFlagSize, kWindowKeyColour);
    }
  }

  dc.SelectFont(GetUiFont(UiFont::Normal14));
  dc.SetTextColour(ColorCyan);
  DrawTextLine(dc, kFunds, kFundsRect, platform::HAlign::Left);
  DrawTextLine(dc, kIncome, kIncomeRect, platform::HAlign::Left);
  DrawTextLine(dc, kTerritories, kTerritoriesRect, platform::HAlign::Left);
  DrawTextLine(dc, kUnits, kUnitsRect, platform::HAlign::Left);
  // Taken once and then printed from the array, so the record agrees with what stands on the panel
  // even after the world has changed.
  shownFigures = {power->money, power->GetIncome(),
                  static_cast<std::int32_t>(power->GetSpots().size()), power->CountSpotMembers()};
  // Debt is shown by colour: funds below zero are magenta, zero and above yellow.
  dc.SetTextColour(power->money < 0 ? ColorMagenta : ColorYellow);
  DrawTextLine(dc, std::to_string(shownFigures[0]), kFundsRect, platform::HAlign::Right);
  dc.SetTextColour(ColorWhite);
  DrawTextLine(dc, std::string(kPlus) + std::to_string(shownFigures[1]), kIncomeRect,
               platform::HAlign::Right);
  DrawTextLine(dc, std::to_string(shownFigures[2]), kTerritoriesRect, platform::HAlign::Right);
  DrawTextLine(dc, std::to_string(shownFigures[3]), kUnitsRect, platform::HAlign::Right);

  PowerData* current = TurnPower();
  const bool paused = owner && owner->owner && owner->owner->task.paused;
  const bool selecting = commands_ != nullptr && commands_->IsPowerSelection();
  // Training, soldier level and costs are shown on the player's turn, while paused or at power
  // selection. During another power's running turn the panel ends with the four main figures.
  if (!(current != nullptr && current == data_->playerPower) && !paused && !selecting) return;
  const auto& items = DefaultItems();
  dc.SelectFont(GetUiFont(UiFont::Normal12));
  dc.SetTextColour(ColorOrange);
  DrawTextLine(dc, kTrainingLimit + std::to_string(power->GetTrainingAverage()), items[9],
               platform::HAlign::Left);
  DrawTextLine(dc, kTrainingUp + std::to_string(power->GetTrainingUp()), items[10],
               platform::HAlign::Left);
  // The plus sign is added by hand from zero up, while a negative number brings its own sign: 0
  // gives "+0" and -2 gives "-2".
  DrawTextLine(dc,
               std::string(kSoldierLevel) + (power->baseLevel >= 0 ? "+" : "") +
                   std::to_string(power->baseLevel),
               items[13], platform::HAlign::Right);
  dc.SetTextColour(ColorYellow);
  const auto& costs = power->SumUnitCosts();
  DrawTextLine(dc, kUpkeep + std::to_string(costs.first), items[11], platform::HAlign::Left);
  DrawTextLine(dc, kFinance + std::to_string(costs.second), items[12], platform::HAlign::Left);
  dc.SetTextColour(ColorWhite);
}

// With onlyIfOpen a closed window is skipped and an open one is shown at once. Without it the
// surface is prepared even for a closed window, and the caller shows it, as SetPower and
// SetStatusText do.
void MenuWnd::Redraw(bool onlyIfOpen) {
  if (onlyIfOpen && !IsOpen(true)) return;
  if (!ContentSurface().HasDC() || data_ == nullptr) return;
  // The hero and the scenario's hidden names may have changed since the last drawing, so the
  // buttons are placed again before DrawBottom reads them.
  PlaceCommands();
  // Old text and buttons must go first, since text is drawn with a transparent background and
  // would pile up. Without a power the content stays blank.
  FillRectColor(kWindowKeyColour, *ContentSurface().dc, {0, 0, kSize, kSize});
  ContentSurface().dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
  ContentSurface().dc->SetTextColour(ColorWhite);
  if (power != nullptr) {
    DrawBottom();
    DrawFigures();
  }
  if (onlyIfOpen) FrameWnd::Redraw(0, false);
}

void MenuWnd::SetStatusText(const std::string& text) {
  // Reports go to the open status panel alone, and not while it shows the player's own power.
  if (commandMenu_ || !IsOpen(true) || power == nullptr || IsPlayerTurnShown()) return;
  if (!ContentSurface().HasDC()) return;
  // A report follows a change of the world (a territory taken, a battle
  // lost, an offer made): the figures are drawn anew under it, never those
  // of before what the line tells.
  Redraw(false);
  platform::DrawContext& dc = *ContentSurface().dc;
  // Wipes what DrawBottom has just put below the figures, so that the report does not run into it.
  FillRectColor(kWindowKeyColour, dc, kReportArea);
  PickFittingFont(
      dc, text, kSize,
      {GetUiFont(UiFont::Normal14), GetUiFont(UiFont::Normal12), GetUiFont(UiFont::Normal10)});
  dc.SetTextColour(ColorYellow);
  DrawTextLine(dc, text, kStatusArea, platform::HAlign::Center);
  dc.SetTextColour(ColorWhite);
  // Has to follow Redraw, because DrawBottom clears statusLine on its way.
  statusLine = text;
  FrameWnd::Redraw(0, false);
}
