/*
 * Paints the hero menu, places it on the screen and answers the hovering mouse. Open relies on
 * Setup for the normal alpha and on Attach for the game data. Refresh wipes the surface, rereads
 * which commands the scenario drops, then paints the buttons or, when faded, the retainer list,
 * and finally the status lines. A dropped command has an empty rectangle in live, which drawing,
 * pressing and hovering all skip. Hero, IsFaded and IsRoaming are worked out on each call instead
 * of being stored, so a repaint follows the current game state.
 */
#include "campaign/windows/HeroMenuWnd.h"

#include <algorithm>

#include "campaign/map/MapContext.h"
#include "campaign/map/Spot.h"
#include "campaign/windows/StrategyWindowLinks.h"
#include "campaign/windows/WindowDrawing.h"
#include "core/Sjis.h"
#include "core/image/FaceBitmaps.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/view/GameView.h"
#include "script/GameData.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/font/UiFonts.h"
#include "ui/text/TextLayout.h"
#include "world/ContextSettings.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

constexpr IntRect kTopLine{24, 4, 230, 32};
constexpr IntRect kHeroMenuFace{144, 32, 240, 128};
constexpr IntRect kFlagBox{4, 40, 36, 72};
constexpr IntRect kPowerLine{8, 40, 136, 72};
constexpr IntRect kRankLine{8, 72, 130, 92};
constexpr IntRect kMoneyLine{8, 98, 130, 118};
constexpr IntRect kOrderLine{8, 130, 240, 160};
// Covers the area of the command buttons, which are not drawn while the menu is faded.
constexpr IntRect kRetainerBox{16, 168, 234, 218};
constexpr std::int32_t kFadedAlpha = 48;

// Indexed by GetRank, 0 to 4; DrawRank checks the range before it looks here.
const char* const kRankNames[] = {"一般", "上士", "重臣", "宿将", "マスター"};

// Measures in whichever font the context has selected, so the caller must select the drawing font
// first.
std::int32_t TextWidth(platform::DrawContext& dc, const std::string& text) {
  return dc.MeasureText(text).width;
}

}  // namespace

// The position in this table is the command number that CarryOut switches on, so reordering
// entries here means reordering the cases there. The upper row runs left to right as 0 to 3, the
// lower one right to left as 4 to 7. In each pair of texts the first is for a roaming hero, the
// second for a serving one: command 2 raises a flag or goes roaming.
const std::array<HeroMenuWnd::Command, HeroMenuWnd::kCommandCount>& HeroMenuWnd::Commands() {
  static const std::array<Command, kCommandCount> commands = {{
      {{4, 164, 64, 194}, "行動終了", "行動終了", "ターンを終了します", "ターンを終了します"},
      {{64, 164, 124, 194}, "状態", "状態", "自部隊の情報を表示します", "自部隊の情報を表示します"},
      {{124, 164, 184, 194},
       "旗上げ",
       "放浪",
       "中立領地で独立勢力を興します",
       "所属陣営を離れて放浪します"},
      {{184, 164, 244, 194}, "陪臣雇用", "陪臣雇用", "陪臣を雇用します", "陪臣を雇用します"},
      {{184, 194, 244, 226},
       "機能",
       "機能",
       "機能ウィンドウを表示します",
       "機能ウィンドウを表示します"},
      {{124, 194, 184, 226}, "静観", "静観", "完全委任して静観します", "完全委任して静観します"},
      {{64, 194, 124, 226},
       "探索",
       "探索",
       "この地を探索します\n町やダンジョンに入れる事があります",
       "この地を探索します\n町やダンジョンに入れる事があります"},
      {{4, 194, 64, 226},
       "キャンプ",
       "キャンプ",
       "キャンプ（個人レベルの内政）をします",
       "キャンプ（個人レベルの内政）をします"},
  }};
  return commands;
}

void HeroMenuWnd::Setup() {
  skinName = "heromenu";
  FrameWnd::Setup(kTiled, 0, kSize, kHeight, kSize, kHeight, 0, 216, false, true);
  // Open overwrites faceAlpha with 48 for a faded menu and needs this copy to bring the normal
  // value back.
  configuredAlpha_ = faceAlpha;
}

void HeroMenuWnd::Attach(GameWindow* newOwner, WindowList* newPlayer, GameData* data,
                         StrategyWindowLinks* links) {
  FrameWnd::Attach(newOwner, newPlayer);
  data_ = data;
  links_.Set(links);
  pressedButton = hoverButton = Unset;
  if (ContentSurface().dc != nullptr)
    ContentSurface().dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
  // Comes after data_ is set, because the scenario's dropped commands are read through it.
  PlaceCommands();
}

// A partner left null makes its command do nothing: CarryOut and Explore test each pointer before
// opening the window.
void HeroMenuWnd::SetPartners(HeroMemberWnd* troop, DungeonWnd* dungeons, PoliticsWnd* camp) {
  troop_ = troop;
  dungeons_ = dungeons;
  camp_ = camp;
}

void HeroMenuWnd::PlaceCommands() {
  ScriptSet dropped;
  if (data_ != nullptr)
    dropped = data_->GetPropertySet(data_->ScenarioName(), "offset", "scenario");
  for (std::size_t i = 0; i < kCommandCount; ++i) {
    const Command& command = Commands()[i];
    // Either label drops the command in both states: a scenario naming only the roaming label of
    // command 2 also removes the serving one. The labels go through Sjis so that they compare
    // equal to the names in the set.
    const bool off = dropped.names.count(Sjis(command.roamingLabel)) != 0 ||
                     dropped.names.count(Sjis(command.servingLabel)) != 0;
    live[i] = off ? IntRect{} : command.rect;
  }
}

UnitData* HeroMenuWnd::Hero() const {
  if (hero != nullptr || data_ == nullptr) return hero;
  if (data_->hero != nullptr) return data_->hero;
  // Faded: the hero the player only remembers.
  return IsFaded() ? data_->GetHero() : nullptr;
}

// Needs both no player power and no player hero, while GetHero still finds a unit. OnPress refuses
// presses in this state.
bool HeroMenuWnd::IsFaded() const {
  return data_ != nullptr && data_->playerPower == nullptr && data_->hero == nullptr &&
         data_->GetHero() != nullptr;
}

bool HeroMenuWnd::IsRoaming() const {
  const UnitData* unit = Hero();
  return unit != nullptr && !unit->roamingSpot.empty();
}

// A unit that acted on turn 5 is barred during turn 5 and free on turn 6. A value set ahead, say
// 7, bars it until turn 7 is over.
bool HeroMenuWnd::HasActed(const UnitData& unit) const {
  return data_ != nullptr && unit.actedTurn >= data_->CurrentTurn();
}

void HeroMenuWnd::Open() {
  const bool faded = IsFaded();
  // Chosen before Refresh and the first redraw, so the window never shows with the alpha of its
  // previous state.
  faceAlpha = faded ? kFadedAlpha : configuredAlpha_;
  Refresh(false);
  const std::int32_t width = rect.right - rect.left;
  const std::int32_t height = rect.bottom - rect.top;
  rect = {ScreenWidth - width, ScreenHeight - height, ScreenWidth, ScreenHeight};
  restingRect = rect;
  if (IsOpen()) {
    Redraw(0, true);
    return;
  }
  Redraw();
  if (faded) {
    FadeWnd::Open(nullptr);
    return;
  }
  // The flight starts half a screen to the left of the window's centre, at the same height. For a
  // 250 by 230 window on an 800 by 600 screen the centre is (675, 485) and the start is (275,
  // 485).
  const IntPoint from{rect.left + width / 2 - ScreenWidth / 2, rect.top + height / 2};
  const WndMotion flight = InitMotion(*this, 0, true, from, std::nullopt, 10, 10);
  FadeWnd::Open(&flight);
}

// Swaps the menu to the other side only when it would cover the icon; otherwise it keeps its left
// edge. In both cases the bottom is set to the screen's.
void HeroMenuWnd::MoveAwayFromSpot(const SpotData& spot, std::optional<IntPoint> viewOrigin) {
  if (!IsOpen()) return;
  // A menu still flying in is moved where it comes to rest.
  const IntRect place = IsFading() ? restingRect : rect;
  const std::int32_t width = place.right - place.left;
  const std::int32_t height = place.bottom - place.top;
  std::int32_t left = place.left;
  const Spot* icon = TheMapContext().table != nullptr
                         ? dynamic_cast<Spot*>(FindSpotIcon(*TheMapContext().table, spot.id))
                         : nullptr;
  if (icon != nullptr) {
    IntPoint origin{0, 0};
    if (viewOrigin) {
      origin = *viewOrigin;
    } else if (owner != nullptr && owner->view != nullptr) {
      origin = {owner->view->scrollX, owner->view->scrollY};
    }
    // The icon's map position becomes a screen position by subtracting the view's origin, then
    // grows by 32 pixels on each side. Rectangles that merely touch don't count as overlapping.
    const IntRect around{icon->rect.left - origin.x - 32, icon->rect.top - origin.y - 32,
                         icon->rect.right - origin.x + 32, icon->rect.bottom - origin.y + 32};
    const bool overlap = around.left < place.right && place.left < around.right &&
                         around.top < place.bottom && place.top < around.bottom;
    // On an 800 wide screen a 250 wide menu at 550 has its centre at 675, in the right half, and
    // goes to 0; one at 0 has its centre at 125 and goes to 550.
    if (overlap) left = place.left + width / 2 < ScreenWidth / 2 ? ScreenWidth - width : 0;
  }
  restingRect = {left, ScreenHeight - height, left + width, ScreenHeight};
  // During a fade only the resting place changes, and the running motion keeps control of rect.
  if (!IsFading()) rect = restingRect;
}

// With onlyIfOpen the result is also put on the screen; Open passes false and does its own redraw
// after placing the window.
void HeroMenuWnd::Refresh(bool onlyIfOpen) {
  if (onlyIfOpen && !IsOpen(true)) return;
  if (ContentSurface().dc == nullptr || data_ == nullptr) return;
  PlaceCommands();
  platform::DrawContext& dc = *ContentSurface().dc;
  dc.FillRect({0, 0, ContentSurface().bitmap.width, ContentSurface().bitmap.height},
              kWindowKeyColour);
  dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  dc.SelectFont(GetUiFont(UiFont::Normal12));
  dc.SetTextColour(ColorWhite);
  UnitData* unit = Hero();
  // The surface is already wiped here, so a menu without a hero shows up blank instead of keeping
  // the old one's data.
  if (unit == nullptr) {
    if (onlyIfOpen) Redraw();
    return;
  }
  if (IsFaded()) {
    std::vector<std::string> names;
    for (const std::string& id : unit->members) {
      const UnitData* member = data_->FindUnit(id);
      if (member != nullptr && member->IsMasterOrTalent() && member->retainer)
        names.push_back(member->GetName());
    }
    // The number counts all members, but the names cover only masters and talents who are
    // retainers, so five members may be followed by two names.
    std::string text = Sjis("陪臣") + std::to_string(unit->members.size()) + Sjis("人：");
    for (std::size_t i = 0; i < names.size(); ++i) text += (i > 0 ? ", " : "") + names[i];
    dc.SelectFont(GetUiFont(UiFont::Normal14));
    DrawWrappedText(text, kRetainerBox, 16, false, false);
  } else {
    for (std::int32_t i = 0; i < kCommandCount; ++i) DrawCommand(i, false);
  }
  DrawStatus(*unit);
  if (onlyIfOpen) Redraw();
}

void HeroMenuWnd::DrawCommand(std::int32_t index, bool pressed) {
  const IntRect& r = live[static_cast<std::size_t>(index)];
  if (IsEmptyRect(r) || ContentSurface().dc == nullptr) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  const Command& command = Commands()[static_cast<std::size_t>(index)];
  dc.SelectFont(GetUiFont(UiFont::Normal12));
  dc.SetTextColour(ColorWhite);
  // Drawing the button again also covers the sunken edge of an earlier press, which is how OnClick
  // releases it.
  DrawButton(r, dc, Sjis(IsRoaming() ? command.roamingLabel : command.servingLabel));
  if (pressed) dc.DrawEdge(ToRect(r), platform::EdgeKind::Sunken);
}

void HeroMenuWnd::DrawStatus(UnitData& unit) {
  platform::DrawContext& dc = *ContentSurface().dc;
  const bool captain = unit.IsFreeAgent();
  const bool employed = !unit.employer.empty();

  // The top line: the name and the contract's turns or the governor's mark.
  const std::string name = unit.GetName();
  std::string suffix;
  if (captain && employed) {
    suffix = Sjis("　残り") + std::to_string(data_->GetContractTurnsLeft(&unit)) + Sjis("ターン");
  } else if (!captain && unit.heroInWar) {
    suffix = Sjis(" （太守）");
  }
  // The font is picked for name and suffix together, so that a long name still leaves room for the
  // mark behind it.
  PickFittingFont(
      dc, name + suffix, kTopLine.right - kTopLine.left,
      {GetUiFont(UiFont::Normal16), GetUiFont(UiFont::Normal14), GetUiFont(UiFont::Normal12)});
  dc.SetTextColour(ColorWhite);
  DrawTextLine(dc, name, kTopLine, platform::HAlign::Left);
  if (!suffix.empty()) {
    dc.SetTextColour(ColorOrange);
    if (captain) {
      dc.SelectFont(GetUiFont(UiFont::Normal12));
      DrawTextLine(dc, suffix, kTopLine, platform::HAlign::Right);
    } else {
      // The mark starts where the name ends, which holds only while the font that drew the name is
      // still selected.
      const IntRect after{kTopLine.left + TextWidth(dc, name), kTopLine.top, kTopLine.right,
                          kTopLine.bottom};
      DrawTextLine(dc, suffix, after, platform::HAlign::Left);
    }
  }

  platform::BitmapPtr face = unit.GetFace();
  if (!face) face = GetFaceBitmap("Face");
  if (face)
    DrawFace(face, dc, false, kHeroMenuFace.left, kHeroMenuFace.top, kHeroMenuFace.right,
             kHeroMenuFace.bottom);
  dc.DrawEdge(ToRect(kHeroMenuFace), platform::EdgeKind::Etched);

  dc.SelectFont(GetUiFont(UiFont::Normal14));
  dc.SetTextColour(ColorCyan);
  DrawTextLine(dc, Sjis("身分"), kRankLine, platform::HAlign::Left);
  DrawTextLine(dc, Sjis("所持金"), kMoneyLine, platform::HAlign::Left);
  DrawRank(unit);
  // Selected again because DrawRank may leave a smaller font behind.
  dc.SelectFont(GetUiFont(UiFont::Normal14));
  shownMoney = unit.money;
  dc.SetTextColour(unit.money < 0 ? ColorMagenta : ColorYellow);
  DrawTextLine(dc, std::to_string(shownMoney), kMoneyLine, platform::HAlign::Right);
  DrawPowerLine(unit);
}

// The tests run from special to general: a free agent is shown as a captain even when it roams,
// and a retainer's leader replaces its own rank name. The first two cases return early and so
// leave the order line empty.
void HeroMenuWnd::DrawRank(UnitData& unit) {
  platform::DrawContext& dc = *ContentSurface().dc;
  dc.SelectFont(GetUiFont(UiFont::Normal14));
  dc.SetTextColour(ColorWhite);
  if (unit.IsFreeAgent()) {
    DrawTextLine(dc, Sjis("傭兵隊長"), kRankLine, platform::HAlign::Right);
    return;
  }
  if (!unit.roamingSpot.empty()) {
    DrawTextLine(dc, Sjis("浪人"), kRankLine, platform::HAlign::Right);
    return;
  }
  const std::int32_t rank = unit.GetRank();
  std::string shown = rank >= 0 && rank <= 4 ? Sjis(kRankNames[rank]) : std::string();
  if (unit.retainer) {
    const UnitData* leader = unit.FindLeader();
    shown = (leader != nullptr ? leader->GetName() : std::string()) + Sjis("の陪臣");
    // The line is 122 pixels wide; 40 are kept for the caption at its left, leaving 82 for the
    // text.
    PickFittingFont(
        dc, shown, kRankLine.right - kRankLine.left - 40,
        {GetUiFont(UiFont::Normal14), GetUiFont(UiFont::Normal12), GetUiFont(UiFont::Normal10)});
  }
  DrawTextLine(dc, shown, kRankLine, platform::HAlign::Right);
  PowerData* power = unit.GetPower();
  if (unit.master || power == nullptr || power->id.empty()) return;
  const PowerData::RankStanding& standing = power->GetRankStanding(unit);
  dc.SelectFont(GetUiFont(UiFont::Normal14));
  dc.SetTextColour(ColorYellow);
  DrawTextLine(dc,
               Sjis("序列 ") + std::to_string(standing.place) + "/" +
                   std::to_string(standing.leaders) + Sjis("位"),
               kOrderLine, platform::HAlign::Left);
  // Ranks 3 and 4 already stand above the two thresholds shown next, so they see only their place.
  if (rank >= 3) return;
  dc.SelectFont(GetUiFont(UiFont::Normal12));
  dc.SetTextColour(ColorOrange);
  DrawTextLine(dc,
               Sjis("重臣") + std::to_string(standing.executives) + Sjis("位、上士") +
                   std::to_string(standing.seniors) + Sjis("位以上"),
               kOrderLine, platform::HAlign::Right);
}

void HeroMenuWnd::DrawPowerLine(UnitData& unit) {
  platform::DrawContext& dc = *ContentSurface().dc;
  const bool captain = unit.IsFreeAgent();
  const bool employed = !unit.employer.empty();
  PowerData* power = nullptr;
  // An employed captain shows its employer even while roaming, or the neutral power if the
  // employer can't be found. A roaming hero without such a contract keeps the null power and gets
  // the centred roaming text below.
  if (unit.roamingSpot.empty() || (captain && employed)) {
    if (captain && employed) {
      power = data_->FindPower(unit.employer);
      if (power == nullptr) power = data_->neutralPower.get();
    } else {
      power = unit.GetPower();
    }
  }
  dc.SetTextColour(ColorWhite);
  if (power == nullptr || power->id.empty()) {
    shownPower = Sjis("放浪中");
    dc.SelectFont(GetUiFont(UiFont::Normal16));
    DrawTextLine(dc, shownPower, kPowerLine, platform::HAlign::Center);
    return;
  }
  DrawFlagHalf(dc, power->flag, kFlagBox.left, kFlagBox.top);
  const std::string name = power->GetName();
  shownPower = name;
  PickFittingFont(
      dc, name, kPowerLine.right - kPowerLine.left - 24,
      {GetUiFont(UiFont::Normal14), GetUiFont(UiFont::Normal12), GetUiFont(UiFont::Normal10)});
  DrawTextLine(dc, name, kPowerLine, platform::HAlign::Right);
}

// Help and flash change only when the mouse reaches another command or first leaves them all, and
// only then is the result true. kElsewhere records that the general help is already up, so moving
// between the buttons doesn't show it again.
bool HeroMenuWnd::OnHover(std::int32_t x, std::int32_t y) {
  const IntPoint point = ScreenToContent(x, y);
  const bool roaming = IsRoaming();
  for (std::int32_t i = 0; i < kCommandCount; ++i) {
    const IntRect& r = live[static_cast<std::size_t>(i)];
    if (IsEmptyRect(r) || !Contains(r, point)) continue;
    if (i == hoverButton) return false;
    hoverButton = i;
    const Command& command = Commands()[static_cast<std::size_t>(i)];
    links_->ShowHelp(Sjis(roaming ? command.roamingHelp : command.servingHelp));
    FlashItem(r, true);
    return true;
  }
  if (hoverButton == kElsewhere) return false;
  hoverButton = kElsewhere;
  links_->ShowHelp(
      roaming ? Sjis("※領地を右クリックするとそこまで移動します。")
              : Sjis("※「上士」以上は陪臣雇用できます。\n※「上士」以上は領内移動できます（移動先を"
                     "右クリック）\n※「重臣」以上は部隊移動を行えます。\n　（ただし自分と同じ身分"
                     "以上の太守の領地は不可）\n※太守は独自に出陣できます（侵攻先を右クリック）"));
  HideButtonFlash(owner);
  return true;
}

bool HeroMenuWnd::OnLeave() {
  if (hoverButton != Unset) {
    links_->CloseHelp();
    HideButtonFlash(owner);
    // Forgetting the last place makes the help appear again when the mouse returns to the same
    // button.
    hoverButton = Unset;
  }
  return false;
}
