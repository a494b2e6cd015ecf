#include "WarOption.h"

#include <algorithm>
#include <set>
#include <vector>

#include "WorldFiles.h"
#include "app/GameFlowParts.h"
#include "app/GameManager.h"
#include "battle/sides/commander/Enemy.h"
#include "battle/ui/BattleWnd.h"
#include "battle/units/Unit.h"
#include "core/Sjis.h"
#include "event/services/MapQueries.h"
#include "flow/WarDeclaration.h"
#include "flow/scene/SceneSetups.h"
#include "platform/input/Inject.h"
#include "platform/sys/TerminalText.h"
#include "ui/system/ToolWnd.h"
#include "ui/talk/DialogWnd.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

std::string DescribeFieldLosses(const std::vector<Unit*>& units) {
  std::size_t fallen = 0, fled = 0;
  for (const Unit* unit : units) {
    // A withdrawn unit has left the field as well (it is dead too): it fled.
    fled += unit->escaped;
    fallen += unit->dead && !unit->escaped;
  }
  return std::to_string(fallen) + " fallen, " + std::to_string(fled) + " fled of " +
         std::to_string(units.size());
}

namespace {

// Frames the strategy map is shown after the war before the driver ends.
constexpr std::int32_t kShowResultFrames = 60;

enum class Stage { Waiting, AtWar, Over, Failed };

struct DriverWar {
  Stage stage = Stage::Waiting;
  SpotData* spot = nullptr;
  PowerData* attacker = nullptr;
  PowerData* defender = nullptr;
  std::vector<std::string> attackers;
  std::vector<std::string> defenders;
  bool battleHeld = false;
  bool sceneSeen = false;
  bool fieldTold = false;
  bool simulationTold = false;
  bool fieldEndTold = false;
  std::int32_t overAt = 0;
  std::int32_t clickAt = -1;
  std::int32_t questionSeen = -1;
  std::string result;
} war;

GameManager& Manager() {
  return TheGameManager();
}

GameData& WarData() {
  return Manager().gameData;
}

// The scenario's text as the driver tells it: UTF-8, control bytes escaped.
std::string WarUtf8(const std::string& cp932) {
  return platform::TerminalTextFromCp932(cp932);
}

// The territories next to the spot, by the map's road search.
std::vector<SpotData*> Neighbours(SpotData& spot) {
  return Manager().gameEvent.Map().SpotsWithinHops(spot, nullptr, 2, 1);
}

// The attacker's territories next to the spot that hold troops.
std::vector<SortieArmy> ArmiesOf(PowerData& power, SpotData& spot) {
  std::vector<SortieArmy> armies;
  std::int32_t troops = 0;
  const std::int32_t capacity = WarData().GetContextInt("war_capacity", 12);
  for (SpotData* origin : Neighbours(spot)) {
    if (origin->GetPower() != &power) continue;
    std::vector<UnitData*> leaders;
    origin->GetTroopLeaders(leaders, false, true);
    SortieArmy army{origin, {}};
    for (UnitData* leader : leaders) {
      if (troops >= capacity) break;
      army.leaders.push_back(leader);
      ++troops;
    }
    if (!army.leaders.empty()) armies.push_back(army);
  }
  return armies;
}

// The named attacker, or the strongest power next to the spot that has
// troops there.
PowerData* ChooseAttacker(const WarOptions& options, SpotData& spot) {
  if (!options.attacker.empty()) return WarData().FindPower(options.attacker);
  PowerData* owner = spot.GetPower();
  PowerData* best = nullptr;
  std::int32_t bestStrength = -1;
  std::set<PowerData*> seen;
  for (SpotData* origin : Neighbours(spot)) {
    PowerData* power = origin->GetPower();
    if (power == nullptr || power == owner || power->id.empty() || !power->alive) continue;
    if (!seen.insert(power).second || ArmiesOf(*power, spot).empty()) continue;
    const std::int32_t strength = power->SumSpotStrength();
    if (strength > bestStrength || (strength == bestStrength && power->id < best->id)) {
      best = power;
      bestStrength = strength;
    }
  }
  return best;
}

std::vector<std::string> TroopNames(const std::vector<UnitData*>& leaders) {
  std::vector<std::string> names;
  for (UnitData* leader : leaders) {
    for (UnitData* unit : leader->GetTroop()) names.push_back(unit->id);
  }
  return names;
}

std::int32_t Losses(const std::vector<std::string>& names) {
  std::int32_t lost = 0;
  for (const std::string& name : names) {
    const UnitData* unit = WarData().FindUnit(name);
    lost += unit == nullptr || unit->dead;
  }
  return lost;
}

// The territory and the named attacker: an error text when the scenario
// has no such territory or power, or when the attacker owns the territory.
// These are known as soon as the game is made.
std::string CheckNamedSides(const WarOptions& options) {
  SpotData* spot = WarData().FindSpot(options.spot);
  if (spot == nullptr) return "no territory " + options.spot;
  if (options.attacker.empty()) return "";
  PowerData* attacker = WarData().FindPower(options.attacker);
  if (attacker == nullptr) return "no power " + options.attacker;
  // A war needs two powers: the game never sends a power against its own
  // territory, and the result would tell it took what it held.
  if (attacker == spot->GetPower())
    return WarUtf8(attacker->id) + " owns " + options.spot + " and cannot attack it";
  return "";
}

std::string Declare(const WarOptions& options) {
  if (std::string error = CheckNamedSides(options); !error.empty()) return error;
  war.spot = WarData().FindSpot(options.spot);
  war.attacker = ChooseAttacker(options, *war.spot);
  if (war.attacker == nullptr) return "no power next to " + options.spot + " can attack it";
  const std::vector<SortieArmy> armies = ArmiesOf(*war.attacker, *war.spot);
  if (armies.empty()) return WarUtf8(war.attacker->id) + " has no troops next to " + options.spot;
  war.defender = war.spot->GetPower();
  std::vector<UnitData*> defenders;
  war.spot->GetTroopLeaders(defenders, false, true);
  war.defenders = TroopNames(defenders);
  for (const SortieArmy& army : armies) {
    const std::vector<std::string> names = TroopNames(army.leaders);
    war.attackers.insert(war.attackers.end(), names.begin(), names.end());
  }
  std::fprintf(stderr, "driver: war: %s attacks %s (%s) with %zu troops, %zu units\n",
               WarUtf8(war.attacker->id).c_str(), options.spot.c_str(),
               war.defender != nullptr && !war.defender->id.empty()
                   ? WarUtf8(war.defender->id).c_str()
                   : "neutral",
               armies.size(), war.attackers.size());
  TheWarDeclaration().SetupBattle(*war.spot, armies);
  war.stage = Stage::AtWar;
  return "";
}

// The battle units a side has on the field.
std::size_t FieldUnits(std::int32_t side) {
  auto* parts = dynamic_cast<GameFlowParts*>(Manager().flowParts.get());
  const Person* person = parts != nullptr ? parts->Side(side) : nullptr;
  return person != nullptr ? person->units.size() : 0;
}

// The unwatched battle of the war, when the game's fight has one.
const SimulatedFight* Simulation() {
  auto* parts = dynamic_cast<GameFlowParts*>(Manager().flowParts.get());
  return parts != nullptr ? parts->Unwatched() : nullptr;
}

// Once the unwatched battle runs in its window: its forces and steps.
void TellSimulation(std::int32_t frame) {
  const SimulatedFight* simulated = Simulation();
  if (war.simulationTold || simulated == nullptr || !simulated->IsRunning() ||
      !TheBattleWnd().IsOpen()) {
    return;
  }
  war.simulationTold = true;
  std::fprintf(stderr,
               "driver: war: the simulation window from frame %d: %zu defending and %zu "
               "attacking units, %d steps\n",
               static_cast<int>(frame), simulated->Defender()->units.size(),
               simulated->Attacker()->units.size(),
               static_cast<int>(simulated->Simulation().StepsLeft()));
}

// What the battle left of a side on the field: its units, the fallen and
// those that fled.
std::string FieldLosses(std::int32_t side) {
  auto* parts = dynamic_cast<GameFlowParts*>(Manager().flowParts.get());
  const Person* person = parts != nullptr ? parts->Side(side) : nullptr;
  return DescribeFieldLosses(person != nullptr ? person->units : std::vector<Unit*>{});
}

// The question whether to watch the battle is answered yes: its decide
// button is clicked.
void AnswerWatchQuestion(std::int32_t frame) {
  DialogWnd& dialog = TheDialogWnd();
  if (war.clickAt >= 0) {
    if (frame > war.clickAt) {
      const std::int32_t x =
          dialog.rect.left + dialog.contentRect.left + dialog.buttons[0].left + 8;
      const std::int32_t y = dialog.rect.top + dialog.contentRect.top + dialog.buttons[0].top + 8;
      platform::InjectMouseButton(platform::MouseButton::Left, false, x, y, 1);
      war.clickAt = -1;
    }
    return;
  }
  if (!dialog.open || dialog.currentKey != "simplebattle") {
    war.questionSeen = -1;
    return;
  }
  // The question stands for a moment, as a player would read it.
  if (war.questionSeen < 0) war.questionSeen = frame;
  if (frame < war.questionSeen + 20) return;
  const std::int32_t x = dialog.rect.left + dialog.contentRect.left + dialog.buttons[0].left + 8;
  const std::int32_t y = dialog.rect.top + dialog.contentRect.top + dialog.buttons[0].top + 8;
  platform::InjectMouseMove(x, y);
  platform::InjectMouseButton(platform::MouseButton::Left, true, x, y, 1);
  war.clickAt = frame;
  std::fprintf(stderr, "driver: %s answered yes\n", WarUtf8(Sjis("この戦闘を見ますか？")).c_str());
}

}  // namespace

std::string StartDriverWar(const WarOptions& options) {
  if (options.spot.empty()) return "";
  GameManager& manager = Manager();
  std::string error = StartDriverNewGame(options.player ? options.attacker : "");
  if (error.empty()) error = CheckNamedSides(options);
  if (!error.empty()) return error;
  if (options.blind) WarData().SetVar("@mode_blind", 1, true);
  GameEvent& flow = manager.gameEvent;
  // A war of others is watched when the tool window offers it.
  TheToolWnd().askOtherBattles = !options.unwatched;
  // The strategy map of the new game: its territories and roads come from
  // the scenario's statements, its picture from the loading step's work.
  PrepareMapBackdrop(flow);
  flow.mapObjectsMissing = true;
  flow.sceneCode = 1;
  return "";
}

std::string StepDriverWar(const WarOptions& options, std::int32_t frame, bool& done) {
  done = false;
  if (options.spot.empty()) return "";
  GameManager& manager = Manager();
  GameEvent& flow = manager.gameEvent;
  const bool calm = flow.playMode == 1 && flow.stack.Empty() && !manager.task.IsLocked() &&
                    !flow.Screen().IsDialogPending();
  switch (war.stage) {
    case Stage::Waiting: {
      if (!calm || frame < options.from) return "";
      const std::string error = Declare(options);
      if (!error.empty()) {
        war.stage = Stage::Failed;
        war.result = error;
      }
      return error;
    }
    case Stage::AtWar:
      AnswerWatchQuestion(frame);
      TellSimulation(frame);
      if (flow.playMode == 2 && !war.sceneSeen) {
        war.sceneSeen = true;
        std::fprintf(stderr, "driver: war: the battle scene from frame %d\n",
                     static_cast<int>(frame));
      }
      if (war.sceneSeen && flow.battleRunning && !war.fieldTold) {
        war.fieldTold = true;
        std::fprintf(stderr, "driver: war: on the field %zu defending and %zu attacking units\n",
                     FieldUnits(flow.defendingSide), FieldUnits(flow.attackingSide));
      }
      if (war.fieldTold && !flow.battleRunning && !war.fieldEndTold) {
        war.fieldEndTold = true;
        std::fprintf(stderr,
                     "driver: war: the battle ended at frame %d: defender %s; attacker %s\n",
                     static_cast<int>(frame), FieldLosses(flow.defendingSide).c_str(),
                     FieldLosses(flow.attackingSide).c_str());
      }
      if (manager.task.IsLocked("battle")) war.battleHeld = true;
      if (war.battleHeld && !manager.task.IsLocked("battle") && calm) {
        war.stage = Stage::Over;
        war.overAt = frame;
        const PowerData* owner = war.spot->GetPower();
        const bool taken = owner == war.attacker;
        war.result = "war over: " +
                     WarUtf8(taken                                   ? war.attacker->id
                             : owner == nullptr || owner->id.empty() ? "neutral"
                                                                     : owner->id) +
                     (taken ? " took " : " held ") + WarUtf8(war.spot->id) + "; losses: attacker " +
                     std::to_string(Losses(war.attackers)) + " of " +
                     std::to_string(war.attackers.size()) + ", defender " +
                     std::to_string(Losses(war.defenders)) + " of " +
                     std::to_string(war.defenders.size());
        std::fprintf(stderr, "driver: %s (frame %d)\n", war.result.c_str(),
                     static_cast<int>(frame));
      }
      return "";
    case Stage::Over:
      done = frame >= war.overAt + kShowResultFrames;
      return "";
    case Stage::Failed:
      return "";
  }
  return "";
}

std::string DescribeDriverWar() {
  return war.result;
}

bool DriverWarDeclared() {
  return war.stage == Stage::AtWar || war.stage == Stage::Over;
}
