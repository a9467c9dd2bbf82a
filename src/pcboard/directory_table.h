#ifndef LISTORA_PCBOARD_DIRECTORY_TABLE_H_
#define LISTORA_PCBOARD_DIRECTORY_TABLE_H_

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "text/text_lines.h"

namespace listora {

// One file directory: its directory text, its description and the conference it came from.
struct DirectoryEntry {
  std::string Path;
  std::string Description;
  std::string ConferenceName;
};

// The distinct directories of the selected conferences in order of first appearance, at most
// 2500. Paths are compared byte for byte in the form the directory list carries them on
// (WorkFileFieldText): a path padded with NULs, or ended by a Ctrl-Z, is the same directory as
// the path padded with blanks, whose text the conversion stage opens alike. A hash set keeps
// the test to one look-up.
class DirectoryTable {
 public:
  static constexpr size_t kRows = 2500;

  // Adds the entry unless its Path is empty or known in that form (a Path of NULs alone is
  // not empty, and is known as ""); the row keeps the entry as it came. False for a new Path
  // with every row in use, which does not fit.
  bool Add(DirectoryEntry entry);

  size_t EntryCount() const { return rows_.size(); }
  const std::vector<DirectoryEntry>& rows() const { return rows_; }

 private:
  std::vector<DirectoryEntry> rows_;
  std::unordered_set<std::string> paths_;
};

// The entry of one 96-byte directory-list record: the path at 0 (30 bytes) and the
// description at 59 (35 bytes), blanks removed at both ends and upper-cased.
DirectoryEntry EntryFromRecord(std::string_view record, std::string_view conference_name);

// The directory list: one line per row (Path, Description from column 40, ConferenceName from
// column 80, each as a work-file field) and a closing line of 79 blanks.
void WriteDirectoryList(const DirectoryTable& table, TextLineWriter& out);

// The entry of a directory-list line as the conversion stage reads it: columns 1 to 39, 40
// to 78 and 80 on, each with blanks removed at both ends and upper-cased.
DirectoryEntry ParseDirectoryListLine(std::string_view line);

}  // namespace listora

#endif  // LISTORA_PCBOARD_DIRECTORY_TABLE_H_
