/*
 * Draws, places, opens and closes the sheet of one unit, for both the status window and the hover
 * preview. DrawUnitPage paints the content through DrawHeader, DrawRankAndFigures and
 * DrawParameters, which take their figures from StatusParameters and record where the skill icons
 * went. ShowUnit and OpenAt follow the same order: close a sheet that shows another unit, set
 * unit, draw the content, settle rect, then open. The two instances know each other through
 * partner_ and reach rosters, hiring, shop and pictures through links_. Closing can set unit to
 * null, so a new unit is assigned only after any Close.
 */
#include "campaign/windows/StatusWnd.h"

#include <algorithm>

#include "campaign/select/WindowBits.h"
#include "campaign/windows/InfoWindowLinks.h"
#include "campaign/windows/StatusParameters.h"
#include "campaign/windows/TextCells.h"
#include "core/Sjis.h"
#include "core/image/AtlasChips.h"
#include "core/image/ChipBitmaps.h"
#include "core/image/FaceBitmaps.h"
#include "core/image/FlagBitmaps.h"
#include "core/loop/Options.h"
#include "platform/gdi/DrawContext.h"
#include "platform/window/MessageBox.h"
#include "script/GameData.h"
#include "ui/font/UiFonts.h"
#include "ui/frame/ScreenPlacement.h"
#include "ui/text/TextLayout.h"
#include "world/ContextSettings.h"
#include "world/power/PowerData.h"
#include "world/skill/SkillData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

constexpr IntRect kStatusFlagRect{340, 8, 372, 40};
constexpr IntRect kRankRect{10, 50, 60, 70};
constexpr IntRect kExpRect{50, 50, 280, 70};
constexpr IntRect kMoneyRect{280, 50, 380, 70};
constexpr IntRect kLoyaltyRect{10, 70, 380, 94};
constexpr IntRect kMeritRect{130, 70, 380, 94};
constexpr IntRect kUpkeepRect{280, 70, 380, 94};
constexpr IntRect kParameterBox{10, 100, 180, 380};
constexpr IntRect kFaceRect{270, 300, 370, 400};
constexpr std::int32_t kChipArea = 40;

// GDI colour values of the fixed accents.
constexpr std::uint32_t kRaceColour = 0xC8FFC8;    // RGB 200, 255, 200
constexpr std::uint32_t kFemaleColour = 0xC8C8FF;  // RGB 255, 200, 200
constexpr std::uint32_t kMaleColour = 0xFFC8C8;    // RGB 200, 200, 255

// Two texts side by side, centred together in the rect, each in its colour.
void DrawPair(platform::DrawContext& dc, const std::string& a, std::uint32_t colourA,
              const std::string& b, std::uint32_t colourB, const IntRect& r) {
  // Measuring uses the font selected in dc, so the caller selects it first. In a rect from 50 to
  // 370, a joint width of 120 starts the pair at 50 + (320 - 120) / 2 = 150.
  const std::int32_t widthA = dc.MeasureText(a).width;
  const std::int32_t width = dc.MeasureText(a + b).width;
  const std::int32_t left = r.left + (r.right - r.left - width) / 2;
  DrawTextLine(dc, a, {left, r.top, r.right, r.bottom}, colourA, platform::HAlign::Left);
  if (!b.empty()) {
    DrawTextLine(dc, b, {left + widthA, r.top, r.right, r.bottom}, colourB, platform::HAlign::Left);
  }
}

}  // namespace

void StatusWnd::Setup() {
  skinName = "status";
  FrameWnd::Setup(kTiled, 0, kWidth, kHeight, kWidth, kHeight, 0, 232, true, true);
}

void StatusWnd::Attach(GameWindow* newOwner, WindowList* newPlayer, GameData* data,
                       InfoWindowLinks* links, StatusWnd* partner) {
  FrameWnd::Attach(newOwner, newPlayer);
  // The preview floats over the windows that show it: a press on the list
  // or roster it came from raises that window within its layer, never over
  // the preview it has just opened.
  layer = IsHoverWindow() ? kPreviewLayer : 0;
  data_ = data;
  links_ = links != nullptr ? links : &NoInfoWindowLinks();
  partner_ = partner;
  pressedButton = hoverArea = Unset;
  unit = nullptr;
  showsEmploy = showsDirectVassal = showsDismiss = showsItem = false;
  skillIconCount = 0;
  skillIconNames.Clear();
  // The entries follow the button indices, not the screen: employ comes first but stands right of
  // dismiss. Without an item window two wider buttons share the row and the item rect has no
  // width.
  if (data_ != nullptr && data_->HasItemWindow()) {
    buttonRects = {IntRect{67, 386, 124, 410}, IntRect{10, 386, 67, 410},
                   IntRect{124, 386, 180, 410}};
  } else {
    buttonRects = {IntRect{100, 386, 180, 410}, IntRect{10, 386, 90, 410}, IntRect{0, 386, 0, 410}};
  }
  if (ContentSurface().HasDC()) {
    FillRectColor(kWindowKeyColour, *ContentSurface().dc, {0, 0, kWidth, kHeight});
    ContentSurface().dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
  }
}

// ---- Drawing ----

void StatusWnd::DrawUnitPage(bool redrawIfOpen) {
  if (redrawIfOpen && !IsOpen(true)) return;
  // Cleared before the early return below, so a page that cannot be drawn leaves no icons or
  // buttons of the previous unit on record.
  showsEmploy = showsDirectVassal = showsDismiss = showsItem = false;
  skillIconCount = 0;
  skillIconNames.Clear();
  if (!ContentSurface().HasDC() || data_ == nullptr) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  FillRectColor(kWindowKeyColour, dc, {0, 0, kWidth, kHeight});
  dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  dc.DrawEdge(ToRect(kParameterBox), platform::EdgeKind::Etched);
  if (unit != nullptr) {
    // The header goes first because it draws the face at x 270 to 370 from y 300; lines of the
    // second resistance column, at x 285, can reach that height and must land on top of it.
    DrawHeader();
    DrawRankAndFigures();
    // DrawRankAndFigures has left the 14 font selected, so the labels need their own selection.
    dc.SelectFont(GetUiFont(UiFont::Normal16));
    static const char* const labels[kRowCount] = {"移動型", "HP",     "MP",     "攻撃", "防御",
                                                  "魔力",   "魔抵抗", "素早さ", "技術", "HP回復",
                                                  "MP回復", "移動力", "召喚"};
    for (std::int32_t row = 0; row < kRowCount; ++row) {
      DrawTextLine(dc, Sjis(labels[row]), RowLabelRect(row), ColorWhite, platform::HAlign::Right);
    }
    DrawParameters();
    if (!IsHoverWindow()) DrawButtons();
  }
  if (redrawIfOpen) Redraw(0, false);
}

void StatusWnd::DrawHeader() {
  platform::DrawContext& dc = *ContentSurface().dc;
  GameData& data = *data_;
  if (platform::BitmapPtr chip = GetChipBitmap(unit->GetImage(false))) {
    // Centres the chip in the 40 px square: one 32 wide starts at 4, and one wider than the square
    // starts at 0.
    const std::int32_t x = std::max(0, (kChipArea - chip->Width()) / 2);
    const std::int32_t y = std::max(0, (kChipArea - chip->Height()) / 2);
    dc.TransparentBlt(x, y, chip->Width(), chip->Height(), chip.get(), 0, 0, chip->Width(),
                      chip->Height(), AtlasColourKey(AtlasSet::Unit));
  }
  PowerData* power = unit->GetPower();
  // Same fallback as in ComputeStatusFigures, so the flag and the figures refer to the same power.
  if (power == nullptr) power = data.neutralPower.get();
  if (power != nullptr && !power->flag.empty()) {
    if (std::optional<FlagBitmaps> flags = GetFlagBitmaps(power->flag); flags && flags->left) {
      dc.TransparentBlt(kStatusFlagRect.left, kStatusFlagRect.top, kFlagSize, kFlagSize,
                        flags->left.get(), 0, 0, kFlagSize, kFlagSize, kWindowKeyColour);
    }
  }
  if (platform::BitmapPtr face = unit->GetFace()) {
    DrawFace(face, dc, false, kFaceRect.left, kFaceRect.top, kFaceRect.right, kFaceRect.bottom);
  }

  dc.SelectFont(GetUiFont(UiFont::Normal16));
  const std::string name = data.GetProperty(unit->definition, "name", "unit").text;
  const std::string race = data.GetProperty(unit->race, "name", "race").text;
  const std::string raceText =
      race.empty() ? std::string() : "  (" + race + data.GetContextString("race_suffix", "") + ")";
  DrawPair(dc, name, ColorWhite, raceText, kRaceColour, kNameRect);

  const std::string level = "Lv" + std::to_string(unit->level) + "  " +
                            data.GetProperty(unit->unitClass, "name", "class").text;
  const std::string sex = unit->sex == 1   ? Sjis(" (男性)")
                          : unit->sex == 2 ? Sjis(" (女性)")
                                           : std::string();
  DrawPair(dc, level, ColorWhite, sex, unit->sex == 2 ? kFemaleColour : kMaleColour, kClassRect);
}

void StatusWnd::DrawRankAndFigures() {
  platform::DrawContext& dc = *ContentSurface().dc;
  dc.SelectFont(GetUiFont(UiFont::Normal14));
  const StatusFigures f = ComputeStatusFigures(*data_, *unit);
  const auto draw = [&](const StatusLine& line, const IntRect& r, platform::HAlign align) {
    if (!line.text.empty()) DrawTextLine(dc, line.text, r, line.colour, align);
  };
  draw(f.rankTag, kRankRect, platform::HAlign::Left);
  draw(f.experience, kExpRect, platform::HAlign::Center);
  draw(f.money, kMoneyRect, platform::HAlign::Center);
  draw(f.merit, kMeritRect, platform::HAlign::Left);
  draw(f.loyalty, kLoyaltyRect, platform::HAlign::Left);
  draw(f.upkeep, kUpkeepRect, platform::HAlign::Center);
}

void StatusWnd::DrawParameters() {
  // The method is public, so it checks for itself what DrawUnitPage has checked. It adds to
  // skillIconCount, which DrawUnitPage sets to zero beforehand.
  if (unit == nullptr || data_ == nullptr || !ContentSurface().HasDC()) return;
  GameData& data = *data_;
  platform::DrawContext& dc = *ContentSurface().dc;
  // The three value colours as the first drawing found them.
  static const std::uint32_t white = ColorWhite, yellow = ColorYellow, green = ColorGreen;
  // Yellow marks a value raised above the stored one, green a lowered one; the resistances below
  // use the same two colours for strong and weak.
  const auto compare = [&](std::int32_t e, std::int32_t b) {
    return e > b ? yellow : e < b ? green : white;
  };

  const StatusParameters p = ComputeStatusParameters(data, *unit);
  dc.SelectFont(GetUiFont(UiFont::Normal16));
  if (DebugMode && !data.HasProperty("movetype", std::nullopt, p.movetype)) {
    platform::ShowMessage(Sjis("未設定移動タイプ") + p.movetype +
                          Sjis("があります。movetypeの記述を見直してください"));
  }
  DrawTextLine(dc, data.GetProperty(p.movetype, "name", "movetype").text, RowValueRect(0), white,
               platform::HAlign::Right);
  for (std::size_t row = 1; row <= kStatusParamCount; ++row) {
    const std::size_t index = StatusRowParams()[row - 1];
    const std::int32_t e = p.effective[index], b = p.base[index];
    DrawTextLine(dc, std::to_string(e) + "/" + std::to_string(b),
                 RowValueRect(static_cast<std::int32_t>(row)), compare(e, b),
                 platform::HAlign::Right);
  }
  std::string summon = std::to_string(p.summonEffective) + "/" + std::to_string(p.summonBase);
  // An effective 3 on a base of 2 at level 50 reads 3/2=50%.
  if (p.summonLevel != 0) summon += "=" + std::to_string(p.summonLevel) + "%";
  DrawTextLine(dc, summon, RowValueRect(12), compare(p.summonEffective, p.summonBase),
               platform::HAlign::Right);

  // Skill icons, recorded for the hints and the item drop.
  const std::vector<std::string> icons = StatusSkillIcons(data, *unit);
  const std::vector<IntRect> places = StatusIconRects(icons.size());
  // Runs over the places, not the names: StatusIconRects stops at 100, the size of the icon
  // arrays, however many skills there are.
  for (std::size_t i = 0; i < places.size(); ++i) {
    const IntRect& r = places[i];
    if (platform::BitmapPtr icon = data.GetSkill(icons[i])->GetIcon(unit)) {
      // BitBlt does not scale, so with the 20 px height only the top 20 pixel rows of an icon are
      // copied.
      dc.BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, icon.get(), 0, 0);
    }
    // Recorded even without a bitmap, so rects and names keep the same index as the icon list.
    skillIconRects[i] = r;
    skillIconNames.Set(i, icons[i]);
    ++skillIconCount;
  }

  // Resistances.
  dc.SelectFont(GetUiFont(UiFont::Normal12));
  for (const ResistanceLine& line : LayOutResistances(data, p.resistances)) {
    const std::string name = data.GetAttributeName(line.attribute);
    if (DebugMode && name.empty()) {
      platform::ShowMessage(Sjis("未設定属性") + line.attribute +
                            Sjis("があります。constiの記述を見直してください"));
    }
    const std::uint32_t colour = line.level <= 3 ? green : line.level <= 6 ? white : yellow;
    DrawTextLine(dc, name + ResistanceSuffix(line.level), line.rect, colour,
                 platform::HAlign::Left);
  }
}

// ---- Opening and closing ----

void StatusWnd::ShowUnit(UnitData& shown) {
  if (data_ == nullptr) return;
  if (unit != nullptr && unit != &shown) {
    const SpotData* oldSpot = unit->GetSpotData();
    const SpotData* newSpot = shown.GetSpotData();
    const auto oldRoster = oldSpot ? links_->RosterRect(*oldSpot) : std::nullopt;
    const auto newRoster = newSpot ? links_->RosterRect(*newSpot) : std::nullopt;
    // Rosters are told apart by their rects: the old selection is cleared here only if the old
    // unit's roster is on screen and the new unit does not share it.
    if (oldRoster.has_value() && oldRoster != newRoster) links_->ClearRosterSelection(*oldSpot);
  }
  links_->CloseHiring();
  links_->CloseShop();
  links_->CloseSecondHiring();
  if (partner_ != nullptr && partner_->IsOpen()) partner_->Close(true);
  links_->CloseDetails();
  links_->CloseAllPictures();
  // This must come before unit changes: Close uses the old unit to clear its roster selection and
  // can then set unit to null.
  if (unit != &shown && IsOpen()) Close(false);
  unit = &shown;
  DrawUnitPage(false);
  Place();
  // A sheet still open, as when the same unit is shown again, is redrawn at its new place;
  // otherwise it opens with a growing motion.
  if (IsOpen(true)) {
    Redraw(0, true);
  } else {
    const WndMotion grow = InitMotion(*this, 64, true, std::nullopt, IntPoint{32, 32}, 10, 10);
    Open(&grow);
  }
  links_->PlaySe("open");
}

void StatusWnd::Place() {
  const std::int32_t width = windowRect.right - windowRect.left;
  const std::int32_t height = windowRect.bottom - windowRect.top;
  std::int32_t x = 0, y = 0;
  const SpotData* spot = unit != nullptr ? unit->GetSpotData() : nullptr;
  if (spot != nullptr) {
    // The hero's troop takes precedence over the roster. The sheet goes to the side with more
    // room, centred on the troop: a troop from y 300 to 340 and a sheet 420 high ask for y 110.
    if (const auto troop = links_->HeroTroopRect()) {
      const bool right = (troop->left + troop->right) / 2 > ScreenWidth / 2;
      rect = PlaceBeside(*troop, width, height, right ? BesideSide::Left : BesideSide::Right,
                         (troop->top + troop->bottom) / 2 - height / 2);
      return;
    }
    if (const auto roster = links_->RosterRect(*spot)) {
      // A roster in the right half sends the sheet to the left edge, any other to the right edge.
      // Without a roster, or without a spot, the sheet stays in the top left corner.
      x = (roster->left + roster->right) / 2 > ScreenWidth / 2 ? 0 : ScreenWidth - width;
    }
  }
  rect = {x, y, x + width, y + height};
}

void StatusWnd::OpenAt(std::int32_t alphaValue, std::int32_t x, std::int32_t y, UnitData& shown) {
  if (data_ == nullptr) return;
  // An open sheet suppresses the preview, except while hiring is open; then both may show, which
  // is the case the overlap test below deals with.
  if (!links_->IsHiringOpen() && partner_ != nullptr && partner_->IsOpen(true)) {
    if (IsOpen()) Close(true);
    return;
  }
  if (IsOpen()) Close(false);
  unit = &shown;
  DrawUnitPage(false);
  faceAlpha = alphaValue == Unset ? baseAlpha : alphaValue;
  const std::int32_t width = windowRect.right - windowRect.left;
  const std::int32_t height = windowRect.bottom - windowRect.top;
  rect = {x, y, x + width, y + height};
  // A preview that would cover part of the open status sheet takes the
  // sheet's own place and hides it wholly: the sheet's unit never shows
  // through the previewed one.
  if (partner_ != nullptr && partner_->IsOpen(true)) {
    // During a fade the sheet's resting place counts for the overlap instead of its current rect.
    const IntRect sheet = partner_->IsFading() ? partner_->restingRect : partner_->rect;
    if (RectsOverlap(rect, sheet)) {
      rect = {sheet.left, sheet.top, sheet.left + width, sheet.top + height};
      faceAlpha = 255;
    }
  }
  x = rect.left;
  y = rect.top;
  const IntPoint centre{x + width / 2, y + height / 2};
  // The flight starts a quarter of the screen further out on the side the window is on: with a
  // screen 800 wide, a centre at 500 starts from 700 and one at 300 from 100.
  const std::int32_t quarter = ScreenWidth / 4;
  const IntPoint from{centre.x >= ScreenWidth / 2 ? centre.x + quarter : centre.x - quarter,
                      centre.y};
  const WndMotion fly = InitMotion(*this, 0, true, from, std::nullopt, 10, 10);
  Open(&fly);
}

std::int32_t StatusWnd::Close(bool animate) {
  const std::int32_t result = FadeWnd::Close(animate);
  // When hidden is set, the unit and the linked windows are left as they are.
  if (hidden) return result;
  if (unit != nullptr) {
    // The spot is found through the unit, so unit becomes null only after the links have been
    // told.
    if (const SpotData* spot = unit->GetSpotData()) links_->ClearRosterSelection(*spot);
    links_->ClearHeroTroopStatusMark();
    links_->CloseHiring();
    links_->CloseShop();
  }
  unit = nullptr;
  return result;
}

std::int32_t TempStatusWnd::Close(bool animate) {
  // Calls FadeWnd's version directly, passing over StatusWnd::Close: a vanishing preview must not
  // clear the roster selection or close the hiring window and shop.
  const std::int32_t result = FadeWnd::Close(animate);
  unit = nullptr;
  return result;
}
