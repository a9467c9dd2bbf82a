#ifndef LISTORA_HTML_LISTING_DATE_H_
#define LISTORA_HTML_LISTING_DATE_H_

#include <cstdint>
#include <optional>
#include <string_view>

namespace listora {

// The date a listing gives a file, as a calendar day.
struct ListingDate {
  int year;
  int month;  // 1 to 12
  int day;    // 1 to the month's last day
  bool operator==(const ListingDate&) const = default;
};

// The first date in `columns`, the bytes of columns 23 to 32 of an entry: its date field and
// the byte after it, which only a YYYY-MM-DD date reaches. Read are M-D-YY and MM-DD-YY, the
// same with "/", DD-Mon-YY (09-May-92, the month in any case) and YYYY-MM-DD; a two-digit year
// 80-99 is 19xx and 00-79 20xx. A date stands between non-digits, so a mark after it ("*") is
// ignored while 05-09-1992 is no date at all. Nothing when no real calendar day is found.
std::optional<ListingDate> ReadListingDate(std::string_view columns);

// Days from 1970-01-01 to `date`.
int64_t DaysSinceEpoch(const ListingDate& date);

}  // namespace listora

#endif  // LISTORA_HTML_LISTING_DATE_H_
