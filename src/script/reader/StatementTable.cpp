/*
 * Maps the reserved statement words to their forms through a table that is built on the first
 * lookup and only read after that. HandlerKey cuts a word down to its key, FindStatementForm looks
 * the key up, and IsAlsoCommand picks out the one key that can be a command as well. Keys match
 * whole and in exact case.
 */
#include "script/reader/StatementTable.h"

#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// The words by their first byte: every statement is looked up here, so a
// lookup compares only the few words that begin alike.
using Bucket = std::vector<std::pair<std::string_view, StatementForm>>;

const std::array<Bucket, 256>& Table() {
  static const std::array<Bucket, 256> table = [] {
    std::array<Bucket, 256> t;
    auto add = [&t](StatementForm form, std::initializer_list<std::string_view> keys) {
      // The stored views point at string literals, so they stay valid as long as the static table
      // does. The unsigned cast keeps a byte of 0x80 or more from becoming a negative index.
      for (std::string_view key : keys)
        t[static_cast<unsigned char>(key[0])].emplace_back(key, form);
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
  // The bucket is chosen by the first byte, so an empty key has to leave here. On false, form
  // keeps the caller's value.
  if (handlerKey.empty()) return false;
  for (const auto& [key, keyForm] : Table()[static_cast<unsigned char>(handlerKey[0])]) {
    if (key == handlerKey) {
      form = keyForm;
      return true;
    }
  }
  return false;
}

bool IsAlsoCommand(std::string_view handlerKey) {
  return handlerKey == "cutin";
}

std::string_view HandlerKey(std::string_view word) {
  // Without an "@", find gives npos and the whole word comes back; "text@1" gives "text".
  return word.substr(0, word.find('@'));
}
