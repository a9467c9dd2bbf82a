#ifndef LISTORA_PCBOARD_CONFERENCE_LIST_H_
#define LISTORA_PCBOARD_CONFERENCE_LIST_H_

#include <cstdint>
#include <memory>
#include <string_view>

#include "config/run_status.h"
#include "host/file_streams.h"
#include "host/file_system.h"
#include "pcboard/conference_records.h"

namespace listora {

// The conference stage: lists the main board (when MainBoard is on) and each selected
// conference that has a directory-list path into "dirlist.$$$". The conference files and the
// list stay open until the object goes, which is when the run closes every file.
class ConferenceList {
 public:
  // Opens CNAMES.@@@ and CNAMES.ADD (never creating them), creates "dirlist.$$$", works out
  // NumOfConferences and writes the main board's line.
  ConferenceList(FileSystem& fs, std::string_view cnames, bool main_board);

  Number NumOfConferences() const { return records_.NumOfConferences(); }

  // Shows the number on the progress screen and lists the conference when its path holds ":".
  void ListConference(int64_t conference, RunStatus& status);

  // Ends the conference list; the conference files close with the object.
  void Close() { list_.Close(); }

 private:
  std::unique_ptr<ReadableFile> names_;
  std::unique_ptr<ReadableFile> additions_;
  TextFileWriter list_;
  ConferenceRecords records_;
};

}  // namespace listora

#endif  // LISTORA_PCBOARD_CONFERENCE_LIST_H_
