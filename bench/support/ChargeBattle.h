#pragma once

// The running battle of the charge benchmark's battle rows: the generated
// power "warred" attacks "wb" of "warblue" (bench/support/ChargeWorld.h)
// with every troop of "wr", declared on the strategy map as a power's
// invasion is, and watched: the question whether to watch it is answered
// yes with a click on its button, as a player would. The war's marches,
// the battle map, the deployment, the opening and the battle's clock are
// the game's own; the rows run once the battle runs and its opening is
// over, before the two sides have met.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/GameFlowParts.h"
#include "app/GameManager.h"
#include "battle/sides/Person.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "core/loop/GameMngBase.h"
#include "event/services/ScreenServices.h"
#include "flow/WarDeclaration.h"
#include "platform/input/Inject.h"
#include "script/GameData.h"
#include "ui/system/ToolWnd.h"
#include "ui/talk/ChoiceWnd.h"
#include "ui/talk/DialogWnd.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace charge {

class ChargeWar {
 public:
  // Each frame before the declaration: answers the dialogs left open; true
  // once the strategy map holds nothing.
  bool Settle(std::int32_t frame) {
    AnswerDialogs(frame);
    return Calm();
  }

  // The questions and notices the strategy map's rows left queued (a row
  // that asks repeats its question thousands of times) are dropped: the
  // dialog window is bound to its screen again, closed and empty, and its
  // lock let go; a choice menu left open is closed as a choice closes it.
  static void DropDialogs() {
    DialogWnd& dialog = TheDialogWnd();
    if (dialog.owner != nullptr) dialog.Attach(dialog.owner, dialog.player);
    TheGameManager().task.ReleaseLock("dialog");
    if (TheChoiceWnd().open) TheChoiceWnd().Decide();
  }

  // The strategy map holds nothing: no event, lock or dialog.
  static bool Calm() {
    GameManager& manager = TheGameManager();
    const GameEvent& flow = manager.gameEvent;
    return flow.playMode == 1 && flow.stack.Empty() && !manager.task.IsLocked() &&
           !flow.Screen().IsDialogPending();
  }

  // Declares the war; an error text, or empty.
  std::string Declare() {
    GameData& data = TheGameManager().gameData;
    SpotData* from = data.FindSpot("wr");
    SpotData* to = data.FindSpot("wb");
    if (from == nullptr || to == nullptr) return "the war's territories are missing";
    SortieArmy army{from, {}};
    from->GetTroopLeaders(army.leaders, false, true);
    if (army.leaders.empty()) return "wr holds no troop";
    TheToolWnd().askOtherBattles = true;
    TheWarDeclaration().SetupBattle(*to, {army});
    declared_ = true;
    return "";
  }

  // Each frame after the declaration: answers the watch question; true once
  // the battle runs with nothing of its opening left.
  bool Step(std::int32_t frame) {
    AnswerDialogs(frame);
    GameManager& manager = TheGameManager();
    const GameEvent& flow = manager.gameEvent;
    // The battle statement that started the clock stays on the event stack
    // until the battle ends.
    return declared_ && flow.playMode == 2 && flow.battleRunning && flow.battleEvents.empty() &&
           !manager.task.IsLocked("btlevent") && !flow.Screen().IsDialogPending() &&
           flow.openingCounter == 0;
  }

 private:
  // The dialog shown pressed at its first button (a question's "decide"),
  // and released a frame later: the watch question, and before the war the
  // dialogs the strategy map's rows left open.
  void AnswerDialogs(std::int32_t frame) {
    DialogWnd& dialog = TheDialogWnd();
    const std::int32_t x = dialog.rect.left + dialog.contentRect.left + dialog.buttons[0].left + 8;
    const std::int32_t y = dialog.rect.top + dialog.contentRect.top + dialog.buttons[0].top + 8;
    if (pressedAt_ >= 0) {
      if (frame > pressedAt_) {
        platform::InjectMouseButton(platform::MouseButton::Left, false, x, y, 1);
        pressedAt_ = -1;
      }
      return;
    }
    if (!dialog.open) {
      seenAt_ = -1;
      return;
    }
    // The dialog takes no click in its first frames.
    if (seenAt_ < 0) seenAt_ = frame;
    if (frame < seenAt_ + 30) return;
    if (dialog.currentKind == 1) {
      // A notice is confirmed as its key confirms it, wherever its button
      // stands.
      dialog.PressConfirm();
      seenAt_ = -1;
      return;
    }
    platform::InjectMouseMove(x, y);
    platform::InjectMouseButton(platform::MouseButton::Left, true, x, y, 1);
    pressedAt_ = frame;
  }

  bool declared_ = false;
  std::int32_t seenAt_ = -1;
  std::int32_t pressedAt_ = -1;
};

// ---- The battle as it stands, for the rows' checks ----

// The side of the attacker ("red" to the scripts) or of the defender.
inline Person* WarSide(bool red) {
  auto* parts = dynamic_cast<GameFlowParts*>(TheGameManager().flowParts.get());
  const GameEvent& flow = TheGameManager().gameEvent;
  return parts != nullptr ? parts->Side(red ? flow.attackingSide : flow.defendingSide) : nullptr;
}

// The battle units of both sides made for the definition, or all of them.
inline std::vector<Unit*> WarUnits(const std::string& definition = {}) {
  std::vector<Unit*> units;
  for (bool red : {true, false}) {
    const Person* side = WarSide(red);
    if (side == nullptr) continue;
    for (Unit* unit : side->units) {
      if (definition.empty() || (unit->data != nullptr && unit->data->definition == definition))
        units.push_back(unit);
    }
  }
  return units;
}

inline std::size_t LivingCount(const std::vector<Unit*>& units) {
  std::size_t living = 0;
  for (const Unit* unit : units) living += unit->dead ? 0 : 1;
  return living;
}

// The first battle unit of the definition (a hero has one); null for none.
inline Unit* FirstWarUnit(const std::string& definition) {
  const std::vector<Unit*> units = WarUnits(definition);
  return units.empty() ? nullptr : units.front();
}

// The troops of the definition's living units, each once.
inline std::vector<Troop*> WarTroops(const std::string& definition) {
  std::vector<Troop*> troops;
  for (Unit* unit : WarUnits(definition)) {
    if (unit->dead || unit->troop == nullptr) continue;
    if (std::find(troops.begin(), troops.end(), unit->troop) == troops.end())
      troops.push_back(unit->troop);
  }
  return troops;
}

// Empty when every troop of the definition (at least one) passes the test;
// else what is wrong.
template <class Test>
std::string EveryTroop(const std::string& definition, const char* what, Test test) {
  const std::vector<Troop*> troops = WarTroops(definition);
  if (troops.empty()) return "no troop of " + definition;
  for (Troop* troop : troops) {
    if (!test(*troop)) return std::string("a troop of ") + definition + " " + what;
  }
  return "";
}

}  // namespace charge
