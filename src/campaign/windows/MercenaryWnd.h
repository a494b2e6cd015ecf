#pragma once

// The hiring window: candidates for an employer, one row each (icon, name,
// price or status), coloured by whether they can be hired now. Two global
// instances: the unit-mode window hires for a unit in that unit's
// territory; the territory window lists a territory's (or the whole
// realm's) roamers, for an employer or none. Building the list lives in
// MercenaryList.cpp, hiring (the release on a row) in MercenaryHire.cpp.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Directions.h"
#include "core/IntRect.h"
#include "core/Unset.h"
#include "ui/fade/FadeWnd.h"
#include "ui/frame/FixedTexts.h"
#include "world/unit/UnitData.h"

class CampaignWindowLinks;
class GameData;
class PowerData;
class SpotData;

class MercenaryWnd : public FadeWnd {
 public:
  static constexpr std::int32_t kRowCapacity = 100;
  static constexpr std::int32_t kRowHeight = 56;
  static constexpr std::int32_t kWidth = 300;
  static constexpr std::int32_t kVisibleHeight = 408;
  static constexpr std::int32_t kHeaderHeight = 40;
  // The hovered item while the pointer is inside on no row.
  static constexpr std::int32_t kLegend = 1000;

  // How a row is shown, by whether and why it can be hired.
  enum class RowClass { Plain, NoFunds, Unwilling, TooFar };

  struct Row {
    IntRect icon;
    // The icon with the name and the status line beside it: where the row
    // takes the mouse.
    IntRect area;
    std::int32_t price = 0;
    bool hireable = false;
    bool existing = false;
    RowClass rowClass = RowClass::Plain;
  };

  // The window table's one-time set-up, the same for both instances.
  void Setup();
  // Every change of screen: nothing pressed or hovered, the mode, no rows.
  // The partner is the other instance (opening one may close the other).
  void Attach(GameWindow* owner, WindowList* player, GameData* data, CampaignWindowLinks* links,
              bool unitMode, MercenaryWnd* partner);

  // Opens (or refreshes) the window for the employer and territory; the
  // origin is a screen point to fly in from.
  void Open(UnitData* unit, SpotData* spot, std::optional<IntPoint> origin);
  // The territory window only: open again with another employer.
  void RetargetEmployer(UnitData* unit);
  // With onlyIfOpen nothing happens to a closed window; otherwise the list
  // is built and, when asked, shown.
  void BuildList(bool onlyIfOpen);

  std::int32_t Close(bool animate) override;
  std::int32_t OnPress(bool left, std::int32_t x, std::int32_t y) override;
  std::int32_t OnClick(std::int32_t x, std::int32_t y) override;
  bool OnHover(std::int32_t x, std::int32_t y) override;
  bool OnLeave() override;

  // The row whose area holds the content point, or -1.
  std::int32_t RowAt(const IntPoint& content) const;
  // The caption as last drawn, and its colour.
  const std::string& Caption() const { return caption_; }
  std::uint32_t CaptionColour() const { return captionColour_; }
  // A row's status line as last drawn.
  const std::string& StatusLine(std::int32_t row) const { return statusLines_.At(row); }
  bool IsUnitMode() const { return unitMode; }

  UnitData* employer = nullptr;
  SpotData* spot = nullptr;
  // An existing unit's instance id, or a definition name + "+tmp".
  FixedTexts<kRowCapacity> names;
  std::array<Row, kRowCapacity> rows{};
  std::int32_t rowCount = 0;
  std::int32_t pressedRow = Unset;
  std::int32_t hoveredRow = Unset;
  bool pressedWithLeft = true;
  bool unitMode = false;

 private:
  // ---- MercenaryWnd.cpp ----
  void Place();
  void DrawCaption();
  bool HoverWithoutEmployer(std::int32_t row, std::int32_t x, std::int32_t y);
  bool HoverWithEmployer(std::int32_t row, std::int32_t x, std::int32_t y);
  std::string LoyaltyHint(UnitData& unit);
  bool ShowLegend();

  // ---- MercenaryList.cpp ----
  // What a build and a hire read of the world, computed once.
  struct Flags {
    bool heroPhase = false;
    bool politics = false;
    PowerData* buyer = nullptr;
    std::int32_t funds = 0;
    bool wholeRealm = false;
    bool connected = false;
    bool party = false;
    bool freeAgentEmployer = false;
    // The employer's territory and those within its employment range.
    std::vector<SpotData*> reach;
  };
  Flags ComputeFlags() const;
  bool Reachable(const Flags& flags, const UnitData& candidate) const;
  void GatherExisting(const Flags& flags, std::vector<std::string>& names,
                      std::vector<UnitData*>& units) const;
  void GatherDefinitions(const Flags& flags, std::vector<std::string>& names) const;
  void MakeRow(const Flags& flags, std::int32_t index, const std::string& name, bool existing);
  void ClassifyRow(const Flags& flags, Row& row, UnitData& candidate) const;
  void DrawRow(std::int32_t index, UnitData& candidate);

  // ---- MercenaryHire.cpp ----
  struct HireState;
  void Hire(std::int32_t row);
  // One pass: false when the passes end.
  bool HirePass(std::int32_t row, HireState& state);
  void AfterHiring(const HireState& state);
  void HirePolitics(UnitData& candidate, bool created, HireState& state);
  void HireMercenary(UnitData& candidate, HireState& state);
  void Refuse(const std::string& text, UnitData* created, HireState& state);

  GameData* data_ = nullptr;
  CampaignWindowLinks* links_ = nullptr;
  MercenaryWnd* partner_ = nullptr;
  IntRect captionRect_;
  std::string caption_;
  std::uint32_t captionColour_ = 0;
  FixedTexts<kRowCapacity> statusLines_;
  // Definition rows are drawn from this record, built afresh for each row.
  UnitData rowRecord_;
  // What the hover status window shows for a definition row: a record of
  // this window's own, which no rebuild of the list replaces.
  UnitData hoverRecord_;
};
