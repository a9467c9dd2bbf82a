/*
 * Drives the screen through its public calls and reads cells and cursor back, mostly at the two
 * edges: the wrap held back after column 80 and the scroll at row 25.
 */
#include "run/screen_model.h"

#include <gtest/gtest.h>

#include <string>

namespace listora {
namespace {

// The bytes of one row, columns `first` to `last`.
std::string RowText(const ScreenModel& screen, int row, int first = 1, int last = 80) {
  std::string text;
  for (int column = first; column <= last; ++column) text.push_back(screen.At(row, column).byte);
  return text;
}

std::string Blanks(int count) { return std::string(static_cast<size_t>(count), ' '); }

TEST(ScreenModelTest, StartsAndClearsBlankWithTheCursorTopLeft) {
  ScreenModel screen;
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_column(), 1);
  screen.MoveTo(7, 9);
  screen.Write("text");
  screen.Clear();
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(RowText(screen, row), Blanks(80)) << row;
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_column(), 1);
}

TEST(ScreenModelTest, WritesOverTheRowWithoutClearingTheRest) {
  ScreenModel screen;
  screen.MoveTo(12, 1);
  screen.Write("Setting up");
  screen.MoveTo(12, 3);
  // Columns 3 and 4 hold the two t's of "Setting"; only they are replaced, and the cursor stops at
  // column 5.
  screen.Write("XY");
  EXPECT_EQ(RowText(screen, 12, 1, 11), "SeXYing up ");
  EXPECT_EQ(screen.cursor_row(), 12);
  EXPECT_EQ(screen.cursor_column(), 5);
}

TEST(ScreenModelTest, EachCellKeepsTheColourItWasWrittenIn) {
  ScreenModel screen;
  screen.SetColour(14);
  screen.Write("a");
  screen.SetColour(12);
  screen.Write("b");
  EXPECT_EQ(screen.At(1, 1).colour, 14);
  EXPECT_EQ(screen.At(1, 2).colour, 12);
  // This cell was not written since construction, so it still has the starting colour: SetColour()
  // affects later writes and clears, not existing cells.
  EXPECT_EQ(screen.At(1, 3).colour, 7);
  screen.Clear();
  screen.Write("c");
  EXPECT_EQ(screen.At(1, 1).colour, 12);  // the colour outlives a clear
}

TEST(ScreenModelTest, WrappingAtColumn80WaitsForTheNextCharacter) {
  ScreenModel screen;
  screen.MoveTo(3, 75);
  // Six bytes from column 75 end exactly at column 80, so the wrap stays pending and row 4 is
  // untouched until "g" comes.
  screen.Write("abcdef");
  EXPECT_EQ(RowText(screen, 3, 75, 80), "abcdef");
  EXPECT_EQ(screen.cursor_row(), 3);
  EXPECT_EQ(RowText(screen, 4), Blanks(80));
  screen.Write("g");
  EXPECT_EQ(screen.At(4, 1).byte, 'g');
  EXPECT_EQ(screen.cursor_row(), 4);
  EXPECT_EQ(screen.cursor_column(), 2);
}

TEST(ScreenModelTest, AWriteLineRightAfterAFullRowMovesDownOneRowOnly) {
  ScreenModel screen;
  screen.WriteLine(std::string(80, 'x'));
  EXPECT_EQ(screen.cursor_row(), 2);
  EXPECT_EQ(screen.cursor_column(), 1);
  screen.Write(std::string(80, 'y'));
  // The 80 y's leave a wrap pending on row 2. An empty text has no byte to trigger it, so only the
  // line end moves the cursor, to row 3.
  screen.WriteLine("");
  EXPECT_EQ(screen.cursor_row(), 3);
  // Byte 81 wraps to row 4, then the line end moves on to row 5.
  screen.WriteLine(std::string(81, 'z'));
  EXPECT_EQ(RowText(screen, 4), "z" + Blanks(79));
  EXPECT_EQ(screen.cursor_row(), 5);
  EXPECT_EQ(screen.cursor_column(), 1);
}

TEST(ScreenModelTest, MovingCancelsAWaitingWrap) {
  ScreenModel screen;
  screen.MoveTo(25, 1);
  screen.Write(std::string(80, 'w'));
  // Setting the column drops the pending wrap. Were it kept, "q" would first scroll the w's up to
  // row 24.
  screen.MoveTo(1, 1);
  screen.Write("q");
  EXPECT_EQ(screen.At(1, 1).byte, 'q');
  EXPECT_EQ(RowText(screen, 25), std::string(80, 'w'));
}

TEST(ScreenModelTest, AWriteLineOnRow25ScrollsUpByOneRow) {
  ScreenModel screen;
  screen.WriteLine("top");
  screen.WriteLine("second");
  screen.MoveTo(25, 1);
  // The line end scrolls: row 2 becomes row 1, "bottom" moves to row 24, and the cursor stays on
  // row 25.
  screen.WriteLine("bottom");
  EXPECT_EQ(RowText(screen, 1, 1, 6), "second");
  EXPECT_EQ(RowText(screen, 24, 1, 6), "bottom");
  EXPECT_EQ(RowText(screen, 25), Blanks(80));
  EXPECT_EQ(screen.cursor_row(), 25);
  EXPECT_EQ(screen.cursor_column(), 1);
}

TEST(ScreenModelTest, TextWrappingPastRow25Scrolls) {
  ScreenModel screen;
  screen.WriteLine("top");
  screen.MoveTo(25, 1);
  screen.Write(std::string(80, 'w'));
  EXPECT_EQ(RowText(screen, 1, 1, 3), "top");  // nothing scrolls while the wrap waits
  // This byte sets off the pending wrap on the last row, which discards "top" and gives "z" a
  // blank row 25.
  screen.Write("z");
  EXPECT_EQ(RowText(screen, 1, 1, 3), "   ");
  EXPECT_EQ(RowText(screen, 24), std::string(80, 'w'));
  EXPECT_EQ(RowText(screen, 25), "z" + Blanks(79));
}

}  // namespace
}  // namespace listora
