/*
 * Checks the failure report as the operator would see it, through a real console writing to
 * memory. Each case starts from a console that already has text, a colour and a moved cursor, so
 * the tests also show what clearing resets and what it keeps. They cover missing files with and
 * without a message, the three-line report for other errors, and the failure point's part in it.
 */
#include "run/error_trap.h"

#include <gtest/gtest.h>

#include <string>

#include "base/failure.h"
#include "text/byte_stream.h"

namespace listora {
namespace {

// A console with an earlier screen on it, in yellow, with the cursor away from the corner.
struct UsedConsole {
  // Runs after both members are built. Colour 14 has to survive the report, while the text and the
  // cursor position must not.
  UsedConsole() {
    console.SetColour(14, 0);
    console.MoveTo(12, 1);
    console.WriteLine("Setting up LISTORA, please wait.......");
    console.MoveTo(20, 30);
  }
  // Declared before console because members are built in this order and console is constructed
  // from it.
  MemorySink sink;
  Console console{sink, false};
};

// The bytes of a row with trailing blanks removed.
std::string RowText(const ScreenModel& screen, int row) {
  std::string text;
  // Rows and columns count from 1, so the last column is included.
  for (int column = 1; column <= ScreenModel::kColumns; ++column)
    text += screen.At(row, column).byte;
  // On a blank row the search gives npos, and adding 1 wraps it to 0, so the result is an empty
  // string.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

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
    // A new console for each case keeps one report from showing in the next.
    UsedConsole used;
    ReportFailure(Failure(kFileNotFound, c.point), used.console);
    EXPECT_EQ(used.console.PlainText(), c.message + "\n") << c.message;
    EXPECT_EQ(used.console.screen().At(1, 1).colour, 14);
    // The message went to row 1 and its line end moved the cursor to row 2.
    EXPECT_EQ(used.console.screen().cursor_row(), 2);
  }
}

// Work files the run has just written and files it has opened before: the screen stays clear.
TEST(ErrorTrapTest, AMissingFileOfAnyOtherOperationLeavesTheScreenCleared) {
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
  }
}

TEST(ErrorTrapTest, EveryOtherErrorGivesTheThreeLineReport) {
  constexpr std::string_view kPointStart = "Error in Line Number : ";
  const int numbers[] = {5, 9, 11, 61, 62, 63, 64, 67, 70, 75, 76};
  // kOpenConfiguration has a missing-file message of its own, so it proves that the error number,
  // not the point, chooses the three-line form.
  const FailurePoint points[] = {FailurePoint::kReadConfigurationLine,
                                 FailurePoint::kOpenConfiguration, FailurePoint::kCreateIndexPage};
  for (const int number : numbers) {
    for (const FailurePoint point : points) {
      UsedConsole used;
      ReportFailure(Failure(number, point), used.console);
      const ScreenModel& screen = used.console.screen();
      const std::string rows[3] = {RowText(screen, 1), RowText(screen, 2), RowText(screen, 3)};
      // Two blanks follow the colon: one from the label and one that NumberItem puts before the
      // number.
      const std::string first = "Error :  " + std::to_string(number);
      EXPECT_EQ(rows[0], first);
      // RowText has trimmed the row, so the cell after it is read from the screen. For error 5 the
      // text is 10 characters long and the cell is column 11.
      EXPECT_EQ(screen.At(1, static_cast<int>(first.size()) + 1).byte, ' ');
      // The failure point is a number item too: digits, then a blank of its own.
      ASSERT_TRUE(rows[1].starts_with(kPointStart)) << rows[1];
      const std::string_view digits = std::string_view(rows[1]).substr(kPointStart.size());
      EXPECT_FALSE(digits.empty());
      EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string_view::npos) << rows[1];
      EXPECT_EQ(screen.At(2, static_cast<int>(rows[1].size()) + 1).byte, ' ');
      EXPECT_EQ(rows[2], "Notify " + std::string(SupportAddress()) + " of this problem.");
      // The rows are trimmed, so this also shows that PlainText leaves out the blank after each
      // number.
      EXPECT_EQ(used.console.PlainText(), rows[0] + "\n" + rows[1] + "\n" + rows[2] + "\n");
      EXPECT_EQ(screen.At(3, 1).colour, 14);
      EXPECT_EQ(screen.cursor_row(), 4);
    }
  }
}

TEST(ErrorTrapTest, EachFailingStatementHasItsOwnLineNumber) {
  // The error number is the same in each report, so two texts can differ only through the failure
  // point.
  const auto report = [](FailurePoint point) {
    UsedConsole used;
    ReportFailure(Failure(kInputPastEnd, point), used.console);
    return used.console.PlainText();
  };
  EXPECT_NE(report(FailurePoint::kReadConfigurationLine),
            report(FailurePoint::kReadPcboardDatFirst));
  EXPECT_NE(report(FailurePoint::kReadPcboardDatFirst),
            report(FailurePoint::kReadPcboardDatSecond));
  // The same point reported twice gives the same text, so the differences above come from the
  // point alone.
  EXPECT_EQ(report(FailurePoint::kReadPcboardDatSecond),
            report(FailurePoint::kReadPcboardDatSecond));
}

TEST(ErrorTrapTest, TheSupportAddressIsSet) { EXPECT_FALSE(SupportAddress().empty()); }

}  // namespace
}  // namespace listora
