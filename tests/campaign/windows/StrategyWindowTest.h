#pragma once

// The strategy windows' small world: script text read into the game data,
// the interface fonts, and the windows' links recording what they ask of
// the rest of the game.

#include <memory>
#include <string>
#include <vector>

#include "MapFixture.h"
#include "campaign/windows/StrategyWindowLinks.h"
#include "campaign/windows/WindowDrawing.h"
#include "platform/sys/TextCodec.h"
#include "ui/frame/FrameWnd.h"

namespace windowtest {

// Every request, in order, as "kind detail" with the texts in UTF-8.
class RecordingLinks : public StrategyWindowLinks {
 public:
  void AskDecision(const std::string& text, const std::string& key) override {
    Say("ask " + key + " " + Utf8(text));
  }
  void ShowError(const std::string& text) override { Say("error " + Utf8(text)); }
  void ShowNotice(const std::string& text, std::int32_t value, const std::string& sound) override {
    Say("notice " + std::to_string(value) + (sound.empty() ? "" : " " + sound) + " " + Utf8(text));
  }
  void ShowHelp(const std::string& text) override { help = Utf8(text); }
  void CloseHelp() override { help.clear(); }
  void CloseStrategyWindows() override { Say("close strategy windows"); }
  void CloseSpotWindows() override { Say("close rosters"); }
  bool IsWarWindowOpen() const override { return warOpen; }
  void OpenHiring(UnitData& unit, SpotData* spot, std::int32_t, std::int32_t) override;
  void OpenTools(std::int32_t, std::int32_t) override { Say("tools"); }
  void ShowStatus(UnitData& unit) override;
  const UnitData* StatusUnit() const override { return statusUnit; }
  void OpenPowersList(const IntRect&) override { Say("powers list"); }
  PowerData* PickedPower() const override { return picked; }
  void ProposeFriendship(PowerData& target, PowerData& proposer) override;
  void ProposeAlliance(PowerData& target, PowerData& proposer) override;
  void ProposeJointFront(PowerData& proposer, PowerData& ally, PowerData& enemy) override;
  void SetupHeroBattle(SpotData& spot, UnitData& hero) override;

  void Say(const std::string& line) { said.push_back(line); }
  static std::string Utf8(const std::string& cp932) { return platform::Cp932ToUtf8(cp932); }

  std::vector<std::string> said;
  std::string help;
  bool warOpen = false;
  const UnitData* statusUnit = nullptr;
  PowerData* picked = nullptr;
};

class StrategyWindowTest : public maptest::MapTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A press and a release at a content point of the window.
  static std::int32_t Press(FrameWnd& window, IntPoint content, bool left = true);
  static void Click(FrameWnd& window, IntPoint content, bool left = true);
  // The content surface's pixels, to compare two drawings.
  static std::vector<std::uint32_t> ContentPixels(const FrameWnd& window) {
    const auto& bitmap = window.ContentSurface().bitmap;
    const std::size_t count =
        static_cast<std::size_t>(bitmap.widthBytes / 4) * static_cast<std::size_t>(bitmap.height);
    return {bitmap.bits, bitmap.bits + count};
  }
  static IntPoint Middle(const IntRect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  std::string Utf8(const std::string& cp932) { return platform::Cp932ToUtf8(cp932); }

  RecordingLinks links_;
};

}  // namespace windowtest
