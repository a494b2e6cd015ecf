#pragma once

// The game data object: the script database and every definition query
// answered from it, the context settings, the script variables with the
// relations between powers kept in them, the zones, and the world's record
// tables (units, powers, spots, compiled skills), the current scenario and
// the player's power and hero.
//
// Definition lookup, used by every query below:
// - A name is cut at its first "+" before it is looked up: instance names
//   are a definition name, "+" and a number or "tmp" («A+7» reads «A»).
// - A key is looked up in the definition and then along its "super"
//   parents, 50 definitions at most (the definition and 49 ancestors), so a
//   loop of parents ends without a result. A parent's tag is taken as
//   written, without cutting.
// - The "Scenario" queries look up the per-scenario key (key + "@" + the
//   current scenario's name) along the whole chain first, then the plain
//   key: a per-scenario key of an ancestor wins over a plain key of the
//   definition itself.
// - Nothing fails: a missing kind, definition, parent or key gives false,
//   the empty value (text "", number 0), the empty list or the empty set.
// - Results are the caller's copies; list items are shared with the
//   database and stay valid however the database changes.
//
// The world records belong to the world subsystem: they are only declared
// here and owned through pointers whose deleter the creating code supplies.
// Every operation that reads or changes a record's fields is declared here
// and defined with the records (src/world): record tables, player queries,
// relations between powers, mercenary contracts, zone colours and the
// debug reparse. The current turn comes from a TurnSource.
//
// One instance lives in the game manager; CurrentGameData() reaches it from
// everywhere.

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Unset.h"
#include "script/ChainLookupMemo.h"
#include "script/DefinitionChain.h"
#include "script/ListItems.h"
#include "script/RecordPtr.h"
#include "script/tree/ScriptDatabase.h"
#include "script/tree/ScriptElement.h"
#include "script/vars/ScriptVariables.h"
#include "script/vars/VarValue.h"
#include "script/vars/ZoneList.h"

class UnitData;
class PowerData;
class SpotData;
class SkillData;
class TurnSource;

class GameData {
 public:
  using Text = std::string_view;

  GameData();
  ~GameData();
  GameData(const GameData&) = delete;
  GameData& operator=(const GameData&) = delete;

  // Back to the state after construction: empty database, tables, variables,
  // zones and context caches; no scenario, hero or player power. The turn
  // source stays.
  void Reset();

  // ---- Scenario settings (set by a new game and by loading) ----
  std::int32_t support_range = 0;
  std::int32_t my_range = 0;
  std::int32_t myhelp_range = 0;
  std::int32_t spot_capacity = 0;
  std::int32_t war_capacity = 0;
  std::int32_t max_unit = 0;
  std::int32_t gain_per = 0;

  ScriptDatabase& Database() { return database_; }
  const ScriptDatabase& Database() const { return database_; }

  // 0 easy, 1 normal, 2 hard, 3 luna.
  std::int32_t difficulty = 0;
  // The tag of the current scenario definition; empty until one is chosen.
  const std::string& ScenarioName() const { return scenario_; }
  void SetScenarioName(std::string name) {
    scenario_ = std::move(name);
    chainLookups_.Clear();  // the per-scenario keys differ
    ++scenarioChanges_;
  }
  LookupStamp CurrentLookupStamp() const { return {database_.Generation(), scenarioChanges_}; }

  // ---- Player and world records (their operations come with the records) ----
  UnitData* hero = nullptr;          // the player's own character, may be null
  PowerData* playerPower = nullptr;  // the power the player leads, may be null
  // The record that stands for no power (empty id); made by the world's
  // set-up, null before.
  RecordPtr<PowerData> neutralPower{nullptr, nullptr};
  std::vector<RecordPtr<SpotData>> spareSpots;
  std::int32_t spareSpotIndex = 0;
  std::map<std::string, RecordPtr<PowerData>, std::less<>> powers;
  std::map<std::string, RecordPtr<SpotData>, std::less<>> spots;
  std::map<std::string, RecordPtr<UnitData>, std::less<>> units;
  std::map<std::string, RecordPtr<SkillData>, std::less<>> skills;
  // Roaming units (also in the units table), each once, in the order they
  // began to roam.
  std::vector<UnitData*> roamers;

  UnitData* FindUnit(Text id) const;
  PowerData* FindPower(Text id) const;
  SpotData* FindSpot(Text id) const;

  // ---- Record tables (defined with the records, world/tables) ----
  // A new registered unit of the definition (a unit or class definition):
  // its id is the name itself for the first unit of a unit definition, else
  // the name, "+" and the next instance number (variable "@cln_" + name).
  // An id that a unit already has is never given again. A running script
  // is charged kRecordMade for the unit and each member before any is made;
  // ScriptLimitError when they would take the world past kMostUnits, and
  // nothing is made then.
  UnitData* CreateUnit(Text definitionName, PowerData* power, bool withMembers);
  // ScriptLimitError when a running script would take the world past
  // kMostUnits by making `count` more units; nothing outside a script's run.
  void RoomForUnits(std::size_t count) const;
  // The units the world may still take before kMostUnits: the engine's own
  // making (hiring, monsters) stops there too, whatever counts a
  // scenario's settings give (a troop size near the 32-bit limit); none
  // while the records hold kMostRecordBytes.
  std::size_t UnitsLeft() const;
  // Whether the engine may make another unit of its own (members of a
  // definition, a territory's troops, roamers, hired units): not where the
  // world holds kMostUnits, where what it would make is left out. While a
  // script runs CreateUnit itself judges, and stops the script.
  bool HasRoomForUnit() const;
  // Builds the destination afresh as "<name>+tmp", without members; nothing
  // is registered and no counter changes.
  void CreateTempUnit(Text definitionName, PowerData* power, UnitData& destination);
  // Takes the unit out of the units table and the roamers and retires it.
  void DeleteUnit(UnitData* unit);
  // Takes the unit out of the roamers and clears its roaming spot.
  void RemoveRoamer(UnitData* unit);
  bool CanCallSameClass(const UnitData& unit) const;
  // The program-wide preview record, valid until the next preview; null
  // when the unit cannot call its class family.
  UnitData* PreviewSameClassCall(const UnitData& caller, bool keepFamilyClass);
  UnitData* CallSameClassUnit(const UnitData& caller, PowerData* power, bool keepFamilyClass);

  // The record of the id, made from its definition when there is none. Past
  // kMostSpots (kMostPowers) territories (powers) none is made: a running
  // script is stopped with ScriptLimitError, the engine's own making gets
  // null and leaves it out.
  SpotData* GetOrCreateSpot(Text id);
  PowerData* GetOrCreatePower(Text id);
  // Whether the world has the power or room for one more.
  bool HasRoomForPower(Text id) const;
  // Makes the built-in neutral power (when there is none) and the 50 spare
  // spot records, and resets the spare index (a new game's set-up).
  void InitRecordTables();
  // The next spare spot record, round the pool of 50.
  SpotData* NextSpareSpot();

  // The compiled skill of the name, compiled on first request and kept for
  // the life of the game data; the empty record for an empty name.
  SkillData* GetSkill(Text name);

  // The program-wide power record that stands for "made for no power".
  static PowerData* EmptyPower();

  // Records that others may still point to are not deleted at once: they
  // are retired here and freed by ReleaseRetiredRecords, which the game flow
  // calls between scenes, and with the tables.
  void RetireUnit(RecordPtr<UnitData> unit);
  void RetirePower(RecordPtr<PowerData> power);
  void ReleaseRetiredRecords();
  // The power waits among the retired records (it goes with the release).
  bool IsRetired(const PowerData* power) const;
  // Empties the unit, spot and power tables (new game, loading): the player
  // fields and the roamers are cleared, and the records that outlive the
  // tables (the preview record, a power's stand-in master) forget their
  // spot pointers.
  void ClearRecordTables();

  // ---- What the records hold (world/tables/RecordBytes.cpp) ----
  // The texts and lists of the world's records (units, those retired
  // included, powers, spots, and the compiled skills) as
  // world/tables/RecordBytes.h measures them: counted afresh by
  // RecountRecordBytes (a new game, loading, the start of play, each new
  // turn), moved between by every write that tells CountRecordBytes.
  std::size_t RecordBytes() const { return recordBytes_; }
  // Raises ScriptLimitError (WorldRecords) when a running script would take
  // the records past kMostRecordBytes by adding `more` bytes after taking
  // `less` away; nothing outside a script's run. The running total drifts
  // with the engine's own changes (a unit's lists rebuilt, a unit moved):
  // before it refuses, it counts the records afresh, charged by what it
  // walks, so that only a true excess stops a script.
  void ReserveRecordBytes(std::size_t less, std::size_t more);
  // What a write added and took away.
  void CountRecordBytes(std::size_t added, std::size_t taken) {
    recordBytes_ = recordBytes_ + added - std::min(taken, recordBytes_ + added);
  }
  void RecountRecordBytes();

  // ---- Player, hero and scenario queries (world/tables) ----
  bool IsWatching() const { return !playerPower && !hero; }
  bool IsHeroOnly() const { return hero && !playerPower; }
  bool HasStoredHero();
  // The unit named by "@hero", or null.
  UnitData* GetHero();
  bool IsPlayerPowerless();
  bool HasItemWindow() const;
  std::string GetScenarioSetting(Text key);
  void SetPlayerPower(PowerData* power);
  void SetHero(UnitData* unit);
  PowerData* ClearPlayerPower();
  PowerData* ReleasePlayer(bool keepHero);
  void RestoreHero();
  // Registers a power made during play (the table takes it over) and sets
  // up its relations; a different record under the same id is retired.
  void AddPower(PowerData* power);
  ScriptData GetLevelVariantProperty(Text name, Text kind, Text key, std::int32_t level) const;
  ScriptBlock SelectVoiceList(const UnitData& unit, Text word) const;
  bool CheckSkillName(Text name) const;
  std::string GetSkillName(Text name) const;
  // The member skill names of a skill set, the name of a skill, or none:
  // names only, no skill record is built for them.
  std::vector<std::string> GetSkillListNames(Text name) const;
  std::string GetSkillsetProperty(Text skillName, Text key) const;
  std::string GetAttributeName(Text key) const;
  std::int32_t GetAttributeValue(Text key) const;
  std::map<std::string, std::int32_t> GetMovetypeConsti(Text movetype) const;

  // ==== New game, start of play and save files (defined in world/game) ====
  // Once during loading: difficulty 1, the built-in power and the 50 spare
  // spots.
  void Init();
  // The difficulty from the title menu (0..3); the window title shows it.
  // The player power and the hero are cleared.
  void SetGameMode(std::int32_t mode);
  // A fresh world from the scenario's definitions (settings, zones, spots,
  // powers and their relations, roaming persons, shop items, politics
  // territories); nobody plays yet.
  void NewGame(Text scenarioName);
  // Play starts: the player leads the power, plays the single person, or
  // watches (both null); actors, neutral monsters, the turn controller.
  void StartGame(UnitData* hero, PowerData* power);
  // The path of a save file: the scenario folder + the name (a whole path
  // stays as it is).
  static std::string SavePath(Text fileName);
  // Writes the world after the header into the file (a temporary file in
  // the same folder renamed over it). Throws SaveException when the world
  // cannot be written or the file cannot be replaced; the old file stays.
  void SaveGame(Text fileName, const std::string& header);
  // The header of an automatic save, then SaveGame("auto.sav"); the turn
  // is remembered in autoSaveTurn.
  void AutoSave();
  // The turn that the automatic save of this game marks: the last one
  // written, or the loaded one (a load must not overwrite a later automatic
  // save); unset in a new game.
  std::int32_t autoSaveTurn = Unset;
  // Reads the whole file into throw-away records; LoadException when it is
  // missing or damaged. The world is never touched.
  void CheckSaveFile(Text fileName);
  // The reading pass of the check over descrambled bytes.
  void CheckSaveStream(std::istream& in);
  // Replaces the world with the file's. The file is read whole into a fresh
  // world first: on LoadException the current world stays as it was.
  void LoadGame(Text fileName);

  void SetTurnSource(const TurnSource* source) { turnSource_ = source; }
  // The turn controller's turn; 0 without a turn source.
  std::int32_t CurrentTurn() const;

  // ---- Definition lookup ----
  // The part of a name that definition lookups read (up to its first "+");
  // the empty name when that part is longer than any name of the
  // definitions: it names nothing, as the empty name does, and only its
  // start is read. A cache of what was looked up by a name may keep this
  // part instead of the name.
  Text LookupPart(Text name) const;
  // Without a key: the name resolves to a definition. With a key: some
  // definition on the chain holds it.
  bool HasProperty(Text kind, std::optional<Text> key, Text name) const;
  // As HasProperty, examining only the resolved definition itself.
  bool HasOwnProperty(Text kind, std::optional<Text> key, Text name) const;
  // HasProperty with the per-scenario key, or else with the plain key.
  bool HasScenarioProperty(Text kind, Text key, Text name) const;

  // The value in the first definition on the chain that holds the key.
  ScriptData GetProperty(Text name, Text key, Text kind) const;
  // The value in the resolved definition itself.
  ScriptData GetOwnProperty(Text name, Text key, Text kind) const;
  // The per-scenario key when the chain holds it, else the plain key.
  ScriptData GetScenarioProperty(Text name, Text key, Text kind) const;
  // The unit definition's value when its chain holds the key, else the
  // class definition's of the same name (no per-scenario form).
  ScriptData GetUnitOrClassProperty(Text name, Text key) const;

  // The key's list along the chain in the given mode; empty when the name
  // resolves to nothing or no definition on the chain holds the key.
  ScriptBlock GetPropertyList(Text key, Text kind, Text name, ListMode mode) const;
  ScriptBlock GetInheritedPropertyList(Text name, Text kind, Text key) const;  // first non-empty
  ScriptBlock CollectPropertyList(Text name, Text kind, Text key) const;       // collect
  // Mode FirstHolder with the per-scenario key when the chain holds it, else
  // with the plain key.
  ScriptBlock GetScenarioPropertyList(Text kind, Text name, Text key) const;
  // The same list where the database holds it, not copied (null for none):
  // valid until the scripts are read again. For lists read item by item
  // while records are made from them (a territory's members).
  const ScriptBlock* FindScenarioPropertyList(Text kind, Text name, Text key) const;
  // The "multi" list of the scenario definition itself (no chain, no
  // per-scenario form).
  ScriptBlock GetScenarioMulti(Text scenarioTag) const;

  // The set under the key in the first definition on the chain that holds it.
  ScriptSet GetPropertySet(Text name, Text key, Text kind) const;
  ScriptSet GetScenarioPropertySet(Text name, Text kind, Text key) const;
  // The class definition itself holds "friend" or its per-scenario form.
  bool ClassHasFriend(Text name) const;

  // ==== The world rules (defined in world/rules) ====
  // Rewrites a skill list into its normal form: each name once, one skill
  // per "fkey" group, sorted by "sortkey" (stable).
  void NormalizeSkillList(std::vector<std::string>& names);
  // Neutral monsters and roamers.
  std::vector<std::string> GetSpotMonsters(Text spotId) const;
  void PlaceNeutralMonsters();
  void MakeRoamer(UnitData& unit, const SpotData& spot);
  // The roamer of the id taken out of the roamers, its roaming spot
  // emptied; null when no roamer has the id.
  UnitData* RemoveRoamer(Text id);
  UnitData* FindEnabledRoamer(Text id) const;
  // Filter 0: no free agents; 1: no hired free agents; 2: all. With a spot
  // id only the enabled roamers there, else all or the enabled ones.
  std::vector<UnitData*>& CollectRoamers(std::vector<UnitData*>& result, std::optional<Text> spotId,
                                         std::int32_t filter, bool enabledOnly) const;
  std::vector<UnitData*> CollectRoamersInPower(const PowerData* power, bool freeAgents) const;
  void MoveRoamerAway(const PowerData& power, UnitData& unit);
  void MoveRoamers();
  std::vector<SpotData*>& CollectRaisableSpots(std::vector<SpotData*>& result);
  // ==== End of the world rules ====

  // ---- Context settings ----
  // The first item of the context list under the key (its number or its
  // text). The first call for a key fixes the answer for the rest of the
  // run, the default included when the key is missing or its list is empty;
  // later calls cost one search of the cache.
  std::int32_t GetContextInt(Text key, std::int32_t defaultValue);
  const std::string& GetContextString(Text key, Text defaultValue);
  // The key's list in the context (or workspace) definition; empty when
  // absent. Not cached.
  ScriptBlock GetContextList(Text key) const;
  ScriptBlock GetWorkspaceList(Text key) const;
  // The key map of the sound definition (effect name -> its value); an
  // empty map when the scripts define none.
  const ScriptKeyMap& GetSoundTable() const;

  // Reads every script file, adds the built-in skill definitions, registers
  // the scenario's private fonts and sets the program-wide settings from the
  // context (world/ContextSettings.h). Once, first in the loading thread; a
  // syntax error has been shown when its ParseException arrives.
  void ReadContextSettings();

  // ---- Zones ----
  // Rebuilds the zones from the context lists prefix + "0" .. prefix + "99"
  // (else the workspace lists of those names).
  void LoadZones(const std::string& prefix);
  bool IsSameZone(Text a, Text b) const;
  // The spot records of the zone that holds the name, in name order; the
  // query's own list, refilled at the next call.
  const std::vector<SpotData*>& GetZoneSpots(Text name);
  // Colours every shown territory icon by its zone, or takes the colouring
  // away. Nothing while zones are off.
  void ShowZoneColours(bool on);
  bool ZonesOff() const { return zones_.IsOff(); }
  void SetZonesOff(bool off) { zones_.SetOff(off); }
  const ZoneList& Zones() const { return zones_; }

  // ---- Scenario-dependent selections ----
  // The statement blocks of the story definitions (tag order) whose "fight"
  // state matches and whose friend set, when they have one, names the
  // current scenario. The query's own list.
  const std::vector<const ScriptBlock*>& GetStoryBlocks(bool fight);
  // The tags of the power definitions whose own friend set names the
  // current scenario. The query's own list.
  const std::vector<std::string>& GetScenarioFriendPowers();

  // Debug mode: parses the recorded script files again; with the debug word
  // "skill" every cached skill record is compiled again in place.
  void ReloadScripts();

  // ---- Script variables ----
  void SetVarString(Text name, std::string text, bool replace);
  void SetVar(Text name, std::int32_t number, bool replace);
  void EraseVarValues(Text name, std::optional<Text> text = std::nullopt);
  void EraseVarValue(Text name, std::optional<Text> text = std::nullopt);
  bool HasVar(Text name) const;
  // The first value; created (empty text, 0) when the name has none.
  VarValue& GetVar(Text name);
  // The query's own lists, refilled at the next call.
  const std::vector<VarValue*>& GetVarList(Text name);
  const std::vector<VarValue*>& FindVarValues(Text name, Text text);
  ScriptVariables& Variables() { return variables_; }
  // Frees the values erased since the last call. Until then an erased value
  // stays readable; the event runtime calls it where nobody holds a value:
  // between two statements and when the event stack empties.
  void ReleaseErasedVariables();

  // ---- Relations between powers, kept in variables ----
  // "@frd_" + the sorted pair: 0..100, or Unset. Unset when a power is
  // missing.
  std::int32_t GetFriendship(const PowerData* a, const PowerData* b);
  // Clamped to 0..100 unless the value is Unset.
  void SetFriendship(const PowerData* a, const PowerData* b, std::int32_t value);
  bool HasFriendship(Text idA, Text idB) const;
  // "@leg_" + the sorted pair holds the end turn (-1: no end). Turns left:
  // 2147483647 without end, else end - current turn, at least 0; 0 when a
  // power is missing.
  std::int32_t GetLeagueTurnsLeft(const PowerData* a, const PowerData* b);
  void SetLeague(const PowerData* a, const PowerData* b, std::int32_t endTurn);
  // "@trc_" + id a + id b, in this order: a's truce toward b.
  std::int32_t GetTruceTurnsLeft(const PowerData* a, const PowerData* b);
  void SetTruce(const PowerData* a, const PowerData* b, std::int32_t endTurn);
  // Records in "@com_" + power id (text = target id, number = end turn) and
  // "@com2_" + power id + "_" + target id (the partner's id) that the power
  // fights the target together with the partner.
  void SetJointFront(const PowerData* partner, const PowerData* target, const PowerData* power,
                     std::int32_t endTurn);
  // The targets of the power's running joint fronts whose target and
  // partner both still show a territory; fronts that are over are erased.
  // The query's own list, each power once.
  const std::vector<PowerData*>& GetJointFrontPowers(const PowerData* power);
  // "@" + prefix + "_" + the sorted pair of ids.
  std::int32_t GetPairVar(Text idA, Text idB, Text prefix);
  void SetPairVar(Text idA, Text idB, Text prefix, std::int32_t value);

  // ---- Mercenary contracts, "@beit_" + power id ----
  // text = unit id, number = current turn + length; the unit's employer
  // becomes the power. Nothing when the unit does not exist.
  void AddMercenaryContract(const PowerData* power, Text unitId, std::int32_t length);
  // The units of the power's running contracts; contracts that are over
  // are erased and their units lose their employer. The query's own list.
  const std::vector<UnitData*>& GetMercenaries(const PowerData* power);
  void CancelMercenaryContracts(const PowerData* power);
  std::int32_t GetContractTurnsLeft(const UnitData* unit);

 private:
  // Frees the records before the database they were built from, in the
  // order the engine has always released them.
  void ReleaseRecords();

  DefinitionChain Chain(Text kind, Text name) const;
  const ScriptKeyMap* Resolve(Text kind, Text name) const;
  // False when the key or the definition part of the name is longer than
  // any name of the definitions: no lookup of them can find anything.
  bool MayBeDefined(Text key, Text name) const;
  // The element of the first definition on the chain that holds the key.
  const ScriptElement* FindOnChain(Text kind, Text key, Text name) const;
  // The per-scenario key's element when the chain holds it, else the plain
  // key's.
  const ScriptElement* FindScenarioOnChain(Text kind, Text key, Text name) const;
  // The same two without the memo.
  const ScriptElement* WalkChain(Text kind, Text key, Text name) const;
  const ScriptElement* WalkScenarioChain(Text kind, Text key, Text name) const;
  std::string ScenarioKey(Text key) const;

  ScriptDatabase database_;
  std::string scenario_;
  mutable ChainLookupMemo chainLookups_;  // answers of FindOnChain, FindScenarioOnChain
  std::uint64_t scenarioChanges_ = 0;
  ScriptVariables variables_;
  ZoneList zones_;
  const TurnSource* turnSource_ = nullptr;

  std::map<std::string, std::int32_t, std::less<>> contextInts_;
  std::map<std::string, std::string, std::less<>> contextStrings_;

  std::vector<SpotData*> zoneSpots_;
  std::vector<const ScriptBlock*> storyBlocks_;
  std::vector<std::string> friendPowers_;
  std::vector<PowerData*> jointFrontPowers_;
  std::vector<UnitData*> mercenaries_;

  std::size_t recordBytes_ = 0;
  std::vector<RecordPtr<UnitData>> retiredUnits_;
  std::vector<RecordPtr<PowerData>> retiredPowers_;
};

// The game data of the running game; null until the game manager exists.
// Tests point it at their own object.
GameData* CurrentGameData();
void SetCurrentGameData(GameData* data);
