#include "html/listing_date.h"

#include <array>

namespace listora {
namespace {

// The date field holds 9 bytes; a date must begin in it and, but for YYYY-MM-DD, end in it.
constexpr size_t kFieldBytes = 9;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads one to `most` digits at `at`; the count read goes to `used`.
int ReadDigits(std::string_view text, size_t at, size_t most, size_t& used) {
  int value = 0;
  used = 0;
  while (at + used < text.size() && used < most && IsDigit(text[at + used])) {
    value = value * 10 + (text[at + used] - '0');
    ++used;
  }
  return value;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<size_t>(month - 1)];
}

int MonthOfName(std::string_view name) {
  static constexpr std::array<std::string_view, 12> kMonths = {
      "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
  char lower[3];
  for (size_t i = 0; i < 3; ++i) {
    const char c = name[i];
    lower[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  for (size_t m = 0; m < kMonths.size(); ++m) {
    if (std::string_view(lower, 3) == kMonths[m]) return static_cast<int>(m) + 1;
  }
  return 0;
}

int CenturyOf(int two_digit_year) {
  return two_digit_year >= 80 ? 1900 + two_digit_year : 2000 + two_digit_year;
}

// A date whose bytes run from `at` to `end` (not included), if nothing but a non-digit follows.
std::optional<ListingDate> Checked(std::string_view text, size_t end, ListingDate date) {
  if (end < text.size() && IsDigit(text[end])) return std::nullopt;
  if (date.month < 1 || date.month > 12) return std::nullopt;
  if (date.day < 1 || date.day > DaysInMonth(date.year, date.month)) return std::nullopt;
  return date;
}

// YYYY-MM-DD at `at`.
std::optional<ListingDate> ReadIsoDate(std::string_view text, size_t at) {
  size_t used = 0;
  const int year = ReadDigits(text, at, 4, used);
  if (used != 4 || at + 10 > text.size() || text[at + 4] != '-' || text[at + 7] != '-') {
    return std::nullopt;
  }
  const int month = ReadDigits(text, at + 5, 2, used);
  if (used != 2) return std::nullopt;
  const int day = ReadDigits(text, at + 8, 2, used);
  if (used != 2) return std::nullopt;
  return Checked(text, at + 10, {year, month, day});
}

// M-D-YY, MM-DD-YY, MM/DD/YY or DD-Mon-YY at `at`, ending within the date field.
std::optional<ListingDate> ReadShortDate(std::string_view text, size_t at) {
  const std::string_view field = text.substr(0, kFieldBytes);
  size_t used = 0;
  const int first = ReadDigits(field, at, 2, used);
  size_t pen = at + used;
  if (used == 0 || pen >= field.size()) return std::nullopt;
  const char separator = field[pen++];
  if (separator != '-' && separator != '/') return std::nullopt;
  int month = 0;
  int day = 0;
  if (separator == '-' && pen + 3 <= field.size() && !IsDigit(field[pen])) {
    month = MonthOfName(field.substr(pen, 3));
    day = first;
    pen += 3;
  } else {
    month = first;
    day = ReadDigits(field, pen, 2, used);
    if (used == 0) return std::nullopt;
    pen += used;
  }
  if (month == 0 || pen >= field.size() || field[pen++] != separator) return std::nullopt;
  const int year = ReadDigits(field, pen, 2, used);
  if (used != 2) return std::nullopt;
  return Checked(text, pen + 2, {CenturyOf(year), month, day});
}

}  // namespace

std::optional<ListingDate> ReadListingDate(std::string_view columns) {
  // Most listings write MM-DD-YY at the field's first byte or after a blank: read at once;
  // anything else, this shape included when it is no date, goes through the search below.
  const size_t first = columns.starts_with(' ') ? 1 : 0;
  const char* const c = columns.data() + first;
  if (columns.size() >= first + 8 && IsDigit(c[0]) && IsDigit(c[1]) &&
      (c[2] == '-' || c[2] == '/') && IsDigit(c[3]) && IsDigit(c[4]) && c[5] == c[2] &&
      IsDigit(c[6]) && IsDigit(c[7])) {
    const auto two = [c](size_t at) { return (c[at] - '0') * 10 + (c[at + 1] - '0'); };
    if (const std::optional<ListingDate> date =
            Checked(columns, first + 8, {CenturyOf(two(6)), two(0), two(3)})) {
      return date;
    }
  }
  const size_t starts = columns.size() < kFieldBytes ? columns.size() : kFieldBytes;
  for (size_t at = 0; at < starts; ++at) {
    if (!IsDigit(columns[at]) || (at > 0 && IsDigit(columns[at - 1]))) continue;
    if (const std::optional<ListingDate> iso = ReadIsoDate(columns, at)) return iso;
    if (const std::optional<ListingDate> short_date = ReadShortDate(columns, at)) {
      return short_date;
    }
  }
  return std::nullopt;
}

int64_t DaysSinceEpoch(const ListingDate& date) {
  // The proleptic Gregorian day count, from eras of 400 years that begin on 1 March.
  const int64_t year = date.year - (date.month <= 2 ? 1 : 0);
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t year_of_era = year - era * 400;
  const int64_t month_from_march = (date.month + 9) % 12;
  const int64_t day_of_year = (153 * month_from_march + 2) / 5 + date.day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

}  // namespace listora
