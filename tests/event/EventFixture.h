#pragma once

// A runtime over a fresh game data: scripts are written in UTF-8, parsed
// into the database, and events are stepped until their frames are gone.
// The world records are real records: blank ones that a test registers
// under an id, or records built from the scenario's definitions.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "event/EventRunner.h"
#include "event/services/BattleQueries.h"
#include "event/services/RecordQueries.h"
#include "event/services/ScreenServices.h"
#include "script/GameData.h"

namespace eventtest {

// UTF-8 to code page 932.
std::string Cp(std::string_view utf8);

// The windows: records what the runtime asked for.
class FakeScreen : public ScreenServices {
 public:
  bool IsDialogPending() const override { return dialogPending; }
  void EndMessage(bool closeAll) override { calls.push_back(closeAll ? "end-all" : "end"); }
  void JumpTo(std::int32_t x, std::int32_t y) override {
    calls.push_back("jump " + std::to_string(x) + " " + std::to_string(y));
  }
  void JumpToCentre(std::int32_t x, std::int32_t y) override {
    calls.push_back("jump-centre " + std::to_string(x) + " " + std::to_string(y));
  }
  void ScrollTo(std::int32_t x, std::int32_t y) override {
    calls.push_back("scroll " + std::to_string(x) + " " + std::to_string(y));
  }
  void ScrollToCentre(std::int32_t x, std::int32_t y) override {
    calls.push_back("scroll-centre " + std::to_string(x) + " " + std::to_string(y));
  }
  IntPoint ViewOrigin() const override { return origin; }
  void SetScrollEasing(double easing) override {
    calls.push_back("easing " + std::to_string(static_cast<int>(easing)));
  }
  void SetZoomTarget(std::int32_t zoom) override {
    calls.push_back("zoom " + std::to_string(zoom));
  }
  bool IsScrolling() const override { return scrolling; }
  void StartFadeOut(std::int32_t scene, std::int32_t frames) override {
    calls.push_back("fade " + std::to_string(scene) + " " + std::to_string(frames));
  }
  void StartTitleCard(const std::string& text, std::int32_t scene) override {
    calls.push_back("card " + text + " " + std::to_string(scene));
  }
  void OpenDialog(const std::string& text, const std::string& key, std::int32_t kind,
                  std::int32_t value) override {
    calls.push_back("dialog " + text + " " + key + " " + std::to_string(kind) + " " +
                    std::to_string(value));
  }
  void ShowTalk(const std::string& text, const std::string& face,
                const std::string& speaker) override {
    calls.push_back("talk " + text + "|" + face + "|" + speaker);
  }
  void OpenDialogEx(const std::string& text, const std::string& key, std::int32_t kind,
                    const std::string& face, std::int32_t value, const std::string& sound,
                    const std::string& variable) override {
    calls.push_back("dialogex " + text + "|" + key + "|" + std::to_string(kind) + "|" + face + "|" +
                    std::to_string(value) + "|" + sound + "|" + variable);
  }
  void OpenSelectDialog(const std::string& key, const std::string& text) override {
    calls.push_back("select " + key + " " + text);
  }
  void ShowPicture(std::int32_t y, const std::string& name, std::int32_t anchor,
                   std::int32_t x) override {
    calls.push_back("picture " + std::to_string(y) + " " + name + " " + std::to_string(anchor) +
                    " " + std::to_string(x));
  }
  void HidePicture(const std::string& name) override { calls.push_back("hide " + name); }
  IntRect MessageRect() const override { return messageRect; }
  void SetHeroMusicOn(bool on) override { heroMusic = on; }
  bool IsHeroMusicOn() const override { return heroMusic; }
  IntRect messageRect{0, 400, 800, 600};
  IntPoint origin{0, 0};
  bool heroMusic = false;
  bool dialogPending = false;
  bool scrolling = false;
  std::vector<std::string> calls;
};

// The runtime with the game flow's fall of a power recorded.
class TestRunner : public EventRunner {
 public:
  void DestroyPower(PowerData& power) override { destroyed.push_back(&power); }
  std::vector<PowerData*> destroyed;
};

class EventTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Parses a script text; fails the test on a syntax error.
  void Load(std::string_view utf8Script);
  // Starts the event and steps until the stack is empty; the number of
  // stepper calls. Fails after the limit.
  std::int32_t RunEvent(const std::string& name, std::int32_t limit = 1000);
  // Steps until the stack is empty; the number of calls.
  std::int32_t RunToEnd(std::int32_t limit = 1000);
  // Runs the statements as the body of a fresh event until it ends; the
  // text of the error it raised, empty for none.
  std::string Run(const std::string& statements);
  // The local "trace" joined with spaces.
  std::string Trace() const;
  // The number of the script variable.
  std::int32_t Var(const std::string& name) { return data.GetVar(name).number; }

  // Blank records registered in the game data under their ids.
  PowerData* AddPower(const std::string& id);
  UnitData* AddUnit(const std::string& id);
  SpotData* AddSpot(const std::string& id);

  GameData data;
  FakeScreen screen;
  TestRunner runner;

 private:
  int statementEvents_ = 0;
};

}  // namespace eventtest
