#pragma once

// The list of persons that can be played alone on the opening map: the
// masters and named characters of a clicked territory's power, or after a
// click off the territories the roaming persons. A click on a selectable
// row asks to start the game as that person ("person_select").

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "campaign/select/ChoiceHooks.h"
#include "core/IntRect.h"
#include "core/Unset.h"
#include "ui/fade/FadeWnd.h"

class GameData;
class PowerSelectWnd;

class PersonSelectWnd : public FadeWnd {
 public:
  static constexpr std::int32_t kMaxRows = 200;

  void Setup();
  void AttachTo(GameData& data, ChoiceHooks& hooks, PowerSelectWnd& panel, GameWindow* owner,
                WindowList* player);
  // Null lists the roaming persons (as the neutral power's).
  void OpenFor(PowerData* power);
  void Build();
  // The persons the list offers, in their order, before the 200-row cut;
  // the neutral power's roamers standing in politics territories included.
  std::vector<UnitData*> Candidates() const;

  std::int32_t Close(bool animate) override;
  std::int32_t OnPress(bool left, std::int32_t x, std::int32_t y) override;
  std::int32_t OnClick(std::int32_t x, std::int32_t y) override;
  bool OnHover(std::int32_t x, std::int32_t y) override;
  bool OnLeave() override;

  PowerData* listedPower = nullptr;
  UnitData* selectedPerson = nullptr;
  std::vector<UnitData*> rowUnits;
  std::vector<bool> rowSelectable;
  std::int32_t pressedRow = Unset;
  std::int32_t hoverState = Unset;

 private:
  bool Locked() const;
  std::int32_t RowAt(const IntPoint& point) const;

  GameData* data_ = nullptr;
  ChoiceHooks* hooks_ = nullptr;
  PowerSelectWnd* panel_ = nullptr;
  IntRect captionRect_{};
};

// Row k's picture box and name line in content coordinates.
IntRect PersonFaceRect(std::int32_t row);
IntRect PersonNameRect(std::int32_t row);
