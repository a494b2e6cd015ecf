#include "battle/sides/commander/CommanderLinks.h"

namespace {

CommanderLinks*& Installed() {
  static CommanderLinks* links = nullptr;
  return links;
}

}  // namespace

CommanderLinks& TheCommanderLinks() {
  static CommanderLinks base;
  return Installed() != nullptr ? *Installed() : base;
}

void SetCommanderLinks(CommanderLinks* links) {
  Installed() = links;
}
