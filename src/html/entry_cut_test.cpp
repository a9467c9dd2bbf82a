/*
 * Runs sample listing lines through the column cut, the name test and the continuation rule, with
 * the lengths and columns on both sides of their limits. The two table-driven tests trace the line
 * at hand, so a failure shows which case broke.
 */
#include "html/entry_cut.h"

#include <gtest/gtest.h>

#include <string>

namespace listora {
namespace {

// The cut trims nothing: "2COLUMN.ZIP" has 11 bytes, so column 12 adds a blank to the name, and
// the five digits of the size come after four blanks.
TEST(EntryCutTest, CutsTheColumnsThePageShows) {
  const std::string line = "2COLUMN.ZIP     14022 02-11-94  Prints a text in two columns";
  const std::optional<EntryCut> entry = CutEntry(line);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->name_field, "2COLUMN.ZIP ");
  EXPECT_EQ(entry->size, "    14022");
  EXPECT_EQ(entry->date, "02-11-94 ");
  EXPECT_EQ(entry->description, "Prints a text in two columns");
  // Three bytes are the shortest entry, and its later fields are empty.
  EXPECT_EQ(CutEntry("ABC")->size, "");
  EXPECT_FALSE(CutEntry("AB"));
  EXPECT_FALSE(CutEntry(" ABC.ZIP   1 01-01-90 indented"));
}

// The lines all pass CutEntry, headings included, so the expected value rests on NamesAFile alone.
// "WORKBENCH31.LHA" is judged by its first 12 bytes, "WORKBENCH31.", and "---" fails for want of a
// letter or digit, not for a forbidden byte.
TEST(EntryCutTest, AFileIsAnEntryWhoseNameFieldIsADosName) {
  const struct {
    std::string line;
    bool names_a_file;
  } cases[] = {
      {"2COLUMN.ZIP     14022 02-11-94 Prints", true},
      {"#9DUNGEN.ZIP    1 01-01-90 A hash is allowed", true},
      {"WORKBENCH31.LHA 880 01-01-93 A longer name cut at column 12", true},
      {"README", true},
      {"A-B_C!~.{}$ 1 x", true},
      {std::string("SK\x8FNE.ZIP    1 01-01-90 a cp437 letter"), true},
      {std::string("\x8E\x99\x9A"), true},
      {"=====[ Dir 2 Birmingham ]=====", false},
      {"==================================", false},
      {"---", false},
      {"A*B.ZIP", false},
      {"A?.ZIP", false},
      {"A+B.ZIP", false},
      {"A,B.ZIP", false},
      {"A/B.ZIP", false},
      {"A:B.ZIP", false},
      {"A;B.ZIP", false},
      {"A<B.ZIP", false},
      {"A=B.ZIP", false},
      {"A>B.ZIP", false},
      {"A[B.ZIP", false},
      {"A\\B.ZIP", false},
      {"A]B.ZIP", false},
      {"A|B.ZIP", false},
      {"A\"B.ZIP", false},
      {"AB CD.ZIP", false},
      {"\tTAB.ZIP", false},
      {std::string("\xC4\xC4\xC4\xC4\xC4 box art"), false},
      {std::string("AB\xB3.ZIP"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<EntryCut> entry = CutEntry(c.line);
    ASSERT_TRUE(entry);
    EXPECT_EQ(NamesAFile(*entry), c.names_a_file);
  }
}

TEST(EntryCutTest, ALineFromColumn20OnContinuesADescription) {
  const struct {
    std::string line;
    // An empty text differs from none: a lone "|" continues the description with nothing, while a
    // blank line does not continue it.
    std::optional<std::string> text;
  } cases[] = {
      {std::string(31, ' ') + "| second line ", "second line"},
      {std::string(32, ' ') + "more words", "more words"},
      {std::string(19, ' ') + "column 20", "column 20"},
      {std::string(18, ' ') + "column 19", std::nullopt},
      {std::string(31, ' ') + "|", ""},
      {std::string(40, ' '), std::nullopt},
      {"", std::nullopt},
      {"NOT.ZIP", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<std::string_view> text = ContinuationText(c.line);
    // Presence is compared first, so that c.text is read only when it holds a value.
    ASSERT_EQ(text.has_value(), c.text.has_value());
    if (text) {
      EXPECT_EQ(*text, *c.text);
    }
  }
}

}  // namespace
}  // namespace listora
