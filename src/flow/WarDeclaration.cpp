#include "flow/WarDeclaration.h"

namespace {

WarDeclaration nothing;
WarDeclaration* installed = nullptr;

}  // namespace

WarDeclaration& TheWarDeclaration() {
  return installed != nullptr ? *installed : nothing;
}

void SetWarDeclaration(WarDeclaration* declaration) {
  installed = declaration;
}
