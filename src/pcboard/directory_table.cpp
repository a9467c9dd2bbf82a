/*
 * Keeps directories distinct and turns them into work-file lines and back. Rows hold entries as
 * they came while the set holds their comparison form; Add changes both together, so a path in the
 * set has its row.
 */
#include "pcboard/directory_table.h"

#include "text/text_rules.h"
#include "text/work_file_field.h"

namespace listora {
namespace {

std::string TrimmedUpper(std::string_view text) { return UpperCase(TrimBlanks(text)); }

}  // namespace

bool DirectoryTable::Add(DirectoryEntry entry) {
  if (entry.Path.empty()) return true;
  std::string path = WorkFileFieldText(entry.Path);
  if (paths_.contains(path)) return true;
  // Tested after the look-up, so a known path passes in a full table, and before the insert, so a
  // refused path is not remembered as known.
  if (rows_.size() >= kRows) return false;
  paths_.insert(std::move(path));
  rows_.push_back(std::move(entry));
  return true;
}

DirectoryEntry EntryFromRecord(std::string_view record, std::string_view conference_name) {
  // substr throws on a record shorter than 59 bytes, so callers pass whole records.
  return DirectoryEntry{TrimmedUpper(record.substr(0, 30)), TrimmedUpper(record.substr(59, 35)),
                        std::string(conference_name)};
}

void WriteDirectoryList(const DirectoryTable& table, TextLineWriter& out) {
  std::string line;
  for (const DirectoryEntry& row : table.rows()) {
    line.clear();
    AppendWorkFileField(line, row.Path);
    PadToColumn(line, 40);
    AppendWorkFileField(line, row.Description);
    PadToColumn(line, 80);
    AppendWorkFileField(line, row.ConferenceName);
    out.WriteLine(line);
  }
  out.WriteLine(std::string(79, ' '));
}

DirectoryEntry ParseDirectoryListLine(std::string_view line) {
  return DirectoryEntry{TrimmedUpper(Columns(line, 1, 39)), TrimmedUpper(Columns(line, 40, 78)),
                        TrimmedUpper(ColumnsFrom(line, 80))};
}

}  // namespace listora
