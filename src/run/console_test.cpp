#include "run/console.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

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
    PlainConsole plain;
    ShowStartupScreen(plain.console);
    for (const Number number : c.numbers) ShowConferenceNumber(plain.console, number);
    std::string cells;
    for (int column = 41; column <= 45; ++column) {
      cells.push_back(plain.console.screen().At(12, column).byte);
      EXPECT_EQ(plain.console.screen().At(12, column).colour, 7);
    }
    EXPECT_EQ(cells, c.columns_41_to_45);
    EXPECT_EQ(plain.console.PlainText(), Lf(Rows(12, {{1, kBanner}, {12, c.row}})));
    EXPECT_EQ(plain.console.screen().cursor_row(), 13);
    EXPECT_EQ(plain.console.screen().cursor_column(), 1);
  }
}

TEST(ConsoleTest, TheConferenceScreenShowsThePiecesOfTheLineAsTheyStand) {
  const std::string number = " 7       ";
  const std::string path = "C:\\PCB\\DIR7.LST";
  const std::string line = number + path + Blanks(40 - path.size()) + "Seventh Heaven";
  PlainConsole plain;
  ShowConferenceScreen(plain.console, line, 12);
  EXPECT_EQ(plain.console.PlainText(),
            Lf(Rows(14, {{1, kBanner},
                         {12, "Working on Conference Number :  7       of 12."},
                         {13, "Processing Conference : Seventh Heaven"},
                         {14, " File Directory : " + path}})));
  // The path keeps its blanks up to column 48 of the line.
  EXPECT_EQ(plain.console.screen().cursor_row(), 15);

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
  PlainConsole plain;
  ShowPageScreen(plain.console, "c:\\files\\one.txt");
  ShowPageFileName(plain.console, page_name);
  EXPECT_EQ(plain.console.PlainText(),
            Lf(Rows(19, {{1, kBanner},
                         {12, "Converting the following Directory List :"},
                         {14, "C:\\FILES\\ONE.TXT"},
                         {16, "To :"},
                         {18, shown.substr(0, 80)},
                         {19, shown.substr(80)}})));
  EXPECT_EQ(plain.console.screen().At(19, 1).colour, 14);
  EXPECT_EQ(plain.console.screen().At(19, 7).colour, 14);
  EXPECT_EQ(plain.console.screen().cursor_row(), 20);
  EXPECT_EQ(plain.console.screen().cursor_column(), 1);
}

TEST(ConsoleTest, APageFileNameOfExactly80CharactersLeavesNoEmptyRow) {
  const std::string page_name = "C:\\" + std::string(66, 'W') + "\\DERIR1.HTM";
  ASSERT_EQ(page_name.size(), 80u);
  PlainConsole plain;
  ShowPageScreen(plain.console, "C:\\FILES\\ONE.TXT");
  ShowPageFileName(plain.console, page_name);
  EXPECT_EQ(plain.console.screen().cursor_row(), 19);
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

// Enough of an ANSI terminal to show what the console draws: cursor positioning, erasing the
// screen and the colour settings; anything else, and any control byte outside a sequence, is
// recorded as a fault.
class AnsiScreen {
 public:
  struct Cell {
    std::string glyph = " ";
    int colour = 7;  // DOS colour number
    int background = 0;
  };

  explicit AnsiScreen(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
      const unsigned char byte = static_cast<unsigned char>(bytes[i]);
      if (byte == 0x1b) {
        i = Sequence(bytes, i);
      } else if (byte < 0x20 || byte == 0x7f) {
        faults.push_back("control byte " + std::to_string(byte));
        ++i;
      } else {
        const size_t length = byte < 0x80 ? 1 : byte < 0xe0 ? 2 : byte < 0xf0 ? 3 : 4;
        Put(std::string(bytes.substr(i, length)));
        i += length;
      }
    }
  }

  std::array<std::array<Cell, 80>, 25> cells;
  int row = 1;
  int column = 1;
  std::vector<std::string> faults;

 private:
  size_t Sequence(std::string_view bytes, size_t start) {
    if (start + 1 >= bytes.size() || bytes[start + 1] != '[') {
      faults.push_back("escape without [");
      return start + 1;
    }
    std::vector<int> params{0};
    size_t i = start + 2;
    for (; i < bytes.size(); ++i) {
      const char c = bytes[i];
      if (c >= '0' && c <= '9') {
        params.back() = params.back() * 10 + (c - '0');
      } else if (c == ';') {
        params.push_back(0);
      } else {
        break;
      }
    }
    if (i == bytes.size()) {
      faults.push_back("unfinished sequence");
      return i;
    }
    const char final_byte = bytes[i];
    if (final_byte == 'H') {
      row = params[0] == 0 ? 1 : params[0];
      column = params.size() < 2 || params[1] == 0 ? 1 : params[1];
      if (row > 25 || column > 80) faults.push_back("cursor outside the screen");
    } else if (final_byte == 'J' && params[0] == 2) {
      for (auto& cells_row : cells) cells_row.fill(Cell{" ", colour_, background_});
    } else if (final_byte == 'm') {
      for (const int p : params) Colour(p);
    } else {
      faults.push_back(std::string("sequence ") + final_byte);
    }
    return i + 1;
  }

  void Colour(int p) {
    static constexpr int kDosOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    if (p == 0) {
      colour_ = 7;
      background_ = 0;
      bright_ = false;
    } else if (p == 1) {
      bright_ = true;
    } else if (p == 22) {
      bright_ = false;
    } else if (p >= 30 && p <= 37) {
      colour_ = kDosOfAnsi[p - 30] + (bright_ ? 8 : 0);
    } else if (p >= 90 && p <= 97) {
      colour_ = kDosOfAnsi[p - 90] + 8;
    } else if (p == 40) {
      background_ = 0;
    } else {
      faults.push_back("colour " + std::to_string(p));
    }
  }

  void Put(std::string glyph) {
    if (column > 80) {
      faults.push_back("text past column 80 on row " + std::to_string(row));
      return;
    }
    cells[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)] =
        Cell{std::move(glyph), colour_, background_};
    ++column;
  }

  int colour_ = 7;
  int background_ = 0;
  bool bright_ = false;
};

// Every row of the drawn screen as text, trailing blanks removed, like the plain screen.
std::string DrawnText(const AnsiScreen& screen) {
  std::vector<std::string> rows;
  for (const auto& cells : screen.cells) {
    std::string row;
    for (const AnsiScreen::Cell& cell : cells) row += cell.glyph;
    rows.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return Lf(rows);
}

TEST(ConsoleTest, OnATerminalEachScreenIsDrawnWithPositionsAndColours) {
  MemorySink sink;
  Console console(sink, true);
  ShowStartupScreen(console);
  {
    const AnsiScreen drawn(sink.bytes());
    EXPECT_EQ(drawn.faults, std::vector<std::string>{});
    EXPECT_EQ(DrawnText(drawn), Lf(Rows(12, {{1, kBanner}, {12, kSettingUp}})));
    for (int column = 20; column <= 32; ++column) EXPECT_EQ(drawn.cells[0][column - 1].colour, 12);
    for (int column = 1; column <= 38; ++column) EXPECT_EQ(drawn.cells[11][column - 1].colour, 11);
    EXPECT_EQ(drawn.row, 13);
    EXPECT_EQ(drawn.column, 1);
  }
  ShowConferenceNumber(console, 100);
  ShowConferenceNumber(console, 5);
  ShowPageScreen(console, "c:\\files\\one.txt");
  ShowPageFileName(console, "C:\\" + std::string(80, 'W') + "\\DERIR1.HTM");
  console.MoveTo(23, 1);
  console.Write(std::string("\x1b[2J\x07\x0a\x0d\x7f\0", 9));
  console.Show();
  const AnsiScreen drawn(sink.bytes());
  EXPECT_EQ(drawn.faults, std::vector<std::string>{});
  EXPECT_EQ(DrawnText(drawn), console.PlainText());
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const AnsiScreen::Cell& cell = drawn.cells[row - 1][column - 1];
      EXPECT_EQ(cell.background, 0);
      if (cell.glyph != " ") {
        EXPECT_EQ(cell.colour, console.screen().At(row, column).colour)
            << "row " << row << " column " << column;
      }
    }
  }
  EXPECT_EQ(drawn.cells[11][0].colour, 10);  // "Converting ..." in light green
  EXPECT_EQ(drawn.cells[13][0].colour, 14);  // the directory path in yellow
  EXPECT_EQ(drawn.cells[17][0].colour, 14);  // the page file name in yellow
  EXPECT_EQ(drawn.cells[22][0].glyph, "\u2190");
  EXPECT_EQ(drawn.row, console.screen().cursor_row());
  EXPECT_EQ(drawn.column, console.screen().cursor_column());
}

TEST(ConsoleTest, OnATerminalScrollingRedrawsTheScreen) {
  MemorySink sink;
  Console console(sink, true);
  console.Clear();
  for (int line = 1; line <= 27; ++line) console.WriteLine("line " + std::to_string(line));
  console.Show();
  const AnsiScreen drawn(sink.bytes());
  EXPECT_EQ(drawn.faults, std::vector<std::string>{});
  EXPECT_EQ(DrawnText(drawn), console.PlainText());
  EXPECT_EQ(drawn.cells[0][5].glyph, "4");
}

// Counts the writes that reach the terminal.
class CountingSink : public ByteSink {
 public:
  void WriteBytes(std::string_view bytes) override {
    ++writes;
    all.append(bytes);
    last = bytes;
  }
  int writes = 0;
  std::string all;
  std::string last;
};

// A run shows thousands of screens: each reaches the terminal in one write, and nothing is
// written between screens.
TEST(ConsoleTest, OnATerminalEachScreenIsOneWrite) {
  CountingSink sink;
  Console console(sink, true);
  ShowStartupScreen(console);
  EXPECT_EQ(sink.writes, 1);
  ShowConferenceNumber(console, 1);
  ShowConferenceNumber(console, 2);
  EXPECT_EQ(sink.writes, 3);
  ShowConferenceScreen(console, " 2       C:\\PCB\\TWO.LST" + std::string(24, ' ') + "TWO", 2);
  EXPECT_EQ(sink.writes, 4);
  ShowPageScreen(console, "C:\\FILES\\ONE.TXT");
  EXPECT_EQ(sink.writes, 4);
  ShowPageFileName(console, "C:\\WEB\\DERIR1.HTM");
  EXPECT_EQ(sink.writes, 5);
  // After the clear only the five rows written are drawn, each placed once, then the cursor.
  size_t placements = 0;
  for (size_t at = sink.last.find(";1H"); at != std::string::npos;
       at = sink.last.find(";1H", at + 1)) {
    ++placements;
  }
  EXPECT_EQ(placements, 6U) << sink.last;
  console.Show();
  EXPECT_EQ(sink.writes, 5);
  console.Finish();
  EXPECT_EQ(sink.writes, 6);
  const AnsiScreen drawn(sink.all);
  EXPECT_EQ(drawn.faults, std::vector<std::string>{});
  EXPECT_EQ(DrawnText(drawn), console.PlainText());
}

}  // namespace
}  // namespace listora
