#ifndef LISTORA_PCBOARD_DIRECTORY_LIST_H_
#define LISTORA_PCBOARD_DIRECTORY_LIST_H_

#include <string_view>

#include "config/run_status.h"
#include "host/file_system.h"
#include "pcboard/directory_table.h"
#include "text/numbers.h"

namespace listora {

// Adds the directories of one conference's directory-list file (96-byte records; an
// incomplete last record is never read) to the table.
void AddDirectoryListFile(ReadableFile& file, std::string_view conference_name,
                          DirectoryTable& table);

// The directory-list file named by a line of the conference list: columns 10 to 48, trailing
// blanks removed.
std::string_view DirListPathOfLine(std::string_view conference_line);

// Adds the directories of the conference of one conference-list line, under the conference
// name from column 50. A failure (the file cannot be opened or read, the table is full) is
// the caller's to pass over.
void AddConferenceDirectories(FileSystem& fs, std::string_view conference_line,
                              DirectoryTable& table);

// The directory-list stage: reads the conference list in "dirlist.$$$", shows each
// conference's screen, collects every distinct directory once, and rewrites "dirlist.$$$" as
// the directory list. A conference whose file fails is passed over from the failure on, with a
// warning.
void BuildDirectoryList(FileSystem& fs, RunStatus& status, Number num_of_conferences);

}  // namespace listora

#endif  // LISTORA_PCBOARD_DIRECTORY_LIST_H_
