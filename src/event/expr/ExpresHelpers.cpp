/*
 * Cuts names, narrows expression nodes to their concrete kind and does 32-bit arithmetic without
 * undefined overflow. The functions keep no state, and StripPlusSuffix copies what CutAtPlus only
 * views. Sums, differences and products wrap, rounding clamps, and division throws
 * std::domain_error where no 32-bit quotient exists.
 */
#include "event/expr/ExpresHelpers.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <typeinfo>

#include "script/reader/ScriptTokenizer.h"
#include "script/tree/ExpresElement.h"

std::string StripPlusSuffix(std::string_view text) {
  return std::string(CutAtPlus(text));
}

// The view points into the caller's text, which must outlive it; a text starting with "+" gives an
// empty view.
std::string_view CutAtPlus(std::string_view text) {
  return text.substr(0, text.find('+'));
}

std::string StripAtPrefix(std::string_view text) {
  if (!text.empty() && text.front() == '@') text.remove_prefix(1);
  return std::string(text);
}

std::string ToLowerStatic(std::string_view name) {
  // The parser lowers statement and call names the same way.
  return LowerAscii(name);
}

double GetDistance(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  // Widening to double before the subtraction keeps the difference of far points from overflowing
  // 32 bits.
  const double dx = static_cast<double>(x1) - x2;
  const double dy = static_cast<double>(y1) - y2;
  return std::sqrt(dx * dx + dy * dy);
}

const ExpresString& AsExpresString(const ExpresElement& node) {
  if (auto* text = dynamic_cast<const ExpresString*>(&node)) return *text;
  throw std::bad_cast();
}

const ExpresNum& AsExpresNum(const ExpresElement& node) {
  if (auto* number = dynamic_cast<const ExpresNum*>(&node)) return *number;
  throw std::bad_cast();
}

std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

std::int32_t WrapMul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

std::int32_t RoundHalfUpClamped(double x) {
  // 2.5 gives 3 and -2.5 gives -2, because trunc cuts toward zero.
  const double rounded = std::trunc(x + 0.5);
  // NaN would fail both range checks below and has no defined cast to an integer, so it is caught
  // first.
  if (std::isnan(rounded)) return 0;
  if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(rounded);
}

namespace {

void CheckDivisor(std::int32_t a, std::int32_t b) {
  if (b == 0) throw std::domain_error("division by zero");
  // -2147483648 / -1 would be 2147483648, one above the largest 32-bit value.
  if (a == std::numeric_limits<std::int32_t>::min() && b == -1)
    throw std::domain_error("quotient out of range");
}

}  // namespace

std::int32_t CheckedDiv(std::int32_t a, std::int32_t b) {
  CheckDivisor(a, b);
  return a / b;
}

std::int32_t CheckedMod(std::int32_t a, std::int32_t b) {
  if (b == 0) throw std::domain_error("division by zero");
  // Every number divides evenly by -1; INT_MIN % -1 would trap.
  if (b == -1) return 0;
  // The sign follows the dividend: -7 % 3 gives -1.
  return a % b;
}
