/*
 * Forwards node evaluation to one process-wide runtime, which must be installed first.
 */
#include "script/tree/ExpresElement.h"

#include <stdexcept>

namespace {

// A plain pointer without a lock: the installed object must outlive its use here, until another or
// null replaces it.
ExpresRuntime* installedRuntime = nullptr;

ExpresRuntime& Runtime() {
  if (!installedRuntime)
    throw std::logic_error("expression evaluated before the runtime was installed");
  return *installedRuntime;
}

}  // namespace

void SetExpresRuntime(ExpresRuntime* runtime) {
  installedRuntime = runtime;
}

ExpresRuntime* GetExpresRuntime() {
  return installedRuntime;
}

std::int32_t ExpresElement::GetValue(GameManager& game) const {
  return Runtime().GetValue(*this, game);
}

std::string ExpresElement::GetString(GameManager& game) const {
  return Runtime().GetString(*this, game);
}

bool ExpresElement::IsString() const {
  return Runtime().IsString(*this);
}
