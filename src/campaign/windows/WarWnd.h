#pragma once

// The war window: where the player prepares a battle on the strategy map, an
// attack on another power's territory or reinforcements asked for by an
// ally or by an invaded territory of the player's. Troops are registered by
// dragging them from the rosters of the ringed sortie territories into it,
// removed with a right click, and sent with the sortie button, whose
// decision hands the target and the registered troops, in the order they
// were registered, to the war flow.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/IntRect.h"
#include "core/Unset.h"
#include "flow/WarDeclaration.h"
#include "ui/fade/FadeWnd.h"

class GameData;
class RosterLinks;
class Spot;
class SpotData;
class TurnQueries;
class UnitData;

// The troops registered from one territory, in the order they were
// registered: what the war flow receives.
using SortieGroup = SortieArmy;

class WarWnd : public FadeWnd {
 public:
  static constexpr std::int32_t kWidth = 304;
  static constexpr std::int32_t kMaxContentHeight = 800;
  static constexpr std::int32_t kSortieButton = 10000;
  static constexpr std::int32_t kElsewhere = 1000;

  void Setup();
  void Attach(GameWindow* owner, WindowList* player, GameData* data, const TurnQueries* turn,
              RosterLinks* links);

  // ---- Choosing the target ----
  // May the player's power attack the territory? Fills the sortie
  // territories and remembers the target on success; a refusal is told and
  // closes the window.
  bool CheckPowerWar(SpotData& target);
  // The same for a lone hero.
  bool CheckHeroWar(SpotData& target);
  // The sortie territories of a support request; a or b may be null.
  bool CollectSupportSpots(const std::vector<SpotData*>* a, const std::vector<SpotData*>* b,
                           SpotData& target);
  // Opens the window for the remembered target; nothing without one.
  void Open();
  using FadeWnd::Open;

  void Refresh(bool onlyIfOpen);
  std::int32_t Close(bool animate) override;
  std::int32_t OnPress(bool left, std::int32_t x, std::int32_t y) override;
  std::int32_t OnClick(std::int32_t x, std::int32_t y) override;
  bool OnHover(std::int32_t x, std::int32_t y) override;
  bool OnLeave() override;

  // ---- The rosters' drops ----
  // A frame under the screen point while a drag passes over the window;
  // unset x removes it.
  void ShowDropTarget(std::int32_t x, std::int32_t y);
  void AddTroop(SpotData& spot, UnitData& leader);
  void AddAllTroops(SpotData& spot);

  // The sortie limit: war_capacity, less the troops already at the target
  // while an invaded territory asks for help.
  std::int32_t SortieLimit() const;
  std::int32_t CountRegisteredTroops() const;
  // The group's troops in troop order; the function's own list, valid until
  // its next call.
  const std::vector<UnitData*>& ListGroupTroops(const SortieGroup& group);
  // The registered troops of the territory; null when it has none.
  const SortieGroup* GroupOf(const SpotData* spot) const;
  bool IsSortieSpot(const Spot* icon) const;
  // Open and not flying out.
  bool IsUp() { return IsOpen(true); }
  // The screen rows, top and bottom, that the sortie button and the close
  // box take: a window put in front of this one keeps out of them.
  std::pair<std::int32_t, std::int32_t> ControlRows() const;
  // The registered troops' value is below "support_trust_bdr" percent of
  // the sortie territories' and fewer than war_capacity - 2 troops go.
  bool IsSupportStingy();

  // ---- Fields ----
  SpotData* target = nullptr;
  std::vector<SortieGroup> registeredTroops;  // in the order of first registration
  std::vector<Spot*> sortieSpots;             // in the order the search found them
  std::vector<IntRect> rowRects;
  std::vector<UnitData*> rowLeaders;
  std::int32_t registeredCount = 0;
  SpotData* pendingTarget = nullptr;
  std::int32_t buttonPressed = Unset;
  std::int32_t hoverItem = Unset;
  std::int32_t dropTargetShown = Unset;
  // Header rectangles in window coordinates.
  IntRect sortieButtonRect;
  IntRect warTitleRect;
  // The title as last drawn (for checks).
  std::string titleLine;

 private:
  RosterLinks& Links() const;
  // A refusal of the attack checks: told, the window closed, false.
  bool Refuse(const std::string& text, bool notice);
  void Notice(const std::string& text, const std::string& sound);
  bool ButtonShown() const;
  void DrawButton(bool pressed);
  void RemoveRow(std::int32_t row);
  void EmptyRegistrations();
  Spot* IconOf(const SpotData* record) const;

  GameData* data_ = nullptr;
  const TurnQueries* turn_ = nullptr;
  RosterLinks* links_ = nullptr;
  std::vector<UnitData*> groupList_;
};

WarWnd& TheWarWnd();
bool IsWarWnd(const FrameWnd* window);
