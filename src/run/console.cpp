#include "run/console.h"

#include "text/cp437.h"

namespace listora {
namespace {

// SGR foreground code of a DOS text colour (DOS numbers blue as 1, ANSI as 4).
int AnsiForeground(int colour) {
  static constexpr int kAnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return (colour < 8 ? 30 : 90) + kAnsiOrder[colour & 7];
}

std::string CursorTo(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace

void Console::Clear() {
  screen_.Clear();
  // The terminal's own clear blanks every row: only the rows written after it need drawing.
  screen_.TakeChangedRows();
  cleared_ = true;
}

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

void Console::TakeDrawing() {
  drawing_.clear();
  const std::bitset<ScreenModel::kRows> rows = screen_.TakeChangedRows();
  const std::pair<int, int> cursor = {screen_.cursor_row(), screen_.cursor_column()};
  if (!cleared_ && rows.none() && cursor == drawn_cursor_) return;
  if (cleared_) {
    drawing_ += "\x1b[0;37;40m\x1b[2J";
    cleared_ = false;
  }
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    if (!rows.test(row - 1)) continue;
    drawing_ += CursorTo(row, 1);
    int colour = -1;
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      const ScreenModel::Cell& cell = screen_.At(row, column);
      if (cell.colour != colour) {
        colour = cell.colour;
        drawing_ += "\x1b[" + std::to_string(AnsiForeground(colour)) + ";40m";
      }
      drawing_ += Cp437Glyph(static_cast<unsigned char>(cell.byte));
    }
  }
  drawing_ += CursorTo(cursor.first, cursor.second);
  drawn_cursor_ = cursor;
}

std::string Console::PlainText() const {
  std::string text;
  int last_row = 0;
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      const char byte = screen_.At(row, column).byte;
      if (byte != ' ' && byte != '\0') last_row = row;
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
    output_.WriteBytes(drawing_ + "\x1b[0m");
  } else {
    output_.WriteBytes(PlainText());
  }
}

}  // namespace listora
