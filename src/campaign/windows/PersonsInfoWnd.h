#pragma once

// The persons list: the named persons of the world (power masters and
// talents) as a table of nine sortable columns. The full list holds every
// such person in a territory of any power and the roaming ones; in watch
// mode a person can be chosen to play on. The employer list holds only the
// player's power's persons, one column wide, beside the hiring window: a
// hovered candidate narrows it to those who could hire them, and a hovered
// person becomes the hiring window's employer.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "campaign/windows/InfoWindowLinks.h"
#include "core/IntRect.h"
#include "core/Unset.h"
#include "ui/fade/FadeWnd.h"

class GameData;
class PowerData;
class SpotData;
class StatusWnd;
class UnitData;

class PersonsInfoWnd : public FadeWnd {
 public:
  static constexpr std::int32_t kMaxRows = 400;
  static constexpr std::int32_t kColumns = 9;
  static constexpr std::int32_t kRowHeight = 20;
  static constexpr std::int32_t kFullWidth = 720;
  static constexpr std::int32_t kEmployerWidth = 158;
  static constexpr std::int32_t kHeaderHeight = 48;
  static constexpr std::int32_t kVisibleHeight = 400;
  static constexpr std::int32_t kElsewhere = 1000;
  static constexpr std::int32_t kResetButton = 2000;

  // Column x ranges of the content.
  static const std::array<std::array<std::int32_t, 2>, kColumns>& ColumnSpans();

  // What the list keeps of each person between builds: where it was found
  // and its keys, the previous one breaking ties of the next sort.
  struct PersonCache {
    PowerData* power = nullptr;
    SpotData* spot = nullptr;
    UnitData* leader = nullptr;
    std::int32_t value = 0;
    std::int32_t key = 0;
    std::int32_t previousKey = 0;
  };

  void Setup();
  void Attach(GameWindow* owner, WindowList* player, GameData* data, InfoWindowLinks* links,
              StatusWnd* hoverStatus);
  void Open(bool employerMode);
  void ShowEmployers(UnitData& unit);
  void BuildList(bool rebuild, std::int32_t column, bool descending, UnitData* filterUnit,
                 bool redrawIfOpen);
  // The key of the person for a column.
  std::int32_t SortKey(const UnitData& person, std::int32_t column) const;
  const PersonCache* CacheOf(const UnitData& person) const;

  std::int32_t OnPress(bool left, std::int32_t x, std::int32_t y) override;
  std::int32_t OnClick(std::int32_t x, std::int32_t y) override;
  bool OnHover(std::int32_t x, std::int32_t y) override;
  bool OnLeave() override;

  // Header rectangles in window coordinates.
  IntRect HeaderRect(std::int32_t column) const;
  IntRect ResetRect() const;

  std::int32_t pressedHeader = Unset;
  std::int32_t hoverIndex = Unset;
  bool pressedWithLeft = false;
  bool employerMode = false;
  std::array<IntRect, kMaxRows> rowRects{};
  std::array<UnitData*, kMaxRows> rowUnits{};
  std::vector<UnitData*> persons;
  std::int32_t rowCount = 0;

 private:
  void Join(UnitData& person, PowerData* power, SpotData* spot, UnitData* leader,
            UnitData* filterUnit);
  void Collect(UnitData* filterUnit);
  void Sort(std::int32_t column, bool descending);
  void DrawHeader();
  void DrawHeaderButton(std::int32_t index, bool pressed);
  void DrawRows();
  void Place();
  std::int32_t RowAt(std::int32_t x, std::int32_t y);
  void ShowPersonHover(UnitData& person, std::int32_t markKind);

  GameData* data_ = nullptr;
  InfoWindowLinks* links_ = &NoInfoWindowLinks();
  StatusWnd* hoverStatus_ = nullptr;
  // The title of the employer list, built when the list is.
  std::string title_;
  std::string raceLabel_;
  std::map<std::string, PersonCache> cache_;
};
