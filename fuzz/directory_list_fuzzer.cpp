// Builds the directory list from an arbitrary conference list and arbitrary directory-list
// files, and compares the "dirlist.$$$" it leaves with the table worked out record by record:
// the upper-cased, trimmed paths in order of first appearance, at most 2500, each NUL, LF, CR
// and Ctrl-Z of a field written as a blank, and paths distinct as the list carries them (so
// blanked, and without the blanks at their end). Read back by the line rule, every row
// is one line with its three fields in their columns, and the closing line follows.
//
// Input: byte 0 of 240 or more asks for (byte 0 - 239) x 200 stamped copies of the first record
// of file 0 before that file's own bytes, each with its copy number as four digits in path
// bytes 26 to 29, so that a small input can fill the table (other values ask for none); then the
// conference list ("dirlist.$$$" as the conference stage leaves it) as a field, then directory-list
// files 0, 1 and 2 as fields; the rest is file 3. File k is named C:\Lk; the conference list's
// paths may name them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "fuzz_input.h"
#include "host/memory_file_system_for_test.h"
#include "pcboard/directory_list.h"
#include "run/console.h"
#include "run/console_status.h"
#include "text/byte_stream.h"
#include "text_line_model.h"

namespace {

using listora::fuzz::Require;

constexpr size_t kRecordSize = 96;
constexpr size_t kTableRows = 2500;

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A field as a work file holds it: NUL, LF, CR and Ctrl-Z as blanks.
std::string Blanked(std::string_view field) {
  std::string text(field);
  for (char& c : text) {
    if (c == '\0' || c == '\n' || c == '\r' || c == '\x1a') c = ' ';
  }
  return text;
}

std::string StampedFile(std::string_view own_bytes, size_t copies) {
  std::string file;
  if (own_bytes.size() >= kRecordSize) {
    for (size_t copy = 0; copy < copies; ++copy) {
      std::string record(own_bytes.substr(0, kRecordSize));
      char digits[5];
      std::snprintf(digits, sizeof digits, "%04zu", copy % 10000);
      record.replace(26, 4, digits);
      file += record;
    }
  }
  return file.append(own_bytes);
}

// One row of the directory list, its fields as the list holds them.
struct Row {
  std::string path;
  std::string description;
  std::string conference_name;
};

// The rows the stage must write, worked out from the conference list's columns (path 10 to 48
// without trailing blanks, name from 50) and the whole records of the file the path names, by
// its upper-cased name. The conference list itself is such a file too: a path may name
// "dirlist.$$$".

std::vector<Row> ExpectedRows(const std::map<std::string, std::string>& files,
                              std::string_view conference_list) {
  std::unordered_set<std::string> known;
  std::vector<Row> rows;
  for (const std::string& line : listora::fuzz::TextLinesOf(conference_list)) {
    std::string_view path = line.size() > 9 ? std::string_view(line).substr(9, 39) : "";
    while (!path.empty() && path.back() == ' ') path.remove_suffix(1);
    const std::string_view name = line.size() > 49 ? std::string_view(line).substr(49) : "";
    const auto found = files.find(Upper(path));
    if (found == files.end()) continue;
    const std::string_view file = found->second;
    for (size_t at = 0; at + kRecordSize <= file.size(); at += kRecordSize) {
      const std::string record_path = Upper(Trimmed(file.substr(at, 30)));
      // Known as the list carries it: blanked, the blanks at its end lost in the padding.
      std::string carried = Blanked(record_path);
      while (!carried.empty() && carried.back() == ' ') carried.pop_back();
      if (record_path.empty() || known.contains(carried)) continue;
      if (rows.size() == kTableRows) break;
      known.insert(carried);
      rows.push_back(
          {Blanked(record_path), Blanked(Upper(Trimmed(file.substr(at + 59, 35)))), Blanked(name)});
    }
  }
  return rows;
}

// The rows as lines, each field padded to its columns, and the closing line.
std::string ListOf(const std::vector<Row>& rows) {
  std::string list;
  for (const Row& row : rows) {
    std::string line = row.path;
    line.resize(39, ' ');
    line += row.description;
    line.resize(79, ' ');
    list += line + row.conference_name + "\r\n";
  }
  return list + std::string(79, ' ') + "\r\n";
}

// Whether `width` columns from `first` (from 0) of a line read back hold the field, padded
// with blanks; every field is shorter than its columns.
bool HoldsField(std::string_view line, size_t first, size_t width, std::string field) {
  field.resize(width, ' ');
  return line.size() >= first + width && line.substr(first, width) == field;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  listora::fuzz::FuzzInput input(data, size);
  const uint8_t stamp = input.Byte();
  const size_t copies = stamp >= 240 ? (stamp - 239u) * 200u : 0;
  const std::string_view conference_list = input.Field();
  std::map<std::string, std::string> files;
  files["DIRLIST.$$$"] = conference_list;
  files["C:\\L0"] = StampedFile(input.Field(), copies);
  files["C:\\L1"] = input.Field();
  files["C:\\L2"] = input.Field();
  files["C:\\L3"] = input.Rest();

  listora::test_files::MemoryFileSystem fs;
  for (const auto& [name, bytes] : files) fs.Add(name, bytes);
  listora::MemorySink screen;
  listora::Console console(screen, false);
  listora::Diagnostics diagnostics(fs);
  listora::ConsoleStatus status(console, diagnostics);
  listora::BuildDirectoryList(fs, status, 5);
  const std::string written = fs.Bytes("dirlist.$$$");
  const std::vector<Row> rows = ExpectedRows(files, conference_list);
  Require(written == ListOf(rows),
          "the directory list holds each distinct directory once, in order of first appearance");
  const std::vector<std::string> lines = listora::fuzz::TextLinesOf(written);
  Require(lines.size() == rows.size() + 1, "every row reads back as one line");
  for (size_t k = 0; k < rows.size(); ++k) {
    Require(HoldsField(lines[k], 0, 39, rows[k].path) &&
                HoldsField(lines[k], 39, 40, rows[k].description) &&
                lines[k].substr(79) == rows[k].conference_name,
            "a row read back has its path, description and conference name in their columns");
  }
  Require(lines.back() == std::string(79, ' '), "the closing line reads back last");
  return 0;
}
