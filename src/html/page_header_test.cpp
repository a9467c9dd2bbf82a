/*
 * Pins the exact bytes of the header and contents lines. The line builders are compared with
 * strings put together from explicit blank counts, and the whole header is written through a
 * TextLineWriter into a MemorySink and compared as one text with CR LF line ends. The cases sit
 * where halves round up or down, and at the longest board name that still fits and the first that
 * does not.
 */
#include "html/page_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure.h"
#include "text/byte_stream.h"

namespace listora {
namespace {

// Takes the count outright, so the expected lines do not lean on the rounding under test.
std::string Blanks(size_t count) { return std::string(count, ' '); }

const std::string kSeparator(78, '=');

// The PCBOARD.DAT that the board name is read from.
constexpr std::string_view kBoardFile = "C:\\PCB\\pcboard.dat";

TEST(NameLineTest, CentresTheBoardNameWithBlankCountsRoundedToEven) {
  struct Case {
    size_t length;
    size_t half;
    size_t trailing;
    size_t line_length;
  };
  // Lengths 11 and 13 show both ways a half can go: 32.5 rounds down to 32 and the line is 78
  // long, 31.5 rounds up to 32 and it is 80. Length 77 is the last that fits, its -0.5 rounding to
  // 0.
  const std::vector<Case> cases = {
      {0, 38, 1, 79},  {10, 33, 1, 79}, {11, 32, 1, 78},
      {13, 32, 1, 80}, {76, 0, 1, 79},  {77, 0, 1, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string name(c.length, 'N');
    const std::string line = NameLine(name, kBoardFile);
    EXPECT_EQ(line, "=" + Blanks(c.half) + name + Blanks(c.half) + Blanks(c.trailing) + "=");
    EXPECT_EQ(line.size(), c.line_length);
  }
}

TEST(NameLineTest, ABoardNameOf78CharactersLeavesNoRoom) {
  try {
    // (76 - 78) / 2 is -1, the first count that stays negative after rounding.
    NameLine(std::string(78, 'N'), kBoardFile);
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.error_number(), kInvalidArgument);
    EXPECT_EQ(failure.dos_path(), kBoardFile);
    EXPECT_EQ(failure.reason(),
              "line 94, the board name, has 78 characters, too many to centre in a page's name "
              "line (at most 77)");
  }
}

// Blanks are counted on the name as read; only the text that goes into the page is escaped.
TEST(NameLineTest, EscapesTheNameAfterCountingItsCharacters) {
  EXPECT_EQ(NameLine("A&B", kBoardFile), "=" + Blanks(36) + "A&amp;B" + Blanks(36) + " =");
  EXPECT_EQ(NameLine("<\">", kBoardFile), "=" + Blanks(36) + "&lt;&quot;&gt;" + Blanks(36) + " =");
  // The literal is split because a hex escape takes every hex digit that follows: written in one
  // piece, the B would join the 8F.
  EXPECT_EQ(NameLine("\x8F"
                     "BY",
                     kBoardFile),
            "=" + Blanks(36) + "&#197;BY" + Blanks(36) + " =");
  // Two bytes count as two characters, (40 - 2) / 2 = 19 blanks on each side, although each
  // becomes a seven-character entity in the page.
  EXPECT_EQ(DescriptionLine("\xC4\xC4"), "================---" + Blanks(19) +
                                             "<font color=\"#0000FF\">&#9472;&#9472;</font>" +
                                             Blanks(19) + "---================");
}

TEST(DescriptionLineTest, CentresTheDescriptionInA78CharacterBand) {
  struct Case {
    std::string description;
    size_t leading;
    size_t trailing;
  };
  // An odd length cannot split evenly, and the longer side varies: 9 characters give 15.5, so 16
  // and 15; 35 give 2.5, so 2 and 3.
  const std::vector<Case> cases = {
      {"", 20, 20},
      {"UTILITIES", 16, 15},
      {std::string(35, 'D'), 2, 3},
      {"AB", 19, 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    EXPECT_EQ(DescriptionLine(c.description),
              "================---" + Blanks(c.leading) + "<font color=\"#0000FF\">" +
                  c.description + "</font>" + Blanks(c.trailing) + "---================");
  }
  // Counted as 3 characters, not the 7 of the escaped form: 18.5 rounds to 18, which leaves 19 for
  // the end.
  EXPECT_EQ(DescriptionLine("R&D"), "================---" + Blanks(18) +
                                        "<font color=\"#0000FF\">R&amp;D</font>" + Blanks(19) +
                                        "---================");
}

const std::string kColumnHeadings =
    std::string("= <font color=\"#FF0000\">FILE NAME </font>") +
    " * <font color=\"#FF00FF\"> SIZE </font> " + "* <font color=\"#0000FF\"> DATE</font> * " +
    "    <font color=\"#000080\"> FILE DESCRIPTION</font> " + Blanks(23) + "=";

std::string HeaderText(const std::string& name_line, const std::string& description_line) {
  return "<html>\r\n<head>\r\n<title></title>\r\n</head>\r\n<body bgcolor=\"#FFFF00\">\r\n"
         "<pre><strong>" +
         kSeparator + "\r\n" + name_line + "\r\n" + kSeparator + "\r\n" + description_line +
         "\r\n" + kSeparator + "\r\n" + kColumnHeadings + "\r\n" + kSeparator + "\r\n";
}

TEST(WritePageHeaderTest, WritesTheTwelveHeaderLinesAndTheMembersOnlyMark) {
  // Ten characters give 33 blanks on each side, and the one trailing blank makes the second run
  // 34.
  const std::string name_line = "=" + Blanks(33) + "Test Board" + Blanks(34) + "=";
  const std::string description_line = "================---" + Blanks(16) +
                                       "<font color=\"#0000FF\">UTILITIES</font>" + Blanks(15) +
                                       "---================";
  for (bool members_only : {false, true}) {
    SCOPED_TRACE(members_only);
    MemorySink sink;
    {
      // The inner block destroys the writer before the sink's bytes are read, so the comparison
      // sees the output after its destructor has run.
      TextLineWriter page(sink);
      WritePageHeader(page, "Test Board", kBoardFile, "UTILITIES", members_only);
    }
    EXPECT_EQ(sink.bytes(),
              HeaderText(name_line, description_line) +
                  (members_only ? "<center>FILES FOR MEMBERS ONLY</center>\r\n" : ""));
  }
}

TEST(WritePageHeaderTest, ABoardNameOf78CharactersStopsAfterLineSix) {
  MemorySink sink;
  {
    TextLineWriter page(sink);
    try {
      WritePageHeader(page, std::string(78, 'N'), kBoardFile, "", false);
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.error_number(), kInvalidArgument);
    }
  }
  // NameLine throws before its line reaches WriteLine, so the output ends with the complete sixth
  // line and holds no part of the seventh.
  EXPECT_EQ(sink.bytes(),
            "<html>\r\n<head>\r\n<title></title>\r\n</head>\r\n<body bgcolor=\"#FFFF00\">\r\n"
            "<pre><strong>" +
                kSeparator + "\r\n");
}

TEST(ContentsLineTest, DescriptionPageNumberAndConferenceInTheirColumns) {
  struct Case {
    std::string description;
    int64_t page_number;
    std::string conference;
    std::string expected;
  };
  // The text before the number fills 69 columns and the number with its blanks 10, so 2500 is
  // followed by 6 blanks where 7 is followed by 9. Those blanks stay when the conference name is
  // empty, and special characters are not escaped, as this line is no HTML.
  const std::vector<Case> cases = {
      {"UTILITIES", 12, "MAIN BOARD", "UTILITIES" + Blanks(60) + "12" + Blanks(8) + "MAIN BOARD"},
      {"", 7, "", Blanks(69) + "7" + Blanks(9)},
      {std::string(35, 'D'), 2500, "C",
       std::string(35, 'D') + Blanks(34) + "2500" + Blanks(6) + "C"},
      {"R&D", 1, "<CONF>", "R&D" + Blanks(66) + "1" + Blanks(9) + "<CONF>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(ContentsLine(c.description, c.page_number, c.conference), c.expected);
  }
}

}  // namespace
}  // namespace listora
