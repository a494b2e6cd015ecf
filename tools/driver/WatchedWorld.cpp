#include "WatchedWorld.h"

#include <algorithm>
#include <map>
#include <set>

#include "WorldFiles.h"
#include "app/GameManager.h"
#include "core/Unset.h"
#include "core/loop/SceneFlow.h"
#include "flow/WarDeclaration.h"
#include "platform/sys/TerminalText.h"
#include "ui/talk/DialogWnd.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"

namespace {

// Counts the wars on their way to the declaration that was installed.
class CountedWars : public WarDeclaration {
 public:
  void SetupBattle(SpotData& target, const std::vector<SortieArmy>& armies) override {
    ++count;
    if (!target.members.empty() || target.value != 0) ++battles;
    if (next != nullptr) next->SetupBattle(target, armies);
  }
  WarDeclaration* next = nullptr;
  std::int32_t count = 0;
  std::int32_t battles = 0;
};

// The watched world as last seen, and what changed in it.
struct WatchTally {
  std::map<std::string, std::string> owners;  // territory → owner id
  std::set<std::string> alive;                // powers
  std::int32_t captures = 0;
  std::int32_t falls = 0;
  std::int32_t endTurn = -1;
  std::int32_t endFrame = -1;
  // The frame the ending's last line came to the front of the dialogs (an
  // ending of several lines shows them one after another).
  std::int32_t lastLineFrame = -1;
  std::string endingLine;  // as the game holds it
  std::string ending;      // UTF-8
};

WatchTally& Tally() {
  static WatchTally tally;
  return tally;
}

// Frames the ending stays on the screen before the watch ends.
constexpr std::int32_t kEndingFrames = 50;

// The dialogs that close a game: the watcher's or a script's game clear,
// and a player's defeat (a delegated hero who ended without a power or
// unpromoted).
bool IsEndingReply(const std::string& replyKey) {
  return replyKey == "gameclear" || replyKey == "gameover";
}

// Whether the game has ended: every ending halts the turns (a victory, a
// defeat, a script's game clear), and a script's closing dialog ends it
// without halting them.
bool HasEnded(GameManager& manager) {
  if (manager.gameCtrl.halted) return true;
  const auto& queue = TheDialogWnd().Queue();
  return std::any_of(queue.begin(), queue.end(),
                     [](const DialogRequest& request) { return IsEndingReply(request.replyKey); });
}

// The ending's last line: the last closing dialog queued, else the last
// dialog (a victory's lines have no reply); empty without any.
std::string EndingLine() {
  const auto& queue = TheDialogWnd().Queue();
  const auto closing = std::find_if(queue.rbegin(), queue.rend(), [](const DialogRequest& request) {
    return IsEndingReply(request.replyKey);
  });
  if (closing != queue.rend()) return closing->text;
  return queue.empty() ? std::string() : queue.back().text;
}

CountedWars& Wars() {
  static CountedWars wars;
  return wars;
}

}  // namespace

std::string StartDriverWatch(const std::string& load) {
  GameManager& manager = TheGameManager();
  const std::string error = load.empty() ? StartDriverNewGame("") : LoadDriverWorld(load);
  if (!error.empty()) return error;
  GameEvent& flow = manager.gameEvent;
  // A new game has no map objects yet: the world scene makes them from the
  // scenario's statements. A load brought its own (or says they are
  // missing).
  if (load.empty()) flow.mapObjectsMissing = true;
  flow.SetLoadTarget({}, Unset);
  flow.sceneCode = PlayMode::Loading;
  CountedWars& wars = Wars();
  if (&TheWarDeclaration() != &wars) {
    wars.next = &TheWarDeclaration();
    SetWarDeclaration(&wars);
  }
  return "";
}

bool StepDriverWatch(std::int32_t frame) {
  GameManager& manager = TheGameManager();
  WatchTally& tally = Tally();
  for (const auto& [id, spot] : manager.gameData.spots) {
    const PowerData* owner = spot->GetPower();
    const std::string now = owner != nullptr ? owner->id : std::string();
    std::string& before = tally.owners[id];
    if (!before.empty() && !now.empty() && before != now) ++tally.captures;
    before = now;
  }
  for (const auto& [id, power] : manager.gameData.powers) {
    if (id.empty()) continue;
    if (power->alive) {
      tally.alive.insert(id);
    } else if (tally.alive.erase(id) != 0) {
      ++tally.falls;
    }
  }
  if (tally.endFrame < 0 && HasEnded(manager)) {
    tally.endFrame = frame;
    tally.endTurn = manager.gameCtrl.turn;
    tally.endingLine = EndingLine();
    tally.ending = platform::TerminalTextFromCp932(tally.endingLine);
  }
  if (tally.endFrame < 0) return false;
  if (tally.lastLineFrame < 0) {
    const auto& queue = TheDialogWnd().Queue();
    if (queue.empty() || queue.front().text == tally.endingLine) tally.lastLineFrame = frame;
  }
  return tally.lastLineFrame >= 0 && frame >= tally.lastLineFrame + kEndingFrames;
}

std::string DescribeDriverEnding() {
  const WatchTally& tally = Tally();
  if (tally.endFrame < 0) return "";
  return "the game ended at turn " + std::to_string(tally.endTurn) + ": " + tally.ending;
}

std::int32_t DriverTurn() {
  return TheGameManager().gameCtrl.turn;
}

std::string DescribeDriverWatch() {
  std::string alive;
  for (const auto& [id, power] : TheGameManager().gameData.powers) {
    if (id.empty() || !power->alive || power->territories.empty()) continue;
    alive += (alive.empty() ? "" : " ") + platform::TerminalTextFromCp932(id);
  }
  const WatchTally& tally = Tally();
  return "wars " + std::to_string(Wars().count) + ", battles " + std::to_string(Wars().battles) +
         ", captures " + std::to_string(tally.captures) + ", falls " + std::to_string(tally.falls) +
         ", powers " + (alive.empty() ? "-" : alive);
}
