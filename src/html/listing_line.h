#ifndef LISTORA_HTML_LISTING_LINE_H_
#define LISTORA_HTML_LISTING_LINE_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "html/entry_cut.h"
#include "html/listing_date.h"

namespace listora {

// A line of a directory text as the search page's data and the feed take it: the
// formatter's cut of it and, for an entry that names a file, the file's listing date, read
// once for both.
struct ListingLine {
  std::string_view text;
  std::optional<EntryCut> entry;  // nothing for a plain line
  bool names_a_file = false;
  std::optional<ListingDate> date;  // of a file that is dated
  int64_t day = -1;                 // of that date, days since 1970-01-01; -1 for none
};

// `entry`: the formatter's cut of `text`. A day before 1970 has no day number, so such a file
// is taken as undated.
ListingLine ReadListingLine(std::string_view text, const std::optional<EntryCut>& entry);

}  // namespace listora

#endif  // LISTORA_HTML_LISTING_LINE_H_
