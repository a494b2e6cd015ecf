#include "event/EventStack.h"

void EventStack::Push(ScriptList statements, std::int32_t mode, std::int32_t kind) {
  eventStatements.push_back(std::move(statements));
  eventPc.push_back(0);
  eventMode.push_back(mode);
  eventKind.push_back(kind);
}

void EventStack::PushBottom(ScriptList statements, std::int32_t mode, std::int32_t kind) {
  eventStatements.insert(eventStatements.begin(), std::move(statements));
  eventPc.insert(eventPc.begin(), 0);
  eventMode.insert(eventMode.begin(), mode);
  eventKind.insert(eventKind.begin(), kind);
}

void EventStack::Pop() {
  eventStatements.pop_back();
  eventPc.pop_back();
  eventMode.pop_back();
  eventKind.pop_back();
}

void EventStack::Clear() {
  eventStatements.clear();
  eventPc.clear();
  eventMode.clear();
  eventKind.clear();
}
