#ifndef LISTORA_PCBOARD_DIRECTORY_LIST_H_
#define LISTORA_PCBOARD_DIRECTORY_LIST_H_

#include <cstddef>
#include <string_view>

#include "base/failure.h"
#include "base/run_status.h"
#include "host/file_streams.h"
#include "host/file_system.h"
#include "pcboard/directory_table.h"
#include "text/numbers.h"
#include "text/text_lines.h"

namespace listora {

// Adds the directories of one conference's directory-list file (96-byte records; an
// incomplete last record is never read) to the table. A new directory that does not fit in
// the table is a subscript out of range (error 9).
void AddDirectoryListFile(ByteFileReader& file, std::string_view conference_name,
                          DirectoryTable& table);

// The directory-list file named by a line of the conference list: columns 10 to 48, trailing
// blanks removed.
std::string_view DirListPathOfLine(std::string_view conference_line);

// Adds the directories of the conference of one conference-list line, under the conference
// name from column 50. A failure (the file cannot be opened or read, the table is full) is
// the caller's to pass over.
void AddConferenceDirectories(FileSystem& fs, std::string_view conference_line,
                              DirectoryTable& table);

// What the directory-list stage makes of each conference of the conference list: the run
// passes over the rest of a conference whose file fails, the set-up check reports every one.
class ConferenceSteps {
 public:
  virtual ~ConferenceSteps() = default;
  // The conference's file was read to its end, or up to `failure` when it is not null;
  // `new_directories` of its directories were not in the table before.
  virtual void Collected(std::string_view conference_line, size_t new_directories,
                         const Failure* failure) = 0;
};

// The directory-list stage's walk over the conference list: each conference's screen, then
// its directories into the table. From the first screen on, a line of the list that fails to
// read is passed over, unless the line before failed too.
void CollectDirectories(FileSystem& fs, TextLineReader& conferences, RunStatus& status,
                        Number num_of_conferences, DirectoryTable& table, ConferenceSteps& steps);

// The directory-list stage: reads the conference list in "dirlist.$$$", shows each
// conference's screen, collects every distinct directory once, and rewrites "dirlist.$$$" as
// the directory list. A conference whose file fails is passed over from the failure on, with a
// warning. Returns how many conferences were passed over so.
int64_t BuildDirectoryList(FileSystem& fs, RunStatus& status, Number num_of_conferences);

}  // namespace listora

#endif  // LISTORA_PCBOARD_DIRECTORY_LIST_H_
