/*
 * Reads a line's listing date and day number once its cut names a file.
 */
#include "html/listing_line.h"

#include "text/text_rules.h"

namespace listora {

ListingLine ReadListingLine(std::string_view text, const std::optional<EntryCut>& entry) {
  ListingLine line;
  line.text = text;
  line.entry = entry;
  if (!entry || !NamesAFile(*entry)) return line;
  line.names_a_file = true;
  line.date = ReadListingDate(Columns(text, 23, 32));
  if (line.date) line.day = DaysSinceEpoch(*line.date);
  // A real date falls here only as YYYY-MM-DD, since two-digit years begin at 1980.
  if (line.day < 0) {
    line.date.reset();
    line.day = -1;
  }
  return line;
}

}  // namespace listora
