/*
 * Stands in for the game flow by counting the world's calls and keeping its messages, so that a
 * test can check afterwards what was asked. Assigning a fresh object sets the counts back to zero.
 */
#pragma once

// Game-flow links that record what the world asked of them; the save
// sections keep the stand-in layout.

#include <array>
#include <string>
#include <vector>

#include "world/game/GameFlowLinks.h"

namespace worldtest {

class FakeFlowLinks : public GameFlowLinks {
 public:
  void ResetTurn() override { ++turnResets; }
  void StartTurns() override { ++turnStarts; }
  void RequestMapRebuild() override { ++mapRebuilds; }
  void ResetEventStack() override { ++eventStackResets; }
  // Only the first text is kept; messages[i] and numbers[i] belong to the same call.
  void QueueWorldMessage(const std::array<std::string, 4>& texts, std::int32_t number) override {
    messages.push_back(texts[0]);
    numbers.push_back(number);
  }
  void ResumeAfterLoad() override { ++resumes; }
  void LoadTurnSection(std::istream& in, bool skip) override {
    // The base reads first, so a read that throws is not counted.
    GameFlowLinks::LoadTurnSection(in, skip);
    (skip ? skippedTurnReads : turnReads)++;
  }

  int turnResets = 0, turnStarts = 0, mapRebuilds = 0, eventStackResets = 0, resumes = 0;
  int turnReads = 0, skippedTurnReads = 0;
  std::vector<std::string> messages;
  std::vector<std::int32_t> numbers;
};

}  // namespace worldtest
