#ifndef LISTORA_RUN_ANSI_TERMINAL_FOR_TEST_H_
#define LISTORA_RUN_ANSI_TERMINAL_FOR_TEST_H_

// A terminal of any size that shows what the console draws, for the console's unit tests.
// Not part of the program.

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace listora::test_terminal {

// Enough of a VT100-style ANSI terminal to show what the console draws: cursor positioning
// (clamped to the terminal's size), erasing, colours, auto-wrap, insert mode and line feeds.
// It records as a fault anything else, any control byte but LF, a cursor placed outside the
// 80 x 25 screen, and every character that goes past the last column: wrapped to the next row
// with auto-wrap on, written over the last column with it off.
class AnsiTerminal {
 public:
  static constexpr int kOwnColour = -1;  // the terminal's own colour, after SGR 0

  struct Cell {
    std::string glyph = " ";
    int colour = kOwnColour;
    int background = kOwnColour;
  };
  using Row = std::vector<Cell>;

  AnsiTerminal(int rows = 25, int columns = 80)
      : rows_(rows), columns_(columns), cells_(static_cast<size_t>(rows), BlankRow()) {}

  // Takes bytes as written to the terminal; each call is one write.
  void Take(std::string_view bytes) {
    touched_rows_.clear();
    placements_ = 0;
    size_t i = 0;
    while (i < bytes.size()) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      if (byte == 0x1b) {
        i = Sequence(bytes, i);
      } else if (byte == '\n') {
        LineFeed();
        ++line_feeds_;
        ++i;
      } else if (byte < 0x20 || byte == 0x7f) {
        faults_.push_back("control byte " + std::to_string(byte));
        ++i;
      } else {
        const size_t length = byte < 0x80 ? 1 : byte < 0xe0 ? 2 : byte < 0xf0 ? 3 : 4;
        Put(std::string(bytes.substr(i, length)));
        i += length;
      }
    }
  }

  const Row& Cells(int row) const { return cells_[static_cast<size_t>(row - 1)]; }
  const Cell& At(int row, int column) const {
    return cells_[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)];
  }
  // Row `row` as text, trailing blanks removed.
  std::string Text(int row) const { return TextOf(Cells(row)); }
  static std::string TextOf(const Row& cells) {
    std::string text;
    for (const Cell& cell : cells) text += cell.glyph;
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  int row() const { return row_; }
  int column() const { return column_; }
  int colour() const { return colour_; }
  int background() const { return background_; }
  bool auto_wrap() const { return auto_wrap_; }
  bool insert_mode() const { return insert_; }
  const std::vector<std::string>& faults() const { return faults_; }
  // Rows that left the top of the terminal, oldest first.
  const std::vector<Row>& scrolled_off() const { return scrolled_off_; }
  int clears() const { return clears_; }
  int line_feeds() const { return line_feeds_; }
  int wraps() const { return wraps_; }
  // The rows that the last Take() wrote characters into or erased.
  const std::set<int>& touched_rows() const { return touched_rows_; }
  // The cursor placements of the last Take().
  int placements() const { return placements_; }

 private:
  Row BlankRow() const {
    return Row(static_cast<size_t>(columns_), Cell{" ", colour_, background_});
  }

  size_t Sequence(std::string_view bytes, size_t start) {
    if (start + 1 >= bytes.size() || bytes[start + 1] != '[') {
      faults_.push_back("escape without [");
      return start + 1;
    }
    size_t i = start + 2;
    const bool private_mode = i < bytes.size() && bytes[i] == '?';
    if (private_mode) ++i;
    std::vector<int> params{0};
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
      faults_.push_back("unfinished sequence");
      return i;
    }
    Perform(bytes[i], private_mode, params);
    return i + 1;
  }

  void Perform(char final_byte, bool private_mode, const std::vector<int>& params) {
    const int first = params[0];
    if (private_mode) {
      if ((final_byte == 'h' || final_byte == 'l') && params == std::vector<int>{7}) {
        auto_wrap_ = final_byte == 'h';
      } else {
        faults_.push_back(std::string("private sequence ") + final_byte);
      }
      return;
    }
    if (final_byte == 'H') {
      const int row = first == 0 ? 1 : first;
      const int column = params.size() < 2 || params[1] == 0 ? 1 : params[1];
      if (row > 25 || column > 80) faults_.push_back("cursor outside the screen");
      MoveTo(row, column);
      ++placements_;
    } else if (final_byte == 'G') {
      MoveTo(row_, first == 0 ? 1 : first);
    } else if (final_byte == 'K' && first == 0) {
      Row& cells = cells_[static_cast<size_t>(row_ - 1)];
      std::fill(cells.begin() + column_ - 1, cells.end(), Cell{" ", colour_, background_});
      touched_rows_.insert(row_);
    } else if (final_byte == 'J' && first == 2) {
      std::fill(cells_.begin(), cells_.end(), BlankRow());
      ++clears_;
    } else if (final_byte == 'm') {
      for (const int p : params) Colour(p);
    } else if ((final_byte == 'h' || final_byte == 'l') && params == std::vector<int>{4}) {
      insert_ = final_byte == 'h';
    } else {
      faults_.push_back(std::string("sequence ") + final_byte);
    }
  }

  void MoveTo(int row, int column) {
    row_ = std::clamp(row, 1, rows_);
    column_ = std::clamp(column, 1, columns_);
    wrap_pending_ = false;
    last_column_written_ = false;
  }

  void Colour(int p) {
    static constexpr int kDosOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    if (p == 0) {
      colour_ = kOwnColour;
      background_ = kOwnColour;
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
      faults_.push_back("colour " + std::to_string(p));
    }
  }

  void Put(std::string glyph) {
    if (wrap_pending_) {
      faults_.push_back("text wrapped past the last column of row " + std::to_string(row_));
      ++wraps_;
      LineFeed();
      column_ = 1;
    } else if (last_column_written_) {
      faults_.push_back("text written over the last column of row " + std::to_string(row_));
    }
    Row& cells = cells_[static_cast<size_t>(row_ - 1)];
    if (insert_) {
      std::move_backward(cells.begin() + column_ - 1, cells.end() - 1, cells.end());
    }
    cells[static_cast<size_t>(column_ - 1)] = Cell{std::move(glyph), colour_, background_};
    touched_rows_.insert(row_);
    if (column_ < columns_) {
      ++column_;
    } else if (auto_wrap_) {
      wrap_pending_ = true;
    } else {
      last_column_written_ = true;
    }
  }

  void LineFeed() {
    wrap_pending_ = false;
    last_column_written_ = false;
    if (row_ < rows_) {
      ++row_;
      return;
    }
    scrolled_off_.push_back(std::move(cells_.front()));
    cells_.erase(cells_.begin());
    cells_.push_back(BlankRow());
  }

  int rows_;
  int columns_;
  int colour_ = kOwnColour;
  int background_ = kOwnColour;
  bool bright_ = false;
  std::vector<Row> cells_;
  std::vector<Row> scrolled_off_;
  int row_ = 1;
  int column_ = 1;
  bool auto_wrap_ = true;
  bool insert_ = false;
  bool wrap_pending_ = false;
  bool last_column_written_ = false;
  std::vector<std::string> faults_;
  int clears_ = 0;
  int line_feeds_ = 0;
  int wraps_ = 0;
  std::set<int> touched_rows_;
  int placements_ = 0;
};

}  // namespace listora::test_terminal

#endif  // LISTORA_RUN_ANSI_TERMINAL_FOR_TEST_H_
