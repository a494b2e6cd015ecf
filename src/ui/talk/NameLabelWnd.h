#pragma once

// The small label naming the speaker above the top-right corner of the talk
// box, with the speaker's help text (a title or description) at its left
// when there is one.

#include <cstdint>
#include <string>

#include "ui/MsgMark.h"
#include "ui/fade/FadeWnd.h"

class NameLabelWnd : public FadeWnd, public MsgMark {
 public:
  static constexpr std::int32_t kMaxWidth = 480;
  static constexpr std::int32_t kHeight = 20;
  // The room left of and right of the texts.
  static constexpr std::int32_t kTextInset = 32;

  void Setup();
  void Attach(GameWindow* newOwner, WindowList* newPlayer);
  // Shows the name against the talk box's resting place; a new name grows
  // the label in place, the same name only redraws it.
  void ShowName(const std::string& name);

  std::string labelName;
  std::uint32_t nameColour = 0;
  std::uint32_t helpColour = 0;

 private:
  void DrawLabel(const std::string& name);
};

NameLabelWnd& TheNameLabelWnd();
