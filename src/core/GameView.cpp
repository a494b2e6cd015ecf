/*
 * Clears to opaque black, then begins and ends an empty scene.
 */
#include "core/GameView.h"

#include "core/Device.h"
#include "platform/gfx/GraphicsDevice.h"

void GameView::Render() {
  if (D3DDevice == nullptr) return;
  D3DDevice->Clear(0xFF000000);
  if (D3DDevice->BeginScene()) D3DDevice->EndScene();
}
