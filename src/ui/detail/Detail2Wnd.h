#pragma once

// The large companion of the detail window: a unit's full-body view, its
// picture standing on the left half and its name, help, face and
// description on the right, over the unit's own background picture when it
// names one. Used instead of the detail window when the context's
// "fullbody_detail" and the unit's "picture_detail" are both "on". It fades
// in where it stands, in the middle of the screen, and never takes the
// mouse.

#include <cstdint>

#include "ui/detail/DetailLook.h"
#include "ui/fade/FadeWnd.h"

class UnitData;

class Detail2Wnd : public FadeWnd {
 public:
  static constexpr std::int32_t kMaxWidth = 900;
  static constexpr std::int32_t kMaxHeight = 700;

  void Setup();
  void Attach(GameWindow* newOwner, WindowList* newPlayer);
  bool AcceptsInput() override { return false; }

  void ShowUnit(UnitData& unit);
  void DrawUnit(UnitData& unit);

  DetailLook look;
};

Detail2Wnd& TheDetail2Wnd();
