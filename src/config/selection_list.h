#ifndef LISTORA_CONFIG_SELECTION_LIST_H_
#define LISTORA_CONFIG_SELECTION_LIST_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/file_system.h"
#include "text/numbers.h"
#include "text/text_lines.h"

namespace listora {

// One item of ConfSelect: a single conference (From = To) or a range From-To.
struct ConferenceRange {
  Number From = 0;
  Number To = 0;
};

// The selected ranges in item order; row 0 stays empty and rows 1 to RangeCount are in use.
struct RangeTable {
  static constexpr int kLastRow = 100;
  std::array<ConferenceRange, kLastRow + 1> rows{};
  int RangeCount = 0;
};

// The items of ConfSelect as "clist.$$$" hands them on: split at every comma, each as a
// work-file field (an LF as a blank), blanks kept; a final comma gives no item.
std::vector<std::string> SelectionItems(std::string_view conf_select);

// Writes the items, one per line.
void WriteSelectionItems(std::string_view conf_select, TextLineWriter& out);

// The bounds an item gives: a number alone is From and To, "a-b" is From a and To b (at the
// first "-"), each the numeric value of its text.
ConferenceRange RangeOfItem(std::string_view item);

// The first and last conference a row yields, nothing when it yields none: the whole numbers
// from max(1, From) to min(To, NumOfConferences).
struct ConferenceSpan {
  int64_t first = 0;
  int64_t last = 0;
};
std::optional<ConferenceSpan> SpanOfRange(const ConferenceRange& range, Number num_of_conferences);

// Reads the items back into the table; a 101st item does not fit (error 9).
void ReadRanges(TextLineReader& in, RangeTable& table);

// The single range 1 to NumOfConferences that ALL stands for.
void SetAllRange(RangeTable& table, Number num_of_conferences);

// The conference numbers the conference stage lists, row after row in table order: each
// row's whole numbers from 1 to NumOfConferences that lie within its bounds, ascending.
class SelectionWalk {
 public:
  SelectionWalk(const RangeTable& table, Number num_of_conferences);
  std::optional<int64_t> Next();

 private:
  bool StartRow();

  const RangeTable& table_;
  Number num_of_conferences_;
  int row_ = 0;
  int64_t next_ = 0;
  int64_t row_end_ = -1;
};

// The two halves of the selection stage for a list: ConfSelect into "clist.$$$", and the
// file back into the table (the debug log copies the file in between).
void WriteSelectionFile(FileSystem& fs, std::string_view conf_select);
void ReadSelectionFile(FileSystem& fs, RangeTable& table);

// The selection stage without "clist.$$$": the same items, written and read back in memory,
// for the set-up check, which must not create a file.
void ReadSelectionInMemory(std::string_view conf_select, RangeTable& table);

}  // namespace listora

#endif  // LISTORA_CONFIG_SELECTION_LIST_H_
