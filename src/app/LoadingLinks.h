#pragma once

// The loading steps and shutdown steps of subsystems that are not part of
// the engine yet: the window framework (the shared UI fonts, every window's
// layout), the battle field (its block pool and its stage's chip
// definitions), the battle units (their object pool) and the turn
// controller. Each subsystem overrides its steps and installs the links
// before the engine starts (SetLoadingLinks); the stand-ins do nothing.

class LoadingLinks {
 public:
  virtual ~LoadingLinks() = default;

  // ---- Loading ("システムの読み込み中です", in this order) ----
  virtual void CreateUiFonts() {}
  virtual void ReserveBattleBlocks() {}
  // After the game data's set-up.
  virtual void InitBattleStageChips() {}
  // After the game flow's set-up.
  virtual void ResetTurnController() {}
  virtual void InitWindowLayouts() {}

  // ---- Shutdown ----
  virtual void DeleteUiFonts() {}
  virtual void FreeBattleBlocks() {}
  virtual void FreeObjectPool() {}
};

// The installed links; the stand-ins when none is installed.
LoadingLinks& TheLoadingLinks();
void SetLoadingLinks(LoadingLinks* links);
