#include "script/tree/ScriptElement.h"

namespace {

// Moves the statement lists of an element that nobody else holds into the
// work list, so that its destruction does not descend into them.
void TakeChildren(ScriptElement& element, ScriptList& work) {
  auto take = [&work](ScriptList& list) {
    for (auto& item : list) work.push_back(std::move(item));
    list.clear();
  };
  if (auto* block = dynamic_cast<ScriptBlock*>(&element)) {
    take(block->items);
  } else if (auto* branch = dynamic_cast<ScriptIF*>(&element)) {
    take(branch->then);
    take(branch->else_);
  } else if (auto* loop = dynamic_cast<ScriptWhile*>(&element)) {
    take(loop->body);
  } else if (auto* battle = dynamic_cast<ScriptBattle*>(&element)) {
    take(battle->statements);
  }
}

// Statement lists nest as deeply as the script writes them (a long
// «else if» chain nests one level per branch). Releasing them level by
// level with an explicit work list keeps the call stack flat however deep
// the nesting is.
void ReleaseList(ScriptList& list) {
  if (list.empty()) return;
  ScriptList work;
  work.reserve(list.size());
  for (auto& item : list) work.push_back(std::move(item));
  list.clear();
  while (!work.empty()) {
    std::shared_ptr<ScriptElement> element = std::move(work.back());
    work.pop_back();
    if (element && element.use_count() == 1) TakeChildren(*element, work);
  }
}

}  // namespace

ScriptBlock::~ScriptBlock() {
  ReleaseList(items);
}

ScriptIF::~ScriptIF() {
  ReleaseList(then);
  ReleaseList(else_);
}

ScriptWhile::~ScriptWhile() {
  ReleaseList(body);
}

ScriptBattle::~ScriptBattle() {
  ReleaseList(statements);
}
