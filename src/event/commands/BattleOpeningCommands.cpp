// The battle-opening commands of the engine's own script that opens a war's
// battle on its map: the defenders' pictures and the mini-map, the battle's
// title, the zoom, the arrival of each reinforcement army, and the end of
// the opening. They read the war that the game flow set up.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Sjis.h"
#include "core/image/PictureCache.h"
#include "event/EventRunner.h"
#include "event/ScriptArgs.h"
#include "event/commands/CommandGroups.h"
#include "event/services/BattleQueries.h"
#include "event/services/ScreenServices.h"
#include "event/services/StageServices.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

enum OpeningCode : std::int32_t {
  kPictures = 65,  // pb1
  kTitle = 66,     // pb2
  kZoomIn = 67,    // pb3
  kArrivals = 68,  // pb4
  kEnd = 69,       // pb44
};

constexpr std::int32_t kZoomedOut = 150;
constexpr std::int32_t kTitleFrames = 25;
constexpr std::int32_t kCutinKind = 8;

// The masters and talents among the leaders that have a picture, dealt
// alternately into two lists, the first into the first.
std::array<std::vector<UnitData*>, 2> DealPictures(const std::vector<UnitData*>& leaders) {
  std::array<std::vector<UnitData*>, 2> lists;
  std::size_t next = 0;
  for (UnitData* leader : leaders) {
    if (leader == nullptr || !leader->IsMasterOrTalent()) continue;
    if (leader->GetValue("picture").text.empty()) continue;
    lists[next].push_back(leader);
    next = 1 - next;
  }
  return lists;
}

std::shared_ptr<ScriptElement> Command(const char* name,
                                       std::vector<std::unique_ptr<ExpresElement>> args = {}) {
  auto command = std::make_shared<ScriptFunc>();
  command->name = name;
  command->args = std::move(args);
  return command;
}

std::unique_ptr<ExpresElement> Text(std::string text) {
  return std::make_unique<ExpresString>(std::move(text));
}

std::unique_ptr<ExpresElement> Number(std::int32_t value) {
  return std::make_unique<ExpresNum>(value);
}

// Fixed work of the opening's steps, in work units: a dialog set up, and a
// statement built for the running list.
constexpr std::int64_t kDialogOpened = 64;
constexpr std::int64_t kStatementBuilt = 16;

class BattleOpeningCommands {
 public:
  explicit BattleOpeningCommands(EventRunner& runner) : runner_(runner) {}

  std::optional<bool> Run(std::int32_t code) {
    switch (code) {
      case kPictures:
        ShowDefenders();
        return true;
      case kTitle:
        ShowTitle();
        return true;
      case kZoomIn:
        runner_.Screen().SetZoomTarget(0);
        return true;
      case kArrivals:
        AppendArrivals();
        return true;
      case kEnd:
        runner_.openingCounter = 1;
        return false;
      default:
        return std::nullopt;
    }
  }

 private:
  void ShowDefenders() {
    runner_.Stage().OpenMiniMap();
    runner_.Screen().SetZoomTarget(kZoomedOut);
    if (!FullbodyDetail || runner_.battleSpot == nullptr) return;
    std::vector<UnitData*> leaders;
    runner_.battleSpot->GetTroopLeaders(leaders, false, false);
    const auto lists = DealPictures(leaders);
    const std::int32_t sides[2] = {1, 0};
    for (std::size_t i = 0; i < 2; ++i) {
      if (lists[i].empty()) continue;
      std::vector<std::string> names;
      for (const UnitData* unit : lists[i]) names.push_back(unit->id);
      runner_.Stage().ShowPictureSequence(names, sides[i]);
    }
  }

  void ShowTitle() {
    std::string text;
    if (runner_.Battle().IsDungeonRunning()) {
      text = runner_.Battle().DungeonFloorName();
    } else {
      if (runner_.battleSpot != nullptr) text = runner_.battleSpot->GetName();
      text += Sjis(runner_.castleFlags[0] ? "の攻城戦\n" : "の戦い\n");
      text += PowerName(runner_.defenderPower) + Sjis(" ｖｓ ") + PowerName(runner_.attackerPower);
    }
    // The card's dialog is set up whatever its text: a few allocations and
    // the window's layout, besides the text it lays out.
    runner_.statementBudget.Charge(kDialogOpened);
    runner_.Screen().OpenDialog(text, {}, 1, kTitleFrames);
  }

  static std::string PowerName(PowerData* power) {
    return power != nullptr ? power->GetName() : std::string();
  }

  // Every reinforcement army of another power than the defender is
  // announced: the view scrolls to its first leader, waits, shows the
  // pictures and tells where it came from; then the opening ends. The
  // statements go to the end of the running list and belong to it.
  void AppendArrivals() {
    if (runner_.stack.Empty()) return;
    ScriptList list;
    for (const ReinforcementMap::Item& item : runner_.reinforcements) {
      const ReinforcementEntry& entry = item.entry;
      if (entry.sender == runner_.defenderPower) continue;
      const SortieArmy* army = runner_.armies.Find(item.origin);
      if (army == nullptr || army->leaders.empty() || army->leaders.front() == nullptr) continue;
      UnitData& first = *army->leaders.front();
      std::string text;
      std::string face;
      if (item.origin != nullptr && item.origin->IsEmptyAndInactive()) {
        PowerData* side = entry.joinsDefence ? runner_.defenderPower : runner_.attackerPower;
        text = first.GetName() + Sjis("が") + PowerName(side) + Sjis("陣営で\n参戦しました");
        face = first.id;
      } else {
        text = (item.origin != nullptr ? item.origin->GetName() : std::string()) + Sjis("から") +
               PowerName(entry.sender) +
               Sjis(entry.joinsDefence ? "\nの援軍が到着しました" : "\nの共同軍が到着しました");
        if (entry.sender != nullptr) face = entry.sender->GetMaster()->id;
      }
      std::vector<std::unique_ptr<ExpresElement>> scroll;
      scroll.push_back(Text(first.id));
      list.push_back(Command("scroll", std::move(scroll)));
      list.push_back(Command("wait"));
      if (FullbodyDetail) {
        const auto lists = DealPictures(army->leaders);
        for (std::int32_t i = 0; i < 2; ++i) {
          if (lists[i].empty()) continue;
          std::vector<std::unique_ptr<ExpresElement>> cutin;
          cutin.push_back(Text(lists[i].front()->GetValue("picture").text));
          cutin.push_back(Number(kCutinKind));
          cutin.push_back(Number(i));
          list.push_back(Command("cutin", std::move(cutin)));
        }
      }
      std::vector<std::unique_ptr<ExpresElement>> dialog;
      dialog.push_back(Text(face));
      dialog.push_back(Text(text));
      list.push_back(Command("dialog", std::move(dialog)));
    }
    list.push_back(Command("pb44"));
    // The running list is copied with the arrivals after it.
    const std::size_t copied = runner_.stack.Statements(runner_.stack.Top()).size() + list.size();
    // Each statement built is a command and its arguments allocated.
    runner_.statementBudget.Charge(static_cast<std::int64_t>(copied) +
                                   kStatementBuilt * static_cast<std::int64_t>(list.size()));
    runner_.stack.AppendToTop(list);
  }

  EventRunner& runner_;
};

}  // namespace

std::optional<bool> RunBattleOpeningCommand(EventRunner& runner, std::int32_t code,
                                            const ScriptArgs& /*args*/) {
  return BattleOpeningCommands(runner).Run(code);
}
