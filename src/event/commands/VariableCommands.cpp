// The commands that compute with script variables, build and reshape
// event-local lists and keep the item stock. None waits.

#include <algorithm>
#include <utility>

#include "core/Random.h"
#include "core/TextHelpers.h"
#include "core/WorkMeter.h"
#include "event/EventRunner.h"
#include "event/NameSearch.h"
#include "event/ScriptArgs.h"
#include "event/commands/CommandGroups.h"
#include "event/expr/ExpresHelpers.h"
#include "event/services/RecordQueries.h"
#include "script/GameData.h"
#include "world/tables/RecordBytes.h"
#include "world/unit/UnitData.h"

namespace {

const char* const kStock = "@stockitem";

class VariableCommands {
 public:
  VariableCommands(EventRunner& runner, const ScriptArgs& args)
      : runner_(runner), data_(*runner.data), locals_(runner.locals), args_(args) {}

  std::optional<bool> Run(std::int32_t code) {
    switch (code) {
      case 0:
        SetFromList(args_.Literal(0), args_.ListView(1));
        break;
      case 1:
        StoreVariable(args_.Literal(0), args_.Local(1));
        break;
      case 2:
        EntryItems();
        break;
      case 3:
        ExitItems();
        break;
      case 4:
        AddItems();
        break;
      case 5: {
        const std::string& name = args_.Literal(0);
        data_.SetVar(name, args_.Int(1), true);
        break;
      }
      case 6:
        Arithmetic(WrapAdd);
        break;
      case 7:
        Arithmetic(WrapSub);
        break;
      case 8:
        Arithmetic(WrapMul);
        break;
      case 9:
        Arithmetic(CheckedDiv);
        break;
      case 10:
        Arithmetic(CheckedMod);
        break;
      case 11:
        Arithmetic(Percent);
        break;
      case 12:
        PushCount();
        break;
      case 13:
        Store(args_.Literal(0), WrapAdd(data_.CurrentTurn(), 1));
        break;
      case 14:
        Store(args_.Literal(0), RandInt(0, 100));
        break;
      case 15:
        Store(args_.Literal(0), RandInt(0, 2147483647));
        break;
      case 36:
        locals_.Replace(args_.Local(0), args_.List(1));
        break;
      case 37:
        AddLocal();
        break;
      case 38:
        SubtractLocal();
        break;
      case 39:
        ClearLocal();
        break;
      case 40:
        ShuffleLocal();
        break;
      case 41:
        IndexLocal();
        break;
      case 73:
        PushItemCount();
        break;
      case 74:
        EraseItems();
        break;
      case 75:
        EquipItem();
        break;
      case 76:
        SetFromList("_pm_" + args_.Text(0), locals_.View(args_.Local(1)));
        break;
      case 77:
        StoreVariable("_pm_" + args_.Text(0), args_.Local(1));
        break;
      default:
        return std::nullopt;
    }
    return false;
  }

 private:
  void Store(const std::string& name, std::int32_t number) { data_.SetVar(name, number, true); }

  void Charge(std::int64_t units) const { runner_.statementBudget.Charge(units); }

  // v percent of n, rounded half up.
  static std::int32_t Percent(std::int32_t n, std::int32_t v) {
    return RoundHalfUpClamped(v * 0.01 * n);
  }

  // Changes the number of the variable's first value (created when it has
  // none).
  template <class Op>
  void Arithmetic(Op op) {
    const std::string& name = args_.Literal(0);
    const std::int32_t operand = args_.Int(1);
    VarValue& value = data_.GetVar(name);
    value.number = op(value.number, operand);
  }

  // The variable holds the texts instead of its values; nothing changes
  // when they would take the table past its bound.
  void SetFromList(const std::string& name, TextView texts) {
    runner_.statementBudget.ChargeBytes(LocalVariables::BytesOf(texts));
    ScriptVariables& variables = data_.Variables();
    variables.Reserve(variables.BytesOfValues(name), ScriptVariables::BytesOf(name, texts));
    data_.EraseVarValues(name);
    for (const std::string& text : texts) data_.SetVarString(name, text, false);
  }

  // The values copied into a list of their own, which the local then
  // keeps. Each value is a record of its own somewhere in memory, a unit to
  // reach besides its copy's bytes; the reads are started ahead, as a long
  // variable's values lie far apart.
  void StoreVariable(const std::string& name, const std::string& local) {
    const std::vector<VarValue*>& values = data_.GetVarList(name);
    WorkMeter::ChargeEach(values.size(), 1);
    constexpr std::size_t kAhead = 16;
    TextList texts;
    texts.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i + kAhead < values.size()) __builtin_prefetch(values[i + kAhead]);
      texts.push_back(values[i]->text);
    }
    WorkMeter::ChargeCopy(LocalVariables::BytesOf(texts));
    locals_.Replace(local, std::move(texts));
  }

  void PushCount() {
    if (args_.Count() == 2) {
      const std::string local = args_.Local(0);
      const std::string& name = args_.Literal(1);
      Store(name, static_cast<std::int32_t>(locals_.View(local).size()));
      return;
    }
    const std::string local = args_.Local(0);
    const TextView definitions = args_.ListView(1);
    const std::string& name = args_.Literal(2);
    const TextView held = locals_.View(local);
    std::int32_t total = 0;
    for (const std::string& definition : definitions) {
      total += static_cast<std::int32_t>(CountNamed(held, WantedName(definition, true), false));
    }
    Store(name, total);
  }

  void AddLocal() {
    const std::string dst = args_.Local(0);
    locals_.Append(dst, args_.ListView(1));
  }

  void SubtractLocal() {
    const std::string dst = args_.Local(0);
    // Read in place until the list is replaced below.
    const TextView gone = args_.ListView(1);
    TextList list = locals_.GetList(dst);
    std::erase_if(list,
                  [&](const std::string& text) { return CountNamed(gone, text, false, true) > 0; });
    locals_.Replace(dst, std::move(list));
  }

  void ClearLocal() { locals_.EmptyList(args_.Local(0)); }

  // Every order equally likely, drawn from the engine's generator.
  void ShuffleLocal() {
    TextList* list = locals_.FindToReorder(args_.Local(0));
    if (list == nullptr) return;
    // Each name swapped with one drawn anywhere in the list: in a long list
    // both are reads and writes far apart in memory, each a miss of the
    // caches and often of the page tables.
    Charge(4 * static_cast<std::int64_t>(list->size()));
    ShuffleWithRand(*list);
  }

  void IndexLocal() {
    const std::string src = args_.Local(0);
    const std::int32_t n = args_.Int(1);
    const std::string dst = args_.Local(2);
    // In place: the text is copied before the destination is replaced.
    const TextView list = locals_.View(src);
    if (list.empty()) {
      locals_.Replace(dst, {});
      return;
    }
    const auto count = static_cast<std::int32_t>(list.size());
    std::int32_t i = n < count ? n : count - 1;
    if (i < 0) i = 0;
    locals_.Set(dst, list[static_cast<std::size_t>(i)]);
  }

  std::string ItemVariable(const std::string& item) const {
    return "@item" + IntToStr(data_.GetProperty(item, "item_type", "skill").number);
  }

  // Each item into the list of its type; none when they would take the
  // table past its bound.
  void EntryItems() {
    const TextView items = args_.ListView(0);
    runner_.statementBudget.ChargeBytes(LocalVariables::BytesOf(items));
    // A list of the variables' names, each name built from the item's type.
    WorkMeter::ChargeCopy(items.size() * sizeof(std::string));
    WorkMeter::ChargeEach(items.size(), 1);
    TextList variables;
    variables.reserve(items.size());
    std::size_t more = 0;
    for (const std::string& item : items) {
      variables.push_back(ItemVariable(item));
      more += ScriptVariables::BytesOf(variables.back(), item);
    }
    data_.Variables().Reserve(0, more);
    for (std::size_t i = 0; i < items.size(); ++i) {
      data_.SetVarString(variables[i], items[i], false);
    }
  }

  void ExitItems() {
    for (const std::string& item : args_.ListView(0)) {
      data_.EraseVarValues(ItemVariable(item), item);
    }
  }

  void AddItems() {
    const TextView items = args_.ListView(0);
    runner_.statementBudget.ChargeBytes(LocalVariables::BytesOf(items));
    data_.Variables().Reserve(0, ScriptVariables::BytesOf(kStock, items));
    for (const std::string& item : items) data_.SetVarString(kStock, item, false);
  }

  void EraseItems() {
    for (const std::string& item : args_.ListView(0)) data_.EraseVarValue(kStock, item);
  }

  void PushItemCount() {
    const std::string item = args_.Text(0);
    const std::string& name = args_.Literal(1);
    Store(name, static_cast<std::int32_t>(data_.FindVarValues(kStock, item).size()));
  }

  void EquipItem() {
    const std::string unitName = args_.Text(0);
    const std::string item = args_.Text(1);
    const bool front = args_.Count() > 2 && args_.IsWord(2) && args_.Literal(2) == "on";
    UnitData* unit = data_.FindUnit(unitName);
    if (unit == nullptr) return;
    // The item goes into three of the unit's lists.
    const std::size_t more = 3 * recordbytes::ListEntry(item);
    data_.ReserveRecordBytes(0, more);
    WorkMeter::ChargeCopy(3 * item.size());
    const std::size_t given = unit->itemSkills.size();
    runner_.Records().EquipItem(*unit, item, front);
    if (unit->itemSkills.size() != given) data_.CountRecordBytes(more, 0);
  }

  EventRunner& runner_;
  GameData& data_;
  LocalVariables& locals_;
  const ScriptArgs& args_;
};

}  // namespace

std::optional<bool> RunVariableCommand(EventRunner& runner, std::int32_t code,
                                       const ScriptArgs& args) {
  return VariableCommands(runner, args).Run(code);
}
