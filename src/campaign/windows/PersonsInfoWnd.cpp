/*
 * Gathers persons from the game data into a table, sorts it by one column, paints it and answers
 * the mouse on it. BuildList is the centre: on a rebuild Collect walks the world and passes its
 * finds to Join, which fills persons and the cache; Sort then orders persons by keys kept in that
 * cache, and DrawRows paints them and records rowRects and rowUnits. The mouse methods read those
 * two arrays, so they see the list as last drawn. employerMode switches contents, width, header
 * and mouse behaviour, so it has to be set before a build. Attach comes first, since nothing is
 * built without data_.
 */
#include "campaign/windows/PersonsInfoWnd.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "campaign/select/WindowBits.h"
#include "campaign/windows/SortKeys.h"
#include "campaign/windows/StatusWnd.h"
#include "campaign/windows/TextCells.h"
#include "core/Sjis.h"
#include "core/loop/Options.h"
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

// The extreme sort keys, used to pin masters, the player's power or missing values to one end.
// They are also the limits of Saturate, so a clamped key can tie with a pinned one but not pass
// it.
constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kBottom = std::numeric_limits<std::int32_t>::min();
constexpr std::uint32_t kPersonsCellFrame = 0xFFC8C8;  // RGB 200, 200, 255
// The right edge of column 6, so the flash on a hovered row stops before the last two columns.
constexpr std::int32_t kRowFlashRight = 580;

// Indexed by column. Entry 3 is not drawn, because DrawHeaderButton puts raceLabel_ in its place.
const char* const kTitles[PersonsInfoWnd::kColumns] = {
    "人材名", "身分", "Lv", "種族", "クラス", "所属勢力", "所在地", "忠誠/上司", "戦闘力"};

bool PersonsCellContains(const IntRect& r, std::int32_t x, std::int32_t y) {
  return Contains(r, IntPoint{x, y});
}

// Text 8 px from the cell's left edge, or 12 px from its right edge.
void DrawCell(platform::DrawContext& dc, const std::string& text, const IntRect& cell,
              platform::HAlign align) {
  IntRect r = cell;
  if (align == platform::HAlign::Left) r.left += 8;
  if (align == platform::HAlign::Right) r.right -= 12;
  DrawTextLine(dc, text, r, align);
}

// Keys are computed in 64 bits and clamped here, because a wrapped key would change sign and sort
// at the wrong end: 3000000000 becomes 2147483647.
std::int32_t Saturate(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, kBottom, kTop));
}

// The first match wins, so a free agent who also has a roaming spot reads as a free agent, and a
// retainer's own rank is not shown. A rank outside 0 to 4 gives an empty cell.
std::string StatusText(const UnitData& person) {
  if (person.IsFreeAgent()) return Sjis("傭兵");
  if (!person.roamingSpot.empty()) return Sjis("浪人");
  if (person.retainer) return Sjis("陪臣");
  static const char* const ranks[] = {"一般", "上士", "重臣", "宿将", "マスター"};
  const std::int32_t rank = person.GetRank();
  return rank >= 0 && rank <= 4 ? Sjis(ranks[rank]) : std::string();
}

}  // namespace

// Header buttons and row cells both take their x range from here, which keeps them in line. Each
// span starts where the one before it ends.
const std::array<std::array<std::int32_t, 2>, PersonsInfoWnd::kColumns>&
PersonsInfoWnd::ColumnSpans() {
  static const std::array<std::array<std::int32_t, 2>, kColumns> spans = {{{0, 120},
                                                                           {120, 180},
                                                                           {180, 220},
                                                                           {220, 290},
                                                                           {290, 390},
                                                                           {390, 490},
                                                                           {490, 580},
                                                                           {580, 650},
                                                                           {650, 710}}};
  return spans;
}

// The column must be 0 to 8, as it indexes the spans unchecked.
IntRect PersonsInfoWnd::HeaderRect(std::int32_t column) const {
  const auto& span = ColumnSpans()[static_cast<std::size_t>(column)];
  return HeaderButtonRect(*this, span[0], span[1]);
}

// Ends 24 px below the inner top, where DrawHeader starts the title line, so the two don't
// overlap.
IntRect PersonsInfoWnd::ResetRect() const {
  return {innerRect.left, innerRect.top + 2, innerRect.left + 120, innerRect.top + 24};
}

// The 8032 covers the tallest list BuildList can ask for: 400 rows of 20 px plus 16 make 8016.
void PersonsInfoWnd::Setup() {
  skinName = "personinfo";
  FrameWnd::Setup(kTiled, 0, kFullWidth, 8032, kFullWidth, kVisibleHeight, kHeaderHeight, 255, true,
                  true);
}

void PersonsInfoWnd::Attach(GameWindow* newOwner, WindowList* newPlayer, GameData* data,
                            InfoWindowLinks* links, StatusWnd* hoverStatus) {
  FrameWnd::Attach(newOwner, newPlayer);
  data_ = data;
  // links_ always points at an object, so the other methods call through it without a null test.
  links_ = links != nullptr ? links : &NoInfoWindowLinks();
  hoverStatus_ = hoverStatus;
  pressedHeader = hoverIndex = Unset;
  pressedWithLeft = employerMode = false;
  rowCount = 0;
  // The rows hold plain pointers to units, so they are dropped here along with persons instead of
  // outliving the list they came from.
  rowUnits.fill(nullptr);
  persons.clear();
  raceLabel_ =
      data_ != nullptr ? data_->GetContextString("race_label", Sjis("種族")) : std::string();
  for (DibSurface* surface : {&FrameSurface(), &ContentSurface()}) {
    if (!surface->HasDC()) continue;
    surface->dc->SelectFont(GetUiFont(UiFont::Normal12));
    surface->dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
  }
}

// ---- The list ----

const PersonsInfoWnd::PersonCache* PersonsInfoWnd::CacheOf(const UnitData& person) const {
  // A lookup that adds no entry: a person that was never joined gives null, and callers have to
  // allow for that.
  const auto found = cache_.find(person.id);
  return found == cache_.end() ? nullptr : &found->second;
}

// Records where the person was found, then lists them if the filter lets them in. The cache is
// keyed by id and outlives a rebuild, so the place and value are overwritten while the sort keys
// stay for the next Sort.
void PersonsInfoWnd::Join(UnitData& person, PowerData* power, SpotData* spot, UnitData* leader,
                          UnitData* filterUnit) {
  PersonCache& cache = cache_[person.id];
  cache.power = power;
  cache.spot = spot;
  cache.leader = leader;
  cache.value = person.CalcValue(true);
  // Tested after the cache is written, so a person the filter drops still has an up-to-date place
  // and value.
  if (filterUnit != nullptr && !UnitData::CanEmploy(*filterUnit, person)) return;
  persons.push_back(&person);
}

// Walks powers, their spots, the troop leaders there and the leaders' members, then the roamers
// and their members. The pointers put in persons belong to the game data.
void PersonsInfoWnd::Collect(UnitData* filterUnit) {
  GameData& data = *data_;
  persons.clear();
  for (const auto& [id, power] : data.powers) {
    if (power == nullptr || id.empty()) continue;
    // With no player power this skips all powers, and the employer list comes out empty.
    if (employerMode && power.get() != data.playerPower) continue;
    for (SpotData* spot : power->GetSpots()) {
      if (spot == nullptr || spot->IsPoliticsOn()) continue;
      for (const std::string& unitId : spot->members) {
        UnitData* leader = data.FindUnit(unitId);
        // A unit that leads no troop is passed over here. Members are reached through their leader
        // below, which is how Join learns whose name to show in column 7. A leader who is neither
        // master nor talent is not listed, but the members are still looked at.
        if (leader == nullptr || !leader->troopLeader) continue;
        if (leader->IsMasterOrTalent()) Join(*leader, power.get(), spot, nullptr, filterUnit);
        for (const std::string& memberId : leader->members) {
          UnitData* member = data.FindUnit(memberId);
          if (member == nullptr || !member->IsMasterOrTalent()) continue;
          if (employerMode && member->retainer) continue;
          Join(*member, power.get(), spot, leader, filterUnit);
        }
      }
    }
  }
  // Roamers belong to no power, so they have no place in the employer list.
  if (employerMode) return;
  std::vector<UnitData*> roamers;
  data.CollectRoamers(roamers, std::nullopt, 2, true);
  for (UnitData* roamer : roamers) {
    // A roaming spot that can't be found does not exclude the roamer; they are listed with no
    // spot, and column 6 stays blank.
    SpotData* spot = data.FindSpot(roamer->roamingSpot);
    if (spot != nullptr && spot->IsPoliticsOn()) continue;
    if (roamer->IsMasterOrTalent()) Join(*roamer, nullptr, spot, nullptr, nullptr);
    for (const std::string& memberId : roamer->members) {
      UnitData* member = data.FindUnit(memberId);
      if (member != nullptr && member->IsMasterOrTalent()) {
        Join(*member, nullptr, spot, roamer, nullptr);
      }
    }
  }
}

// Keys only need to compare correctly within one column, and a larger key comes first in a
// descending sort. Several columns sort by something other than the text they show, such as the
// race id or the class's fkey.
std::int32_t PersonsInfoWnd::SortKey(const UnitData& person, std::int32_t column) const {
  const PersonCache* cache = CacheOf(person);
  // Stands in for a person without a cache entry, who then sorts as having no power, spot or
  // leader and a value of 0.
  const PersonCache none;
  const PersonCache& c = cache != nullptr ? *cache : none;
  GameData& data = *data_;
  switch (column) {
    case 0:
      return NameSortKey(data.GetProperty(person.definition, "name", "unit").text);
    case 1: {
      // From high to low: masters, ranked persons, then the fixed negative steps: retainers of a
      // settled leader (-10), free agents (-20), retainers of a free agent (-30), roamers (-40)
      // and retainers of a roamer (-50). The steps stay below the ranked persons as long as rank
      // and merits are not negative.
      if (person.master) return kTop;
      if (person.IsFreeAgent()) return -20;
      if (!person.roamingSpot.empty()) return -40;
      if (person.retainer) {
        const UnitData* leader = person.FindLeader();
        if (leader != nullptr && leader->IsFreeAgent()) return -30;
        if (leader != nullptr && !leader->roamingSpot.empty()) return -50;
        return -10;
      }
      // Rank outweighs merits while merits stay below 10000000: rank 2 with 350 merits gives
      // 20000350, which beats rank 1 with 9000000 merits at 19000000.
      return Saturate(static_cast<std::int64_t>(person.rank) * 10000000 + person.merits);
    }
    case 2:
      return person.level;
    case 3:
      return TextSortKey(person.race);
    case 4:
      return TextSortKey(data.GetProperty(person.unitClass, "fkey", "class").text);
    case 5:
      if (c.power == nullptr) return kBottom;
      // The player's own power is pinned to the top and persons without a power to the bottom; the
      // rest are grouped by power id.
      return c.power == data.playerPower ? kTop : TextSortKey(c.power->id);
    case 6:
      return c.spot == nullptr ? kBottom : NameSortKey(c.spot->GetName());
    case 7:
      if (person.master) return kTop;
      // Persons under the same leader share a key of zero or less, so they group together below
      // the others. Roamers get 0, and a loyalty of 0 gives 100, which keeps the loyalty figures
      // above both. The absolute value is taken in 64 bits because the lowest 32-bit number has no
      // positive counterpart.
      if (c.leader != nullptr)
        return Saturate(-std::abs(static_cast<std::int64_t>(TextSortKey(c.leader->id))));
      if (!person.roamingSpot.empty()) return 0;
      return Saturate(static_cast<std::int64_t>(person.loyalty) + 100);
    default:
      return c.value;
  }
}

// Each person's old key moves to previousKey before the new one is set, so the last sort breaks
// ties in this one. After sorting by level and then by power, persons of one power are ordered by
// level, in the direction of the new sort. Where both keys are equal, the stable sort keeps the
// order the list already had.
void PersonsInfoWnd::Sort(std::int32_t column, bool descending) {
  for (UnitData* person : persons) {
    PersonCache& cache = cache_[person->id];
    cache.previousKey = cache.key;
    cache.key = SortKey(*person, column);
  }
  std::stable_sort(persons.begin(), persons.end(), [&](const UnitData* a, const UnitData* b) {
    const PersonCache& ca = cache_[a->id];
    const PersonCache& cb = cache_[b->id];
    if (ca.key != cb.key) return descending ? ca.key > cb.key : ca.key < cb.key;
    return descending ? ca.previousKey > cb.previousKey : ca.previousKey < cb.previousKey;
  });
}

// Without rebuild the same persons are only sorted and drawn again, and filterUnit and the title
// are not touched. With redrawIfOpen a closed window is left alone; without it the caller has to
// place and show the window.
void PersonsInfoWnd::BuildList(bool rebuild, std::int32_t column, bool descending,
                               UnitData* filterUnit, bool redrawIfOpen) {
  if (redrawIfOpen && !IsOpen()) return;
  if (data_ == nullptr) return;
  if (rebuild) {
    Collect(filterUnit);
    title_ =
        filterUnit != nullptr ? filterUnit->GetName() + Sjis("を雇用可能") : Sjis("雇用者の一覧");
    // Only the rows are capped, not persons. With 450 persons all are sorted and the first 400
    // drawn, so another sort order can bring the hidden 50 into view. The cap also keeps DrawRows
    // inside its row arrays.
    rowCount = std::min<std::int32_t>(static_cast<std::int32_t>(persons.size()), kMaxRows);
    const std::int32_t width = employerMode ? kEmployerWidth : kFullWidth;
    // The height is 16 px more than the rows, so 10 rows take 216 px. Because the width depends on
    // the mode, Open and ShowEmployers run Place again after a rebuild.
    Resize(width, width, rowCount * kRowHeight + 16, kVisibleHeight);
  }
  Sort(column, descending);
  DrawHeader();
  DrawRows();
  if (redrawIfOpen) Redraw(0, false);
}

// ---- Drawing ----

void PersonsInfoWnd::DrawHeaderButton(std::int32_t index, bool pressed) {
  if (!FrameSurface().HasDC()) return;
  platform::DrawContext& dc = *FrameSurface().dc;
  dc.SelectFont(GetUiFont(UiFont::Normal12));
  dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  dc.SetTextColour(ColorBlue);
  // The employer list has a single button, so index has no effect there.
  const IntRect r = employerMode ? ResetRect() : HeaderRect(index);
  const std::string title = employerMode ? Sjis("リセット")
                            : index == 3 ? raceLabel_
                                         : Sjis(kTitles[index]);
  DrawHeldButton(*this, dc, r, title, pressed);
}

void PersonsInfoWnd::DrawHeader() {
  if (!FrameSurface().HasDC()) return;
  if (!employerMode) {
    for (std::int32_t i = 0; i < kColumns; ++i) DrawHeaderButton(i, false);
    return;
  }
  DrawHeaderButton(0, false);
  platform::DrawContext& dc = *FrameSurface().dc;
  // Set after the button is drawn, because DrawHeaderButton selects blue.
  dc.SetTextColour(ColorYellow);
  const IntRect title{innerRect.left, innerRect.top + 24, innerRect.left + 150,
                      innerRect.top + kHeaderHeight};
  DrawTextLine(dc, title_, title, platform::HAlign::Left);
}

void PersonsInfoWnd::DrawRows() {
  if (!ContentSurface().HasDC()) return;
  GameData& data = *data_;
  platform::DrawContext& dc = *ContentSurface().dc;
  // The whole surface is cleared, not just the new rows, so that nothing remains of a longer list
  // drawn before.
  FillRectColor(kWindowKeyColour, dc,
                {0, 0, ContentSurface().bitmap.width, ContentSurface().bitmap.height});
  dc.SelectFont(GetUiFont(UiFont::Normal12));
  dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  rowRects.fill(IntRect{});
  rowUnits.fill(nullptr);
  const auto& spans = ColumnSpans();
  // Counts from 1, so odd rows are white and even ones cyan; row 3 starts at y 40.
  for (std::int32_t r = 1; r <= rowCount; ++r) {
    UnitData& person = *persons[static_cast<std::size_t>(r - 1)];
    const PersonCache* cache = CacheOf(person);
    dc.SetTextColour(r % 2 == 1 ? ColorWhite : ColorCyan);
    const std::int32_t top = (r - 1) * kRowHeight;
    const auto cell = [&](std::int32_t column) {
      const auto& span = spans[static_cast<std::size_t>(column)];
      return IntRect{span[0], top, span[1], top + kRowHeight};
    };
    DrawCell(dc, person.GetName(), cell(0), platform::HAlign::Left);
    const std::int32_t columns = employerMode ? 1 : kColumns;
    if (!employerMode && cache != nullptr) {
      DrawCell(dc, StatusText(person), cell(1), platform::HAlign::Center);
      DrawCell(dc, std::to_string(person.level), cell(2), platform::HAlign::Right);
      DrawCell(dc, data.GetProperty(person.race, "name", "race").text, cell(3),
               platform::HAlign::Left);
      DrawCell(dc, data.GetProperty(person.unitClass, "name", "class").text, cell(4),
               platform::HAlign::Left);
      if (cache->power != nullptr)
        DrawCell(dc, cache->power->GetName(), cell(5), platform::HAlign::Left);
      if (cache->spot != nullptr)
        DrawCell(dc, cache->spot->GetName(), cell(6), platform::HAlign::Left);
      // Shows the leader's name if there is one, otherwise the master mark or the loyalty. A
      // roamer without a leader leaves the cell blank.
      if (cache->leader != nullptr) {
        DrawCell(dc, cache->leader->GetName(), cell(7), platform::HAlign::Left);
      } else if (person.master) {
        DrawCell(dc, Sjis("ﾏｽﾀｰ"), cell(7), platform::HAlign::Center);
      } else if (person.roamingSpot.empty()) {
        DrawCell(dc, std::to_string(person.loyalty), cell(7), platform::HAlign::Center);
      }
      DrawCell(dc, std::to_string(cache->value), cell(8), platform::HAlign::Right);
    }
    for (std::int32_t column = 0; column < columns; ++column) {
      dc.FrameRect(ToRect(cell(column)), kPersonsCellFrame);
    }
    // Only the name cell takes the mouse, even in the full table.
    rowRects[static_cast<std::size_t>(r - 1)] = cell(0);
    rowUnits[static_cast<std::size_t>(r - 1)] = &person;
  }
}

// ---- Opening ----

void PersonsInfoWnd::Place() {
  const std::int32_t width = windowRect.right, height = windowRect.bottom;
  std::int32_t left = (ScreenWidth - width) / 2;
  if (employerMode) {
    // Puts the right edge of the list against the left edge of the hiring window: with that at 500
    // and a list 160 wide, left is 340. If the links give no rectangle, the list stays centred.
    if (const auto hiring = links_->SecondHiringRect()) left = hiring->left - width;
  }
  const std::int32_t top = (ScreenHeight - height) / 2;
  rect = {left, top, left + width, top + height};
}

void PersonsInfoWnd::Open(bool employer) {
  // Has to come before BuildList, which picks the persons, the width and the header by it.
  employerMode = employer;
  BuildList(true, 0, true, nullptr, false);
  Place();
  if (IsOpen(true)) {
    Redraw(0, true);
  } else {
    const WndMotion grow = InitMotion(*this, 64, true, std::nullopt, IntPoint{32, 32}, 10, 10);
    // The qualifier is needed: a plain Open would find this class's Open(bool), turn the pointer
    // into true and call itself again.
    FadeWnd::Open(&grow);
  }
  links_->PlaySe("open");
}

// Narrows an open employer list to persons who pass CanEmploy with this unit. The filter lasts
// until the next rebuild, for example the one the reset button makes through Open.
void PersonsInfoWnd::ShowEmployers(UnitData& unit) {
  if (!IsOpen(true) || !employerMode) return;
  BuildList(true, 0, true, &unit, false);
  Place();
  Redraw(0, true);
}

// ---- Mouse ----

std::int32_t PersonsInfoWnd::RowAt(std::int32_t x, std::int32_t y) {
  // Row rectangles are in content coordinates while header rectangles are in window coordinates,
  // so each hit test needs its own conversion.
  const IntPoint point = ScreenToContent(x, y);
  for (std::int32_t r = 0; r < rowCount; ++r) {
    if (PersonsCellContains(rowRects[static_cast<std::size_t>(r)], point.x, point.y)) return r;
  }
  return Unset;
}

std::int32_t PersonsInfoWnd::OnPress(bool left, std::int32_t x, std::int32_t y) {
  const IntPoint at = ScreenToWindow(x, y);
  if (employerMode) {
    if (!PersonsCellContains(ResetRect(), at.x, at.y)) return MouseResult::NotHandled;
    // A second button pressed while the first is held is absorbed and starts nothing new.
    if (pressedHeader != Unset) return MouseResult::Handled;
    pressedHeader = 0;
    DrawHeaderButton(0, true);
    UploadFrame();
    return MouseResult::Capture;
  }
  GameData* data = data_;
  // Choosing a person to play needs the left button, no player power and no hero. If any check
  // below fails, the press goes on to the headers.
  if (left && data != nullptr && data->playerPower == nullptr && data->hero == nullptr) {
    // An empty npm_play falls back to watching_replay, and only the exact value "on" lets a row be
    // picked.
    std::string replay = data->GetContextString("npm_play", "");
    if (replay.empty()) replay = data->GetContextString("watching_replay", "off");
    const std::int32_t row = replay == "on" ? RowAt(x, y) : Unset;
    UnitData* person = row != Unset ? rowUnits[static_cast<std::size_t>(row)] : nullptr;
    if (person != nullptr && person->GetUnitValue("enable_select").text != "off") {
      data->SetHero(person);
      // Only a master brings their power along; for other persons the player power is not set
      // here.
      if (person->master) data->SetPlayerPower(person->GetPower());
      links_->AskDecision(person->GetName() + Sjis("で再プレイしますか？"), "npm_replay");
      return MouseResult::Swallowed;
    }
  }
  // Returning before pressedWithLeft is set keeps the sort direction with the button that was
  // pressed first.
  if (pressedHeader != Unset) return MouseResult::Handled;
  pressedWithLeft = left;
  for (std::int32_t i = 0; i < kColumns; ++i) {
    if (!PersonsCellContains(HeaderRect(i), at.x, at.y)) continue;
    pressedHeader = i;
    DrawHeaderButton(i, true);
    UploadFrame();
    return MouseResult::Capture;
  }
  return MouseResult::NotHandled;
}

std::int32_t PersonsInfoWnd::OnClick(std::int32_t x, std::int32_t y) {
  if (pressedHeader == Unset) return MouseResult::NotHandled;
  const std::int32_t held = pressedHeader;
  // The button is released and redrawn wherever the pointer is now; the action below runs only if
  // it is still over that button.
  pressedHeader = Unset;
  DrawHeaderButton(held, false);
  UploadFrame();
  const IntPoint at = ScreenToWindow(x, y);
  if (employerMode) {
    if (PersonsCellContains(ResetRect(), at.x, at.y)) {
      // Comes before Open, because Place asks the links where the hiring window is.
      links_->OpenSecondHiring(x, y);
      Open(true);
      links_->PlaySe("decide4");
    }
  } else if (PersonsCellContains(HeaderRect(held), at.x, at.y)) {
    // The left button sorts descending, the right one ascending. The persons are not gathered
    // again.
    BuildList(false, held, pressedWithLeft, nullptr, true);
    links_->PlaySe(pressedWithLeft ? "decide12" : "decide4");
  }
  return MouseResult::Handled;
}

void PersonsInfoWnd::ShowPersonHover(UnitData& person, std::int32_t markKind) {
  if (hoverStatus_ != nullptr) {
    // The width is used to set the status window against the right edge of the screen.
    const std::int32_t width = hoverStatus_->windowRect.right;
    hoverStatus_->OpenAt(128, ScreenWidth - width, 0, person);
  }
  // Old marks go first, so a person with no known spot leaves none of this kind showing.
  links_->ClearSpotMarks(markKind);
  const PersonCache* cache = CacheOf(person);
  if (cache != nullptr && cache->spot != nullptr) links_->MarkSpot(*cache->spot, markKind);
}

// hoverIndex names the hovered item: 0 to 8 a header, 100 plus the row a person, kElsewhere or
// kResetButton in the employer list, Unset nothing. The highest row gives 499, so the ranges don't
// meet. Each branch returns early when the item is unchanged, so help, flash and status window are
// not restarted with every mouse move.
bool PersonsInfoWnd::OnHover(std::int32_t x, std::int32_t y) {
  const IntPoint at = ScreenToWindow(x, y);
  const std::int32_t row = RowAt(x, y);
  const auto closeHoverStatus = [&] {
    if (hoverStatus_ != nullptr && hoverStatus_->IsOpen()) hoverStatus_->Close(true);
  };
  if (employerMode) {
    static const char* const kHint =
        "プレイヤー勢力の全人材リストです。\nカーソルを合わせた人材で雇用します。\n"
        "リセットボタンで初期リストに戻します。";
    if (row != Unset && rowUnits[static_cast<std::size_t>(row)] != nullptr) {
      if (hoverIndex == 100 + row) return true;
      hoverIndex = 100 + row;
      UnitData& person = *rowUnits[static_cast<std::size_t>(row)];
      // Hovering alone changes the employer, with no click, and does so once on entering the row.
      if (links_->IsSecondHiringOpen()) links_->RetargetEmployer(person);
      ShowPersonHover(person, 4);
      links_->ShowHelp(person.GetMemberHelpText());
      FlashItem(rowRects[static_cast<std::size_t>(row)], true);
      return true;
    }
    const bool onReset = PersonsCellContains(ResetRect(), at.x, at.y);
    const std::int32_t area = onReset ? kResetButton : kElsewhere;
    if (hoverIndex == area) return true;
    hoverIndex = area;
    links_->ShowHelp(Sjis(kHint));
    closeHoverStatus();
    if (onReset) {
      FlashItem(ResetRect(), false);
    } else {
      HideButtonFlash(owner);
    }
    return true;
  }
  for (std::int32_t i = 0; i < kColumns; ++i) {
    if (!PersonsCellContains(HeaderRect(i), at.x, at.y)) continue;
    if (hoverIndex == i) return true;
    hoverIndex = i;
    closeHoverStatus();
    links_->ShowHelp(Sjis("左クリックで降順、右クリックで昇順でソートします。"));
    FlashItem(HeaderRect(i), false);
    return true;
  }
  if (row != Unset && rowUnits[static_cast<std::size_t>(row)] != nullptr) {
    if (hoverIndex == 100 + row) return true;
    hoverIndex = 100 + row;
    ShowPersonHover(*rowUnits[static_cast<std::size_t>(row)], 3);
    // Widened for the flash only; the stored rectangle still covers just the name cell.
    IntRect flash = rowRects[static_cast<std::size_t>(row)];
    flash.left = 0;
    flash.right = kRowFlashRight;
    FlashItem(flash, true);
    return true;
  }
  // In the full list, a point on neither a header nor a name counts as leaving, whereas the
  // employer list shows its general hint there.
  OnLeave();
  return false;
}

bool PersonsInfoWnd::OnLeave() {
  // With nothing hovered there is nothing to undo, so repeated calls do no work.
  if (hoverIndex == Unset) return false;
  hoverIndex = Unset;
  if (hoverStatus_ != nullptr && hoverStatus_->IsOpen()) hoverStatus_->Close(true);
  links_->CloseHelp();
  HideButtonFlash(owner);
  return false;
}
