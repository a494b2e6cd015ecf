#pragma once

// The scenario lists of the selection screen when it is not shown as discs:
// one list, or two sharing the height by the setting "scenario_select2",
// left of the screen centre. Pointing at a row shows its description in the
// prologue window; clicking it starts a new game of that scenario.

#include <array>
#include <cstdint>
#include <string>

#include "core/IntRect.h"
#include "core/Unset.h"
#include "ui/fade/FadeWnd.h"

class GameData;
class ScenarioTextWnd;

// What choosing a row does around the list.
class ScenarioListHooks {
 public:
  virtual ~ScenarioListHooks() = default;
  virtual void HelpClosed() {}
  // The pending scenario set, the prologue closed and the fade to the
  // loading scene started with "decide1".
  virtual void StartScenario(const std::string& /*scenario*/) {}
};

class ScenarioSelectWnd : public FadeWnd {
 public:
  static constexpr std::int32_t kMaxRows = 50;

  void Setup();
  void AttachTo(GameData& data, ScenarioTextWnd& prologue, ScenarioListHooks& hooks,
                GameWindow* owner, WindowList* player);
  // Builds the rows of the group and flies in (or redraws when open). The
  // second list's top is the first one's resting bottom.
  void OpenList(bool secondGroup, const ScenarioSelectWnd* firstList);
  void BuildList();

  std::int32_t OnPress(bool left, std::int32_t x, std::int32_t y) override;
  std::int32_t OnClick(std::int32_t x, std::int32_t y) override;
  bool OnHover(std::int32_t x, std::int32_t y) override;
  bool OnLeave() override;

  std::int32_t pressedRow = Unset;
  std::int32_t hoveredRow = Unset;
  bool group = false;
  std::array<IntRect, kMaxRows> rowRects{};
  std::array<std::string, kMaxRows> rowScenarios{};
  std::int32_t rowCount = 0;

 private:
  std::int32_t RowAt(std::int32_t x, std::int32_t y);

  GameData* data_ = nullptr;
  ScenarioTextWnd* prologue_ = nullptr;
  ScenarioListHooks* hooks_ = nullptr;
  IntRect captionRect_{};
};

// Forgets the rows' font (tests, shutdown).
void ResetScenarioListFont();
