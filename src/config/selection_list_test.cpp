/*
 * Takes one table of selections through the whole path: settings, work file, range table and the
 * walk over conference numbers. Each list is also read in memory, and both tables must match the
 * same expected rows. ALL skips the work file and has its range set directly.
 */
#include "config/selection_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "config/settings.h"
#include "host/dos_file_system.h"
#include "host/posix_host_files.h"
#include "host/temp_folder_test_support.h"

namespace listora {
namespace {

using listora_test::TempFolder;
using listora_test::WorkingFolder;

std::string Repeated(std::string_view item, int count) {
  std::string list;
  // No comma goes before the first item, so "7" three times gives "7,7,7" and the number of items
  // equals the count.
  for (int i = 0; i < count; ++i) list += (i == 0 ? "" : ",") + std::string(item);
  return list;
}

// Drains the walk until it returns nothing, keeping order and repeats, so that a case can check
// both.
std::vector<int64_t> Walk(const RangeTable& table, Number num_of_conferences) {
  SelectionWalk walk(table, num_of_conferences);
  std::vector<int64_t> numbers;
  while (const std::optional<int64_t> n = walk.Next()) numbers.push_back(*n);
  return numbers;
}

// `count` of the same item, as the work file lines, the table rows and the walk.
std::string ItemLines(std::string_view item, int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += std::string(item) + "\r\n";
  return lines;
}
std::vector<std::pair<Number, Number>> SameRows(Number bound, int count) {
  return std::vector<std::pair<Number, Number>>(static_cast<size_t>(count), {bound, bound});
}
std::vector<int64_t> Times(int64_t number, int count) {
  return std::vector<int64_t>(static_cast<size_t>(count), number);
}

// One selection with what each step should give. The rows start at table row 1. When an error is
// expected, rows and walk are left empty and are not compared.
struct SelectionCase {
  std::string conf_select;
  Number num_of_conferences;
  std::string clist;  // the work file, for a list selection
  std::vector<std::pair<Number, Number>> rows;
  std::vector<int64_t> walk;
  // Zero means that both readings must succeed.
  int error = 0;
};

// ConfSelect from line 12 of the configuration through "clist.$$$" and the range table to the
// conference numbers the conference stage lists. ALL has no work file: its single range is
// set once NumOfConferences is known.
TEST(SelectionListTest, FromConfSelectToTheConferenceNumbers) {
  // The cases fix rules that are easy to lose. Order and overlaps stay, so "1-5,3-4" lists 3 and 4
  // twice. Blanks inside a number vanish, so " 1 2 " is 12. An item without a number reads as 0
  // and lists nothing, since the walk starts at 1. The number of conferences cuts a range short:
  // "2-8" with 6 ends at 6. The last two cases stand on either side of the limit of 100 items.
  const SelectionCase cases[] = {
      {"ALL", 4, "", {{1, 4}}, {1, 2, 3, 4}},
      {"all", 3.5f, "", {{1, 3.5f}}, {1, 2, 3}},
      {"All", 0, "", {{1, 0}}, {}},
      {"5", 10, "5\r\n", {{5, 5}}, {5}},
      {"5", 5, "5\r\n", {{5, 5}}, {5}},
      {"5", 4, "5\r\n", {{5, 5}}, {}},
      {"1-3,7", 10, "1-3\r\n7\r\n", {{1, 3}, {7, 7}}, {1, 2, 3, 7}},
      {"7,1-3", 10, "7\r\n1-3\r\n", {{7, 7}, {1, 3}}, {7, 1, 2, 3}},
      {"1-5,3-4", 10, "1-5\r\n3-4\r\n", {{1, 5}, {3, 4}}, {1, 2, 3, 4, 5, 3, 4}},
      {"10-5", 20, "10-5\r\n", {{10, 5}}, {}},
      {",5", 10, "\r\n5\r\n", {{0, 0}, {5, 5}}, {5}},
      {"5,", 10, "5\r\n", {{5, 5}}, {5}},
      {"5,,6", 10, "5\r\n\r\n6\r\n", {{5, 5}, {0, 0}, {6, 6}}, {5, 6}},
      {"1 - 4", 10, "1 - 4\r\n", {{1, 4}}, {1, 2, 3, 4}},
      {" 1 2 ", 20, " 1 2 \r\n", {{12, 12}}, {12}},
      // The one byte of a line of listora.cfg that ends no line: an LF, written as a blank.
      {"1\n2,3", 20, "1 2\r\n3\r\n", {{12, 12}, {3, 3}}, {12, 3}},
      {"-3", 10, "-3\r\n", {{0, 3}}, {1, 2, 3}},
      {"3-", 10, "3-\r\n", {{3, 0}}, {}},
      {"2-8", 6, "2-8\r\n", {{2, 8}}, {2, 3, 4, 5, 6}},
      {"1-2-3", 10, "1-2-3\r\n", {{1, 2}}, {1, 2}},
      {"1.5-3", 10, "1.5-3\r\n", {{1.5f, 3}}, {2, 3}},
      {"0", 10, "0\r\n", {{0, 0}}, {}},
      {"abc,2", 10, "abc\r\n2\r\n", {{0, 0}, {2, 2}}, {2}},
      {"1-1000000000", 3, "1-1000000000\r\n", {{1, 1e9f}}, {1, 2, 3}},
      {"", 10, "", {}, {}},
      {Repeated("7", 100), 10, ItemLines("7", 100), SameRows(7, 100), Times(7, 100)},
      {Repeated("7", 101), 10, ItemLines("7", 101), {}, {}, kSubscriptOutOfRange},
  };
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE("ConfSelect \"" + c.conf_select.substr(0, 20) + "\"");
    // A fresh folder for each case, made the current one, keeps a work file of the case before
    // from being read.
    TempFolder folder;
    const WorkingFolder inside(folder.path());
    PosixHostFiles host;
    DosFileSystem fs(host);
    std::array<std::string, kSettingsLines> lines;
    lines[11] = c.conf_select;
    const Settings settings = SettingsFromLines(lines);

    RangeTable table;
    RangeTable in_memory;
    if (settings.SelectAll) {
      SetAllRange(table, c.num_of_conferences);
      // Gives the comparison of memory_rows below something to hold for ALL, which is not read
      // from items.
      in_memory = table;
    } else {
      WriteSelectionFile(fs, settings.ConfSelect);
      // Checked before reading, so a wrong split is told apart from a wrong reading. With 101
      // items the file still has all its lines: the limit applies only on reading.
      EXPECT_EQ(folder.Get("clist.$$$"), c.clist);
      try {
        ReadSelectionFile(fs, table);
        // Reached only when nothing was thrown, so a case that expects an error fails here.
        EXPECT_EQ(c.error, 0);
      } catch (const Failure& failure) {
        EXPECT_EQ(failure.error_number(), c.error);
      }
      // The check's selection, without the work file, gives the same table or failure.
      try {
        ReadSelectionInMemory(settings.ConfSelect, in_memory);
        EXPECT_EQ(c.error, 0);
      } catch (const Failure& failure) {
        EXPECT_EQ(failure.error_number(), c.error);
        // After a failure the table is incomplete, so there are no rows or numbers to compare.
        continue;
      }
    }
    // ConferenceRange has no equality operator, so its bounds are copied into pairs, which can be
    // compared.
    std::vector<std::pair<Number, Number>> rows;
    for (int r = 1; r <= table.RangeCount; ++r) {
      const ConferenceRange& range = table.rows[static_cast<size_t>(r)];
      rows.emplace_back(range.From, range.To);
    }
    EXPECT_EQ(rows, c.rows);
    std::vector<std::pair<Number, Number>> memory_rows;
    for (int r = 1; r <= in_memory.RangeCount; ++r) {
      const ConferenceRange& range = in_memory.rows[static_cast<size_t>(r)];
      memory_rows.emplace_back(range.From, range.To);
    }
    EXPECT_EQ(memory_rows, c.rows);
    // Reading starts at row 1, so row 0 must still hold its zeros.
    EXPECT_EQ(table.rows[0].From, 0);
    EXPECT_EQ(table.rows[0].To, 0);
    EXPECT_EQ(Walk(table, c.num_of_conferences), c.walk);
  }
}

}  // namespace
}  // namespace listora
