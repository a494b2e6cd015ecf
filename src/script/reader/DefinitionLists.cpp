#include "script/reader/DefinitionLists.h"

#include <array>

#include "core/WorldLimits.h"

namespace {

struct ListBound {
  std::string_view kind;  // empty: any kind
  std::string_view key;
  std::size_t most;
};

constexpr std::array<ListBound, 17> kListBounds = {{
    // The scenario's lists of records, and the territories a power's
    // definition gives it.
    {"scenario", "spot", kMostSpots},
    {"scenario", "power", kMostPowers},
    {"power", "member", kMostSpots},
    // The hiring lists: a power's own (copied into its record and saved),
    // and a unit's, a class's and a territory's, tried at every leader a
    // computer power fills.
    {"", "merce", kMostMercenaries},
    {"spot", "monster", kMostMercenaries},
    // Sets every power or unit of the definition copies and saves.
    {"", "staff", kMostStaff},
    {"", "friend", kMostFriends},
    // Skills and items every unit of the definition copies and saves, the
    // shop's offer and the stock at the start (kept in the variables).
    {"unit", "skill", kMostListedSkills},
    {"class", "skill", kMostListedSkills},
    {"unit", "skill2", kMostListedSkills},
    {"class", "skill2", kMostListedSkills},
    {"unit", "learn", kMostListedSkills},
    {"class", "learn", kMostListedSkills},
    {"skillset", "member", kMostListedSkills},
    {"", "item", kMostListedItems},
    {"scenario", "item_sale", kMostListedItems},
    {"scenario", "item_hold", kMostListedItems},
}};

}  // namespace

std::size_t MostDefinitionListItems(std::string_view kind, std::string_view handlerKey) {
  for (const ListBound& bound : kListBounds) {
    if (bound.key == handlerKey && (bound.kind.empty() || bound.kind == kind)) return bound.most;
  }
  return kUnboundedList;
}
