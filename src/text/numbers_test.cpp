/*
 * Checks, from tables of cases, how text is read into a single-precision number, how reals round
 * to whole numbers and how numbers are written back as text. Each table is walked in one loop with
 * non-fatal expectations, so a failing row prints its value and the rows after it still run. The
 * tests share no state.
 */
#include "text/numbers.h"

#include <gtest/gtest.h>

#include <string>

namespace listora {
namespace {

struct ValueCase {
  std::string text;
  Number value;
};

TEST(NumericValueTest, ReadsTheNumberAtTheStartIgnoringBlanksTabsAndLineEnds) {
  // Blanks inside a number vanish before its digits are joined, so "1 2" is 12 and "1 E 2" is 100.
  // An exponent mark without digits leaves the part before it standing: "2E+" is 2.
  const ValueCase cases[] = {
      {"", 0},        {"abc", 0},      {"-", 0},         {".", 0},   {"3", 3},       {" 3", 3},
      {"3 lines", 3}, {"1 2", 12},     {"\t-\r\n4", -4}, {"+5", 5},  {"--3", 0},     {".5", 0.5f},
      {"5.", 5},      {"3.4.5", 3.4f}, {"1-3", 1},       {"1,5", 1}, {"1.5E2", 150}, {"1.5D2", 150},
      {"1 E 2", 100}, {"25E-1", 2.5f}, {"2E", 2},        {"2E+", 2}, {"2Ex", 2},     {"7x9", 7},
  };
  for (const ValueCase& c : cases) {
    EXPECT_EQ(NumericValue(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(NumericValueTest, KeepsOnlySinglePrecision) {
  EXPECT_EQ(NumericValue("0.1"), 0.1f);
  // 16777217 is 2^24 + 1, halfway between two floats, and the tie goes to the even 16777216.
  EXPECT_EQ(NumericValue("16777217"), 16777216.0f);
}

TEST(RoundHalfEvenTest, RoundsToNearestAndHalfwayToTheEvenNeighbour) {
  // 2.5 to 2 beside 3.5 to 4 rules out rounding halves up or away from zero.
  const struct {
    double value;
    int64_t whole;
  } cases[] = {
      {2.5, 2},  {3.5, 4},  {-0.5, 0},   {0.5, 0}, {1.5, 2},   {-1.5, -2}, {-2.5, -2},
      {0.49, 0}, {2.51, 3}, {-2.51, -3}, {7.0, 7}, {38.5, 38}, {39.5, 40}, {0.0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.whole) << c.value;
}

struct WrittenCase {
  Number value;
  std::string item;  // as an item of a line
  std::string text;  // inside a string
  std::string digits;
};

TEST(NumberWritingTest, ItemsTextAndDigits) {
  // 10.001953125 is exact in binary but comes out as 10.001953, the shortest text that still reads
  // back as the same float.
  const WrittenCase cases[] = {
      {0, " 0 ", " 0", "0"},
      {3, " 3 ", " 3", "3"},
      {-3, "-3 ", "-3", "3"},
      {12, " 12 ", " 12", "12"},
      {100, " 100 ", " 100", "100"},
      {2500, " 2500 ", " 2500", "2500"},
      {1000000, " 1000000 ", " 1000000", "1000000"},
      {16777216, " 16777216 ", " 16777216", "16777216"},
      {3.5f, " 3.5 ", " 3.5", "3.5"},
      {0.5f, " 0.5 ", " 0.5", "0.5"},
      {-0.5f, "-0.5 ", "-0.5", "0.5"},
      {7.0f / 3.0f, " 2.3333333 ", " 2.3333333", "2.3333333"},
      {1.0f / 3.0f, " 0.33333334 ", " 0.33333334", "0.33333334"},
      {0.1f, " 0.1 ", " 0.1", "0.1"},
      {2500.25f, " 2500.25 ", " 2500.25", "2500.25"},
      {10.001953125f, " 10.001953 ", " 10.001953", "10.001953"},
      {1234567.5f, " 1234567.5 ", " 1234567.5", "1234567.5"},
      {8388607.5f, " 8388607.5 ", " 8388607.5", "8388607.5"},
      {1.0f / 65536.0f, " 0.000015258789 ", " 0.000015258789", "0.000015258789"},
      {-1.0f / 65536.0f, "-0.000015258789 ", "-0.000015258789", "0.000015258789"},
  };
  for (const WrittenCase& c : cases) {
    EXPECT_EQ(NumberItem(c.value), c.item) << c.value;
    EXPECT_EQ(NumberText(c.value), c.text) << c.value;
    EXPECT_EQ(Digits(c.value), c.digits) << c.value;
  }
}

}  // namespace
}  // namespace listora
