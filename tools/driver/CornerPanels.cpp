/*
 * Puts what the corner windows last drew beside what the world holds now and writes both as one
 * line on stderr. TellCornerPanels first rules out frames with nothing to tell, then has one text
 * made for each window. Both halves of a power's text go through the same formatter, so any
 * difference between them is a difference in the figures.
 */
#include "CornerPanels.h"

#include <cstdio>
#include <string>

#include "app/GameManager.h"
#include "battle/sides/player/WindowTable.h"
#include "campaign/windows/HeroMenuWnd.h"
#include "campaign/windows/MenuWnd.h"
#include "core/Sjis.h"
#include "core/loop/SceneFlow.h"
#include "platform/sys/TerminalText.h"
#include "world/power/PowerData.h"
#include "world/unit/UnitData.h"

namespace {

std::string Figures(std::int32_t money, std::int32_t income, std::int32_t territories,
                    std::int32_t units) {
  // Money 500, income 40, 3 territories and 12 units read "500 +40 3 12".
  return std::to_string(money) + " +" + std::to_string(income) + " " + std::to_string(territories) +
         " " + std::to_string(units);
}

// "closed", or the power shown with the figures drawn and the world's.
std::string DescribeMenu(MenuWnd& menu) {
  // The power is tested before the reference below is bound to it.
  if (!menu.IsOpen(true) || menu.power == nullptr) return "closed";
  PowerData& power = *menu.power;
  const auto& shown = menu.shownFigures;
  return power.id + ", drawn " + Figures(shown[0], shown[1], shown[2], shown[3]) + ", now " +
         Figures(power.money, power.GetIncome(), static_cast<std::int32_t>(power.GetSpots().size()),
                 power.CountSpotMembers());
}

// The power line a hero's menu would show now: the power that holds the
// hero's territory, or none for a roaming hero.
std::string HeroPowerNow(const UnitData& hero) {
  // A unit with a roamingSpot counts as roaming, and its power is not even asked for.
  PowerData* power = hero.roamingSpot.empty() ? hero.GetPower() : nullptr;
  // A power without an id counts as none too. The result is CP932 text, which the caller converts
  // for the terminal.
  if (power == nullptr || power->id.empty()) return Sjis("放浪中");
  return power->GetName();
}

std::string DescribeHeroMenu(HeroMenuWnd& menu) {
  const UnitData* hero = menu.Hero();
  if (!menu.IsOpen(true) || hero == nullptr) return "closed";
  return platform::TerminalTextFromCp932(hero->id) + (menu.IsFaded() ? ", faded" : "") +
         ", drawn " + std::to_string(menu.shownMoney) + " " +
         platform::TerminalTextFromCp932(menu.shownPower) + ", now " + std::to_string(hero->money) +
         " " + platform::TerminalTextFromCp932(HeroPowerNow(*hero));
}

}  // namespace

void TellCornerPanels(std::int32_t frame) {
  // Only the strategy map shows them; a battle keeps them as they were.
  if (TheGameManager().gameEvent.playMode != PlayMode::World) return;
  WindowTable& table = TheWindowTable();
  if (!table.commandMenu.IsOpen() && !table.heroMenu.IsOpen() && !table.powerPanel.IsOpen()) return;
  // The temporary strings behind the c_str() calls live until the whole call has ended.
  // CurrentTurn() counts one less than the turn counter, so 0 is told as turn 1.
  std::fprintf(stderr,
               "driver: panels at frame %d, turn %d: command menu %s; hero menu %s; power panel "
               "%s\n",
               static_cast<int>(frame),
               static_cast<int>(TheGameManager().gameData.CurrentTurn() + 1),
               DescribeMenu(table.commandMenu).c_str(), DescribeHeroMenu(table.heroMenu).c_str(),
               DescribeMenu(table.powerPanel).c_str());
}
