#include "script/reader/StatementTable.h"

#include <map>
#include <string>

namespace {

const std::map<std::string, StatementForm, std::less<>>& Table() {
  static const std::map<std::string, StatementForm, std::less<>> table = [] {
    std::map<std::string, StatementForm, std::less<>> t;
    auto add = [&t](StatementForm form, std::initializer_list<const char*> keys) {
      for (const char* key : keys) t.emplace(key, form);
    };
    add(StatementForm::If, {"if", "rif"});
    add(StatementForm::While, {"while"});
    add(StatementForm::Battle, {"battle"});
    add(StatementForm::Text, {"text"});
    add(StatementForm::ValueList, {"skill", "skill2", "color", "ray", "home", "multi", "learn",
                                   "activenum", "weapon", "weapon2", "poli", "camp"});
    add(StatementForm::RepeatedList, {"member", "merce", "add2", "next2", "next3", "just_next",
                                      "monster", "sound", "item", "item_sale", "item_hold"});
    add(StatementForm::NameSet,
        {"friend", "enemy", "staff", "offset", "delskill", "delskill2", "voice_type"});
    add(StatementForm::CountedList, {"icon", "consti", "leader_skill", "diplo", "league",
                                     "enemy_power", "merits", "loyals", "wave", "cutin", "yorozu"});
    add(StatementForm::CountedValue,
        {"change", "fkey", "str", "loyal", "arbeit", "brave", "afterdeath", "gun_delay"});
    add(StatementForm::TerminatedList, {"power", "spot", "roam"});
    return t;
  }();
  return table;
}

}  // namespace

bool FindStatementForm(std::string_view handlerKey, StatementForm& form) {
  auto it = Table().find(handlerKey);
  if (it == Table().end()) return false;
  form = it->second;
  return true;
}

std::string_view HandlerKey(std::string_view word) {
  return word.substr(0, word.find('@'));
}
