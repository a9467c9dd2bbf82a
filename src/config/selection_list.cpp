/*
 * Turns the ConfSelect text into a table of ranges, and the table into conference numbers. The
 * text is split into items, written one per line, and read back by ReadRanges() into rows, which
 * SelectionWalk then goes through. The way through the file and the way through memory share these
 * steps and differ only in where the lines are kept. WriteSelectionFile() must have run before
 * ReadSelectionFile().
 */
#include "config/selection_list.h"

#include <algorithm>
#include <cmath>

#include "base/failure.h"
#include "config/work_files.h"
#include "host/file_streams.h"
#include "text/work_file_field.h"

namespace listora {

std::vector<std::string> SelectionItems(std::string_view conf_select) {
  std::vector<std::string> items;
  std::string_view rest = conf_select;
  // Empty items between commas are kept: "1,,3" gives three items, the second empty, and each
  // takes a row of the table.
  for (size_t comma = rest.find(','); comma != std::string_view::npos; comma = rest.find(',')) {
    AppendWorkFileField(items.emplace_back(), rest.substr(0, comma));
    rest.remove_prefix(comma + 1);
  }
  if (!rest.empty()) AppendWorkFileField(items.emplace_back(), rest);
  return items;
}

void WriteSelectionItems(std::string_view conf_select, TextLineWriter& out) {
  for (const std::string& item : SelectionItems(conf_select)) out.WriteLine(item);
}

ConferenceRange RangeOfItem(std::string_view item) {
  const size_t dash = item.find('-');
  if (dash == std::string_view::npos) {
    const Number value = NumericValue(item);
    return {value, value};
  }
  // Only the first dash divides: "5-9" gives 5 and 9, while "-9" leaves an empty text for From.
  return {NumericValue(item.substr(0, dash)), NumericValue(item.substr(dash + 1))};
}

std::optional<ConferenceSpan> SpanOfRange(const ConferenceRange& range, Number num_of_conferences) {
  // Bounds are rounded inward: with 6 conferences, 2.5 to 7.9 gives first 3 and last 6.
  const double first = std::max(1.0, std::ceil(static_cast<double>(range.From)));
  const double last = std::min(std::floor(static_cast<double>(num_of_conferences)),
                               std::floor(static_cast<double>(range.To)));
  // A reversed range such as 9-5 yields nothing, nor does one that starts past the last
  // conference. The negated test also turns away a num_of_conferences that is not a number, before
  // the casts to whole numbers.
  if (!(first <= last)) return std::nullopt;
  return ConferenceSpan{static_cast<int64_t>(first), static_cast<int64_t>(last)};
}

void ReadRanges(TextLineReader& in, RangeTable& table) {
  int row = 1;
  while (in.HasLine()) {
    const std::string item = in.ReadLine();
    // Tested before the store, so row 100 is the last one filled. On this failure RangeCount keeps
    // its old value, though the rows already hold new items.
    if (row > RangeTable::kLastRow) {
      // The items come from ConfSelect, whichever list they are read from.
      throw Failure(
          kSubscriptOutOfRange, FailurePoint::kStoreRange, std::string(kConfigurationFile),
          "line 12, ConfSelect, has more than " + std::to_string(RangeTable::kLastRow) + " items");
    }
    table.rows[static_cast<size_t>(row)] = RangeOfItem(item);
    ++row;
  }
  table.RangeCount = row - 1;
}

void SetAllRange(RangeTable& table, Number num_of_conferences) {
  table.rows[1] = ConferenceRange{1, num_of_conferences};
  table.RangeCount = 1;
}

// The table is held by reference and must outlive the walk.
SelectionWalk::SelectionWalk(const RangeTable& table, Number num_of_conferences)
    : table_(table), num_of_conferences_(num_of_conferences) {}

// A row yields the whole numbers n with max(1, From) <= n <= min(To, NumOfConferences): what
// counting n from 1 upward and stopping one past To yields, without counting up to From.
bool SelectionWalk::StartRow() {
  // Rows that yield nothing are skipped. Rows are not merged, so "5,4-6" yields 5, 4, 5, 6 when
  // there are at least 6 conferences.
  while (++row_ <= table_.RangeCount) {
    const std::optional<ConferenceSpan> span =
        SpanOfRange(table_.rows[static_cast<size_t>(row_)], num_of_conferences_);
    if (span) {
      next_ = span->first;
      row_end_ = span->last;
      return true;
    }
  }
  return false;
}

std::optional<int64_t> SelectionWalk::Next() {
  // next_ starts at 0 and row_end_ at -1, so the first call already goes to StartRow(), which
  // moves on to row 1.
  if (next_ > row_end_ && !StartRow()) return std::nullopt;
  return next_++;
}

void WriteSelectionFile(FileSystem& fs, std::string_view conf_select) {
  TextFileWriter file(fs, kSelectionFile, WriteMode::kCreate, WriteRole::kSelectionList);
  WriteSelectionItems(conf_select, file.lines());
  file.Close();
}

void ReadSelectionFile(FileSystem& fs, RangeTable& table) {
  TextFileReader file(fs, kSelectionFile, ReadRole::kSelectionList);
  ReadRanges(file.lines(), table);
}

void ReadSelectionInMemory(std::string_view conf_select, RangeTable& table) {
  MemorySink items;
  {
    TextLineWriter lines(items);
    WriteSelectionItems(conf_select, lines);
    // The lines must have reached the sink before its bytes are read below.
    lines.Flush();
  }
  MemorySource source(items.bytes());
  TextLineReader lines(source);
  ReadRanges(lines, table);
}

}  // namespace listora
