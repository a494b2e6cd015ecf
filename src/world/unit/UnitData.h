#pragma once

// The world record of one character or soldier: a hero, a power's master, a
// named talent, a roaming person, a mercenary or a numbered generic soldier
// in somebody's troop. Built once from the unit definition of its name (or
// the class definition of that name), then changed only by the game's rules
// and the script commands. Records name other records (units, spots, powers)
// by id only, so that the world saves as names and numbers; the two spot
// pointers below are working fields of a battle and of a computer turn.
//
// Every definition value of a unit is looked up on use: the unit definition
// first, the class definition as fallback, each key in its per-scenario form
// (key + "@" + scenario) before the plain key.

#include <cstdint>
#include <istream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Unset.h"
#include "platform/gdi/Bitmap.h"
#include "script/ChainLookupMemo.h"
#include "script/tree/ScriptElement.h"

class GameData;
class PowerData;
class SpotData;

class UnitData {
 public:
  UnitData() = default;
  UnitData(const UnitData&) = default;
  UnitData& operator=(const UnitData&) = default;

  // Fills the record from its definitions for the power (null, or the empty
  // power record for units the scenario places itself); with members, the
  // unit's "member" list becomes member records first.
  static void Build(PowerData* power, UnitData& record, GameData& data, const std::string& id,
                    bool withMembers);
  // How many records Build makes for a unit of the definition: the unit and,
  // with members, at most one for each name of its member list.
  static std::size_t RecordsMade(const GameData& data, std::string_view definitionName,
                                 bool withMembers);

  // ---- Definition values ----
  // Unit definition (scenario form, key), then class definition (same).
  ScriptData GetValue(std::string_view key) const;
  // The unit definition alone.
  ScriptData GetUnitValue(std::string_view key) const;
  // The unit definition alone when one exists, else the class definition alone.
  ScriptData GetValueAny(std::string_view key) const;
  // The unit definition's number clamped to 0..100; 50 when it lacks the key.
  std::int32_t GetPercentValue(std::string_view key) const;
  std::int32_t GetBrave() const;
  std::int32_t GetCost();
  bool IsNoTraining();
  bool IsPoliticsUnit() const;

  // ---- Presentation ----
  std::string GetName() const;
  // The name, "（", the class's name, "）".
  std::string GetNameWithClass() const;
  platform::BitmapPtr GetFace() const;
  // The atlas chip of the unit's sprite; with frame, "W0" is appended for
  // "tkool" units.
  std::string GetImage(bool withFrame) const;
  std::string GetPicture(std::string_view scene) const;
  // Skill name -> number; the operation's own map, valid until its next call.
  const std::map<std::string, std::int32_t>& GetLeaderSkills() const;

  // ---- Place and allegiance ----
  PowerData* GetPower() const;
  SpotData* GetSpotData() const;
  UnitData* FindLeader() const;
  bool IsFreeAgent() const;
  bool IsHiredFreeAgent() const;
  bool IsInPlayerPower() const;
  bool IsMasterOrTalent() const { return talent || master; }
  bool IsLeaderOrRoamer() const { return troopLeader || !roamingSpot.empty(); }
  std::int32_t GetRank() const { return master ? 4 : rank; }
  bool IsEnabled() const;
  // The unit's troop (its leader or a member of it) acted this turn.
  bool HasTroopActed() const;
  void InitLine();

  // Gives the unit the item's skill: at the front of its skills (and of the
  // front item list) with front, else at the end (and of the back item
  // list); the item-skill list names every item given.
  void AddItem(const std::string& item, bool front);

  // ---- Levels and skills (the level rules fill them out) ----
  // Sets the level (the given one, or the class's "level" for Unset, plus
  // the power's starting level; at least 1), the stats and the experience.
  static void InitLevel(PowerData* power, UnitData& unit, std::int32_t level);

  // ==== The world rules (defined in world/rules) ====
  // Friends, affinity, loyalty, troop membership and hiring. The friend
  // set is drawn from the definitions when it is empty; Friends gives the
  // record's own set, GetFriends a copy.
  std::set<std::string> GetFriends();
  const std::set<std::string>& Friends();
  static std::int32_t GetAffinity(const UnitData& a, const UnitData& b);
  static std::int32_t GetLoyalty(const UnitData& unit, const UnitData* master);
  static bool CanJoinTroop(const UnitData& member, UnitData& leader);
  static bool CanEmploy(const UnitData& candidate, UnitData& employer);
  // The operation's own text, valid until its next call.
  const std::string& GetMemberHelpText();
  // The operation's own text, or null.
  const std::string* GetEmploymentOutlook() const;
  // Experience, level-ups, class changes, skills and resistances.
  void LevelUp();
  // n level-ups, each paid for with the next level's experience (a script's
  // levelup, a power's training): it stops at the level limit, where a
  // further one would change nothing, so its cost follows the levels
  // gained and never n.
  void LevelUps(std::int64_t n);
  void InitExp();
  void UpdateNextExp();
  // True when the class changed or the skills were built anew into another
  // list.
  bool ChangeClass();
  // The lowest level above this one at which ChangeClass would change the
  // class or learn a skill; INT64_MAX for none.
  std::int64_t NextChangeLevel();
  void InitSkillsAndConsti(bool skillsOnly);
  // Unit value, troops and battle losses.
  std::int32_t CalcValue(bool recompute);
  std::int32_t GetTroopValue();
  std::vector<UnitData*> GetTroop() const;
  bool HasRetainers() const;
  void SetActedTurn();
  static void SetTroopLine(UnitData& leader, bool front);
  // What the battle code tells of the unit's battle unit: it was spared,
  // and the record of its troop leader there (may be null).
  struct BattleLoss {
    bool spared = false;
    UnitData* troopLeader = nullptr;
  };
  // Whether the unit dies for good.
  static bool ResolveBattleLoss(PowerData* power, UnitData& unit, const BattleLoss& battle);
  bool RollFollowMaster() const;
  std::string GetScreamSound() const;
  std::string PickRetreatMessage() const;
  // ==== End of the world rules ====

  // ---- The saved record ----
  // The unit's part of a save file (world/unit/UnitSave.cpp). Load reads
  // into a newly constructed record and throws LoadException on bad data.
  static void Save(std::ostream& out, const UnitData& unit);
  static void Load(std::istream& in, UnitData& unit);
  // The tagged group (arbeit, employer, item skills, friends) up to "@@@@".
  static void LoadTaggedFields(std::istream& in, UnitData& unit);
  std::string id;
  std::string definition;
  std::string race;
  std::string unitClass;
  std::int32_t sex = 0;  // 0 neither, 1 male, 2 female
  bool hero = false;
  bool talent = false;
  bool actor = false;
  bool master = false;
  bool troopLeader = false;
  // Governs its territory as its first troop leader and goes to war on its
  // own (the lone hero's turn sets it).
  bool heroInWar = false;
  bool retainer = false;
  std::int32_t arbeit = 0;  // 0 none, 1 "on", 2 "power", 3 "fix"
  std::int32_t rank = 0;
  std::string roamingSpot;
  std::string employer;
  std::int32_t merits = 0;
  std::int32_t loyalty = 100;
  std::int32_t trust = 100;
  std::int32_t actedTurn = -1;
  std::int32_t enableTurn = 0;
  std::int32_t leftTurn = -100;
  std::vector<std::string> members;
  std::int32_t troopOrder = 10000;
  bool frontLine = true;
  std::vector<std::string> skills;
  std::vector<std::string> backItems;
  std::vector<std::string> frontItems;
  std::vector<std::string> itemSkills;
  std::map<std::string, std::int32_t> resistances;
  std::string movetype;
  std::set<std::string> friends;
  std::int32_t level = 1;
  std::uint32_t exp = 0;
  std::uint32_t nextExp = 0;
  std::int32_t money = 0;
  std::int32_t hp = 0;
  std::int32_t mp = 0;
  std::int32_t attack = 0;
  std::int32_t defense = 0;
  std::int32_t magic = 0;
  std::int32_t magdef = 0;
  std::int32_t speed = 0;
  std::int32_t dext = 0;
  std::int32_t move = 0;
  std::int32_t hprec = 0;
  std::int32_t mprec = 0;

  // ---- Working state, not saved ----
  GameData* gameData = nullptr;
  bool shot = false;
  std::int32_t costCache = Unset;
  std::int32_t noTrainingCache = Unset;
  bool dead = false;
  bool fell = false;
  SpotData* retreatSpot = nullptr;
  SpotData* planningSpot = nullptr;
  std::int32_t valueCache = 0;
  // The definition settings CalcValue weighs, with what they were read for
  // (the names as the lookups read them, GameData::LookupPart).
  struct ValueSettings {
    LookupStamp stamp;
    std::string definition;
    std::string unitClass;
    std::vector<std::string> skills;
    std::int64_t skillValues = 0;  // the sum of the skills' "value"
    std::int64_t elementMax = 0;
    std::int64_t value = 0;
    bool read = false;
  };
  ValueSettings valueSettings;
  std::int32_t planningValue = 0;
  std::int32_t planningPrice = 0;
  std::int32_t planningIndex = 0;

 private:
  GameData& Data() const { return *gameData; }
  // The level-ups (world/rules): LevelUp's loop, true when its last level
  // changed nothing but the numbers; one level with its growth, class
  // change, learning and threshold, true when nothing but the numbers
  // changed; and the level-ups that would each do only that, up to the next
  // change, taken at once where the experience's steps stay the same.
  bool RaiseWhilePaid();
  bool RaiseLevel();
  void RaiseLevelsWhileExperienceLasts(std::int32_t limit);
  std::int64_t RaisePaidLevels(std::int64_t rounds);
  std::int64_t QuietLevelsAhead(std::int32_t limit);
  void RaiseQuietly(std::int64_t levels);
  bool HasUnitDefinition() const;
  // valueSettings, read again when they may be stale.
  const ValueSettings& ReadValueSettings();
  // The unit definition has the key in its scenario form or plain.
  bool UnitHas(std::string_view key) const;
  bool ClassHas(std::string_view key) const;
  // The list of the unit definition when it has the key (either form), else
  // of the class definition; the scenario form first.
  ScriptBlock UnitOrClassList(std::string_view key) const;
  std::string LevelImage(std::string_view kind, std::string_view name, std::string_view key) const;
  void BuildMembers(PowerData* power);
  void BuildItems();
};

// The program-wide record of GameData::PreviewSameClassCall.
UnitData& SameClassPreviewRecord();

// Definition-name part of an instance id: up to the first "+".
std::string DefinitionNameOf(std::string_view id);
// The name shown for a unit id: its record's while the world keeps it,
// else the name of the definition the id was made from ("soldier+3" is a
// soldier), the class's when the unit definition has none.
std::string UnitNameOfId(const GameData& data, std::string_view id);
