/*
 * Shows the refusal note outside the template, sparing SpritePool.h the message box include.
 */
#include "core/view/SpritePool.h"

#include "core/loop/Options.h"
#include "platform/window/MessageBox.h"

void ReportPoolFull(const std::string& noteCp932) {
  if (DebugMode) platform::ShowMessage(noteCp932);
}
