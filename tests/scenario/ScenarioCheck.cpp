/*
 * Loads a scenario's scripts and looks for names in them that lead nowhere: undefined units,
 * skills or spots, unknown commands and condition functions, and missing pictures, sounds, music,
 * maps and atlas chips. CheckScenario hands the database to a Checker, which walks the definitions
 * kind by kind and gathers messages instead of stopping at the first. It reads properties through
 * the small query functions at the end of the file, and statement blocks through a recursive walk
 * that flattens them into a list of commands. Files are looked up on disk, so the scenario folders
 * must be set before the check runs.
 */
#include "ScenarioCheck.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <utility>

#include "AssetFormats.h"
#include "core/files/DataFile.h"
#include "core/loop/Options.h"
#include "event/commands/CommandTables.h"
#include "platform/sys/Files.h"
#include "platform/sys/TextCodec.h"
#include "script/reader/ScriptLoader.h"
#include "script/tree/ExpresElement.h"
#include "support/Fixtures.h"
#include "world/BuiltinSkills.h"

namespace scenariotest {

namespace {

// Script text is held in code page 932, while the messages are given out in UTF-8.
std::string U8(const std::string& cp932) {
  return platform::Cp932ToUtf8(cp932);
}

// Tests the characters and does not parse: "10" and "-3" pass, an empty text does not. Used where
// a list may hold plain numbers among its names.
bool IsNumber(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+';
  });
}

std::string ReadFile(const std::string& path) {
  return testsupport::ReadBytes(platform::ResolvePath(path));
}

// Declared ahead because the walk is mutually recursive: a list visits its statements, and a
// statement with a body visits the lists inside it.
void CollectCommands(const ScriptList& list, std::vector<Command>& out,
                     std::vector<std::string>& calls, bool& battle);

// Follows both sides of binary nodes and records the function calls at the leaves, so "a() && b()"
// gives a, then b. The arguments of a call are not searched. A null node matches neither cast and
// ends the recursion.
void CollectCalls(const ExpresElement* node, std::vector<std::string>& calls) {
  if (auto* bin = dynamic_cast<const ExpresBin*>(node)) {
    CollectCalls(bin->left.get(), calls);
    CollectCalls(bin->right.get(), calls);
  } else if (auto* call = dynamic_cast<const ExpresFunc*>(node)) {
    calls.push_back(call->name);
  }
}

// Flattens one statement into the shared output lists. The order of commands is that of the script
// text, not of execution; kinds of statement not named here add nothing.
void CollectStatement(const ScriptElement* statement, std::vector<Command>& out,
                      std::vector<std::string>& calls, bool& battle) {
  if (auto* func = dynamic_cast<const ScriptFunc*>(statement)) {
    Command command{func->name, {}};
    // Words and numbers are kept as text. An argument of another kind is left out, so an index
    // into args counts the kept ones and can differ from the position in the script.
    for (const auto& arg : func->args) {
      if (auto* word = dynamic_cast<const ExpresString*>(arg.get())) {
        command.args.push_back(word->text);
      } else if (auto* number = dynamic_cast<const ExpresNum*>(arg.get())) {
        command.args.push_back(std::to_string(number->value));
      }
    }
    out.push_back(std::move(command));
  } else if (auto* branch = dynamic_cast<const ScriptIF*>(statement)) {
    // Nothing is evaluated: both branches are collected whatever the condition says, so a bad name
    // in a rarely taken branch is found too.
    CollectCalls(branch->condition.get(), calls);
    CollectCommands(branch->then, out, calls, battle);
    CollectCommands(branch->else_, out, calls, battle);
  } else if (auto* loop = dynamic_cast<const ScriptWhile*>(statement)) {
    CollectCalls(loop->condition.get(), calls);
    CollectCommands(loop->body, out, calls, battle);
  } else if (auto* fight = dynamic_cast<const ScriptBattle*>(statement)) {
    // Set once and not cleared again, so one battle statement at whatever depth marks the whole
    // block.
    battle = true;
    CollectCommands(fight->statements, out, calls, battle);
  }
}

void CollectCommands(const ScriptList& list, std::vector<Command>& out,
                     std::vector<std::string>& calls, bool& battle) {
  for (const auto& statement : list) CollectStatement(statement.get(), out, calls, battle);
}

// What one walk over a block gathers; commands and condition calls stay apart because they are
// checked against different tables.
struct BlockContents {
  std::vector<Command> commands;
  std::vector<std::string> conditionCalls;
  bool battle = false;
};

// A definition without a block, or one whose "block" element is of another type, gives empty
// contents, which callers treat as nothing to check.
BlockContents ReadBlock(const GameData& db, std::string_view kind, std::string_view tag) {
  BlockContents contents;
  if (auto* block =
          dynamic_cast<const ScriptBlock*>(db.Database().FindElement(kind, tag, "block"))) {
    CollectCommands(block->items, contents.commands, contents.conditionCalls, contents.battle);
  }
  return contents;
}

// Cuts at spaces and skips empty pieces. For "is  a" with two spaces, at goes 0, 3, 4: "is" goes
// in, the piece from 3 to 3 is empty, then "a" goes in. The min turns npos into the text's end for
// the last word.
std::set<std::string> SplitWords(const std::string& words) {
  std::set<std::string> out;
  std::size_t at = 0;
  while (at < words.size()) {
    const std::size_t end = std::min(words.find(' ', at), words.size());
    if (end > at) out.insert(words.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

// The engine's own command tables: a statement whose name is in none of
// them is most likely a misspelling.
const CommandTables& KnownCommands() {
  // Built on first use and then shared, so the tables are set up once however many blocks are
  // checked.
  static const CommandTables tables = [] {
    CommandTables built;
    built.Build();
    return built;
  }();
  return tables;
}

// The 80 condition function names, lower-cased.
const std::set<std::string> KnownConditions = SplitWords(
    "isgameclear ispeace isnpm iswatching isworld ismap isevent yet rand isnewturn "
    "isworldmusicstop isplayerturn isplayerend isscenario iscomturn isselect istoworld isplayer "
    "isnpc isalive ismaster isroamer isenemy isleader isvassal isroamleader istalent isenable "
    "issamearmy isarbeit isdone isfriend getturn countspot countforce countgain countmoney "
    "getmode countpower inpower inspot inbattle inroamspot isjoin iswar isleague isinvade "
    "isdungeon getclearfloor isnext isnowspot countvar count invar has convar amount reckon "
    "eqvar equal isdead isalldead gettime getlimit isinterval getdistance iswhodead isanydead "
    "isactive getlifeper getlife countunit isredalive isbluealive getredcount getbluecount "
    "ispostin countskill countpost ptest");

// Serves two purposes: the ability names a skill may refer to, and the middle part of the chip
// names made in BuildEngineChips. An entry added here therefore also requires its "Up" and "Down"
// chips.
const char* const StatNames[] = {"hp",    "mp",   "attack", "defense", "magic", "magdef",
                                 "speed", "dext", "move",   "hprec",   "mprec"};

// Runs the whole check over one database. Messages pile up in problems_, so an object is meant for
// a single Run; a second one would append the same messages again.
class Checker {
 public:
  explicit Checker(const GameData& db) : db_(db), chips_(AtlasChipNames()) {}

  // The order of the calls is the order of the messages. Each kind is checked on its own, and a
  // reference across kinds is looked up in the database, so no step depends on an earlier one.
  std::vector<std::string> Run() {
    CheckEngineFiles();
    CheckContext();
    ForEach("scenario", [this](const std::string& tag) { CheckScenarioDef(tag); });
    ForEach("power", [this](const std::string& tag) { CheckPower(tag); });
    ForEach("spot", [this](const std::string& tag) { CheckSpot(tag); });
    ForEach("unit", [this](const std::string& tag) { CheckPerson("unit", tag); });
    ForEach("class", [this](const std::string& tag) { CheckPerson("class", tag); });
    ForEach("race", [this](const std::string& tag) { CheckRace(tag); });
    ForEach("skill", [this](const std::string& tag) { CheckSkill(tag); });
    ForEach("skillset", [this](const std::string& tag) {
      // A member may itself be a skillset or a number; NeedSkill lets both through.
      for (const auto& m : Names(db_, "skillset", tag, "member")) NeedSkill(m, "skillset " + tag);
    });
    ForEach("field", [this](const std::string& tag) { CheckField(tag); });
    ForEach("object", [this](const std::string& tag) { CheckObject(tag); });
    ForEach("dungeon", [this](const std::string& tag) { CheckDungeon(tag); });
    ForEach("event", [this](const std::string& tag) { CheckEvent(tag); });
    ForEach("story", [this](const std::string& tag) {
      for (const auto& s : Names(db_, "story", tag, "friend"))
        Need({"scenario"}, s, "story " + tag);
      CheckBlock("story", tag);
    });
    return problems_;
  }

 private:
  void Report(const std::string& where, const std::string& what) {
    problems_.push_back(U8(where) + ": " + U8(what));
  }

  // A kind that the scripts do not define at all is passed over without a message. The tag given
  // to check is an existing one, which CheckDungeon relies on.
  void ForEach(std::string_view kind, const std::function<void(const std::string&)>& check) {
    if (const ScriptTagMap* tags = db_.Database().FindKind(kind)) {
      for (const auto& [tag, keys] : *tags) check(tag);
    }
  }

  // An "@" name is an event-local list, known only when the event runs.
  void Need(std::initializer_list<std::string_view> kinds, const std::string& name,
            const std::string& where) {
    // An empty name means that the optional key was not set, so callers can pass a property's text
    // on without testing it first.
    if (name.empty() || name.front() == '@') return;
    for (auto kind : kinds) {
      if (Defines(db_, kind, name)) return;
    }
    // Joins the kinds for the message: unit and class give "no unit or class named x".
    std::string list;
    for (auto kind : kinds) list += (list.empty() ? "" : " or ") + std::string(kind);
    Report(where, "no " + list + " named " + name);
  }
  // Wherever a unit is expected a class will do as well, so both kinds are searched.
  void NeedUnit(const std::string& name, const std::string& where) {
    if (name != "@@") Need({"unit", "class"}, name, where);
  }
  // Numbers in a skill list are not names and are not looked up.
  void NeedSkill(const std::string& name, const std::string& where) {
    if (!IsNumber(name)) Need({"skill", "skillset"}, name, where);
  }
  // The name goes to FindDataFile as written, and callers pass it both bare, as "wnd0", and with
  // its ending, as "_leader.png".
  void NeedPicture(const std::string& folder, const std::string& name, const std::string& where) {
    if (name.empty()) return;
    if (!platform::IsRegularFile(FindDataFile(folder + name))) {
      Report(where, "missing picture " + folder + name);
    }
  }
  // Compares with the names gathered at construction, letter case included; the disk is not read
  // again.
  void NeedChip(const std::string& name, const std::string& where) {
    if (!name.empty() && !chips_.count(name)) Report(where, "missing atlas chip " + name);
  }
  void NeedSound(const std::string& name, const std::string& where) {
    if (!name.empty() && !platform::IsRegularFile(ResolveDataPath("sound/" + name + ".wav"))) {
      Report(where, "missing sound sound/" + name + ".wav");
    }
  }
  // One file with one of the three endings is enough, so the message gives the name without an
  // ending.
  void NeedMusic(const std::string& name, const std::string& where) {
    if (name.empty()) return;
    for (const char* ext : {".ogg", ".mp3", ".mid"}) {
      if (platform::IsRegularFile(ResolveDataPath("bgm/" + name + ext))) return;
    }
    Report(where, "missing music bgm/" + name);
  }
  // The map may lie in a subfolder, as the search goes through the tree under stage/.
  void NeedMap(const std::string& name, const std::string& where) {
    if (!name.empty() && !platform::IsRegularFile(FindDataFileInTree(name + ".map", "stage/"))) {
      Report(where, "missing battle map stage/" + name + ".map");
    }
  }
  // Attributes are not definitions of their own but keys of the single definition "attribute", so
  // Need cannot look them up.
  bool IsAttribute(const std::string& name) const {
    return db_.Database().FindElement("attribute", "attribute", name) != nullptr;
  }

  // Covers what the engine asks for by fixed names. No script mentions these files, so the checks
  // of the definitions would not notice one missing.
  void CheckEngineFiles() {
    const std::string where = "engine";
    for (const auto& name : EngineSoundEffects) NeedSound(name, where);
    for (const auto& name : EngineMusic) NeedMusic(name, where);
    for (const auto& name : EngineChips) NeedChip(name, where);
    NeedPicture("image/", "wnd0", where);
    for (const char* entry :
         {"title", "easy", "normal", "hard", "luna", "continue", "tool", "world_back", "world_edge",
          "select_back", "select_edge", "alltp_f", "alltp_b", "alltp_g"}) {
      NeedPicture("image/", entry, where);
    }
    if (ListImageFiles("image/", "pre*").empty()) Report(where, "no selection picture image/pre*");
    // These paths are tested as they stand, without the data folder lookup, so they count from the
    // current directory.
    for (const char* file : {"a_system/mouse.cur", "a_system/load.png", "a_system/nextmsg.png",
                             "a_system/lockon.png", "a_system/alltp.png", "a_system/reset.mid"}) {
      if (!platform::IsRegularFile(file)) Report(where, std::string("missing ") + file);
    }
    // The skill list's built-in marks: the context may name other files.
    const std::pair<const char*, const char*> skillIcons[] = {
        {"skillicon_leader", "_leader.png"}, {"skillicon_assist", "_assist.png"},
        {"skillicon_item", "_item.png"},     {"skillicon_add", "_add.png"},
        {"skillicon_all", "_all.png"},       {"skillicon_special", "@special.png"}};
    // A file named in the context takes the place of the built-in one, and then the built-in
    // picture is not required. Just the first name of a list is looked at.
    for (const auto& [key, fallback] : skillIcons) {
      const auto named = Names(db_, "context", "context", key);
      NeedPicture("icon/", named.empty() ? fallback : named.front(), where);
    }
  }

  void CheckContext() {
    const std::string where = "context";
    // The context is a single definition whose kind and tag are both "context"; the lambda leaves
    // just the key to give.
    auto list = [this](const char* key) { return Names(db_, "context", "context", key); };
    for (const char* key : {"world_bgm", "battle_bgm", "title_bgm"}) {
      for (const auto& name : list(key)) NeedMusic(name, where + " " + key);
    }
    for (const auto& name : list("newpower_flag")) NeedPicture("flag/", name, where);
    // Zones are numbered keys, zone0 to zone99. Each is simply asked for, as an unset one gives an
    // empty list; gaps in the numbering do no harm.
    for (int i = 0; i < 100; ++i) {
      for (const auto& spot : list(("zone" + std::to_string(i)).c_str())) {
        Need({"spot"}, spot, where + " zone" + std::to_string(i));
      }
    }
    for (const char* key : {"spot_route", "spot_escape_route"}) {
      for (const auto& chip : list(key)) NeedChip(chip, where + " " + key);
    }
  }

  // Checks the statements of one definition in two passes: the functions called in conditions,
  // then each command by name and, for the commands listed below, by its arguments.
  void CheckBlock(std::string_view kind, const std::string& tag) {
    const std::string where = std::string(kind) + " " + tag;
    BlockContents block = ReadBlock(db_, kind, tag);
    // The known names are lower case and the comparison is exact, so a call recorded with a
    // capital letter would be reported.
    for (const auto& call : block.conditionCalls) {
      if (!KnownConditions.count(call)) Report(where, "unknown condition function " + call);
    }
    for (const Command& c : block.commands) {
      const auto& a = c.args;
      // A missing argument reads as empty, and the Need functions pass empty names. A command with
      // too few arguments thus draws no message here.
      auto arg = [&a](std::size_t i) { return i < a.size() ? a[i] : std::string(); };
      // Stands apart from the chain below, which compares names for itself. A command that takes
      // names of units, spots or files needs a branch there as well, or its arguments go
      // unchecked.
      if (!KnownCommands().Knows(c.name)) Report(where, "unknown command " + c.name);
      if (c.name == "event" || c.name == "call" || c.name == "routine") {
        Need({"event"}, arg(0), where);
      } else if ((c.name == "msg" || c.name == "talk" || c.name == "msg2" || c.name == "talk2") &&
                 a.size() >= 2) {
        // The meaning depends on the count. With two arguments the first is the speaker and the
        // second the text; with three a picture stands between them. A lone argument is text and
        // is not checked.
        NeedUnit(arg(0), where);
        if (a.size() >= 3) NeedPicture("picture/", arg(1), where);
      } else if (c.name == "showpicture" || c.name == "hidepicture") {
        NeedPicture("picture/", arg(0), where);
      } else if (c.name == "playbgm" || c.name == "play") {
        NeedMusic(arg(0), where);
      } else if (c.name == "playse") {
        NeedSound(arg(0), where);
      } else if (c.name == "showspot" || c.name == "hidespot") {
        // Takes any number of spots, so the whole argument list is checked and not just the first
        // place.
        for (const auto& spot : a) Need({"spot"}, spot, where);
      } else if (c.name == "linkspot" || c.name == "linkescape" || c.name == "hidelink" ||
                 c.name == "hideescape") {
        Need({"spot"}, arg(0), where);
        Need({"spot"}, arg(1), where);
      } else if (c.name == "spotmark" || c.name == "setdungeon" || c.name == "addcastle") {
        Need({"spot", "power", "unit"}, arg(0), where);
      } else if (c.name == "addunit") {
        NeedUnit(arg(0), where);
        // The second argument gives the place, either as a spot or through another unit.
        Need({"spot", "unit"}, arg(1), where);
      } else if (c.name == "adddiplo" || c.name == "setleague") {
        Need({"power"}, arg(0), where);
        Need({"power"}, arg(1), where);
      } else if (c.name == "addmoney") {
        Need({"power", "unit"}, arg(0), where);
      } else if (c.name == "addmerits" || c.name == "addloyal" || c.name == "retreattroop") {
        NeedUnit(arg(0), where);
      }
    }
  }

  // The lists of powers, spots and roaming persons must name real definitions, and a person listed
  // under roam must be a unit, not a class.
  void CheckScenarioDef(const std::string& tag) {
    const std::string where = "scenario " + tag;
    for (const auto& p : Names(db_, "scenario", tag, "power")) Need({"power"}, p, where);
    for (const auto& s : Names(db_, "scenario", tag, "spot")) Need({"spot"}, s, where);
    for (const auto& u : Names(db_, "scenario", tag, "roam")) Need({"unit"}, u, where);
    // The three slots each hold at most one event; an unset one is empty and passes.
    for (const char* slot : {"world", "fight", "politics"}) {
      Need({"event"}, Text(db_, "scenario", tag, slot), where + " " + slot);
    }
    std::string map = Text(db_, "scenario", tag, "map");
    // Without a map of its own a scenario is shown on the picture "world", which must then exist.
    NeedPicture("image/", map.empty() ? "world" : map, where);
    for (const char* key : {"item_sale", "item_hold"}) {
      for (const auto& item : Names(db_, "scenario", tag, key)) {
        // Items are skills with an item_type. The second test does not wait for the first, so an
        // item can draw both messages.
        Need({"skill"}, item, where + " " + key);
        if (!Has(db_, "skill", item, "item_type")) Report(where, item + " has no item_type");
      }
    }
    CheckBlock("scenario", tag);
  }

  // A power's master must be a unit, while its hired troops may also be given as classes.
  void CheckPower(const std::string& tag) {
    const std::string where = "power " + tag;
    Need({"unit"}, Text(db_, "power", tag, "master"), where);
    NeedPicture("flag/", Text(db_, "power", tag, "flag"), where);
    for (const auto& s : Names(db_, "power", tag, "member")) Need({"spot"}, s, where);
    for (const auto& s : Names(db_, "power", tag, "home")) Need({"spot"}, s, where);
    for (const auto& u : Names(db_, "power", tag, "merce")) NeedUnit(u, where);
    // Staff is given by race or class, not by single units. The mark "@@" is no name and is
    // skipped.
    for (const auto& s : Names(db_, "power", tag, "staff")) {
      if (s != "@@") Need({"race", "class"}, s, where);
    }
    for (const char* key : {"diplo", "league", "enemy_power"}) {
      for (const auto& p : Names(db_, "power", tag, key)) Need({"power"}, p, where + " " + key);
    }
  }

  // All of these keys are optional: an unset text is empty and an unset list has no entries, and
  // both pass.
  void CheckSpot(const std::string& tag) {
    const std::string where = "spot " + tag;
    NeedChip(Text(db_, "spot", tag, "image"), where);
    NeedMap(Text(db_, "spot", tag, "map"), where);
    Need({"dungeon"}, Text(db_, "spot", tag, "dungeon"), where);
    for (const auto& u : Names(db_, "spot", tag, "member")) NeedUnit(u, where);
    for (const auto& u : Names(db_, "spot", tag, "monster")) NeedUnit(u, where);
    NeedMusic(Text(db_, "spot", tag, "bgm"), where);
  }

  // Units and classes share nearly all their keys, so one method serves both, with kind choosing
  // where to read. They differ in the reference to a class: a unit's "class" against the "change"
  // of a class.
  void CheckPerson(std::string_view kind, const std::string& tag) {
    const std::string where = std::string(kind) + " " + tag;
    auto text = [&](const char* key) { return Text(db_, kind, tag, key); };
    if (kind == "unit") Need({"class"}, text("class"), where);
    if (kind == "class") Need({"class"}, text("change"), where + " change");
    Need({"race"}, text("race"), where);
    Need({"movetype"}, text("movetype"), where);
    NeedPicture("face/", text("face"), where);
    NeedPicture("picture/", text("picture"), where);
    std::string image = text("image");
    NeedChip(image, where);
    // Such an image needs a chip for each facing and step besides the plain one: for "knight"
    // these are knightN0, knightN1, knightN2, knightW0 and so on to knightS2, nine in all.
    if (text("tkool") == "on" && !image.empty()) {
      for (const char* facing : {"N", "W", "S"}) {
        for (const char* step : {"0", "1", "2"}) NeedChip(image + facing + step, where);
      }
    }
    for (const char* key : {"member"}) {
      for (const auto& u : Names(db_, kind, tag, key)) NeedUnit(u, where);
    }
    // These lists may hold skillsets and numbers too, unlike "break" below, which must be a single
    // skill.
    for (const char* key : {"skill", "skill2", "learn", "item", "leader_skill"}) {
      for (const auto& s : Names(db_, kind, tag, key)) NeedSkill(s, where + " " + key);
    }
    // The skill fired where the unit falls.
    Need({"skill"}, text("break"), where + " break");
    for (const auto& s : Names(db_, kind, tag, "home")) Need({"spot"}, s, where);
    // A friend list names units, and classes and races whose members may
    // join the troop.
    for (const auto& u : Names(db_, kind, tag, "friend")) {
      Need({"unit", "class", "race"}, u, where + " friend");
    }
    // Narrower than the friend list: just units are accepted here, so a class or race is reported.
    for (const auto& u : Names(db_, kind, tag, "enemy")) Need({"unit"}, u, where + " enemy");
  }

  // The entries of consti are attribute names, held against the attribute definition and not
  // against a kind of their own.
  void CheckRace(const std::string& tag) {
    const std::string where = "race " + tag;
    Need({"movetype"}, Text(db_, "race", tag, "movetype"), where);
    for (const auto& a : Names(db_, "race", tag, "consti")) {
      if (!IsAttribute(a)) Report(where, "unknown attribute " + a);
    }
  }

  // Checks the chips a skill is drawn with, its icons and sounds, the skills it leads to, and last
  // the keys whose meaning depends on func.
  void CheckSkill(const std::string& tag) {
    const std::string where = "skill " + tag;
    auto text = [&](const char* key) { return Text(db_, "skill", tag, key); };
    const std::string image = text("image");
    const std::int32_t anime = Number(db_, "skill", tag, "anime");
    if (!image.empty() && image != "@@") {
      // The chips needed depend on how the skill is drawn. An anime of 3 asks for image0, image1
      // and image2 but not for the plain image; numbers above 32 are cut to 32. The animation goes
      // before "direct", which asks for the N and NW chips.
      if (anime > 0) {
        for (int i = 0; i < std::min(anime, 32); ++i) {
          NeedChip(image + std::to_string(i), where);
        }
      } else if (text("direct") == "on") {
        NeedChip(image + "N", where);
        NeedChip(image + "NW", where);
      } else {
        NeedChip(image, where);
      }
    }
    for (const auto& icon : Names(db_, "skill", tag, "icon")) NeedPicture("icon/", icon, where);
    for (const auto& sound : Names(db_, "skill", tag, "sound")) NeedSound(sound, where);
    // These keys hold one skill each, read as text; next2 and next3 below can hold several and are
    // read as lists.
    for (const char* key : {"next", "next4", "pair_next", "collision", "afterhit", "afterdeath"}) {
      Need({"skill"}, text(key), where + " " + key);
    }
    for (const char* key : {"next2", "next3"}) {
      for (const auto& s : Names(db_, "skill", tag, key)) Need({"skill"}, s, where + " " + key);
    }
    // The same keys mean different things by func: add is a unit for "summon" and an attribute in
    // the last branch, add2 holds units for "summon" and abilities for "status". The branch has to
    // be chosen before a name can be judged.
    const std::string func = text("func");
    if (func == "summon") {
      NeedUnit(text("add"), where + " add");
      for (const auto& u : Names(db_, "skill", tag, "add2")) NeedUnit(u, where + " add2");
    } else if (func == "status") {
      for (const auto& a : Names(db_, "skill", tag, "add2")) {
        // A status may act on an ability from StatNames or on an attribute, so a name is wrong
        // just when it is neither.
        const bool stat =
            std::find(std::begin(StatNames), std::end(StatNames), a) != std::end(StatNames);
        if (!stat && !IsAttribute(a)) Report(where, "status of unknown ability " + a);
      }
    } else {
      // Here add must be an attribute, while attr may be an ability as well. Both are optional,
      // and empty ones are skipped.
      const std::string add = text("add");
      if (!add.empty() && !IsAttribute(add)) Report(where, "adds unknown attribute " + add);
      const std::string attr = text("attr");
      const bool stat =
          std::find(std::begin(StatNames), std::end(StatNames), attr) != std::end(StatNames);
      if (!attr.empty() && !stat && !IsAttribute(attr)) {
        Report(where, "unknown attribute " + attr);
      }
    }
  }

  // A field without an image is drawn with the chip named like its own tag, so the tag itself must
  // then be a chip.
  void CheckField(const std::string& tag) {
    const std::string where = "field " + tag;
    std::string image = Text(db_, "field", tag, "image");
    NeedChip(image.empty() ? tag : image, where);
    for (const auto& chip : Names(db_, "field", tag, "add2")) NeedChip(chip, where);
    for (const auto& o : Names(db_, "field", tag, "member")) Need({"object"}, o, where);
    if (Text(db_, "field", tag, "edge") == "on") {
      // Edge chips are named after the id, or the tag where no id is set, and not after the image.
      // A field "sea" with the id "water" asks for waterN, waterNW and the other six.
      std::string id = Text(db_, "field", tag, "id");
      if (id.empty()) id = tag;
      for (const char* suffix : {"N", "W", "S", "E", "NW", "NE", "SW", "SE"}) {
        NeedChip(id + suffix, where + " edge");
      }
    }
  }

  void CheckObject(const std::string& tag) {
    const std::string where = "object " + tag;
    std::string image = Text(db_, "object", tag, "image");
    NeedChip(image.empty() ? tag : image, where);
    NeedChip(Text(db_, "object", tag, "image2"), where);
    for (const auto& chip : Names(db_, "object", tag, "member")) NeedChip(chip, where);
    for (const auto& s : Names(db_, "object", tag, "skill")) Need({"skill"}, s, where);
    // Fired when the object breaks; empty for the built-in effect and sound.
    Need({"skill"}, Text(db_, "object", tag, "breakfire"), where + " breakfire");
  }

  // Goes over the keys actually present, since a key may carry a suffix that cannot be listed
  // beforehand. The definition is used without a null test, so the tag must be an existing one, as
  // ForEach ensures.
  void CheckDungeon(const std::string& tag) {
    const std::string where = "dungeon " + tag;
    const ScriptKeyMap* keys = db_.Database().FindDefinition("dungeon", tag);
    for (const auto& [key, element] : *keys) {
      // The part before "@" tells what the key is: "map@3" gives "map", and a key without "@"
      // stays whole. The full key is still used for reading, so each variant has its own value
      // checked.
      const std::string base = key.substr(0, key.find('@'));
      if (base == "map") {
        NeedMap(Text(db_, "dungeon", tag, key), where);
      } else if (base == "floor") {
        Need({"field"}, Text(db_, "dungeon", tag, key), where);
      } else if (base == "wall" || base == "start" || base == "goal" || base == "box") {
        Need({"object"}, Text(db_, "dungeon", tag, key), where);
      } else if (base == "monster") {
        for (const auto& u : Names(db_, "dungeon", tag, key)) NeedUnit(u, where);
      } else if (base == "item") {
        for (const auto& i : Names(db_, "dungeon", tag, key)) {
          // An item list can mix numbers with names; numbers are passed over and a name may be a
          // skill, unit or class.
          if (!IsNumber(i)) Need({"skill", "unit", "class"}, i, where);
        }
      } else if (base == "bgm") {
        NeedMusic(Text(db_, "dungeon", tag, key), where);
      }
    }
  }

  // The map and music belong to the definition itself; names used by the event's statements are
  // found by CheckBlock.
  void CheckEvent(const std::string& tag) {
    const std::string where = "event " + tag;
    NeedMap(Text(db_, "event", tag, "map"), where);
    NeedMusic(Text(db_, "event", tag, "bgm"), where);
    CheckBlock("event", tag);
  }

  // Only referred to, so the database must outlive the Checker.
  const GameData& db_;
  // Read from the index files and folders once, in the constructor, as chips are asked for far too
  // often to search the disk each time.
  std::set<std::string> chips_;
  std::vector<std::string> problems_;
};

// Keeps just the names from an index; the rectangles do not matter for the question whether a chip
// exists.
void AddIndexChips(const std::string& index, std::set<std::string>& names) {
  for (const auto& [name, rect] : ReadAtlasIndex(ReadFile(index)).chips) names.insert(name);
}

// Adds the picture files lying in a folder under their names without the ending. Folders and files
// without a dot are skipped.
void AddLooseChips(const std::string& folder, std::set<std::string>& names) {
  for (const auto& entry : platform::ListDirectory(folder)) {
    const auto dot = entry.name.find('.');
    if (entry.isDirectory || dot == std::string::npos) continue;
    // The ending starts at the first dot, so "tree.png" gives the chip "tree", while
    // "tree.old.png" has the ending "old.png" and is not taken.
    std::string ext = entry.name.substr(dot + 1);
    // Lowers just the letters A to Z, so "PNG" is accepted like "png"; the chip name itself keeps
    // its case.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) {
      return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    });
    if (ext == "png" || ext == "bmp" || ext == "jpg") names.insert(entry.name.substr(0, dot));
  }
}

// Both ends are included: 0 to 20 gives 21 names. A first above last gives none.
std::vector<std::string> Numbered(const std::string& prefix, int first, int last) {
  std::vector<std::string> names;
  for (int i = first; i <= last; ++i) names.push_back(prefix + std::to_string(i));
  return names;
}

// Spells out the chip names that the engine puts together from a prefix and a number, or from an
// effect and a direction, so that they can be checked like the fixed ones.
std::vector<std::string> BuildEngineChips() {
  std::vector<std::string> chips = {"t_circle",  "t_hpD",      "t_hpL",       "t_retreat",
                                    "t_levelup", "t_chgskill", "t_defskill",  "t_stopskill",
                                    "t_spmiss",  "t_sphas",    "t_pfront",    "t_pback",
                                    "t_pmove",   "t_pfix",     "t_cept",      "t_disskill",
                                    "o_dest1",   "o_dest2",    "o_stone_unit"};
  for (const char* prefix : {"t_life", "t_lifeE", "t_lifeN", "t_hp"}) {
    for (auto& name : Numbered(prefix, 0, 20)) chips.push_back(name);
  }
  for (const char* prefix : {"t_num_w", "t_retmsg", "t_retmsgf"}) {
    for (auto& name : Numbered(prefix, 0, 9)) chips.push_back(name);
  }
  for (const char* prefix : {"o_flash", "o_charge"}) {
    for (auto& name : Numbered(prefix, 0, 7)) chips.push_back(name);
  }
  // The texts that fly up from a unit hit by a draining or killing effect,
  // and those of an effect on every ability at once.
  for (const char* effect : {"t_suck", "t_magsuck", "t_drain", "t_death", "t_allUp", "t_allDown"}) {
    chips.push_back(effect);
  }
  for (const char* status :
       {"t_stone", "t_paralysis", "t_confusion", "t_silence", "t_illusion", "t_poison", "t_fear"}) {
    // A status has a plain chip and one for "Up" but none for "Down", whereas the abilities below
    // have "Up" and "Down" and no plain one: t_poison and t_poisonUp, but t_speedUp and
    // t_speedDown.
    chips.push_back(status);
    chips.push_back(std::string(status) + "Up");
  }
  for (const char* stat : StatNames) {
    chips.push_back(std::string("t_") + stat + "Up");
    chips.push_back(std::string("t_") + stat + "Down");
  }
  return chips;
}

}  // namespace

const std::vector<std::string> EngineSoundEffects = {
    "open",     "close",    "change",  "drag",   "drop",     "cursor8", "flag",    "army",
    "charge",   "defense",  "levelup", "error1", "decide1",  "decide2", "decide3", "decide4",
    "decide11", "decide12", "break",   "scream", "scream_f", "scream_n"};

const std::vector<std::string> EngineMusic = {"_fanfare"};

// Filled before main runs. StatNames, which the function reads, holds only literals and is ready
// by then; initialisers in other source files cannot count on this list being filled.
const std::vector<std::string> EngineChips = BuildEngineChips();

// The caller owns the result and has to keep it for as long as a check refers to it.
std::unique_ptr<GameData> LoadScenarioScripts() {
  auto db = std::make_unique<GameData>();
  LoadAllScripts(db->Database());
  // As the game does once the scripts are read: the skills the battle code
  // names itself, unless the scenario defines them.
  AddBuiltinSkillDefinitions(db->Database());
  return db;
}

// The helpers here take kind, tag, key, but GameData's own methods each have another order. All
// are strings, so a swapped pair would still compile; keep the order of each call when changing
// one.
std::string Text(const GameData& db, std::string_view kind, std::string_view tag,
                 std::string_view key) {
  return db.GetProperty(tag, key, kind).text;
}

std::int32_t Number(const GameData& db, std::string_view kind, std::string_view tag,
                    std::string_view key) {
  return db.GetProperty(tag, key, kind).number;
}

bool Has(const GameData& db, std::string_view kind, std::string_view tag, std::string_view key) {
  return db.HasProperty(kind, key, tag);
}

// Gathers a key's names however the script holds them: first those of its set, then the text items
// of its list, and a single value only when both gave nothing. A name in both set and list appears
// twice. An unset key gives an empty list.
std::vector<std::string> Names(const GameData& db, std::string_view kind, std::string_view tag,
                               std::string_view key) {
  std::vector<std::string> names;
  const ScriptSet set = db.GetPropertySet(tag, key, kind);
  names.assign(set.names.begin(), set.names.end());
  const ScriptBlock list = db.GetPropertyList(key, kind, tag, ListMode::FirstHolder);
  for (const auto& item : list.items) {
    if (auto* data = dynamic_cast<const ScriptData*>(item.get())) names.push_back(data->text);
  }
  // A key with one plain value, such as a lone "knight", comes back as a list of one, so callers
  // need not care which form was written. An empty value is dropped.
  if (names.empty() && Has(db, kind, tag, key)) {
    const std::string text = Text(db, kind, tag, key);
    if (!text.empty()) names.push_back(text);
  }
  return names;
}

// Leaving out the key asks for the definition itself and not for one of its properties.
bool Defines(const GameData& db, std::string_view kind, std::string_view tag) {
  return db.HasProperty(kind, std::nullopt, tag);
}

// Walks the block anew at each call, as does HasBattleStatement, so a caller wanting both pays for
// two walks.
std::vector<Command> Commands(const GameData& db, std::string_view kind, std::string_view tag) {
  return ReadBlock(db, kind, tag).commands;
}

bool HasBattleStatement(const GameData& db, std::string_view kind, std::string_view tag) {
  return ReadBlock(db, kind, tag).battle;
}

// Joins the chips of both index files with the loose pictures of the scenario's two chip folders;
// a name found in several places counts once. ScenarioFolder is read at the time of the call and
// must end in a slash, as "a_default/" does.
std::set<std::string> AtlasChipNames() {
  std::set<std::string> names;
  AddIndexChips(ResolveDataPath("image/imagedata.dat"), names);
  AddIndexChips(ResolveDataPath("image/imagedata2.dat"), names);
  AddLooseChips(ScenarioFolder + "chip", names);
  AddLooseChips(ScenarioFolder + "chip2", names);
  return names;
}

// Uses a fresh Checker each time, so messages of an earlier check do not carry over. An empty
// result means that nothing was found amiss.
std::vector<std::string> CheckScenario(const GameData& db) {
  return Checker(db).Run();
}

}  // namespace scenariotest
