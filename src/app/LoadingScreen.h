#pragma once

// The progress screen of the loading phase: the picture "a_system/load.png"
// centred on the screen and, along the bottom, an 800 × 96 strip with the
// percentage above the message. The loading thread publishes its progress;
// the main thread, which owns the renderer, draws it.

#include <cstdint>
#include <string>

void CreateLoadingScreen();
// Draws one whole frame with the message (code page 932) and the
// percentage, and presents it. Main thread only; nothing without a device.
void DrawLoadingProgress(const std::string& message, std::int32_t percent);
void DestroyLoadingScreen();

// The percentage last drawn (0 before any).
std::int32_t LoadingScreenPercent();
