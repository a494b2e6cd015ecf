/*
 * Routes loading and shutdown steps to the window table and battle pools through one replaceable
 * pointer.
 */
#include "app/LoadingLinks.h"

#include "battle/combat/CombatPools.h"
#include "battle/field/objects/Block.h"
#include "battle/field/objects/FloatingTexts.h"
#include "battle/sides/player/WindowTable.h"

namespace {
// Borrowed, never deleted here: the object must outlive its installation.
LoadingLinks* installed = nullptr;
}  // namespace

void EngineLoadingLinks::InitWindowLayouts() {
  TheWindowTable().InitAllWindows();
}

void EngineLoadingLinks::FreeObjectPool() {
  ClearCombatPools();
  ClearFloatingTextPools();
  DestroyBlockPool();
}

LoadingLinks& TheLoadingLinks() {
  static EngineLoadingLinks engine;
  // Tested on each call, so installing null brings the engine's links back.
  return installed ? *installed : engine;
}

void SetLoadingLinks(LoadingLinks* links) {
  installed = links;
}
