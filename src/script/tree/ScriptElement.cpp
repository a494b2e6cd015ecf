#include "script/tree/ScriptElement.h"

namespace {

// Moves the elements of the list that nobody else holds and that hold
// lists of their own into the work list, and empties the list; the others
// are released on the spot.
void MoveNested(ScriptList& list, ScriptList& work) {
  for (auto& item : list) {
    if (item && item.use_count() == 1 && item->HasLists()) work.push_back(std::move(item));
  }
  list.clear();
}

// Statement lists nest as deeply as the script writes them (a long
// «else if» chain nests one level per branch). Releasing them level by
// level with an explicit work list keeps the call stack flat however deep
// the nesting is.
void ReleaseList(ScriptList& list) {
  if (list.empty()) return;
  ScriptList work;
  MoveNested(list, work);
  while (!work.empty()) {
    std::shared_ptr<ScriptElement> element = std::move(work.back());
    work.pop_back();
    element->MoveNestedLists(work);
  }
}

}  // namespace

ScriptBlock::~ScriptBlock() {
  ReleaseList(items);
}

void ScriptBlock::MoveNestedLists(ScriptList& work) {
  MoveNested(items, work);
}

ScriptIF::~ScriptIF() {
  ReleaseList(then);
  ReleaseList(else_);
}

void ScriptIF::MoveNestedLists(ScriptList& work) {
  MoveNested(then, work);
  MoveNested(else_, work);
}

ScriptWhile::~ScriptWhile() {
  ReleaseList(body);
}

void ScriptWhile::MoveNestedLists(ScriptList& work) {
  MoveNested(body, work);
}

ScriptBattle::~ScriptBattle() {
  ReleaseList(statements);
}

void ScriptBattle::MoveNestedLists(ScriptList& work) {
  MoveNested(statements, work);
}
