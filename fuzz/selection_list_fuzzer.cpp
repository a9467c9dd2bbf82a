// Turns arbitrary ConfSelect settings, or arbitrary "clist.$$$" files, into the range table
// and walks it, comparing the walk with the plain count from 1 upward that it stands for.
//
// Input: byte 0 and the low two bits of byte 1 give NumOfConferences, byte 0 - 8 + (byte 1 &
// 3) / 4; bit 7 of byte 1 set: the rest is "clist.$$$" as found; else the rest is ConfSelect
// (taken as a configuration line can hold it).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "config/selection_list.h"
#include "fuzz_input.h"
#include "host/memory_file_system_for_test.h"
#include "text_line_model.h"

namespace {

using listora::fuzz::Require;

// The items of ConfSelect as "clist.$$$" must hold them: split at every comma, each with its
// LFs as blanks (the only byte of a line of listora.cfg that a work file writes as a blank) and
// ended by CR LF, a last empty item left out.
std::string SelectionFileOf(std::string_view conf_select, size_t& items) {
  std::string file;
  items = 0;
  const auto append_item = [&](std::string_view item) {
    for (const char c : item) file.push_back(c == '\n' ? ' ' : c);
    file.append("\r\n");
    ++items;
  };
  size_t comma;
  while ((comma = conf_select.find(',')) != std::string_view::npos) {
    append_item(conf_select.substr(0, comma));
    conf_select.remove_prefix(comma + 1);
  }
  if (!conf_select.empty()) append_item(conf_select);
  return file;
}

// Each row's numbers counted from 1 while not above NumOfConferences, a row's count stopping
// one past its upper bound, in single precision as the rule is written.
std::vector<int64_t> CountedWalk(const listora::RangeTable& table, listora::Number last) {
  std::vector<int64_t> walk;
  for (int row = 1; row <= table.RangeCount; ++row) {
    const listora::ConferenceRange& range = table.rows[static_cast<size_t>(row)];
    for (int64_t n = 1; static_cast<listora::Number>(n) <= last; ++n) {
      const auto number = static_cast<listora::Number>(n);
      if (range.From <= number && number <= range.To) {
        walk.push_back(n);
      } else if (number == range.To + 1) {
        break;
      }
    }
  }
  return walk;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  listora::fuzz::FuzzInput input(data, size);
  const uint8_t whole = input.Byte();
  const uint8_t mode = input.Byte();
  const listora::Number conferences =
      static_cast<listora::Number>(whole) - 8 + static_cast<listora::Number>(mode & 3) / 4;
  const std::string_view rest = input.Rest();

  listora::test_files::MemoryFileSystem fs;
  size_t items = 0;
  if ((mode & 0x80) != 0) {
    fs.Add("clist.$$$", std::string(rest));
    items = listora::fuzz::TextLinesOf(rest).size();
  } else {
    const std::string conf_select = listora::fuzz::AsTextLine(rest);
    listora::WriteSelectionFile(fs, conf_select);
    Require(fs.Bytes("clist.$$$") == SelectionFileOf(conf_select, items),
            "clist.$$$ holds the items of ConfSelect split at every comma, one per line");
  }

  listora::RangeTable table;
  try {
    listora::ReadSelectionFile(fs, table);
    Require(items <= listora::RangeTable::kLastRow, "a 101st item never fits the table");
    Require(table.RangeCount == static_cast<int>(items), "every item takes one row");
  } catch (const listora::Failure& failure) {
    Require(items > listora::RangeTable::kLastRow &&
                failure.error_number() == listora::kSubscriptOutOfRange,
            "only a 101st item fails, with error 9");
    return 0;
  }

  listora::SelectionWalk walk(table, conferences);
  std::vector<int64_t> walked;
  while (const std::optional<int64_t> n = walk.Next()) walked.push_back(*n);
  Require(walked == CountedWalk(table, conferences),
          "the walk yields what counting each row from 1 upward yields");
  return 0;
}
