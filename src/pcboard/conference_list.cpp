/*
 * Writes one line for the main board, if asked, and one for each selected conference whose
 * directory-list path holds a colon. ConferenceRecords supplies the fields, and the lines go
 * through list_, which is either the work file's writer or one the caller passed in.
 */
#include "pcboard/conference_list.h"

#include <optional>
#include <string>

#include "config/work_files.h"

namespace listora {

// The list is created after both conference files have opened and before the record size
// is read, so that a missing CNAMES.ADD leaves no "dirlist.$$$" and a record size of 0 does.
ConferenceList::ConferenceList(FileSystem& fs, std::string_view cnames, bool main_board,
                               TextLineWriter* in_memory)
    : names_(fs, std::string(cnames) + ".@@@", ReadRole::kConferenceNames),
      additions_(fs, std::string(cnames) + ".add", ReadRole::kConferenceAdditions),
      file_(in_memory != nullptr
                ? nullptr
                : std::make_unique<TextFileWriter>(fs, kDirectoryListFile, WriteMode::kCreate,
                                                   WriteRole::kConferenceList)),
      list_(file_ ? file_->lines() : *in_memory),
      records_(names_, additions_) {
  if (main_board) {
    const std::string name = records_.FullConferenceName(0);
    list_.WriteLine(ConferenceLine(0, records_.DirListPath(0), name));
    ++listed_;
  }
}

void ConferenceList::ListConference(int64_t conference, RunStatus& status) {
  status.ShowConferenceNumber(static_cast<Number>(conference));
  const std::string name = records_.FullConferenceName(conference);
  const std::string path = records_.DirListPath(conference);
  // The main board's line skips this test, so it is listed even with an empty path.
  if (path.find(':') != std::string::npos) {
    list_.WriteLine(ConferenceLine(conference, path, name));
    ++listed_;
  }
}

// The result counts conferences walked, not lines written: if 1, 2 and 3 are selected and 2 has
// the path "NOCOLON", it returns 3 while listed_ grows by 2. Selecting all overwrites the caller's
// ranges.
int64_t ConferenceList::ListSelection(RangeTable& ranges, bool select_all, RunStatus& status) {
  if (select_all) SetAllRange(ranges, NumOfConferences());
  SelectionWalk walk(ranges, NumOfConferences());
  int64_t listed = 0;
  while (const std::optional<int64_t> conference = walk.Next()) {
    ListConference(*conference, status);
    ++listed;
  }
  return listed;
}

void ConferenceList::Close() {
  // A writer passed in belongs to the caller, so it is flushed but not closed.
  if (file_) {
    file_->Close();
  } else {
    list_.Flush();
  }
}

}  // namespace listora
