#pragma once

// The world record of one power (a faction): its master, its territories,
// its money, its diplomatic temper and the marks its diplomacy leaves, and
// the lists that decide whom it may hire and promote. Records name units and
// spots by id and find them through the game data's tables on every use; the
// owner of a spot is the power whose territories name it. The game data
// embeds one record with an empty id, the built-in neutral power.

#include <cstdint>
#include <istream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Unset.h"
#include "script/tree/ScriptElement.h"

class GameData;
class SpotData;
class UnitData;

// The fix types of the "fix" key.
namespace FixType {
inline constexpr std::int32_t None = 0;
inline constexpr std::int32_t On = 1;
inline constexpr std::int32_t Home = 2;
inline constexpr std::int32_t Hold = 3;
inline constexpr std::int32_t Warlike = 4;
}  // namespace FixType

// The marker of a saved home list that means "no home territory".
inline constexpr std::string_view kNoHomeMarker = "@@@@@";

class PowerData {
 public:
  PowerData() = default;

  // Fills a new record from the power definition of the name.
  void Build(GameData& data, const std::string& name);
  // Fills a new record for a power raised by the unit capturing the spot.
  void InitFromUnit(GameData& data, const UnitData& unit, const SpotData& spot);

  // ---- Definition values (per-scenario form first) ----
  ScriptData GetValue(std::string_view key) const;
  // Whether the definition has the key (either form).
  bool HasValue(std::string_view key) const;
  // Whether the power has a definition at all.
  bool HasDefinition() const;
  // The master's percentage when it is a master, else the definition's
  // number, else 50.
  std::int32_t GetRate(std::string_view key) const;

  // ---- Names and people ----
  std::string GetName();
  // The master's record; a shared empty record when there is none.
  UnitData* GetMaster() const;
  std::string ChooseFlag() const;
  bool IsEventPower() const { return GetValue("event").text == "on"; }

  // ---- Standing ----
  bool IsAlive() const;
  bool HasVisibleSpot() const;
  bool ContainsPlayer() const;
  // The unit is bound to this power's master by its own "loyal".
  bool IsLoyalVassal(const UnitData& unit) const;

  // ---- Territories ----
  std::vector<SpotData*> GetSpots() const;
  std::vector<UnitData*> GetUnits() const;
  // The troop leaders of the territories; each gets the spot it was found
  // in as its planning spot and its troop value as its planning value.
  std::vector<UnitData*> GetTroopLeaders() const;
  std::int32_t CountTroopLeaders() const;
  std::int32_t CountSpotMembers() const;
  // The strengths of the territories added up (saturated).
  std::int32_t SumSpotStrength() const;
  std::int32_t GetIncome() const;

  // ---- Home ----
  std::set<std::string> GetHomeSpots() const;
  // The centre of a home icon (or one next to it) that the power does not
  // hold; (Unset, Unset) when none, or the first shown home with fallback.
  std::pair<std::int32_t, std::int32_t> GetHomePosition(bool fallback) const;
  // The territory that stands for the power's seat, or null.
  SpotData* GetHomeSpot() const;

  // ---- Diplomacy ----
  void RollStance();
  bool IsDiplomacyOn() const;
  bool IsSupportable() const;
  std::int32_t GetDiplomacyCost() const;
  void SetTurnMark(const std::string& key);
  void SetPeaceTurn(const PowerData& other);
  bool IsAtPeaceWith(const std::string& otherId) const;
  bool CheckBetrayal(const PowerData& target, bool excused) const;
  void EndJointFrontsAgainst(const std::string& name);
  // The power information text; with mark the territories are ringed on the
  // strategy map too.
  std::string GetInfoText(bool mark);

  // ==== The world rules (defined in world/rules) ====
  std::int32_t GetLoyaltyOf(const UnitData& unit) const;
  // Ranks, staff, mercenaries, training and upkeep.
  struct RankStanding {
    std::int32_t place = 0;
    std::int32_t executives = 0;
    std::int32_t seniors = 0;
    std::int32_t leaders = 0;
  };
  void UpdateRanks();
  // The operation's own record, valid until its next call.
  const RankStanding& GetRankStanding(const UnitData& unit) const;
  std::vector<std::string> GetMerceList() const;
  bool IsStaffCandidate(const UnitData& unit) const;
  // The operation's own text, valid until its next call.
  const std::string& GetStaffHelpText() const;
  std::int32_t GetTrainingAverage() const;
  std::int32_t GetTrainingUp() const;
  // (sum of costs of 0 or more, sum of the negative costs' amounts); the
  // operation's own pair, valid until its next call.
  const std::pair<std::int32_t, std::int32_t>& SumUnitCosts() const;
  // ==== End of the world rules ====

  // ---- Saved fields ----
  // The power's part of a save file (world/power/PowerSave.cpp). Load reads
  // into a newly constructed record and throws LoadException on bad data.
  static void Save(std::ostream& out, const PowerData& power);
  static void Load(std::istream& in, PowerData& power);
  std::string id;
  bool alive = false;
  bool player = false;
  std::int32_t stance = 0;
  std::string master;
  std::string flag;
  std::int32_t money = 0;
  std::int32_t joinTurn = Unset;
  std::set<std::string> territories;
  std::string nameKey;
  std::vector<std::string> mercenaries;
  std::set<std::string> staff;
  std::map<std::string, std::int32_t> turnMarks;
  std::vector<std::string> homeSpots;
  std::int32_t fixType = FixType::None;
  std::int32_t trainingAverage = 0;
  std::int32_t trainingStep = 0;
  std::int32_t baseLevel = 0;

  // ---- Working state ----
  GameData* gameData = nullptr;
  std::string nameCache;
  std::map<std::string, std::int32_t> warTargetTurns;
  std::map<std::string, std::int32_t> peaceTurns;
  std::vector<std::string> recentSpots;
  // Filled and read within one ranking of the powers by the computer.
  std::int32_t workStrength = 0;
  std::int32_t workScore = 0;

 private:
  GameData& Data() const { return *gameData; }
  // The master record has the master flag and a non-empty id.
  bool HasRealMaster() const;
  // The home names in list order.
  std::vector<std::string> HomeList() const;
  void RingTerritories(std::int32_t kind) const;
};

// The record GetMaster answers with when a power has no master.
UnitData& EmptyMasterRecord();

// The word for a friendship value; empty for Unset.
std::string GetRelationName(std::int32_t value);

// The id of the power a unit's rising founds (InitFromUnit).
std::string RisingPowerId(const UnitData& unit);
