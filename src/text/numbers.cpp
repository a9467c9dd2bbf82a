#include "text/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace listora {
namespace {

bool IsIgnoredInNumber(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text with the bytes that a number ignores taken out.
std::string Squeeze(std::string_view text) {
  std::string squeezed;
  squeezed.reserve(text.size());
  for (char c : text) {
    if (!IsIgnoredInNumber(c)) squeezed.push_back(c);
  }
  return squeezed;
}

}  // namespace

Number NumericValue(std::string_view text) {
  const std::string s = Squeeze(text);
  size_t i = 0;
  std::string number;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) number.push_back(s[i++]);
  bool any_digit = false;
  while (i < s.size() && IsDigit(s[i])) {
    number.push_back(s[i++]);
    any_digit = true;
  }
  if (i < s.size() && s[i] == '.') {
    number.push_back(s[i++]);
    while (i < s.size() && IsDigit(s[i])) {
      number.push_back(s[i++]);
      any_digit = true;
    }
  }
  if (!any_digit) return 0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent.push_back(s[j++]);
    const size_t digits_start = j;
    while (j < s.size() && IsDigit(s[j])) exponent.push_back(s[j++]);
    if (j > digits_start) number += exponent;
  }
  const double value = std::strtod(number.c_str(), nullptr);
  return static_cast<Number>(value);
}

int64_t RoundHalfEven(double value) {
  constexpr double kLimit = 9.2e18;  // within the range of int64_t
  if (!(value > -kLimit)) return -static_cast<int64_t>(kLimit);
  if (!(value < kLimit)) return static_cast<int64_t>(kLimit);
  // std::nearbyint follows the default rounding mode, which is to nearest with ties to even.
  return static_cast<int64_t>(std::nearbyint(value));
}

bool IsCount(Number value) {
  return value >= 0 && static_cast<double>(value) == static_cast<double>(RoundHalfEven(value));
}

std::string Digits(Number value) {
  const Number magnitude = std::fabs(value);
  char buffer[128];
  if (magnitude == std::floor(magnitude)) {
    // The bound is the single-precision value nearest 10^15, 999999986991104.
    if (magnitude < 1e15f) {
      std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(magnitude));
    } else {
      std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(magnitude));
    }
    return buffer;
  }
  // The shortest digits that read back as the same single-precision value, never with an
  // exponent: a value with a fraction lies below 2^23, so the positional form stays short.
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

std::string NumberText(Number value) { return (value < 0 ? "-" : " ") + Digits(value); }

std::string NumberItem(Number value) { return NumberText(value) + " "; }

}  // namespace listora
