#include "run/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "run/ansi_terminal_for_test.h"
#include "run/screens.h"
#include "text/byte_stream.h"

namespace listora {
namespace {

std::string Blanks(size_t count) { return std::string(count, ' '); }

std::string Lf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

const std::string kBanner = Blanks(19) + "LISTORA  V2.0";
const std::string kSettingUp = "Setting up LISTORA, please wait.......";

// The rows 1 to `count` of a plain screen with `rows` filled in (row number, text).
std::vector<std::string> Rows(int count, const std::vector<std::pair<int, std::string>>& rows) {
  std::vector<std::string> lines(static_cast<size_t>(count));
  for (const auto& [row, text] : rows) lines[static_cast<size_t>(row - 1)] = text;
  return lines;
}

// A console printing to memory as it does when standard output is not a terminal.
struct PlainConsole {
  MemorySink sink;
  Console console{sink, false};
};

using test_terminal::AnsiTerminal;

// A console drawing on a terminal, and what a terminal of 80 x 25 shows of its drawings.
struct TerminalConsole {
  AnsiTerminal Drawn() {
    console.Show();
    AnsiTerminal drawn;
    drawn.Take(sink.bytes());
    return drawn;
  }
  MemorySink sink;
  Console console{sink, true};
};

// The screen that `show` puts on a console, as a terminal of 80 x 25 shows it when every row is
// drawn afresh: the yardstick of the drawings that rewrite only some rows, or meet terminals of
// other sizes.
AnsiTerminal DrawnAfresh(const std::function<void(Console&)>& show) {
  MemorySink sink;
  Console console(sink, true);
  show(console);
  console.Show();
  const size_t drawn_before = sink.bytes().size();
  console.ForgetShown();
  console.Show();
  AnsiTerminal drawn;
  drawn.Take(std::string_view(sink.bytes()).substr(drawn_before));
  return drawn;
}

TEST(ConsoleTest, PrintsNothingUntilTheEndThenTheLastScreenAsPlainText) {
  PlainConsole plain;
  ShowStartupScreen(plain.console);
  EXPECT_EQ(plain.sink.bytes(), "");
  plain.console.Finish();
  EXPECT_EQ(plain.sink.bytes(), Lf(Rows(12, {{1, kBanner}, {12, kSettingUp}})));
}

TEST(ConsoleTest, AnEmptyScreenPrintsNothing) {
  PlainConsole plain;
  plain.console.Clear();
  plain.console.Finish();
  EXPECT_EQ(plain.sink.bytes(), "");
}

TEST(ConsoleTest, AShorterConferenceNumberLeavesTheEndOfTheLongerOne) {
  const struct {
    std::vector<Number> numbers;
    std::string columns_41_to_45;
    std::string row;
  } cases[] = {
      {{12, 3}, " 3   ", kSettingUp + "   3"},
      {{100, 5}, " 5 0 ", kSettingUp + "   5 0"},
      {{1, 2, 3}, " 3   ", kSettingUp + "   3"},
      {{2.5f}, " 2.5 ", kSettingUp + "   2.5"},
  };
  for (const auto& c : cases) {
    TerminalConsole terminal;
    ShowStartupScreen(terminal.console);
    for (const Number number : c.numbers) ShowConferenceNumber(terminal.console, number);
    EXPECT_EQ(terminal.console.PlainText(), Lf(Rows(12, {{1, kBanner}, {12, c.row}})));
    const AnsiTerminal drawn = terminal.Drawn();
    std::string cells;
    for (int column = 41; column <= 45; ++column) {
      const AnsiTerminal::Cell& cell = drawn.At(12, column);
      cells += cell.glyph;
      if (cell.glyph != " ") {
        EXPECT_EQ(cell.colour, 7);
      }
    }
    EXPECT_EQ(cells, c.columns_41_to_45);
    EXPECT_EQ(drawn.row(), 13);
    EXPECT_EQ(drawn.column(), 1);
  }
}

TEST(ConsoleTest, TheConferenceScreenShowsThePiecesOfTheLineAsTheyStand) {
  const std::string number = " 7       ";
  const std::string path = "C:\\PCB\\DIR7.LST";
  const std::string line = number + path + Blanks(40 - path.size()) + "Seventh Heaven";
  TerminalConsole terminal;
  ShowConferenceScreen(terminal.console, line, 12);
  EXPECT_EQ(terminal.console.PlainText(),
            Lf(Rows(14, {{1, kBanner},
                         {12, "Working on Conference Number :  7       of 12."},
                         {13, "Processing Conference : Seventh Heaven"},
                         {14, " File Directory : " + path}})));
  // The path keeps its blanks up to column 48 of the line.
  EXPECT_EQ(terminal.Drawn().row(), 15);

  PlainConsole nameless;
  ShowConferenceScreen(nameless.console, number + path, 3.5f);
  EXPECT_EQ(nameless.console.PlainText(),
            Lf(Rows(14, {{1, kBanner},
                         {12, "Working on Conference Number :  7       of 3.5."},
                         {13, "Processing Conference :"},
                         {14, " File Directory : " + path}})));
}

TEST(ConsoleTest, APageFileNameLongerThan80CharactersGoesOnAtRow19) {
  const std::string html_dir = "c:\\" + std::string(72, 'h');
  const std::string page_name = html_dir + "\\derir12.htm";  // 87 characters
  const std::string shown = "C:\\" + std::string(72, 'H') + "\\DERIR12.HTM";
  TerminalConsole terminal;
  ShowPageScreen(terminal.console, "c:\\files\\one.txt");
  ShowPageFileName(terminal.console, page_name);
  EXPECT_EQ(terminal.console.PlainText(),
            Lf(Rows(19, {{1, kBanner},
                         {12, "Converting the following Directory List :"},
                         {14, "C:\\FILES\\ONE.TXT"},
                         {16, "To :"},
                         {18, shown.substr(0, 80)},
                         {19, shown.substr(80)}})));
  const AnsiTerminal drawn = terminal.Drawn();
  EXPECT_EQ(drawn.At(19, 1).colour, 14);
  EXPECT_EQ(drawn.At(19, 7).colour, 14);
  EXPECT_EQ(drawn.row(), 20);
  EXPECT_EQ(drawn.column(), 1);
}

TEST(ConsoleTest, APageFileNameOfExactly80CharactersLeavesNoEmptyRow) {
  const std::string page_name = "C:\\" + std::string(66, 'W') + "\\DERIR1.HTM";
  ASSERT_EQ(page_name.size(), 80u);
  PlainConsole plain;
  ShowPageScreen(plain.console, "C:\\FILES\\ONE.TXT");
  ShowPageFileName(plain.console, page_name);
  plain.console.Write("next");
  EXPECT_EQ(plain.console.PlainText().substr(plain.console.PlainText().rfind(page_name)),
            page_name + "\nnext\n");
}

TEST(ConsoleTest, WrapsAndScrollsInThePrintedScreen) {
  PlainConsole plain;
  plain.console.Write(std::string(80, 'a'));
  plain.console.Write("b");
  plain.console.WriteLine("");
  plain.console.Write(std::string(80, 'c'));
  plain.console.WriteLine("");
  plain.console.WriteLine("d");
  EXPECT_EQ(plain.console.PlainText(), Lf({std::string(80, 'a'), "b", std::string(80, 'c'), "d"}));

  PlainConsole scrolled;
  std::vector<std::string> expected;
  for (int line = 1; line <= 30; ++line) {
    scrolled.console.WriteLine("line " + std::to_string(line));
    if (line >= 7) expected.push_back("line " + std::to_string(line));
  }
  EXPECT_EQ(scrolled.console.PlainText(), Lf(expected));
  scrolled.console.WriteNumberLine(-3);
  EXPECT_EQ(scrolled.console.PlainText().substr(scrolled.console.PlainText().size() - 11),
            "line 30\n-3\n");
}

// The code page 437 glyphs of the control bytes the screen may hold, as UTF-8.
TEST(ConsoleTest, ControlBytesArePrintedAsTheirGlyphs) {
  PlainConsole plain;
  plain.console.Write(std::string("\x01\x07\x0a\x0d\x1a\x1b\x7f\xb0\xc4\xe1\xff", 11));
  plain.console.Write(std::string("\0x\0", 3));
  plain.console.Finish();
  EXPECT_EQ(plain.sink.bytes(),
            "\u263a\u2022\u25d9\u266a\u2192\u2190\u2302\u2591\u2500\u00df\u00a0 x\n");
}

// Every row of the terminal as text, trailing blanks removed, like the plain screen.
std::string DrawnText(const AnsiTerminal& terminal) {
  std::vector<std::string> rows;
  for (int row = 1; row <= terminal.rows(); ++row) rows.push_back(terminal.Text(row));
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return Lf(rows);
}

// Expects `shown` (a row of a terminal `columns` wide) to show row `row` of `whole` (a
// terminal of 80 columns) cut at that width: the same glyphs, each in its colour, every cell
// on black.
void ExpectRowShown(const AnsiTerminal::Row& shown, const AnsiTerminal& whole, int row,
                    int columns) {
  SCOPED_TRACE("row " + std::to_string(row) + " on a terminal of " + std::to_string(columns) +
               " columns");
  std::string text;
  for (int column = 1; column <= std::min(columns, 80); ++column) {
    const AnsiTerminal::Cell& cell = whole.At(row, column);
    const AnsiTerminal::Cell& drawn = shown[static_cast<size_t>(column - 1)];
    text += cell.glyph;
    EXPECT_EQ(drawn.background, 0) << "column " << column;
    if (cell.glyph != " ") {
      EXPECT_EQ(drawn.colour, cell.colour) << "column " << column;
    }
  }
  EXPECT_EQ(AnsiTerminal::TextOf(shown), text.substr(0, text.find_last_not_of(' ') + 1));
}

// Keeps each write that reaches the terminal apart.
class WritesSink : public ByteSink {
 public:
  void WriteBytes(std::string_view bytes) override { writes.emplace_back(bytes); }
  std::string All() const {
    std::string all;
    for (const std::string& write : writes) all += write;
    return all;
  }
  std::vector<std::string> writes;
};

TEST(ConsoleTest, OnATerminalEachScreenIsDrawnWithPositionsAndColours) {
  MemorySink sink;
  Console console(sink, true);
  ShowStartupScreen(console);
  {
    AnsiTerminal drawn;
    drawn.Take(sink.bytes());
    EXPECT_EQ(drawn.faults(), std::vector<std::string>{});
    EXPECT_EQ(DrawnText(drawn), Lf(Rows(12, {{1, kBanner}, {12, kSettingUp}})));
    for (int column = 20; column <= 32; ++column) EXPECT_EQ(drawn.At(1, column).colour, 12);
    for (int column = 1; column <= 38; ++column) EXPECT_EQ(drawn.At(12, column).colour, 11);
    EXPECT_EQ(drawn.row(), 13);
    EXPECT_EQ(drawn.column(), 1);
  }
  const auto screens = [](Console& c) {
    ShowStartupScreen(c);
    ShowConferenceNumber(c, 100);
    ShowConferenceNumber(c, 5);
    ShowPageScreen(c, "c:\\files\\one.txt");
    ShowPageFileName(c, "C:\\" + std::string(80, 'W') + "\\DERIR1.HTM");
    c.MoveTo(23, 1);
    c.Write(std::string("\x1b[2J\x07\x0a\x0d\x7f\0", 9));
    c.Show();
  };
  MemorySink all;
  Console screened(all, true);
  screens(screened);
  AnsiTerminal drawn;
  drawn.Take(all.bytes());
  EXPECT_EQ(drawn.faults(), std::vector<std::string>{});
  EXPECT_EQ(DrawnText(drawn), screened.PlainText());
  EXPECT_EQ(drawn.At(12, 1).colour, 10);  // "Converting ..." in light green
  EXPECT_EQ(drawn.At(14, 1).colour, 14);  // the directory path in yellow
  EXPECT_EQ(drawn.At(18, 1).colour, 14);  // the page file name in yellow
  EXPECT_EQ(drawn.At(23, 1).glyph, "\u2190");
  EXPECT_EQ(drawn.row(), 23);
  EXPECT_EQ(drawn.column(), 10);
  // Drawn screen by screen, it is what one drawing of the last screen shows.
  const AnsiTerminal afresh = DrawnAfresh(screens);
  EXPECT_EQ(DrawnText(afresh), screened.PlainText());
  for (int row = 1; row <= 25; ++row) ExpectRowShown(drawn.Cells(row), afresh, row, 80);
  EXPECT_EQ(afresh.row(), drawn.row());
  EXPECT_EQ(afresh.column(), drawn.column());
}

// A line on standard error lands on the terminal where the screen's cursor stands; once the
// console is told, the next drawing puts every row back as the screen has it.
TEST(ConsoleTest, OnATerminalWhatElseWasWrittenIsDrawnOverWhenTheConsoleIsTold) {
  MemorySink sink;
  Console console(sink, true);
  ShowStartupScreen(console);
  AnsiTerminal drawn;
  drawn.Take(sink.bytes());
  drawn.Take("listora: waiting for the run that holds HtmlDir W:\\ (/srv/www) to end\n");
  ASSERT_NE(DrawnText(drawn), console.PlainText());
  const size_t drawn_before = sink.bytes().size();
  console.ForgetShown();
  console.Show();
  drawn.Take(std::string_view(sink.bytes()).substr(drawn_before));
  EXPECT_EQ(drawn.faults(), std::vector<std::string>{});
  EXPECT_EQ(DrawnText(drawn), console.PlainText());
  // The terminal is as the console's drawings alone would have left it.
  AnsiTerminal undisturbed;
  undisturbed.Take(sink.bytes());
  for (int row = 1; row <= 25; ++row) ExpectRowShown(drawn.Cells(row), undisturbed, row, 80);
  EXPECT_EQ(drawn.row(), 13);
  EXPECT_EQ(drawn.column(), 1);
}

TEST(ConsoleTest, OnATerminalScrollingRedrawsTheScreen) {
  MemorySink sink;
  Console console(sink, true);
  console.Clear();
  for (int line = 1; line <= 27; ++line) console.WriteLine("line " + std::to_string(line));
  console.Show();
  AnsiTerminal drawn;
  drawn.Take(sink.bytes());
  EXPECT_EQ(drawn.faults(), std::vector<std::string>{});
  EXPECT_EQ(DrawnText(drawn), console.PlainText());
  EXPECT_EQ(drawn.At(1, 6).glyph, "4");
  EXPECT_EQ(drawn.line_feeds(), 0);  // the terminal itself never scrolls
}

// A run shows thousands of screens: each reaches the terminal in one write, and nothing is
// written between screens.
TEST(ConsoleTest, OnATerminalEachScreenIsOneWrite) {
  WritesSink sink;
  Console console(sink, true);
  ShowStartupScreen(console);
  EXPECT_EQ(sink.writes.size(), 1U);
  ShowConferenceNumber(console, 1);
  ShowConferenceNumber(console, 2);
  EXPECT_EQ(sink.writes.size(), 3U);
  ShowConferenceScreen(console, " 2       C:\\PCB\\TWO.LST" + std::string(24, ' ') + "TWO", 2);
  EXPECT_EQ(sink.writes.size(), 4U);
  ShowPageScreen(console, "C:\\FILES\\ONE.TXT");
  EXPECT_EQ(sink.writes.size(), 4U);
  ShowPageFileName(console, "C:\\WEB\\DERIR1.HTM");
  EXPECT_EQ(sink.writes.size(), 5U);
  // Rows 12 to 14 of the conference screen become rows 12 and 14 of the page screen and a
  // blank row 13, then rows 16 and 18 are written: each placed once, then the cursor.
  AnsiTerminal drawn;
  for (const std::string& write : sink.writes) drawn.Take(write);
  EXPECT_EQ(drawn.placements(), 6) << sink.writes.back();
  console.Show();
  EXPECT_EQ(sink.writes.size(), 5U);
  console.Finish();
  EXPECT_EQ(sink.writes.size(), 6U);
  AnsiTerminal whole(26, 80);
  whole.Take(sink.All());
  EXPECT_EQ(whole.faults(), std::vector<std::string>{});
  EXPECT_EQ(DrawnText(whole), console.PlainText());
}

// The screens of a run, one after another, and the rows a terminal gets written into for each.
struct ScreenStep {
  const char* screen;
  std::function<void(Console&)> show;
  std::set<int> rows_written;  // empty: nothing is written at all
};

std::vector<ScreenStep> StepsOfARun() {
  const std::string conference_line = " 7       C:\\PCB\\DIR7.LST" + Blanks(24) + "Seventh";
  return {
      {"start-up", [](Console& c) { ShowStartupScreen(c); }, {1, 12}},
      {"conference 12", [](Console& c) { ShowConferenceNumber(c, 12); }, {12}},
      {"conference 3", [](Console& c) { ShowConferenceNumber(c, 3); }, {12}},
      {"conference screen",
       [conference_line](Console& c) { ShowConferenceScreen(c, conference_line, 12); },
       {12, 13, 14}},
      {"first page",
       [](Console& c) {
         ShowPageScreen(c, "c:\\pcb\\files\\one.txt");
         ShowPageFileName(c, "W:\\DERIR1.HTM");
       },
       {12, 13, 14, 16, 18}},
      {"second page",
       [](Console& c) {
         ShowPageScreen(c, "c:\\pcb\\files\\two.txt");
         ShowPageFileName(c, "W:\\DERIR2.HTM");
       },
       {14, 18}},
      {"the same page again",
       [](Console& c) {
         ShowPageScreen(c, "c:\\pcb\\files\\two.txt");
         ShowPageFileName(c, "W:\\DERIR2.HTM");
       },
       {}},
      {"error report",
       [](Console& c) {
         c.Clear();
         c.WriteLine("Error :  62 ");
         c.WriteLine("Error in Line Number : 4113 ");
         c.WriteLine("Notify your system operator of this problem.");
         c.Show();
       },
       {1, 2, 3, 12, 14, 16, 18}},
  };
}

// Between screens the terminal is never cleared: the rows that look different are rewritten
// in place, each erased to its end, and a row that became blank is erased.
TEST(ConsoleTest, OnATerminalOnlyTheRowsThatLookDifferentAreRewritten) {
  const std::vector<ScreenStep> steps = StepsOfARun();
  WritesSink sink;
  Console console(sink, true);
  AnsiTerminal drawn;
  for (size_t taken = 0; taken < steps.size(); ++taken) {
    const auto& step = steps[taken];
    SCOPED_TRACE(step.screen);
    const size_t writes_before = sink.writes.size();
    step.show(console);
    ASSERT_EQ(sink.writes.size(), writes_before + (step.rows_written.empty() ? 0 : 1));
    if (step.rows_written.empty()) continue;
    drawn.Take(sink.writes.back());
    EXPECT_EQ(drawn.touched_rows(), step.rows_written);
    EXPECT_EQ(drawn.faults(), std::vector<std::string>{});
    const AnsiTerminal afresh = DrawnAfresh([&](Console& c) {
      for (size_t s = 0; s <= taken; ++s) steps[s].show(c);
    });
    for (int row = 1; row <= 25; ++row) ExpectRowShown(drawn.Cells(row), afresh, row, 80);
    EXPECT_EQ(drawn.row(), afresh.row());
    EXPECT_EQ(drawn.column(), afresh.column());
  }
  // The first drawing clears the terminal, whose earlier contents are unknown; none after it.
  EXPECT_EQ(drawn.clears(), 1);
  EXPECT_TRUE(sink.writes.front().starts_with("\x1b[0;37;40m\x1b[2J"));
  for (size_t write = 1; write < sink.writes.size(); ++write) {
    EXPECT_EQ(sink.writes[write].find("\x1b[2J"), std::string::npos) << write;
  }
}

// Rows of every length that matters: full, one short of full, either side of the 40 columns
// where a long row is split, a row whose left part is blank, and the last row full.
void ShowRowsOfEveryLength(Console& console, char letter) {
  const struct {
    int row;
    int column;
    int length;
  } rows[] = {{1, 1, 80}, {2, 1, 79}, {3, 1, 41}, {4, 1, 40}, {5, 1, 39}, {6, 50, 11}, {25, 1, 80}};
  console.Clear();
  for (const auto& row : rows) {
    console.MoveTo(row.row, row.column);
    // Colours change on either side of column 40, so that both parts carry their own, and
    // blanks inside a row keep their columns.
    for (int column = row.column; column < row.column + row.length; ++column) {
      console.SetColour(kLightGrey + column / 13 % 8, 0);
      console.Write(column % 9 == 0 && column < 80 ? " " : std::string(1, letter));
    }
  }
  console.MoveTo(7, 1);
  console.Show();
}

// Those rows, then the page screen with a path and a page file name longer than a row.
void ShowLongRows(Console& console, char letter) {
  ShowRowsOfEveryLength(console, letter);
  ShowPageScreen(console, "C:\\" + std::string(90, letter) + ".TXT");
  ShowPageFileName(console, std::string(75, letter) + "\\DERIR1.HTM");
}

// A terminal narrower than 80 columns shows each row cut at its width, never wrapped into the
// next row; one with fewer than 25 rows shows the rows that fit above its last row, which all
// lower rows are drawn on; a larger one shows the screen in its top-left 80 x 25 cells.
TEST(ConsoleTest, OnATerminalOfAnySizeFrom40ColumnsEachRowIsCutNeverWrapped) {
  const struct {
    int rows;
    int columns;
  } sizes[] = {{25, 80}, {40, 120}, {20, 60}, {25, 40}, {12, 79}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.columns) + " x " + std::to_string(size.rows));
    WritesSink sink;
    Console console(sink, true);
    AnsiTerminal drawn(size.rows, size.columns);
    // Long rows drawn over long rows, over short ones and over blank ones.
    for (const char letter : {'a', 'b'}) {
      ShowLongRows(console, letter);
      for (const std::string& write : sink.writes) drawn.Take(write);
      sink.writes.clear();
      EXPECT_EQ(drawn.faults(), std::vector<std::string>{});
      EXPECT_EQ(drawn.line_feeds(), 0);
      const AnsiTerminal afresh = DrawnAfresh([letter](Console& c) { ShowLongRows(c, letter); });
      const int rows_that_fit = size.rows >= 25 ? 25 : size.rows - 1;
      for (int row = 1; row <= rows_that_fit; ++row) {
        ExpectRowShown(drawn.Cells(row), afresh, row, size.columns);
      }
      for (int row = 26; row <= size.rows; ++row) EXPECT_EQ(drawn.Text(row), "") << row;
    }
  }
}

// Under 40 columns a long row cannot be cut exactly, but still never wraps: all but the
// terminal's last column show the row, and nothing scrolls.
TEST(ConsoleTest, OnATerminalNarrowerThan40ColumnsNoRowWraps) {
  for (const int columns : {20, 39}) {
    SCOPED_TRACE(columns);
    MemorySink sink;
    Console console(sink, true);
    ShowLongRows(console, 'a');
    AnsiTerminal drawn(25, columns);
    drawn.Take(sink.bytes());
    EXPECT_EQ(drawn.wraps(), 0);
    EXPECT_EQ(drawn.line_feeds(), 0);
    EXPECT_TRUE(drawn.scrolled_off().empty());
    const AnsiTerminal afresh = DrawnAfresh([](Console& c) { ShowLongRows(c, 'a'); });
    for (int row = 1; row <= 25; ++row) {
      AnsiTerminal::Row all_but_last = drawn.Cells(row);
      all_but_last.pop_back();
      ExpectRowShown(all_but_last, afresh, row, columns - 1);
    }
  }
}

// At the end the terminal gets its own colours and modes back, and the cursor goes to the line
// below the screen: on a terminal of 25 rows or fewer that line is made by scrolling the
// terminal up by one, the screen's top row leaving at the top.
TEST(ConsoleTest, OnATerminalTheEndLeavesTheCursorBelowTheScreen) {
  const struct {
    int rows;
    int columns;
    int cursor_row;
    int rows_scrolled_off;
  } sizes[] = {{40, 120, 26, 0}, {26, 80, 26, 0}, {25, 80, 25, 1}, {20, 60, 20, 1}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.columns) + " x " + std::to_string(size.rows));
    const auto page_screen = [](Console& c) {
      ShowPageScreen(c, "C:\\PCB\\FILES\\MUSIC.TXT");
      ShowPageFileName(c, "W:\\DERIR12.HTM");
    };
    WritesSink sink;
    Console console(sink, true);
    page_screen(console);
    console.Finish();
    ASSERT_EQ(sink.writes.size(), 2U);
    AnsiTerminal drawn(size.rows, size.columns);
    drawn.Take(sink.writes[0]);
    drawn.Take(sink.writes[1]);
    EXPECT_EQ(drawn.touched_rows(), std::set<int>{});  // the screen was drawn already
    EXPECT_EQ(drawn.faults(), std::vector<std::string>{});
    EXPECT_EQ(drawn.row(), size.cursor_row);
    EXPECT_EQ(drawn.column(), 1);
    EXPECT_EQ(drawn.colour(), AnsiTerminal::kOwnColour);
    EXPECT_EQ(drawn.background(), AnsiTerminal::kOwnColour);
    EXPECT_TRUE(drawn.auto_wrap());
    EXPECT_FALSE(drawn.insert_mode());
    EXPECT_EQ(drawn.line_feeds(), 1);
    ASSERT_EQ(drawn.scrolled_off().size(), static_cast<size_t>(size.rows_scrolled_off));
    const AnsiTerminal afresh = DrawnAfresh(page_screen);
    if (size.rows_scrolled_off == 1) {
      ExpectRowShown(drawn.scrolled_off()[0], afresh, 1, size.columns);
    }
    const int rows_that_fit = std::min(25, size.rows - 1);
    for (int row = 1 + size.rows_scrolled_off; row <= rows_that_fit; ++row) {
      ExpectRowShown(drawn.Cells(row - size.rows_scrolled_off), afresh, row, size.columns);
    }
    EXPECT_EQ(drawn.Text(size.cursor_row), "");
  }

  // A screen still to be drawn goes in the same write.
  WritesSink sink;
  Console console(sink, true);
  console.Clear();
  console.WriteLine("Error :  62 ");
  console.Finish();
  ASSERT_EQ(sink.writes.size(), 1U);
  AnsiTerminal drawn(40, 120);
  drawn.Take(sink.writes[0]);
  EXPECT_EQ(DrawnText(drawn), "Error :  62\n");
  EXPECT_EQ(drawn.row(), 26);
}

}  // namespace
}  // namespace listora
