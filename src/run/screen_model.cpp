/*
 * Keeps the cells, the cursor and the set of changed rows in step: a write marks the row it
 * touches, while a clear or a scroll marks all 25, since any row may then differ.
 */
#include "run/screen_model.h"

#include <algorithm>

namespace listora {

void ScreenModel::Clear() {
  for (auto& row : cells_) row.fill(Cell{' ', colour_});
  changed_.set();
  row_ = 1;
  column_ = 1;
}

void ScreenModel::MoveTo(int row, int column) {
  row_ = std::clamp(row, 1, kRows);
  column_ = std::clamp(column, 1, kColumns);
}

void ScreenModel::Write(std::string_view text) {
  for (char byte : text) {
    // A full row leaves column_ at 81, and only a further byte wraps, so 80 bytes never add an
    // empty row.
    if (column_ > kColumns) {
      NextRow();
      column_ = 1;
    }
    cells_[Place(row_)][Place(column_)] = Cell{byte, colour_};
    changed_.set(Place(row_));
    ++column_;
  }
}

void ScreenModel::WriteLine(std::string_view text) {
  Write(text);
  NextRow();
  column_ = 1;
}

std::bitset<ScreenModel::kRows> ScreenModel::TakeChangedRows() {
  const std::bitset<kRows> changed = changed_;
  changed_.reset();
  return changed;
}

void ScreenModel::NextRow() {
  if (row_ < kRows) {
    ++row_;
    return;
  }
  std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
  cells_.back().fill(Cell{' ', colour_});
  changed_.set();
}

}  // namespace listora
