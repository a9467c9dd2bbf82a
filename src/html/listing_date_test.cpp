#include "html/listing_date.h"

#include <gtest/gtest.h>

#include <string>

namespace listora {
namespace {

// Columns 23 to 32 of an entry: the date field and the byte after it.
TEST(ListingDateTest, ReadsTheFirstDateOfTheDateField) {
  const struct {
    std::string columns;
    std::optional<ListingDate> date;
  } cases[] = {
      {"02-11-94  ", ListingDate{1994, 2, 11}},
      {"2-1-94    ", ListingDate{1994, 2, 1}},
      {" 5-31-95  ", ListingDate{1995, 5, 31}},
      {"12/24/94  ", ListingDate{1994, 12, 24}},
      {"09-May-92 ", ListingDate{1992, 5, 9}},
      {"9-may-92  ", ListingDate{1992, 5, 9}},
      {"01-JAN-00 ", ListingDate{2000, 1, 1}},
      {"1995-05-14", ListingDate{1995, 5, 14}},
      {"05-14-95* ", ListingDate{1995, 5, 14}},
      {"05-14-95N ", ListingDate{1995, 5, 14}},
      {"12-31-79  ", ListingDate{2079, 12, 31}},
      {"01-01-80  ", ListingDate{1980, 1, 1}},
      {"02-29-96  ", ListingDate{1996, 2, 29}},
      {"02-29-00  ", ListingDate{2000, 2, 29}},
      {" a 1-2-93 ", ListingDate{1993, 1, 2}},
      // No date: a day that does not exist, mixed separators, four digits where two belong,
      // a date that runs out of the field, a month name that is none.
      {"02-29-97  ", std::nullopt},
      {"13-01-94  ", std::nullopt},
      {"00-10-94  ", std::nullopt},
      {"04-31-94  ", std::nullopt},
      {"05-09/92  ", std::nullopt},
      {"05-09-1992", std::nullopt},
      {"123-4-56  ", std::nullopt},
      {"   05-09-9", std::nullopt},
      {"09-Mai-92 ", std::nullopt},
      {"1995/05/14", std::nullopt},
      {"         ", std::nullopt},
      {"", std::nullopt},
      {"DISK 1 OF", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns);
    const std::optional<ListingDate> date = ReadListingDate(c.columns);
    ASSERT_EQ(date.has_value(), c.date.has_value());
    if (date) {
      EXPECT_EQ(*date, *c.date);
    }
  }
}

TEST(ListingDateTest, CountsDaysFromTheEpoch) {
  EXPECT_EQ(DaysSinceEpoch({1970, 1, 1}), 0);
  EXPECT_EQ(DaysSinceEpoch({1969, 12, 31}), -1);
  EXPECT_EQ(DaysSinceEpoch({1992, 5, 9}), 8164);
  EXPECT_EQ(DaysSinceEpoch({2000, 3, 1}), 11017);
  EXPECT_EQ(DaysSinceEpoch({2079, 12, 31}), 40176);
}

}  // namespace
}  // namespace listora
