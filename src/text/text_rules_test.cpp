/*
 * Checks trimming, upper-casing and column cutting at their edges: empty text, bytes next to the
 * letter ranges, and columns at and past the end. The tests stand alone and share no data. Where
 * cases sit in a table, a failing row prints its text.
 */
#include "text/text_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace listora {
namespace {

using namespace std::string_literals;

TEST(TrimBlanksTest, RemovesSpaceCharactersOnlyAndOnlyAtTheEnds) {
  // The s suffix gives a string its full length, where a plain literal would stop at the NUL. A
  // tab or NUL at the edge shields the blanks further in, so "\t a \t" stays whole.
  const struct {
    std::string text;
    std::string both;
    std::string trailing;
  } cases[] = {
      {"", "", ""},
      {"   ", "", ""},
      {" a b ", "a b", " a b"},
      {"\t a \t", "\t a \t", "\t a \t"},
      {"  a\0 "s, "a\0"s, "  a\0"s},
      {"\r\nx\r\n", "\r\nx\r\n", "\r\nx\r\n"},
      {"x", "x", "x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrimBlanks(c.text), c.both) << '"' << c.text << '"';
    EXPECT_EQ(TrimTrailingBlanks(c.text), c.trailing) << '"' << c.text << '"';
  }
}

TEST(UpperCaseTest, ChangesTheLettersAToZOnly) {
  EXPECT_EQ(UpperCase("abcxyz ABC 019"), "ABCXYZ ABC 019");
  // The bytes right around the letters, and accented letters of the board's code page.
  EXPECT_EQ(UpperCase("`{@[\x81\x84\xe4\xa4"), "`{@[\x81\x84\xe4\xa4");
  EXPECT_EQ(UpperCase("c:\\pcb\\dir1.lst"), "C:\\PCB\\DIR1.LST");
  EXPECT_EQ(UpperCase(""), "");
}

// The list checks compare each line, upper-cased, with an upper-cased path, in place.
TEST(UpperCasedEqualsTest, IsUpperCaseThenEquality) {
  // E4 and C4 differ by 32 just as a and A do, yet must not match, since only a to z are folded.
  const struct {
    std::string text;
    std::string upper;
    bool equal;
  } cases[] = {
      {"c:\\pcb\\dir1.txt", "C:\\PCB\\DIR1.TXT", true},
      {"C:\\PCB\\DIR1.TXT", "C:\\PCB\\DIR1.TXT", true},
      {"c:\\pcb\\dir1.txt ", "C:\\PCB\\DIR1.TXT", false},
      {"c:\\pcb\\dir2.txt", "C:\\PCB\\DIR1.TXT", false},
      {"x:\\pcb\\dir1.txt", "C:\\PCB\\DIR1.TXT", false},
      {"\xe4", "\xc4", false},
      {"", "", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UpperCasedEquals(c.text, c.upper), c.equal) << c.text;
    // Ties the in-place comparison to its definition, so the two cannot drift apart on these rows.
    EXPECT_EQ(UpperCasedEquals(c.text, c.upper), UpperCase(c.text) == c.upper) << c.text;
  }
}

TEST(ColumnsTest, CutsFromColumnCountedFromOneShortenedAtTheEnd) {
  const std::string text = "abcdef";
  EXPECT_EQ(Columns(text, 1, 1), "a");
  EXPECT_EQ(Columns(text, 2, 4), "bcd");
  // Six columns are asked for and three are left, so the result is cut to "def".
  EXPECT_EQ(Columns(text, 4, 9), "def");
  EXPECT_EQ(Columns(text, 6, 6), "f");
  // Column 7 is the first past the six bytes: empty, not an error.
  EXPECT_EQ(Columns(text, 7, 9), "");
  EXPECT_EQ(Columns("", 1, 39), "");
  EXPECT_EQ(ColumnsFrom(text, 1), "abcdef");
  EXPECT_EQ(ColumnsFrom(text, 6), "f");
  EXPECT_EQ(ColumnsFrom(text, 7), "");
  EXPECT_EQ(ColumnsFrom(text, 80), "");
}

}  // namespace
}  // namespace listora
