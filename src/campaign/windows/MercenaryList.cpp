// The hiring window's candidate list: who can be hired for the window's
// employer and territory, in which order, at what price, and whether (and
// why not) each can be hired now.

#include <algorithm>
#include <set>

#include "campaign/map/MapContext.h"
#include "campaign/map/RoadSearch.h"
#include "campaign/map/Spot.h"
#include "campaign/windows/HiringPrices.h"
#include "campaign/windows/MercenaryWnd.h"
#include "campaign/windows/WindowDrawing.h"
#include "core/Sjis.h"
#include "platform/gdi/DrawContext.h"
#include "script/GameData.h"
#include "ui/font/UiFonts.h"
#include "ui/text/TextLayout.h"
#include "world/ContextSettings.h"
#include "world/power/PowerData.h"
#include "world/rules/RuleLinks.h"
#include "world/spot/SpotData.h"

namespace {

// These boxes are measured from the top left of row 0. The icon takes 48 by 48 pixels, and the two
// 24-pixel text lines beside it fill the same height, 240 pixels wide.
constexpr IntRect kIconBox{4, 0, 52, 48};
constexpr IntRect kNameLine{60, 0, 300, 24};
constexpr IntRect kStatusLine{60, 24, 300, 48};

// Only the vertical edges move with the row: for row 2 the status line runs from 24 + 2 *
// kRowHeight to 48 + 2 * kRowHeight.
IntRect RowRect(const IntRect& first, std::int32_t row) {
  const std::int32_t dy = MercenaryWnd::kRowHeight * row;
  return {first.left, first.top + dy, first.right, first.bottom + dy};
}

void Append(std::vector<std::string>& names, const std::vector<std::string>& more) {
  names.insert(names.end(), more.begin(), more.end());
}

// The colours must stay in step with the legend texts in MercenaryWnd::ShowLegend, which tell the
// player what red, green and blue mean. White covers rows with nothing against them and the rows
// of a window without an employer.
std::uint32_t ColourOf(MercenaryWnd::RowClass rowClass) {
  switch (rowClass) {
    case MercenaryWnd::RowClass::NoFunds:
      return ColorBlue;
    case MercenaryWnd::RowClass::Unwilling:
      return ColorRed;
    case MercenaryWnd::RowClass::TooFar:
      return ColorGreen;
    default:
      return ColorWhite;
  }
}

}  // namespace

// Settles who pays, from which purse and how far the search goes, once per rebuild, so that
// gathering, pricing and classifying the rows work from the same answers.
MercenaryWnd::Flags MercenaryWnd::ComputeFlags() const {
  Flags flags;
  GameData& data = *data_;
  UnitData* hero = data.hero;
  flags.heroPhase = data.playerPower == nullptr && hero != nullptr && CurrentTurnPhase() == 0;
  flags.politics = spot != nullptr && spot->IsPoliticsOn();
  // The condition covers both tests before the question mark: an ordinary territory buys for the
  // power that owns it, while a politics territory, or a window without a territory, buys for the
  // player's power. The result can be null.
  flags.buyer = spot != nullptr && !flags.politics ? spot->GetPower() : data.playerPower;
  // In the hero phase the hero pays from personal money, even if a buyer was found above. With
  // neither hero phase nor buyer, funds keep their initial value.
  if (flags.heroPhase) {
    flags.funds = hero->money;
  } else if (flags.buyer != nullptr) {
    flags.funds = flags.buyer->money;
  }
  if (flags.heroPhase && employer != nullptr) {
    // The two scopes exclude each other. A master or an employer of rank 2 and up searches the
    // whole realm; one of rank exactly 1 searches around the window's territory. Rank 1 without a
    // territory, or rank 0, gets neither and falls to the plain cases in GatherExisting.
    flags.wholeRealm = employer->master || employer->rank >= 2;
    flags.connected = spot != nullptr && !employer->master && employer->rank == 1;
    flags.freeAgentEmployer = employer->IsFreeAgent();
  }
  flags.party = data.GetScenarioProperty(data.ScenarioName(), "party", "scenario").text == "on";
  // A candidate in the employer's own territory is within reach; the
  // search lists the territories beyond it.
  SpotData* home = employer != nullptr ? employer->GetSpotData() : nullptr;
  if (home != nullptr) {
    flags.reach.push_back(home);
    // Without a map table no roads can be searched, and the employer's own territory alone counts
    // as within reach.
    if (const MapObjectMap* table = TheMapContext().table) {
      RoadSearch search(*table, data);
      const std::vector<SpotData*>& found =
          search.GetReachableSpots(search.IconOf(home), true, false);
      flags.reach.insert(flags.reach.end(), found.begin(), found.end());
    }
  }
  return flags;
}

// A candidate standing in no territory is never reachable, and with an employer who has none the
// reach is empty, so nobody is.
bool MercenaryWnd::Reachable(const Flags& flags, const UnitData& candidate) const {
  const SpotData* at = candidate.GetSpotData();
  return at != nullptr &&
         std::find(flags.reach.begin(), flags.reach.end(), at) != flags.reach.end();
}

// Picks one of four scopes for the units that already exist, adds party members where allowed,
// then writes their ids to the list in the same order. The units stay available to the caller,
// which needs them to tell living units from definitions.
void MercenaryWnd::GatherExisting(const Flags& flags, std::vector<std::string>& list,
                                  std::vector<UnitData*>& units) const {
  GameData& data = *data_;
  std::vector<UnitData*> found;
  if (flags.wholeRealm) {
    units = data.CollectRoamersInPower(flags.buyer, false);
  } else if (flags.connected) {
    // The window's territory and those within the employment range of it.
    std::vector<SpotData*> around{spot};
    if (const MapObjectMap* table = TheMapContext().table) {
      RoadSearch search(*table, data);
      const std::vector<SpotData*>& reach =
          search.GetReachableSpots(search.IconOf(spot), true, false);
      around.insert(around.end(), reach.begin(), reach.end());
    }
    // The found vector is reused for each territory and its content added to units. A unit
    // gathered twice does no harm: BuildList drops repeated ids before it counts rows.
    for (SpotData* near : around) {
      data.CollectRoamers(found, std::string_view(near->id), 0, true);
      units.insert(units.end(), found.begin(), found.end());
    }
  } else if (spot != nullptr) {
    data.CollectRoamers(found, std::string_view(spot->id), employer != nullptr ? 0 : 2, true);
    units = found;
  } else {
    units = data.CollectRoamersInPower(flags.buyer, true);
  }
  UnitData* hero = data.hero;
  // With the scenario's party setting on, leaders in the hero's own territory can be taken on too,
  // provided they lead nobody, rank below 3 and have strictly fewer merits: against a hero with
  // 500, a leader with 499 qualifies and one with 500 does not.
  if ((flags.wholeRealm || flags.connected) && flags.party && hero != nullptr) {
    if (SpotData* at = hero->GetSpotData()) {
      at->GetTroopLeaders(found, false, true);
      for (UnitData* unit : found) {
        if (unit != hero && unit->talent && !unit->master && unit->members.empty() &&
            unit->rank < 3 && unit->merits < hero->merits) {
          units.push_back(unit);
        }
      }
    }
  }
  for (UnitData* unit : units) list.push_back(unit->id);
}

// Collects names of unit and class definitions, from which MakeRow builds temporary units. Outside
// a politics territory this needs unit mode, and in the hero phase also a free agent as employer;
// otherwise nothing is added. The order of gathering carries over to the rows.
void MercenaryWnd::GatherDefinitions(const Flags& flags, std::vector<std::string>& list) const {
  GameData& data = *data_;
  if (employer == nullptr) return;
  const auto listOf = [&](const char* kind, const std::string& name, const char* key) {
    return ListTexts(data.GetScenarioPropertyList(kind, name, key));
  };
  const auto ownMerce = [&] {
    // The unit definition's list, else its class's.
    const bool own = data.HasScenarioProperty("unit", "merce", employer->definition);
    return own ? listOf("unit", employer->definition, "merce")
               : listOf("class", employer->unitClass, "merce");
  };
  const auto familyClass = [&](std::vector<std::string>& into) {
    if (data.CanCallSameClass(*employer)) {
      into.push_back(data.GetProperty(employer->unitClass, "fkey", "class").text);
    }
  };
  std::vector<std::string> names;
  // The politics flag is set only with a territory present, so this branch may use spot without
  // testing it.
  if (flags.politics) {
    Append(names, listOf("spot", spot->id, "merce"));
    Append(names, ownMerce());
    Append(names, data.GetSpotMonsters(spot->id));
    // A script variable can widen the offer for one employer: a definition called "smith" reads
    // the list "_pm_smith".
    for (const VarValue* value : data.GetVarList("_pm_" + employer->definition)) {
      names.push_back(value->text);
    }
    // A unique politics unit is offered only while the territory has none.
    std::set<std::string> present;
    // Members are stored by unit id while the offered names are definitions, so each member is
    // looked up first and compared by its definition.
    for (const std::string& id : spot->members) {
      if (const UnitData* member = data.FindUnit(id)) present.insert(member->definition);
    }
    std::erase_if(names, [&](const std::string& name) {
      return present.count(name) != 0 &&
             data.GetUnitOrClassProperty(name, "politics").text == "unique";
    });
  } else if (unitMode && !flags.heroPhase) {
    familyClass(names);
    if (flags.buyer != nullptr) Append(names, flags.buyer->GetMerceList());
    if (spot != nullptr) Append(names, listOf("spot", spot->id, "merce"));
    Append(names, ownMerce());
    if (spot != nullptr) Append(names, data.GetSpotMonsters(spot->id));
  } else if (unitMode && flags.freeAgentEmployer) {
    // In the hero phase the free agent draws on its own lists and the territory's monsters; the
    // power's list and the territory's own list are left out.
    familyClass(names);
    Append(names, ownMerce());
    if (spot != nullptr) Append(names, data.GetSpotMonsters(spot->id));
  }
  // A name that no unit or class definition answers cannot become a unit.
  for (const std::string& name : names) {
    if (data.HasProperty("unit", std::nullopt, name) ||
        data.HasProperty("class", std::nullopt, name))
      list.push_back(name);
  }
}

// Open passes false, since the window is not open yet; refreshes pass true and do nothing while it
// is closed. Rows are drawn as they are made, so the surface has to be sized and cleared first.
void MercenaryWnd::BuildList(bool onlyIfOpen) {
  if (onlyIfOpen && !IsOpen()) return;
  if (data_ == nullptr) return;
  // The rows change under the pointer: the next move hovers afresh, and
  // nothing shown beside the window points into the old rows.
  hoveredRow = Unset;
  pressedRow = Unset;
  const Flags flags = ComputeFlags();
  std::vector<std::string> list;
  std::vector<UnitData*> units;
  // A politics territory lists what its employer may call; opened without
  // one it lists nothing, and the window does not open.
  if (!(flags.politics && employer == nullptr)) {
    GatherExisting(flags, list, units);
    GatherDefinitions(flags, list);
  }
  // Repeats go before the count is taken, so that they do not use up rows.
  DropDuplicateNames(list);
  const std::set<std::string> existing([&] {
    std::set<std::string> ids;
    for (const UnitData* unit : units) ids.insert(unit->id);
    return ids;
  }());
  // The count is capped here, but the reordering below runs over the whole list. With five names
  // too many, an employable unit among the last five can therefore still move up into a row.
  rowCount = static_cast<std::int32_t>(std::min<std::size_t>(list.size(), kRowCapacity));
  Resize(kWidth, kWidth, rowCount * kRowHeight + 4, kVisibleHeight);
  if (ContentSurface().HasDC()) {
    FillRectColor(kWindowKeyColour, *ContentSurface().dc, contentSizeRect);
    ContentSurface().dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
  }
  DrawCaption();
  if (employer != nullptr) {
    // Living units that this employer may employ come first, each group keeping its gathered
    // order. Definitions stay behind them, and neither price nor distance plays a part.
    MoveFirstStably(list, [&](const std::string& name) {
      if (existing.count(name) == 0) return false;
      const UnitData* unit = data_->FindUnit(name);
      return unit != nullptr && UnitData::CanEmploy(*unit, *employer);
    });
  }
  names.Clear();
  statusLines_.Clear();
  for (std::int32_t i = 0; i < rowCount; ++i) {
    const std::string& name = list[static_cast<std::size_t>(i)];
    MakeRow(flags, i, name, existing.count(name) != 0);
  }
  // A refresh has to show the new rows itself; Open redraws or starts its opening motion after
  // placing the window.
  if (onlyIfOpen) FrameWnd::Redraw(0, false);
}

// Fills, prices, classifies and draws one row. Temporary units share rowRecord_, which the next
// such row overwrites, so a row keeps values and an id but no pointer to its candidate.
void MercenaryWnd::MakeRow(const Flags& flags, std::int32_t index, const std::string& name,
                           bool isExisting) {
  GameData& data = *data_;
  UnitData* candidate = nullptr;
  if (isExisting) {
    candidate = data.FindUnit(name);
  } else {
    data.CreateTempUnit(name, flags.buyer, rowRecord_);
    candidate = &rowRecord_;
  }
  Row& row = rows[static_cast<std::size_t>(index)];
  row = Row{};
  row.existing = isExisting;
  row.icon = RowRect(kIconBox, index);
  // The hit area for RowAt runs from the icon's left edge to the end of the text lines, so a click
  // on the text counts as well as one on the icon.
  row.area = RowRect({kIconBox.left, kIconBox.top, kStatusLine.right, kIconBox.bottom}, index);
  names.Set(static_cast<std::size_t>(index), candidate != nullptr ? candidate->id : name);
  // A living unit that can no longer be found keeps its name in the list, but gets no price, class
  // or drawing.
  if (candidate == nullptr) return;
  if (employer != nullptr) {
    const std::int32_t base = candidate->GetValueAny("price").number;
    std::int32_t price = base;
    // The loyalty surcharge applies to living units, as a temporary one has no relation to judge.
    // Loyalty is measured towards the hero in the hero phase, else towards the buyer, and counts
    // as 100 if there is neither.
    if (isExisting) {
      std::int32_t loyalty = 100;
      if (flags.heroPhase) {
        loyalty = UnitData::GetLoyalty(*candidate, data.hero);
      } else if (flags.buyer != nullptr) {
        loyalty = flags.buyer->GetLoyaltyOf(*candidate);
      }
      price += LoyaltySurcharge(base, data.GetContextInt("employ_price_coe", 100), loyalty);
    }
    // The scaling comes after the surcharge and so includes it. The employer is tested first: when
    // both sides are free agents, the vassal coefficient applies and not the other one.
    if (candidate->IsMasterOrTalent()) {
      if (employer->IsFreeAgent()) {
        price = ScalePrice(price, data.GetContextInt("arbeit_vassal_coe", 1000));
      } else if (candidate->IsFreeAgent()) {
        price = ScalePrice(price, data.GetContextInt("arbeit_price_coe", 33));
      }
    }
    row.price = price;
  }
  // Classification compares the price with the funds, so it follows the pricing. A free agent
  // already under contract then overrides its result, and drawing comes last because colour and
  // button depend on the final class.
  ClassifyRow(flags, row, *candidate);
  if (candidate->IsHiredFreeAgent()) {
    row.rowClass = RowClass::Unwilling;
    row.hireable = false;
  }
  DrawRow(index, *candidate);
}

void MercenaryWnd::ClassifyRow(const Flags& flags, Row& row, UnitData& candidate) const {
  // A price of zero or less is affordable even when funds are negative. With funds of 50, a price
  // of 50 passes and 51 does not.
  const bool affordable = flags.funds >= row.price || row.price <= 0;
  const auto set = [&row](RowClass rowClass, bool hireable) {
    row.rowClass = rowClass;
    row.hireable = hireable;
  };
  if (employer == nullptr) {
    set(RowClass::Plain, false);
    return;
  }
  const bool willing = UnitData::CanEmploy(candidate, *employer);
  // In a politics territory an unwilling candidate is refused only if the employer's unit or class
  // definition has a "friend" entry. Distance is not considered, and lack of funds is reported
  // before unwillingness.
  if (unitMode && flags.politics) {
    const bool picky =
        data_->HasProperty("unit", std::string_view("friend"), employer->definition) ||
        data_->HasProperty("class", std::string_view("friend"), employer->unitClass);
    if (!affordable) {
      set(RowClass::NoFunds, false);
    } else if (picky && !willing) {
      set(RowClass::Unwilling, false);
    } else {
      set(RowClass::Plain, true);
    }
    return;
  }
  // Elsewhere the first obstacle decides the colour: a willing candidate who is both too far away
  // and too expensive shows as too far. In unit mode distance matters only to an employer who
  // searches the whole realm.
  const bool checkReach = !unitMode || flags.wholeRealm;
  if (!willing) {
    set(RowClass::Unwilling, false);
  } else if (checkReach && !Reachable(flags, candidate)) {
    set(RowClass::TooFar, false);
  } else if (!affordable) {
    set(RowClass::NoFunds, false);
  } else {
    set(RowClass::Plain, true);
  }
}

// Relies on the rectangles, price and class already stored in the row. Without a drawing surface
// it returns early, and the status text is not stored either.
void MercenaryWnd::DrawRow(std::int32_t index, UnitData& candidate) {
  if (!ContentSurface().HasDC()) return;
  GameData& data = *data_;
  platform::DrawContext& dc = *ContentSurface().dc;
  const Row& row = rows[static_cast<std::size_t>(index)];
  const IntRect icon = row.icon;
  const IntRect nameLine = RowRect(kNameLine, index);
  const IntRect statusLine = RowRect(kStatusLine, index);
  const bool freeAgent = candidate.IsFreeAgent();
  dc.SetTextColour(ColourOf(row.rowClass));
  if (freeAgent) {
    dc.DrawEdge({icon.left, icon.top, nameLine.right, nameLine.bottom}, platform::EdgeKind::Sunken);
  }
  // The button is drawn before the chip, which then lies on top of it.
  if (row.hireable) DrawButton(icon, dc, {});
  DrawChipCentred(dc, candidate.GetImage(true), icon);

  std::string status;
  dc.SelectFont(GetUiFont(UiFont::Normal14));
  if (candidate.IsHiredFreeAgent()) {
    status = Sjis("傭兵契約済み：残り") + std::to_string(data.GetContractTurnsLeft(&candidate)) +
             Sjis("ターン");
  } else if (employer != nullptr) {
    if (freeAgent) {
      status = Sjis("契約金：") + std::to_string(row.price);
    } else {
      status = std::to_string(row.price);
      // A roaming unit's price is followed by its whereabouts, as in "300   " and the territory's
      // name; if the territory is not found, its id is shown instead.
      if (!candidate.roamingSpot.empty()) {
        const SpotData* roams = data.FindSpot(candidate.roamingSpot);
        status += "   " + (roams != nullptr ? roams->GetName() : candidate.roamingSpot);
      }
    }
  } else if (freeAgent) {
    status = Sjis("傭兵部隊");
  } else if (candidate.IsMasterOrTalent()) {
    if (spot != nullptr) {
      status = data.GetProperty(candidate.race, "name", "race").text +
               data.GetContextString("race_suffix", "") + " " +
               data.GetProperty(candidate.unitClass, "name", "class").text;
      // A long race and class text steps down from size 14 to 12 or 10 to fit. Size 14 is selected
      // again below, so the name does not inherit the smaller font.
      PickFittingFont(
          dc, status, statusLine.right - statusLine.left,
          {GetUiFont(UiFont::Normal14), GetUiFont(UiFont::Normal12), GetUiFont(UiFont::Normal10)});
    } else if (const SpotData* at = candidate.GetSpotData()) {
      status = at->GetName();
    }
  }
  statusLines_.Set(static_cast<std::size_t>(index), status);
  DrawTextLine(dc, status, statusLine);
  dc.SelectFont(GetUiFont(UiFont::Normal14));
  DrawTextLine(dc, candidate.GetName(), nameLine);
  dc.SetTextColour(ColorWhite);
}
