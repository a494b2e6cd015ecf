#pragma once

// The menu of options an event script offers: one button per option, 56 px
// apart; from five options on the menu scrolls. The chosen option's index
// (from 0) goes into the script variable the script named; the lock
// "choice" holds the event runtime until an option is clicked.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Unset.h"
#include "ui/frame/FrameWnd.h"
#include "ui/talk/TalkWindowParts.h"

class ChoiceWnd : public FrameWnd {
 public:
  static constexpr std::int32_t kMaxOptions = 50;
  static constexpr std::int32_t kWidth = 400;
  static constexpr std::int32_t kVisibleHeight = 300;
  static constexpr std::int32_t kOptionStep = 56;

  void Setup();
  void Attach(GameWindow* newOwner, WindowList* newPlayer);
  // Shows the options (at most 50; the rest are cut) for the variable,
  // centred on the screen, and takes the lock "choice". An open menu only
  // takes the new options.
  void Open(const std::string& variable, const std::vector<std::string>& options);
  using FrameWnd::Open;
  // Closes the menu and releases the lock.
  virtual void Decide();
  // The option (from 0) goes into the script variable, and the menu closes.
  void Choose(std::int32_t option);

  bool IsModal() override { return true; }
  bool ActsWhilePaused() override { return true; }
  bool ActsWhileLocked() override { return true; }
  std::int32_t OnPress(bool left, std::int32_t x, std::int32_t y) override;
  std::int32_t OnClick(std::int32_t x, std::int32_t y) override;
  bool OnHover(std::int32_t x, std::int32_t y) override;
  bool OnLeave() override;

  std::int32_t pressed = Unset;
  std::int32_t hovered = Unset;
  std::int32_t optionCount = 0;
  std::string resultVariable;
  std::array<IntRect, kMaxOptions> optionRects{};
  std::array<std::string, kMaxOptions> optionTexts{};

 private:
  std::int32_t OptionAt(std::int32_t x, std::int32_t y);
  void PaintOption(std::int32_t index, bool down);
  talk::PaintItem Painter();
};

ChoiceWnd& TheChoiceWnd();
