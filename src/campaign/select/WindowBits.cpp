/*
 * Ends a hover once: the state is reset before the hooks run, so a repeated call returns at once.
 */
#include "campaign/select/WindowBits.h"

#include "campaign/select/ChoiceHooks.h"
#include "core/Unset.h"
#include "ui/font/ButtonFlashMark.h"

void EndChoiceHover(std::int32_t& hoverState, ChoiceHooks* hooks, GameWindow* owner) {
  if (hoverState == Unset) return;
  hoverState = Unset;
  if (hooks != nullptr) {
    hooks->CloseHelp();
    hooks->CloseDetails();
  }
  HideButtonFlash(owner);
}
