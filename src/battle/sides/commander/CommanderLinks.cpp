/*
 * Keeps the installed commander links in one slot, a function-local static that is built on first
 * use.
 */
#include "battle/sides/commander/CommanderLinks.h"

#include "core/Installed.h"

namespace {

Installed<CommanderLinks>& CommanderSlot() {
  static Installed<CommanderLinks> slot{"CommanderLinks"};
  return slot;
}

}  // namespace

CommanderLinks& TheCommanderLinks() {
  return *CommanderSlot();
}

void SetCommanderLinks(CommanderLinks* links) {
  CommanderSlot().Set(links);
}
