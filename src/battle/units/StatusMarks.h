#pragma once

// Marks floating over a unit: the icon of its worst bad status, and the
// cry of a retreating unit.

#include <cstdint>
#include <set>

#include "core/Unset.h"
#include "core/image/ChipUV.h"
#include "core/loop/NoDeletedObject.h"
#include "core/view/Chara.h"

class Unit;

// Status codes, also their display priority (the lowest shown): stone,
// paralysis, confusion, silence, illusion, poison, fear.
namespace StatusCode {
inline constexpr std::int32_t Stone = 0;
inline constexpr std::int32_t Paralysis = 1;
inline constexpr std::int32_t Confusion = 2;
inline constexpr std::int32_t Silence = 3;
inline constexpr std::int32_t Illusion = 4;
inline constexpr std::int32_t Poison = 5;
inline constexpr std::int32_t Fear = 6;
}  // namespace StatusCode

class SickFlash : public Chara, public NoDeletedObject {
 public:
  void Attach(Unit& owner);
  void AddStatus(std::int32_t code);
  void RemoveStatus(std::int32_t code);
  void Act() override;
  CharaImage GetChip() override { return CharaImage::Chip(&chip); }
  std::int32_t GetLayer() override { return 3; }
  bool IsShown() const { return shownMark != Unset; }

  Unit* unit = nullptr;
  std::set<std::int32_t> statuses;
  std::int32_t shownMark = Unset;
  ChipUV chip;
};

class RetreatVoice : public Chara, public NoDeletedObject {
 public:
  void Attach(Unit& owner);
  // Waits -start frames, then shows a cry; on the task list until Stop.
  void Start(std::int32_t start);
  void Stop();
  void Act() override;
  CharaImage GetChip() override { return CharaImage::Chip(&chip); }
  std::int32_t GetLayer() override { return 3; }

  Unit* unit = nullptr;
  std::int32_t timer = 0;
  bool running = false;
  ChipUV chip;
};
