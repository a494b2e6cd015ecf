/*
 * Builds a linked and reset Player for each test and takes it down before the world it runs on.
 * The fakes are members of the fixture, so a test changes their fields and reads the shared log
 * directly while the controller holds pointers to them. ReplyLog turns the calls that dialog
 * replies lead to into log lines, with arguments as suffixes.
 */
#pragma once

// A player's controller on the window tests' small world, linked to the
// recording stand-ins of PlayerFakes.h.

#include <memory>

#include "PlayerFakes.h"
#include "UiTestSupport.h"
#include "battle/sides/player/Player.h"
#include "core/loop/GameWindow.h"
#include "core/view/GameMouse.h"

namespace playertest {

// A flag shows as an added word and a number as digits: DelegateTurn(true) gives "DelegateTurn
// stay", Propose(1) gives "Propose 1".
class ReplyLog : public ReplyTargets {
 public:
  explicit ReplyLog(Log& log) : log_(log) {}
  void DelegateTurn(bool unitsStay) override {
    log_.push_back(unitsStay ? "DelegateTurn stay" : "DelegateTurn");
  }
  // Hands back the preset messages, which the replies then raise as notices; the default empty
  // list stands for a retreat with nothing to report.
  std::vector<std::string> RetreatSelected() override {
    log_.push_back("RetreatSelected");
    return retreatMessages;
  }
  void StartWar(bool simulate) override {
    log_.push_back(simulate ? "StartWar simulate" : "StartWar");
  }
  void OpenSortie() override { log_.push_back("OpenSortie"); }
  void SetupBattle() override { log_.push_back("SetupBattle"); }
  void DismissUnit() override { log_.push_back("DismissUnit"); }
  void MakeDirectVassal() override { log_.push_back("MakeDirectVassal"); }
  void Propose(std::int32_t kind) override { log_.push_back("Propose " + std::to_string(kind)); }
  // For kind 1 accepted the line is "Answer 1 yes".
  void AnswerProposal(std::int32_t kind, bool accepted) override {
    log_.push_back("Answer " + std::to_string(kind) + (accepted ? " yes" : " no"));
  }
  void PenalizeBrokenSupport() override { log_.push_back("PenalizeBrokenSupport"); }
  void CollectSupport() override { log_.push_back("CollectSupport"); }
  void RaiseArmies() override { log_.push_back("RaiseArmies"); }
  void ChangeAskerFriendship(std::int32_t change) override {
    log_.push_back("Friendship " + std::to_string(change));
  }
  void RequestAlliedSupport() override { log_.push_back("RequestAlliedSupport"); }
  void AcceptEmployOffer() override { log_.push_back("AcceptEmployOffer"); }
  // Fixed, because the expected notice texts contain this name.
  std::string HeroName() const override { return "Ann"; }
  bool HeroIsFreeAgent() const override { return freeAgent; }
  std::int32_t HeroArbeit() const override { return arbeit; }
  // Logs the mode without storing it, so HeroArbeit() keeps returning what the test put in arbeit.
  void SetHeroArbeit(std::int32_t mode) override {
    log_.push_back("Arbeit " + std::to_string(mode));
  }
  void Roam() override { log_.push_back("Roam"); }
  void RaiseFlag() override { log_.push_back("RaiseFlag"); }
  void EnterDungeon() override { log_.push_back("EnterDungeon"); }
  void ReleasePlayer(bool keep) override {
    log_.push_back(keep ? "ReleasePlayer keep" : "ReleasePlayer");
  }
  void StartNewGame(std::int32_t choice) override {
    log_.push_back("NewGame " + std::to_string(choice));
  }
  void TakeOffItem() override { log_.push_back("TakeOffItem"); }
  void EraseSelectedPolitics() override { log_.push_back("ErasePolitics"); }

  std::vector<std::string> retreatMessages;
  bool freeAgent = false;
  std::int32_t arbeit = 0;

 private:
  Log& log_;
};

class PlayerTest : public uitest::UiTest {
 protected:
  // The base sets up the window world first, since the mouse and the player are both placed on its
  // manager.
  void SetUp() override {
    UiTest::SetUp();
    // The window holds a plain pointer, so the fixture owns the mouse and TearDown deletes it.
    manager_.window.mouse = new GameMouse(kW, kH);
    ctl_ = std::make_unique<Player>(manager_);
    ctl_->Link({&flow, &dialog, &talk, &screens, &replies, &keys});
    // Comes after Link because Reset attaches the dialog, which it reaches through the links.
    ctl_->Reset();
  }
  // Runs in the reverse order of SetUp: the player goes while the mouse, the window and the fakes
  // still exist.
  void TearDown() override {
    ctl_.reset();
    delete manager_.window.mouse;
    // Cleared so that the base teardown does not find a pointer to the deleted mouse.
    manager_.window.mouse = nullptr;
    UiTest::TearDown();
  }
  Player& P() { return *ctl_; }
  GameMouse& Mouse() { return *manager_.window.mouse; }

  // Declared ahead of the fakes that bind to it, so it is constructed before them and destroyed
  // after them.
  Log log;
  FakeFlow flow{log};
  FakeDialog dialog;
  FakeTalk talk{log};
  FakeScreens screens{log};
  ReplyLog replies{log};
  FakeKeys keys;
  std::unique_ptr<Player> ctl_;
};

}  // namespace playertest
