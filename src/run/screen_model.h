#ifndef LISTORA_RUN_SCREEN_MODEL_H_
#define LISTORA_RUN_SCREEN_MODEL_H_

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace listora {

// The 80 x 25 colour text screen as the program sees it: cells, the current colour and the
// cursor. Wrapping at column 80 and scrolling at row 25 happen here, so that the screen is
// the same whether it is drawn on a terminal or printed as text at the end.
class ScreenModel {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  struct Cell {
    char byte = ' ';
    uint8_t colour = 7;

    // Byte 0 shows as a blank too; a blank looks the same in every colour on black.
    bool blank() const { return byte == ' ' || byte == '\0'; }
  };
  using Row = std::array<Cell, kColumns>;

  ScreenModel() { Clear(); }

  void Clear();
  void SetColour(int foreground) { colour_ = static_cast<uint8_t>(foreground & 15); }
  void MoveTo(int row, int column);
  void Write(std::string_view text);
  void WriteLine(std::string_view text);

  const Cell& At(int row, int column) const { return cells_[Place(row)][Place(column)]; }
  const Row& Cells(int row) const { return cells_[Place(row)]; }
  int cursor_row() const { return row_; }
  // The column where the next byte goes, 1 to 80.
  int cursor_column() const { return column_ > kColumns ? kColumns : column_; }

  // Rows changed since the last TakeChangedRows(); bit r-1 stands for row r.
  std::bitset<kRows> TakeChangedRows();

 private:
  // Where row or column `number` (from 1) lies in the arrays.
  static size_t Place(int number) { return static_cast<size_t>(number - 1); }
  void NextRow();

  std::array<Row, kRows> cells_;
  std::bitset<kRows> changed_;
  uint8_t colour_ = 7;
  int row_ = 1;
  int column_ = 1;  // kColumns + 1 while a wrap is pending
};

}  // namespace listora

#endif  // LISTORA_RUN_SCREEN_MODEL_H_
