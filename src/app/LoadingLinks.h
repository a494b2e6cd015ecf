#pragma once

// The loading and shutdown steps that reach the windows and the battle
// pools: every window's layout, and the pooled battle objects deleted at
// shutdown. The engine's own steps (EngineLoadingLinks) answer unless a
// test installs its own (SetLoadingLinks).

class LoadingLinks {
 public:
  virtual ~LoadingLinks() = default;

  // ---- Loading ("システムの読み込み中です", in this order) ----
  // After the game flow's set-up.
  virtual void InitWindowLayouts() {}

  // ---- Shutdown ----
  virtual void FreeObjectPool() {}
};

class EngineLoadingLinks : public LoadingLinks {
 public:
  // The window table's windows.
  void InitWindowLayouts() override;
  // Missiles, effects, volleys, floating texts and the battle map's blocks
  // are deleted, not only given back.
  void FreeObjectPool() override;
};

// The installed links; the engine's when none is installed.
LoadingLinks& TheLoadingLinks();
void SetLoadingLinks(LoadingLinks* links);
