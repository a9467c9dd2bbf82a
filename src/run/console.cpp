#include "run/console.h"

#include <algorithm>

#include "text/cp437.h"

namespace listora {
namespace {

// What the terminal showed before the first screen is unknown: it is cleared once, in the
// colours of every blank cell of the screen, light grey on black.
constexpr std::string_view kFirstClear = "\x1b[0;37;40m\x1b[2J";
constexpr int kFirstClearColour = 7;

// Auto-wrap is off while a drawing is written, so that nothing in it can wrap or scroll a
// terminal of any width, and on again between drawings, as the terminal's user expects it.
constexpr std::string_view kAutoWrapOff = "\x1b[?7l";
constexpr std::string_view kAutoWrapOn = "\x1b[?7h";

constexpr std::string_view kEraseToEndOfLine = "\x1b[K";

// A row reaching past column 40 is written as its right part, then its left part is inserted
// in front of it (insert mode), which pushes the right part along and off the edge of a
// narrower terminal: the row is cut exactly on any terminal of 40 columns or more, and the
// cursor never reaches the last column, where terminals differ in what a character does.
constexpr int kLeftPart = 40;
constexpr std::string_view kInsertAtColumn1 = "\x1b[G\x1b[4h";
constexpr std::string_view kReplaceMode = "\x1b[4l";

// The terminal's own colours, and the cursor on the line below the screen: a line feed from
// row 25 goes there, and scrolls a terminal of only 25 rows up by one to make that line.
constexpr std::string_view kGiveTerminalBack = "\x1b[0m\x1b[25H\n";

// SGR foreground code of a DOS text colour (DOS numbers blue as 1, ANSI as 4).
int AnsiForeground(int colour) {
  static constexpr int kAnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return (colour < 8 ? 30 : 90) + kAnsiOrder[colour & 7];
}

std::string CursorTo(int row, int column) {
  const std::string at_column = column == 1 ? "" : ";" + std::to_string(column);
  return "\x1b[" + std::to_string(row) + at_column + "H";
}

// Blanks look alike in any colour; every other cell by its byte and colour.
bool LookAlike(const ScreenModel::Row& a, const ScreenModel::Row& b) {
  return std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
    return (x.blank() && y.blank()) || (x.byte == y.byte && x.colour == y.colour);
  });
}

}  // namespace

void Console::Clear() { screen_.Clear(); }

void Console::SetColour(int foreground, [[maybe_unused]] int background) {
  screen_.SetColour(foreground);
}

void Console::MoveTo(int row, int column) { screen_.MoveTo(row, column); }

void Console::Write(std::string_view text) { screen_.Write(text); }

void Console::WriteLine(std::string_view text) { screen_.WriteLine(text); }

void Console::WriteNumberLine(Number value) { WriteLine(NumberItem(value)); }

void Console::Show() {
  if (!is_terminal_) return;
  TakeDrawing();
  if (!drawing_.empty()) output_.WriteBytes(drawing_);
}

void Console::ForgetShown() {
  // Before the first drawing the terminal is cleared anyway.
  if (!terminal_cleared_) return;
  shown_unknown_ = true;
  shown_colour_ = -1;
  shown_cursor_ = {0, 0};
}

void Console::TakeDrawing() {
  drawing_.clear();
  if (!terminal_cleared_) {
    drawing_ += kFirstClear;
    shown_colour_ = kFirstClearColour;
    terminal_cleared_ = true;
  }
  const std::bitset<ScreenModel::kRows> changed = screen_.TakeChangedRows();
  const bool every_row = std::exchange(shown_unknown_, false);
  bool drew_rows = false;
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    const ScreenModel::Row& cells = screen_.Cells(row);
    ScreenModel::Row& shown = shown_[static_cast<size_t>(row - 1)];
    if (!every_row && (!changed.test(static_cast<size_t>(row - 1)) || LookAlike(cells, shown))) {
      continue;
    }
    if (!drew_rows) drawing_ += kAutoWrapOff;
    drew_rows = true;
    DrawRow(row, cells);
    shown = cells;
  }
  if (drew_rows) drawing_ += kAutoWrapOn;
  const std::pair<int, int> cursor = {screen_.cursor_row(), screen_.cursor_column()};
  if (!drawing_.empty() || cursor != shown_cursor_) {
    drawing_ += CursorTo(cursor.first, cursor.second);
    shown_cursor_ = cursor;
  }
}

void Console::DrawRow(int row, const ScreenModel::Row& cells) {
  int last = ScreenModel::kColumns;
  while (last > 0 && cells[static_cast<size_t>(last - 1)].blank()) --last;
  drawing_ += CursorTo(row, 1);
  if (last <= kLeftPart) {
    DrawCells(cells, 1, last);
    drawing_ += kEraseToEndOfLine;
    return;
  }
  DrawCells(cells, kLeftPart + 1, last);
  drawing_ += kEraseToEndOfLine;
  drawing_ += kInsertAtColumn1;
  DrawCells(cells, 1, kLeftPart);
  drawing_ += kReplaceMode;
}

void Console::DrawCells(const ScreenModel::Row& cells, int first, int last) {
  for (int column = first; column <= last; ++column) {
    const ScreenModel::Cell& cell = cells[static_cast<size_t>(column - 1)];
    if (!cell.blank() && cell.colour != shown_colour_) {
      shown_colour_ = cell.colour;
      drawing_ += "\x1b[" + std::to_string(AnsiForeground(cell.colour)) + "m";
    }
    drawing_ += Cp437Glyph(static_cast<unsigned char>(cell.byte));
  }
}

std::string Console::PlainText() const {
  std::string text;
  int last_row = 0;
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      if (!screen_.At(row, column).blank()) last_row = row;
    }
  }
  for (int row = 1; row <= last_row; ++row) {
    std::string line;
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      line += Cp437Glyph(static_cast<unsigned char>(screen_.At(row, column).byte));
    }
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  return text;
}

void Console::Finish() {
  if (is_terminal_) {
    TakeDrawing();
    drawing_ += kGiveTerminalBack;
    output_.WriteBytes(drawing_);
  } else {
    output_.WriteBytes(PlainText());
  }
}

}  // namespace listora
