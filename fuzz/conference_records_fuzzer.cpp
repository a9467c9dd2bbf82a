// Lists the conferences of arbitrary CNAMES.@@@ and CNAMES.ADD files, record size included, as
// the conference stage does for ConfSelect ALL, and compares "dirlist.$$$" with the lines
// worked out from the record layout by plain byte positions.
//
// Input: byte 0 bit 0 switches MainBoard on; then CNAMES.@@@ as a field; the rest is
// CNAMES.ADD. At most 300 conferences are listed, so that every input runs quickly.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "fuzz_input.h"
#include "host/memory_file_system_for_test.h"
#include "pcboard/conference_list.h"
#include "run/console.h"
#include "run/console_status.h"
#include "text/byte_stream.h"

namespace {

using listora::fuzz::Require;

constexpr int64_t kMostConferences = 300;

// A text field of a record: `length` bytes at `offset` (NUL past the end of the file), ended
// at the first NUL; nothing for a position before the file's start.
std::optional<std::string> FieldAt(std::string_view file, int64_t offset, size_t length) {
  if (offset < 0) return std::nullopt;
  std::string field;
  for (size_t i = 0; i < length; ++i) {
    const uint64_t at = static_cast<uint64_t>(offset) + i;
    const char c = at < file.size() ? file[at] : '\0';
    if (c == '\0') break;
    field.push_back(c);
  }
  return field;
}

// A text as a work file holds it: NUL, LF, CR and Ctrl-Z as blanks.
std::string Blanked(std::string_view text) {
  std::string blanked(text);
  for (char& c : blanked) {
    if (c == '\0' || c == '\n' || c == '\r' || c == '\x1a') c = ' ';
  }
  return blanked;
}

// A conference line laid out by columns: the number between blanks in 1 to 9, the path from
// 10, the name from 50, both with their line-breaking bytes as blanks.
std::string LineOf(int64_t conference, const std::string& path, const std::string& name) {
  std::string line = " " + std::to_string(conference) + " ";
  line.resize(9, ' ');
  line += Blanked(path);
  line.resize(49, ' ');
  return line + Blanked(name) + "\r\n";
}

// The record size in the first two bytes of CNAMES.@@@, low byte first; missing bytes are 0.
int64_t RecordSizeOf(std::string_view names) {
  const auto byte = [&](size_t i) -> int64_t {
    return i < names.size() ? static_cast<unsigned char>(names[i]) : 0;
  };
  return byte(0) + 256 * byte(1);
}

// The conference list the stage must leave, and whether it must stop (with error 11 or 63).
struct ExpectedList {
  std::string bytes;
  int error = 0;
};

ExpectedList ListOf(std::string_view names, std::string_view additions, bool main_board) {
  ExpectedList list;
  const int64_t size = RecordSizeOf(names);
  if (size == 0) {
    list.error = listora::kDivisionByZero;
    return list;
  }
  if (main_board) {
    const std::optional<std::string> path = FieldAt(names, size - 64, 33);
    if (!path) {
      list.error = listora::kBadRecordNumber;
      return list;
    }
    list.bytes += LineOf(0, *path, *FieldAt(names, 2, 14));
  }
  const int64_t last = names.size() < 2 ? -1 : static_cast<int64_t>(names.size() - 2) / size - 1;
  for (int64_t n = 1; n <= std::min(last, kMostConferences); ++n) {
    const std::optional<std::string> path = FieldAt(names, (n + 1) * size - 64, 33);
    if (!path) {
      list.error = listora::kBadRecordNumber;
      return list;
    }
    const std::string name =
        *FieldAt(names, 2 + n * size, 14) + *FieldAt(additions, 256 * n + 208, 47);
    if (path->find(':') != std::string::npos) list.bytes += LineOf(n, *path, name);
  }
  return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  listora::fuzz::FuzzInput input(data, size);
  const bool main_board = (input.Byte() & 1) != 0;
  const std::string_view names = input.Field();
  const std::string_view additions = input.Rest();

  listora::test_files::MemoryFileSystem fs;
  fs.Add("C:\\PCB\\CNAMES.@@@", std::string(names));
  fs.Add("C:\\PCB\\CNAMES.ADD", std::string(additions));
  listora::MemorySink screen;
  listora::Console console(screen, false);
  listora::Diagnostics diagnostics(fs);
  listora::ConsoleStatus status(console, diagnostics);
  int error = 0;
  try {
    listora::ConferenceList list(fs, "C:\\PCB\\cnames", main_board);
    const listora::Number conferences = list.NumOfConferences();
    const bool whole_records = (static_cast<int64_t>(names.size()) - 2) % RecordSizeOf(names) == 0;
    Require(whole_records == (conferences == std::floor(conferences)),
            "NumOfConferences is whole exactly when CNAMES.@@@ holds whole records");
    const auto last = static_cast<int64_t>(std::floor(conferences));
    for (int64_t n = 1; n <= std::min(last, kMostConferences); ++n) {
      list.ListConference(n, status);
    }
    list.Close();
  } catch (const listora::Failure& failure) {
    error = failure.error_number();
  }
  const ExpectedList expected = ListOf(names, additions, main_board);
  Require(error == expected.error, "only a record size of 0 (11) or below 64 (63) stops the list");
  Require(fs.Bytes("dirlist.$$$") == expected.bytes,
          "the conference list holds one line per listed conference, laid out by columns");
  return 0;
}
