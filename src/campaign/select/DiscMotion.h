#pragma once

// The numbers of a scenario disc's motion, all computed from its frame
// counter: the turning angle, the two cross-fading faces, the pulsing glows
// of its labels, and the round hit area.

#include <cstdint>

#include "core/IntRect.h"

// Degrees: 1.5 per frame while hovered, 0.5 otherwise.
double DiscAngle(std::int32_t frame, bool hovered);
// Face slot A rises over 512 frames and falls over the next 512.
std::int32_t FaceAlphaA(std::int32_t frame);
// Slot B follows half a cycle later and stays invisible before frame 512
// (0 then).
std::int32_t FaceAlphaB(std::int32_t frame);
// The name glow pulses over 512 frames, fully lit while hovered.
std::int32_t NameGlowAlpha(std::int32_t frame, bool hovered);
// The help glow pulses half a pulse after the name glow.
std::int32_t HelpGlowAlpha(std::int32_t frame, bool hovered);
// Inside the rectangle (left and top inside) and nearer its centre than a
// third of its smaller side. A rectangle whose third is 0 is hit nowhere.
bool DiscHitTest(const IntRect& rect, std::int32_t x, std::int32_t y);
// The counter after one more frame: back to 0 after 2147483646.
std::int32_t NextDiscFrame(std::int32_t frame);
