/*
 * Turns the conference selection into a table of ranges and walks the table for conference
 * numbers. The text is first split into one item per line, then those lines are read back as
 * ranges, either through the selection file or wholly in memory. Both ways share the same writer
 * and reader, so they agree on items and limits.
 */
#include "config/selection_list.h"

#include <algorithm>
#include <cmath>

#include "base/failure.h"
#include "config/work_files.h"
#include "host/file_streams.h"
#include "text/work_file_field.h"

namespace listora {

void WriteSelectionItems(std::string_view conf_select, TextLineWriter& out) {
  std::string_view rest = conf_select;
  for (size_t comma = rest.find(','); comma != std::string_view::npos; comma = rest.find(',')) {
    AppendWorkFileField(out.LineBuffer(), rest.substr(0, comma));
    out.EndLine();
    rest.remove_prefix(comma + 1);
  }
  // An empty rest, after a final comma or from an empty selection, writes nothing, while an empty
  // item before a comma gets its empty line: ",5" gives two lines, "5," one.
  if (!rest.empty()) {
    AppendWorkFileField(out.LineBuffer(), rest);
    out.EndLine();
  }
}

void ReadRanges(TextLineReader& in, RangeTable& table) {
  int row = 1;
  while (in.HasLine()) {
    const std::string item = in.ReadLine(FailurePoint::kReadSelectionItem);
    // Tested before the store, so 100 items fit and the 101st throws without touching the array's
    // end. RangeCount is then not updated.
    if (row > RangeTable::kLastRow) {
      throw Failure(
          kSubscriptOutOfRange, FailurePoint::kStoreRange, {},
          "line 12, ConfSelect, has more than " + std::to_string(RangeTable::kLastRow) + " items");
    }
    ConferenceRange& range = table.rows[static_cast<size_t>(row)];
    // The first dash divides the item, so "-3" has an empty From, read as 0.
    const size_t dash = item.find('-');
    if (dash == std::string::npos) {
      range.From = range.To = NumericValue(item);
    } else {
      range.From = NumericValue(std::string_view(item).substr(0, dash));
      range.To = NumericValue(std::string_view(item).substr(dash + 1));
    }
    ++row;
  }
  table.RangeCount = row - 1;
}

void SetAllRange(RangeTable& table, Number num_of_conferences) {
  table.rows[1] = ConferenceRange{1, num_of_conferences};
  table.RangeCount = 1;
}

SelectionWalk::SelectionWalk(const RangeTable& table, Number num_of_conferences)
    : table_(table), last_conference_(std::floor(static_cast<double>(num_of_conferences))) {}

// A row yields the whole numbers n with max(1, From) <= n <= min(To, NumOfConferences): what
// counting n from 1 upward and stopping one past To yields, without counting up to From.
bool SelectionWalk::StartRow() {
  while (++row_ <= table_.RangeCount) {
    const ConferenceRange& range = table_.rows[static_cast<size_t>(row_)];
    // For 1.5-3 with 10 conferences this gives 2 to 3; for 10-5 first exceeds last and the row is
    // passed over.
    const double first = std::max(1.0, std::ceil(static_cast<double>(range.From)));
    const double last = std::min(last_conference_, std::floor(static_cast<double>(range.To)));
    if (first <= last) {
      next_ = static_cast<int64_t>(first);
      row_end_ = static_cast<int64_t>(last);
      return true;
    }
  }
  return false;
}

std::optional<int64_t> SelectionWalk::Next() {
  // The starting values 0 and -1 look like a finished row, so the first call begins with row 1.
  if (next_ > row_end_ && !StartRow()) return std::nullopt;
  return next_++;
}

void WriteSelectionFile(FileSystem& fs, std::string_view conf_select) {
  TextFileWriter file(fs, kSelectionFile, WriteMode::kCreate, FailurePoint::kCreateSelectionFile,
                      FailurePoint::kWriteSelectionItem, FailurePoint::kCloseSelectionFile);
  WriteSelectionItems(conf_select, file.lines());
  file.Close();
}

void ReadSelectionFile(FileSystem& fs, RangeTable& table) {
  TextFileReader file(fs, kSelectionFile, FailurePoint::kOpenSelectionFile,
                      FailurePoint::kReadSelectionItem);
  ReadRanges(file.lines(), table);
}

void ReadSelectionInMemory(std::string_view conf_select, RangeTable& table) {
  MemorySink items;
  {
    TextLineWriter lines(items);
    WriteSelectionItems(conf_select, lines);
    // The bytes must all have reached the sink before they are read back below.
    lines.Flush();
  }
  MemorySource source(items.bytes());
  TextLineReader lines(source);
  ReadRanges(lines, table);
}

}  // namespace listora
