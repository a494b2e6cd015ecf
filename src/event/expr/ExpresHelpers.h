#pragma once

// Small helpers of the expression and argument rules: name cutting, the
// lower-cased form of command and function names, the node downcasts that
// raise std::bad_cast, and 32-bit arithmetic that wraps instead of
// overflowing.

#include <cstdint>
#include <string>
#include <string_view>

class ExpresElement;
class ExpresNum;
class ExpresString;

// The text up to, not including, its first "+" («soldier+3» gives
// «soldier»); the whole text without one.
std::string StripPlusSuffix(std::string_view text);
// The same in place.
std::string_view CutAtPlus(std::string_view text);
// The text without a leading "@".
std::string StripAtPrefix(std::string_view text);
// Every byte "A" to "Z" is lowered, every other byte stays, as the parser
// lowers names. Returned by value: a caller may keep two results at once.
std::string ToLowerStatic(std::string_view name);
// The Euclidean distance of two integer points.
double GetDistance(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

// The node as a text or a number node; std::bad_cast for another kind.
const ExpresString& AsExpresString(const ExpresElement& node);
const ExpresNum& AsExpresNum(const ExpresElement& node);

// Two's-complement arithmetic on 32 bits, computed on unsigned values.
std::int32_t WrapAdd(std::int32_t a, std::int32_t b);
std::int32_t WrapSub(std::int32_t a, std::int32_t b);
std::int32_t WrapMul(std::int32_t a, std::int32_t b);
// trunc(x + 0.5) clamped into the 32-bit range (a percentage of a value).
std::int32_t RoundHalfUpClamped(double x);

// Integer division and remainder truncated toward zero. A zero divisor and
// INT_MIN / -1 have no 32-bit result: both raise std::domain_error, which
// the caller turns into its own script error. INT_MIN % -1 is 0.
std::int32_t CheckedDiv(std::int32_t a, std::int32_t b);
std::int32_t CheckedMod(std::int32_t a, std::int32_t b);
