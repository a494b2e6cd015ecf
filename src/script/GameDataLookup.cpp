// Definition lookup: instance names, the "super" chain, per-scenario keys,
// single values, lists and sets.

#include <optional>

#include "core/TextHelpers.h"
#include "core/WorkMeter.h"
#include "script/GameData.h"
#include "script/WorkCharges.h"

namespace {

// The name without its instance suffix ("+" and all after it).
std::string_view DefinitionName(std::string_view name) {
  // Without a "+", find gives npos and substr keeps the whole name.
  return name.substr(0, name.find('+'));
}

// The same when it may name a definition: nothing for a name whose
// definition part is longer than any name of the definitions (only the
// start of a long name is read).
std::optional<std::string_view> ShortDefinitionName(std::string_view name, std::size_t longest) {
  // One character past the limit is enough to tell a fitting name from one that is too long. With
  // longest 5, "Troll+12" is cut to "Troll+" and gives "Troll", while "Archer+1" is cut to
  // "Archer", whose 6 characters exceed 5, and gives nothing.
  const std::string_view tag = DefinitionName(name.substr(0, longest + 1));
  if (tag.size() > longest) return std::nullopt;
  return tag;
}

const ScriptKeyMap* FindTag(const ScriptTagMap& tags, std::string_view tag) {
  ChargeLookup(tag, tags.size());
  auto it = tags.find(tag);
  return it == tags.end() ? nullptr : &it->second;
}

// A null element gives null, as does an element of another type, so callers pass lookup results
// straight in and test once.
const ScriptData* AsData(const ScriptElement* element) {
  return dynamic_cast<const ScriptData*>(element);
}

// The items of a list added to the result, each charged as copied.
void AppendItems(ScriptBlock& result, const ScriptBlock& list) {
  WorkMeter::ChargeEach(list.items.size(), 1);
  result.items.insert(result.items.end(), list.items.begin(), list.items.end());
}

// The items of the element when it is a list; the empty list otherwise.
ScriptBlock ListOf(const ScriptElement* element) {
  ScriptBlock result;
  if (auto* list = dynamic_cast<const ScriptBlock*>(element)) AppendItems(result, *list);
  return result;
}

}  // namespace

const ScriptKeyMap* GameData::Resolve(Text kind, Text name) const {
  const ScriptTagMap* tags = database_.FindKind(kind);
  if (!tags || name.empty()) return nullptr;
  const std::optional<std::string_view> tag = ShortDefinitionName(name, database_.LongestName());
  // A name that starts with "+" is not empty itself but leaves an empty tag, so it needs this
  // second test.
  if (!tag || tag->empty()) return nullptr;
  return FindTag(*tags, *tag);
}

GameData::Text GameData::LookupPart(Text name) const {
  return ShortDefinitionName(name, database_.LongestName()).value_or(Text());
}

// Only a length test, made before the memo or the chain is touched. True does not mean that the
// definition or the key exists.
bool GameData::MayBeDefined(Text key, Text name) const {
  const std::size_t longest = database_.LongestName();
  return key.size() <= longest && ShortDefinitionName(name, longest).has_value();
}

namespace {

// The definition named by the "super" key; null when there is none.
const ScriptKeyMap* Parent(const ScriptTagMap& tags, const ScriptKeyMap& definition) {
  // A "super" that is missing, empty or not a ScriptData ends the chain. Its text is looked up as
  // it stands, without cutting at "+".
  const ScriptData* parent = AsData(FindKey(definition, "super"));
  if (!parent || parent->text.empty()) return nullptr;
  return FindTag(tags, parent->text);
}

}  // namespace

// Lists the definitions from the named one up through its parents, so nearer definitions come
// first. The chain's capacity bounds the walk as well as the last parent does.
DefinitionChain GameData::Chain(Text kind, Text name) const {
  DefinitionChain chain;
  const ScriptKeyMap* current = Resolve(kind, name);
  if (!current) return chain;
  // Resolve returned a definition, so FindKind has a map for this kind and the dereference is
  // valid.
  const ScriptTagMap& tags = *database_.FindKind(kind);
  for (; current && !chain.Full(); current = Parent(tags, *current)) chain.Add(current);
  return chain;
}

const ScriptElement* GameData::FindOnChain(Text kind, Text key, Text name) const {
  if (!MayBeDefined(key, name)) return nullptr;
  // Only the definition part of the name takes part (Resolve cuts the rest).
  const ScriptElement* answer = nullptr;
  // The memo is asked with the name cut at "+", so all instances of one definition share an
  // answer. The generation is part of the question, which ties an answer to one state of the
  // database.
  if (chainLookups_.Find(database_.Generation(), ChainLookupMemo::Way::Plain, kind, key,
                         DefinitionName(name), answer))
    return answer;
  answer = WalkChain(kind, key, name);
  // Remember gets no key, so it depends on the Find just before it. WalkChain must therefore not
  // use the memo itself. A null answer is handed over too, so misses are remembered like hits.
  chainLookups_.Remember(answer);
  return answer;
}

const ScriptElement* GameData::WalkChain(Text kind, Text key, Text name) const {
  const ScriptKeyMap* current = Resolve(kind, name);
  if (!current) return nullptr;
  const ScriptTagMap& tags = *database_.FindKind(kind);
  // Walks like Chain, but stops at the first holder.
  for (std::size_t count = 0; current && count < DefinitionChain::Limit;
       ++count, current = Parent(tags, *current)) {
    // The nearest holder wins whatever its element type. A plain value here hides a list of the
    // same key in a parent.
    if (const ScriptElement* element = FindKey(*current, key)) return element;
  }
  return nullptr;
}

std::string GameData::ScenarioKey(Text key) const {
  // Charges the exact length of the result: key "cost" with scenario "Isle" gives "cost@Isle", 4 +
  // 1 + 4 = 9 bytes.
  WorkMeter::ChargeBytes(key.size() + 1 + scenario_.size());
  return ConcatStrList({key, "@", scenario_});
}

// Without a key this asks only whether the definition exists. With one, a parent's key counts too.
bool GameData::HasProperty(Text kind, std::optional<Text> key, Text name) const {
  if (!key) return Resolve(kind, name) != nullptr;
  return FindOnChain(kind, *key, name) != nullptr;
}

// Looks at the named definition alone and never follows "super", unlike HasProperty.
bool GameData::HasOwnProperty(Text kind, std::optional<Text> key, Text name) const {
  const ScriptKeyMap* definition = Resolve(kind, name);
  if (!definition) return false;
  return !key || FindKey(*definition, *key) != nullptr;
}

bool GameData::HasScenarioProperty(Text kind, Text key, Text name) const {
  return FindScenarioOnChain(kind, key, name) != nullptr;
}

// The order here is name, key, kind, while FindOnChain takes kind, key, name. All are Text, so the
// compiler does not notice swapped arguments.
ScriptData GameData::GetProperty(Text name, Text key, Text kind) const {
  const ScriptData* data = AsData(FindOnChain(kind, key, name));
  return data ? *data : ScriptData();
}

ScriptData GameData::GetOwnProperty(Text name, Text key, Text kind) const {
  const ScriptKeyMap* definition = Resolve(kind, name);
  const ScriptData* data = definition ? AsData(FindKey(*definition, key)) : nullptr;
  return data ? *data : ScriptData();
}

const ScriptElement* GameData::FindScenarioOnChain(Text kind, Text key, Text name) const {
  // Testing the plain key covers both forms, since the scenario form is longer still.
  if (!MayBeDefined(key, name)) return nullptr;
  const ScriptElement* answer = nullptr;
  // Way::Scenario keeps these answers apart from those of FindOnChain, which asks with the same
  // kind, key and name.
  if (chainLookups_.Find(database_.Generation(), ChainLookupMemo::Way::Scenario, kind, key,
                         DefinitionName(name), answer))
    return answer;
  answer = WalkScenarioChain(kind, key, name);
  chainLookups_.Remember(answer);
  return answer;
}

const ScriptElement* GameData::WalkScenarioChain(Text kind, Text key, Text name) const {
  // A scenario key longer than any name cannot match, so the string is not even built for it.
  const bool scenarioForm = key.size() + 1 + scenario_.size() <= database_.LongestName();
  const ScriptElement* element = scenarioForm ? WalkChain(kind, ScenarioKey(key), name) : nullptr;
  // The whole chain is searched for the scenario key before the plain one is tried. A parent's
  // "cost@Isle" therefore beats the child's own "cost".
  return element ? element : WalkChain(kind, key, name);
}

ScriptData GameData::GetScenarioProperty(Text name, Text key, Text kind) const {
  const ScriptData* data = AsData(FindScenarioOnChain(kind, key, name));
  return data ? *data : ScriptData();
}

ScriptData GameData::GetUnitOrClassProperty(Text name, Text key) const {
  const ScriptElement* element = FindOnChain("unit", key, name);
  // The class is asked only when no unit definition on the chain holds the key. A unit element
  // that is not a ScriptData still blocks this step and gives an empty result.
  if (!element) element = FindOnChain("class", key, name);
  const ScriptData* data = AsData(element);
  return data ? *data : ScriptData();
}

// The mode decides how parents take part. For a child with an empty list, a parent with [1, 2] and
// a grandparent with [3], FirstHolder gives an empty list, FirstNonEmpty gives [1, 2] and Collect
// gives [1, 2, 3]. Collect keeps duplicates.
ScriptBlock GameData::GetPropertyList(Text key, Text kind, Text name, ListMode mode) const {
  if (mode == ListMode::FirstHolder) return ListOf(FindOnChain(kind, key, name));
  ScriptBlock result;
  for (const ScriptKeyMap* definition : Chain(kind, name)) {
    const auto* list = dynamic_cast<const ScriptBlock*>(FindKey(*definition, key));
    // An element that is not a list is passed over here and the walk goes on to the parent,
    // whereas in FirstHolder mode it ends the search with an empty result.
    if (!list) continue;
    if (mode == ListMode::Collect) {
      AppendItems(result, *list);
    } else if (!list->items.empty()) {
      AppendItems(result, *list);
      return result;
    }
  }
  return result;
}

ScriptBlock GameData::GetInheritedPropertyList(Text name, Text kind, Text key) const {
  return GetPropertyList(key, kind, name, ListMode::FirstNonEmpty);
}

ScriptBlock GameData::CollectPropertyList(Text name, Text kind, Text key) const {
  return GetPropertyList(key, kind, name, ListMode::Collect);
}

ScriptBlock GameData::GetScenarioPropertyList(Text kind, Text name, Text key) const {
  return ListOf(FindScenarioOnChain(kind, key, name));
}

// Returns the stored list itself, with no copy and no charge for its items. Null tells a missing
// list from an empty one, which GetScenarioPropertyList cannot do.
const ScriptBlock* GameData::FindScenarioPropertyList(Text kind, Text name, Text key) const {
  return dynamic_cast<const ScriptBlock*>(FindScenarioOnChain(kind, key, name));
}

ScriptBlock GameData::GetScenarioMulti(Text scenarioTag) const {
  const ScriptKeyMap* definition = Resolve("scenario", scenarioTag);
  // Only the scenario's own "multi" counts, as "super" is not followed. ListOf turns null into an
  // empty list.
  return ListOf(definition ? FindKey(*definition, "multi") : nullptr);
}

namespace {

// A copy of the set, each name charged as copied; the empty set for none.
ScriptSet SetOf(const ScriptElement* element) {
  auto* set = dynamic_cast<const ScriptSet*>(element);
  if (!set) return ScriptSet();
  WorkMeter::ChargeEach(set->names.size(), 1);
  return *set;
}

}  // namespace

ScriptSet GameData::GetPropertySet(Text name, Text key, Text kind) const {
  // The nearest set replaces those of the parents; sets are not merged along the chain.
  return SetOf(FindOnChain(kind, key, name));
}

ScriptSet GameData::GetScenarioPropertySet(Text name, Text kind, Text key) const {
  return SetOf(FindScenarioOnChain(kind, key, name));
}

// The key's presence on the class itself is enough, under either form; its value is not read and a
// parent's key does not count.
bool GameData::ClassHasFriend(Text name) const {
  return HasOwnProperty("class", ScenarioKey("friend"), name) ||
         HasOwnProperty("class", Text("friend"), name);
}
