#pragma once

// The loading steps and shutdown steps of subsystems that are not part of
// the engine yet: every window's layout and the battle units' object pool.
// Each subsystem overrides its steps and installs the links
// before the engine starts (SetLoadingLinks); the stand-ins do nothing.

class LoadingLinks {
 public:
  virtual ~LoadingLinks() = default;

  // ---- Loading ("システムの読み込み中です", in this order) ----
  // After the game flow's set-up.
  virtual void InitWindowLayouts() {}

  // ---- Shutdown ----
  virtual void FreeObjectPool() {}
};

// The installed links; the stand-ins when none is installed.
LoadingLinks& TheLoadingLinks();
void SetLoadingLinks(LoadingLinks* links);
