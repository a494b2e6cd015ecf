#pragma once

#include <cstdint>

// The value that means "none" or "not set" for indices, selections,
// positions, colours, timers, levels and optional arguments. Always tested
// for explicitly.
inline constexpr std::int32_t Unset = -2147483640;  // 0x80000008
