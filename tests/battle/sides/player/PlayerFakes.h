/*
 * Lets a test steer the controller through plain public fields and read back what it did. Queries
 * return those fields and leave no line in the log, so an expected log lists actions only.
 * FakeFlow, FakeTalk and FakeScreens hold a reference to a log owned by the test, which must
 * outlive them; sharing one log keeps the order across different links visible. FakeDialog and
 * FakeKeys have no log: the first keeps its requests and counters, the second two flags.
 */
#pragma once

// Recording stand-ins for what the player's controller reaches through its
// links: the game flow, the dialog window, the talk windows, the screen
// handlers and the reply targets. Each call is written into one shared log
// as a short line, so that a test compares what happened in which order.

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/sides/player/Player.h"
#include "core/IntRect.h"
#include "ui/frame/FrameWnd.h"

namespace playertest {

using Log = std::vector<std::string>;

// The defaults give mode 1 and turn 1 with a power but no hero, no battle running and nothing
// waiting, so a test sets only the fields it departs from.
class FakeFlow : public PlayerFlow {
 public:
  explicit FakeFlow(Log& log) : log_(log) {}
  std::int32_t PlayMode() const override { return mode; }
  bool IsBattleRunning() const override { return battleRunning; }
  bool IsMessageWaiting() const override { return messageWaiting; }
  // Stored without a log line, so IsMessageWaiting gives the value back and expected logs need not
  // mention it.
  void SetMessageWaiting(bool waiting) override { messageWaiting = waiting; }
  bool IsEventBusy() const override { return eventBusy; }
  std::int32_t CurrentTurn() const override { return turn; }
  IntRect FieldRect() const override { return field; }
  bool HasPlayerPower() const override { return hasPower; }
  bool HasHero() const override { return hasHero; }
  bool IsGameCleared() const override { return cleared; }
  void ClearSpotMarks() override { log_.push_back("ClearSpotMarks"); }
  void ResetHeroFlags() override { log_.push_back("ResetHeroFlags"); }
  void ResetEventStack() override { log_.push_back("ResetEventStack"); }
  void ReloadScripts() override { log_.push_back("ReloadScripts"); }
  // The line is logged before the save can fail, so a failed attempt shows in the log too.
  void AutoSave() override {
    log_.push_back("AutoSave");
    // A non-empty saveError makes the save throw. The throw comes before autoSaveTurn is written,
    // so AutoSaveTurn() keeps its earlier value, as after a save that never finished.
    if (!saveError.empty()) throw std::runtime_error(saveError);
    autoSaveTurn = turn;
  }
  std::int32_t AutoSaveTurn() const override { return autoSaveTurn; }
  HeroMusic HeroBgm() const override { return music; }
  // The name is ignored: whoever speaks gets the one picture set in the field.
  SpeakerPicture TalkPicture(const std::string&) const override { return picture; }
  // The fallback stands in only for a missing key; a key stored with an empty string returns that
  // empty string.
  std::string ContextString(const std::string& key, const std::string& fallback) const override {
    const auto it = strings.find(key);
    return it != strings.end() ? it->second : fallback;
  }
  // As with the strings, a stored 0 counts as present and wins over the fallback.
  std::int32_t ContextInt(const std::string& key, std::int32_t fallback) const override {
    const auto it = ints.find(key);
    return it != ints.end() ? it->second : fallback;
  }
  bool IsPowerTurnShown() const override { return powerTurnShown; }
  // Only logs. powerTurnShown stays as it was, so a test that needs the window to count as shown
  // must set the field itself; the same goes for the hero's turn and heroTurnShown.
  void ShowPowerTurn() override { log_.push_back("ShowPowerTurn"); }
  bool IsHeroTurnShown() const override { return heroTurnShown; }
  void StartHeroTurn() override { log_.push_back("StartHeroTurn"); }
  HeroTurnFacts HeroTurn() const override { return hero; }
  void SetGovernor(bool on) override { log_.push_back(on ? "Governor on" : "Governor off"); }
  void ShowHeroTurn() override { log_.push_back("ShowHeroTurn"); }
  // Returns the preset counts unchanged on each call, so they stay in force for later turn ends
  // until the test replaces them.
  TurnEndCounts EndTurn() override {
    log_.push_back("EndTurn");
    return counts;
  }
  std::int32_t TrainingLevel() const override { return trainingLevel; }
  bool IsTurnDelegated() const override { return delegated; }
  // Compares addresses, not contents. While ownPower is left null, a null side matches and a real
  // one does not.
  bool IsOwnDefence(const PowerData* side) const override { return side == ownPower; }
  void CloseStrategyWindows(bool alsoMenus) override {
    log_.push_back(alsoMenus ? "CloseStrategyWindows menus" : "CloseStrategyWindows");
  }

  std::int32_t mode = 1;
  bool battleRunning = false;
  bool messageWaiting = false;
  bool eventBusy = false;
  std::int32_t turn = 1;
  IntRect field{0, 0, 4000, 3000};
  bool hasPower = true;
  bool hasHero = false;
  bool cleared = false;
  std::string saveError;
  // Unset until an AutoSave call succeeds, then the value turn had at that moment.
  std::int32_t autoSaveTurn = Unset;
  HeroMusic music;
  SpeakerPicture picture;
  std::map<std::string, std::string> strings;
  std::map<std::string, std::int32_t> ints;
  bool powerTurnShown = false;
  bool heroTurnShown = false;
  HeroTurnFacts hero;
  TurnEndCounts counts;
  std::int32_t trainingLevel = 0;
  bool delegated = false;
  const PowerData* ownPower = nullptr;

 private:
  Log& log_;
};

// The dialog queue as a list of requests and one waiting answer.
class FakeDialog : public DialogQueue {
 public:
  FrameWnd* Window() override { return window; }
  // Without a window there is nothing to attach, so tests that don't need a real dialog window can
  // leave the field null.
  void Attach(GameWindow* owner, WindowList* player) override {
    if (window != nullptr) window->Attach(owner, player);
  }
  // Only records the request. Neither pending nor key changes, so a question raised by the
  // controller does not wait for an answer until the test sets key and answer.
  void Request(const DialogRequestArgs& request) override { requests.push_back(request); }
  // A key left untaken keeps the queue pending even when the pending flag is off.
  bool IsPending() const override { return pending || !key.empty(); }
  // Answer 0 means not answered yet: key "war" with answer 0 is pending but has no waiting answer.
  bool HasWaitingAnswer() const override { return !key.empty() && answer != 0; }
  std::int32_t WaitingAnswer() const override { return answer; }
  // With key "war", asking for "prewar" returns false and leaves the key, asking for "war" clears
  // it and returns true, and asking for an empty string clears it but returns false. The answer
  // field is not reset, so WaitingAnswer() can still be read after the key is taken.
  bool TakeAnswer(const std::string& wanted) override {
    // This check must come before the comparison: with no key waiting, an empty wanted string
    // would equal the empty key and count as a taken answer.
    if (wanted.empty()) {
      key.clear();
      return false;
    }
    if (wanted != key) return false;
    key.clear();
    return true;
  }
  void PressConfirm() override { ++confirms; }
  bool IsAsking() const override { return asking; }
  // Turns asking off as well as counting, so IsAsking() reports the question as settled from then
  // on.
  void AnswerFirst() override {
    asking = false;
    ++firstAnswers;
  }

  FrameWnd* window = nullptr;
  bool asking = false;
  int firstAnswers = 0;
  std::vector<DialogRequestArgs> requests;
  bool pending = false;
  std::string key;
  std::int32_t answer = 0;
  int confirms = 0;
};

// Three picture slots and a message window that may be a real window.
class FakeTalk : public TalkWindows {
 public:
  explicit FakeTalk(Log& log) : log_(log) {}
  FrameWnd* MessageWindow() override { return message; }
  // The line joins text and name with a slash, so text "hi" from "ann" reads "SetMessage hi /
  // ann".
  void SetMessage(const std::string& text, const std::string& name) override {
    log_.push_back("SetMessage " + text + " / " + name);
  }
  bool HasNextPage() const override { return nextPage; }
  bool ShowsUnreadTalk() const override { return unreadTalk; }
  void CloseMessage() override { log_.push_back("CloseMessage"); }
  void ShowName(const std::string& name) override { log_.push_back("ShowName " + name); }
  void CloseName() override { log_.push_back("CloseName"); }
  IntRect MessageHomeRect() const override { return home; }
  std::int32_t PictureCount() const override { return 3; }
  // The index is not checked; it must be 0 to 2, within PictureCount().
  std::int32_t PictureFlags(std::int32_t i) const override { return flags[i]; }
  std::string PictureName(std::int32_t i) const override { return names[i]; }
  // Keeps the slot's flags and name as well as logging, so that PictureFlags and PictureName agree
  // with the last call. Position is only logged: slot 1, name "ann", flags 0 at 10,20 gives
  // "ShowPicture 1 ann 0 10,20".
  void ShowPicture(std::int32_t i, const std::string& name, std::int32_t f, std::int32_t x,
                   std::int32_t y) override {
    flags[i] = f;
    names[i] = name;
    log_.push_back("ShowPicture " + std::to_string(i) + " " + name + " " + std::to_string(f) + " " +
                   std::to_string(x) + "," + std::to_string(y));
  }
  // Puts the slot back to its starting state, Unset flags and an empty name, so a closed slot
  // reads like one never used.
  void ClosePicture(std::int32_t i) override {
    flags[i] = Unset;
    names[i].clear();
    log_.push_back("ClosePicture " + std::to_string(i));
  }
  void SetPictureAnchor(std::int32_t percent) override {
    log_.push_back("Anchor " + std::to_string(percent));
  }

  FrameWnd* message = nullptr;
  bool nextPage = false;
  bool unreadTalk = false;
  IntRect home{100, 400, 700, 560};
  // The array sizes here and in names must match the 3 that PictureCount() returns.
  std::int32_t flags[3] = {Unset, Unset, Unset};
  std::string names[3];

 private:
  Log& log_;
};

// Each handler logs its bare name, which shows which screen's input ran in a frame and, by its
// absence, which did not.
class FakeScreens : public ScreenInput {
 public:
  explicit FakeScreens(Log& log) : log_(log) {}
  void HandleTitleMenu() override { log_.push_back("TitleMenu"); }
  void HandleStrategyInput() override { log_.push_back("StrategyInput"); }
  void HandleBattleInput() override { log_.push_back("BattleInput"); }
  void HandleBattleKeys() override { log_.push_back("BattleKeys"); }
  void HandleScenarioSelect() override { log_.push_back("ScenarioSelect"); }
  void HandlePowerSelect() override { log_.push_back("PowerSelect"); }
  // Keeps only the latest position and logs nothing, so moving the dot does not disturb tests that
  // compare the whole log.
  void MoveViewDot(std::int32_t x, std::int32_t y) override { dot = {x, y}; }
  void SizeViewDot(std::int32_t w, std::int32_t h) override { dotSize = {w, h}; }
  IntPoint dot{Unset, Unset};
  IntPoint dotSize{Unset, Unset};

 private:
  Log& log_;
};

class FakeKeys : public KeyInput {
 public:
  bool CtrlOrShift() const override { return ctrl; }
  // Reports one press once: the flag is cleared as it is read, so a second call returns false
  // until the test sets it again. ctrl, in contrast, stays on like a held key.
  bool TakeEnter() override {
    const bool was = enter;
    enter = false;
    return was;
  }
  bool ctrl = false;
  bool enter = false;
};

}  // namespace playertest
