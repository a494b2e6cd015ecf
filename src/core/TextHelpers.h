#pragma once

// Small text builders used everywhere. They return owning strings: a result
// stays valid for as long as the caller keeps it.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

std::string ConcatStr(std::string_view a, std::string_view b);
std::string ConcatStrList(std::initializer_list<std::string_view> parts);
std::string IntToStr(std::int32_t n);
