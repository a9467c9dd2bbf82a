/*
 * Draws failure reports over a screen already in use and checks what is left to see. Each case
 * builds a fresh console, reports one Failure on it, then reads the result in up to two ways: as
 * the console's plain text, and as the cells of a test terminal that replays the bytes the console
 * sent to its sink. The cases split on the error number and the failure point, which together
 * decide between a message, a cleared screen and the three-line report.
 */
#include "run/error_trap.h"

#include <gtest/gtest.h>

#include <string>

#include "base/failure.h"
#include "run/ansi_terminal_for_test.h"
#include "text/byte_stream.h"

namespace listora {
namespace {

// A console on a terminal with an earlier screen drawn on it, in yellow, with the cursor away
// from the corner.
struct UsedConsole {
  UsedConsole() {
    console.SetColour(14, 0);
    console.MoveTo(12, 1);
    console.WriteLine("Setting up LISTORA, please wait.......");
    // Leaves the cursor far from the top, so a report that did not go back to the corner would
    // miss row 1.
    console.MoveTo(20, 30);
    console.Show();
  }
  // What the terminal shows once the report is drawn.
  test_terminal::AnsiTerminal Drawn() const {
    // Replays all bytes from the start, the old screen included, so anything the report failed to
    // clear still shows.
    test_terminal::AnsiTerminal drawn;
    drawn.Take(sink.bytes());
    return drawn;
  }
  // Must stay declared before the console, which is constructed from it: members are initialised
  // in this order and destroyed in reverse.
  MemorySink sink;
  Console console{sink, true};
};

TEST(ErrorTrapTest, AMissingFileShowsTheMessageOfTheOperationThatOpenedIt) {
  const struct {
    FailurePoint point;
    std::string message;
  } cases[] = {
      {FailurePoint::kOpenConfiguration, "LISTORA Config file not found"},
      {FailurePoint::kOpenCopiedSkipFile, "SKIP DIRECTORY file not found"},
      {FailurePoint::kOpenSkipFile, "SKIP DIRECTORY file not found"},
      {FailurePoint::kOpenPcboardDatFirst, "PCB.DAT file not found"},
      {FailurePoint::kOpenIndexHeader, "BBS INDEX file not found"},
      {FailurePoint::kOpenConferenceNames, "CNAMES.@@@ file not found"},
      {FailurePoint::kOpenConferenceAdditions, "CNAMES.ADD file not found"},
      {FailurePoint::kOpenMembersList, "do.lnk file not found"},
  };
  for (const auto& c : cases) {
    UsedConsole used;
    ReportFailure(Failure(kFileNotFound, c.point), used.console);
    // Comparing the whole text also proves that the old line is gone and that no error number
    // follows the message.
    EXPECT_EQ(used.console.PlainText(), c.message + "\n") << c.message;
    const test_terminal::AnsiTerminal drawn = used.Drawn();
    EXPECT_EQ(drawn.Text(1), c.message);
    // Colour 14 was set before the report, so clearing must not reset it.
    EXPECT_EQ(drawn.At(1, 1).colour, 14);
    EXPECT_EQ(drawn.row(), 2);
  }
}

// Work files the run has just written and files it has opened before: the screen stays clear.
TEST(ErrorTrapTest, AMissingFileOfAnyOtherOperationLeavesTheScreenCleared) {
  // The error number is the same as in the test above, so only the point decides that no message
  // appears; the first opening of PCBOARD.DAT has one, the second has none.
  const FailurePoint points[] = {
      FailurePoint::kOpenDriveMap,
      FailurePoint::kOpenSelectionFile,
      FailurePoint::kOpenCopiedConfiguration,
      FailurePoint::kOpenCopiedSelection,
      FailurePoint::kOpenPcboardDatSecond,
      FailurePoint::kOpenCopiedPcboardDat,
      FailurePoint::kOpenIndexForLookup,
      FailurePoint::kOpenConferenceList,
      FailurePoint::kOpenCopiedDirectoryList,
      FailurePoint::kOpenDirectoryListForConversion,
      FailurePoint::kOpenCopiedContents,
      FailurePoint::kOpenContentsForIndex,
      FailurePoint::kReadConfigurationLine,
      FailurePoint::kCreatePage,
  };
  for (const FailurePoint point : points) {
    UsedConsole used;
    ReportFailure(Failure(kFileNotFound, point), used.console);
    EXPECT_EQ(used.console.PlainText(), "") << static_cast<int>(point);
    // Row 12 held the old screen's line.
    EXPECT_EQ(used.Drawn().Text(12), "") << static_cast<int>(point);
  }
}

TEST(ErrorTrapTest, EveryOtherErrorGivesTheThreeLineReport) {
  constexpr std::string_view kPointStart = "Error in Line Number : ";
  const int numbers[] = {5, 9, 11, 61, 62, 63, 64, 67, 70, 75, 76};
  // The configuration's opening has a missing-file message, yet with these numbers it must give
  // the three lines like the others.
  const FailurePoint points[] = {FailurePoint::kReadConfigurationLine,
                                 FailurePoint::kOpenConfiguration, FailurePoint::kCreateIndexPage};
  for (const int number : numbers) {
    for (const FailurePoint point : points) {
      UsedConsole used;
      ReportFailure(Failure(number, point), used.console);
      const test_terminal::AnsiTerminal drawn = used.Drawn();
      const std::string rows[3] = {drawn.Text(1), drawn.Text(2), drawn.Text(3)};
      const std::string first = "Error :  " + std::to_string(number);
      EXPECT_EQ(rows[0], first);
      // For error 5 the text is 10 characters long, so the blank is looked for in column 11.
      EXPECT_EQ(drawn.At(1, static_cast<int>(first.size()) + 1).glyph, " ");
      // The failure point is a number item too: digits, then a blank of its own.
      ASSERT_TRUE(rows[1].starts_with(kPointStart)) << rows[1];
      const std::string_view digits = std::string_view(rows[1]).substr(kPointStart.size());
      // Needed because the search for a non-digit also finds nothing in an empty string.
      EXPECT_FALSE(digits.empty());
      EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string_view::npos) << rows[1];
      EXPECT_EQ(drawn.At(2, static_cast<int>(rows[1].size()) + 1).glyph, " ");
      EXPECT_EQ(rows[2], "Notify " + std::string(SupportAddress()) + " of this problem.");
      EXPECT_EQ(used.console.PlainText(), rows[0] + "\n" + rows[1] + "\n" + rows[2] + "\n");
      EXPECT_EQ(drawn.At(3, 1).colour, 14);
      EXPECT_EQ(drawn.row(), 4);
    }
  }
}

TEST(ErrorTrapTest, EachFailingStatementHasItsOwnLineNumber) {
  const auto report = [](FailurePoint point) {
    UsedConsole used;
    // An error other than a missing file, so that the point is printed; the number is the same
    // each time, and any difference comes from the point.
    ReportFailure(Failure(kInputPastEnd, point), used.console);
    return used.console.PlainText();
  };
  EXPECT_NE(report(FailurePoint::kReadConfigurationLine),
            report(FailurePoint::kReadPcboardDatFirst));
  EXPECT_NE(report(FailurePoint::kReadPcboardDatFirst),
            report(FailurePoint::kReadPcboardDatSecond));
  EXPECT_EQ(report(FailurePoint::kReadPcboardDatSecond),
            report(FailurePoint::kReadPcboardDatSecond));
}

// The three-line test builds its expected text from the same function, so it would pass with an
// empty address.
TEST(ErrorTrapTest, TheSupportAddressIsSet) { EXPECT_FALSE(SupportAddress().empty()); }

}  // namespace
}  // namespace listora
