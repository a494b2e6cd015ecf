#pragma once

// The power confirmation panel of the opening map: the power of a clicked
// territory with its flag, name, master, figures, difficulty and
// description, or a story event's title, difficulty, featured characters and
// description. "決定" asks to start the game with it ("power_select" or
// "event_select"); "取消" closes the panel.

#include <array>
#include <cstdint>
#include <string>

#include "campaign/select/ChoiceHooks.h"
#include "core/IntRect.h"
#include "core/Unset.h"
#include "ui/fade/FadeWnd.h"

class GameData;
class PersonSelectWnd;

class PowerSelectWnd : public FadeWnd {
 public:
  static constexpr std::int32_t kDecide = 0;
  static constexpr std::int32_t kCancel = 1;
  static constexpr std::int32_t kHoverDetails = 1000;
  static constexpr std::int32_t kHoverElsewhere = 2000;

  void Setup(GameData& data);
  void AttachTo(GameData& data, ChoiceHooks& hooks, PersonSelectWnd* persons, GameWindow* owner,
                WindowList* player);
  void ShowPower(PowerData& power);
  void Build();

  std::int32_t Close(bool animate) override;
  std::int32_t OnPress(bool left, std::int32_t x, std::int32_t y) override;
  std::int32_t OnClick(std::int32_t x, std::int32_t y) override;
  bool OnHover(std::int32_t x, std::int32_t y) override;
  bool OnLeave() override;

  PowerData* selectablePower = nullptr;
  PowerData* shownPower = nullptr;
  std::int32_t pressedButton = Unset;
  std::int32_t hoverState = Unset;
  IntRect decideRect{90, 380, 195, 410};
  IntRect cancelRect{235, 380, 340, 410};
  IntRect detailLinkRect{};
  std::int32_t faceImage = 0;
  std::int32_t eventFaceImage = 3;

 private:
  void BuildOrdinary(PowerData& power);
  void BuildEvent(PowerData& power);
  void DrawDescription(PowerData& power, const IntRect& area, const IntRect& link);
  std::string Description(PowerData& power) const;
  std::int32_t ButtonAt(const IntPoint& point) const;

  GameData* data_ = nullptr;
  ChoiceHooks* hooks_ = nullptr;
  PersonSelectWnd* persons_ = nullptr;
};
