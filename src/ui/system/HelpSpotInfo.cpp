// The help window's territory summary: the owner with its relation to the
// player's side and the roaming persons, the territory's figures, and a
// row of chips for each troop stationed there.

#include <algorithm>
#include <vector>

#include "core/Sjis.h"
#include "core/image/ChipBitmaps.h"
#include "platform/gdi/DrawContext.h"
#include "script/GameData.h"
#include "ui/drag/ChipCell.h"
#include "ui/font/UiFonts.h"
#include "ui/system/HelpWnd.h"
#include "ui/talk/TalkWindowParts.h"
#include "ui/text/TextLayout.h"
#include "world/ContextSettings.h"
#include "world/power/PowerData.h"
#include "world/rules/UnitOrders.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// The power the player plays for: its own, else its hero's.
PowerData* PlayerSide(const GameData& data) {
  if (data.playerPower != nullptr) return data.playerPower;
  // Null when there is neither a power nor a hero, and DrawSpotTitle then leaves out the relation.
  return data.hero != nullptr ? data.hero->GetPower() : nullptr;
}

}  // namespace

// Sizes the window from the number of troops, then clears it and draws the title lines and the
// garrison. Without game data the list stays empty, so the window shrinks to the 48 pixels of the
// title area and is left blank.
void HelpWnd::DrawSpotInfo(SpotData& spot) {
  GameData* data = spot.gameData;
  std::vector<UnitData*> leaders;
  if (data != nullptr) spot.GetTroopLeaders(leaders, false, false);
  const std::int32_t rowHeight = SpotRowHeight(static_cast<std::int32_t>(leaders.size()));
  // Three troops take rows of 24, so the height is 3 * 24 + 48 = 120; ten take rows of 18, which
  // makes 228. The rows never need more than 180 pixels together.
  const std::int32_t height =
      std::min(static_cast<std::int32_t>(leaders.size()) * rowHeight + kGarrisonTop, kMaxHeight);
  Resize(kSpotWidth, kSpotWidth, height, height);
  // DrawSpotTitle and DrawGarrison use the context without a test of their own, so this check must
  // come before both.
  if (ContentSurface().dc == nullptr) return;
  talk::ClearContent(*this);
  if (data == nullptr) return;
  DrawSpotTitle(spot, *data);
  DrawGarrison(spot, *data, rowHeight);
}

void HelpWnd::DrawSpotTitle(SpotData& spot, GameData& data) {
  platform::DrawContext& dc = *ContentSurface().dc;
  PowerData* owner = spot.GetPower();
  const std::string ownerName = owner != nullptr ? owner->GetName() : std::string();
  dc.SelectFont(GetUiFont(UiFont::Normal14));
  DrawTextLine(dc, ownerName, kSpotLine1, ColorWhite, platform::HAlign::Left);

  PowerData* side = PlayerSide(data);
  // The relation needs two powers that both have an id; a territory without an owner, or a player
  // without a side, shows none.
  if (side != nullptr && owner != nullptr && !side->id.empty() && !owner->id.empty()) {
    std::string relation = GetRelationName(data.GetFriendship(side, owner));
    const bool allied = data.GetLeagueTurnsLeft(side, owner) > 0;
    if (allied) relation += Sjis("（同盟中）");
    // The name is measured in the font it was just drawn with, so no other font may be selected in
    // between. A name 50 wide puts the relation at 8 + 50 + 16 = 74.
    const std::int32_t left = kSpotLine1.left + dc.MeasureText(ownerName).width + 16;
    DrawTextLine(dc, relation, {left, kSpotLine1.top, kSpotLine1.right, kSpotLine1.bottom},
                 allied ? 0x80FF80 : 0xFFFF00, platform::HAlign::Left);
  }

  std::vector<UnitData*> roamers;
  data.CollectRoamers(roamers, spot.id, 2, true);
  // The roamers share the first line with the owner, at its right end, and take no space when
  // there are none.
  if (!roamers.empty()) {
    dc.SelectFont(GetUiFont(UiFont::Normal12));
    DrawTextLine(dc, std::to_string(roamers.size()) + Sjis("人が放浪中  "), kSpotLine1, ColorOrange,
                 platform::HAlign::Right);
  }

  const std::string figures =
      spot.GetName() + Sjis("  経済") + std::to_string(spot.gain) + Sjis("  城壁") +
      std::to_string(spot.castle) + Sjis("  駐留") + std::to_string(spot.CountTroops()) + "/" +
      std::to_string(spot.capacity) + Sjis("  戦力") + std::to_string(spot.GetStrength());
  // 292 is the width of kSpotLine2, from 8 to 300. The larger font is offered first and the
  // smaller one is there for long figures.
  PickFittingFont(dc, figures, 292, {GetUiFont(UiFont::Normal14), GetUiFont(UiFont::Normal12)});
  DrawTextLine(dc, figures, kSpotLine2, ColorYellow, platform::HAlign::Left);
}

void HelpWnd::DrawGarrison(SpotData& spot, GameData& data, std::int32_t rowHeight) {
  std::vector<UnitData*> leaders;
  spot.GetTroopLeaders(leaders, false, false);
  // The player's own territory keeps the order GetTroopLeaders gave; others are sorted by rank,
  // with equal ranks left in place. The null test matters: with no owner and no player power, the
  // two null pointers would compare equal and the territory would pass for the player's own.
  if (spot.GetPower() == nullptr || spot.GetPower() != data.playerPower) {
    std::stable_sort(leaders.begin(), leaders.end(), CompareUnitsByRank);
  }
  platform::DrawContext& dc = *ContentSurface().dc;
  // At most as many troops are drawn as the territory has room for.
  const std::int32_t rows = std::min(static_cast<std::int32_t>(leaders.size()), spot.capacity);
  for (std::int32_t i = 0; i < rows; ++i) {
    UnitData* leader = leaders[static_cast<std::size_t>(i)];
    std::vector<UnitData*> troop{leader};
    for (const std::string& member : leader->members) {
      // The leader counts towards the limit of 8, so at most seven members follow it.
      if (troop.size() >= static_cast<std::size_t>(kGarrisonUnits)) break;
      // A member that cannot be found is skipped before it gets a column, so it leaves no gap.
      if (UnitData* unit = data.FindUnit(member)) troop.push_back(unit);
    }
    // With rows of 24, the third troop (i = 2) starts at 48 + 48 = 96.
    const std::int32_t top = kGarrisonTop + i * rowHeight;
    for (std::size_t k = 0; k < troop.size(); ++k) {
      platform::BitmapPtr chip = GetChipBitmap(troop[k]->GetImage(true));
      // A unit without a chip leaves its cell empty; k still advances, so the others keep their
      // columns.
      if (chip == nullptr) continue;
      DrawChipCell(dc, *chip, 8 + static_cast<std::int32_t>(k) * kChipCell, top, rowHeight);
    }
  }
}
