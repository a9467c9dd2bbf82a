#ifndef LISTORA_PCBOARD_CONFERENCE_LIST_H_
#define LISTORA_PCBOARD_CONFERENCE_LIST_H_

#include <cstdint>
#include <memory>
#include <string_view>

#include "base/run_status.h"
#include "config/selection_list.h"
#include "host/file_streams.h"
#include "host/file_system.h"
#include "pcboard/conference_records.h"
#include "text/text_lines.h"

namespace listora {

// The conference stage: lists the main board (when MainBoard is on) and each selected
// conference that has a directory-list path into "dirlist.$$$". The conference files and the
// list stay open until the object goes, which is when the run closes every file.
class ConferenceList {
 public:
  // Opens CNAMES.@@@ and CNAMES.ADD (never creating them), creates "dirlist.$$$", works out
  // NumOfConferences and writes the main board's line.
  ConferenceList(FileSystem& fs, std::string_view cnames, bool main_board)
      : ConferenceList(fs, cnames, main_board, nullptr) {}
  // The same, with the lines written to `lines` in place of "dirlist.$$$": the set-up check
  // reads the board as a run would, but creates no file.
  ConferenceList(FileSystem& fs, std::string_view cnames, bool main_board, TextLineWriter& lines)
      : ConferenceList(fs, cnames, main_board, &lines) {}

  Number NumOfConferences() const { return records_.NumOfConferences(); }

  // Shows the number on the progress screen and lists the conference when its path holds ":".
  void ListConference(int64_t conference, RunStatus& status);

  // Lists every conference the selection yields, in its order; with `select_all` the
  // selection is first set to the single range 1 to NumOfConferences. Returns how many
  // conferences it yielded.
  int64_t ListSelection(RangeTable& ranges, bool select_all, RunStatus& status);

  // The lines written to the conference list: the main board's and those of the selected
  // conferences that have a directory-list path.
  int64_t ConferencesListed() const { return listed_; }

  // Ends the conference list; the conference files close with the object.
  void Close();

 private:
  ConferenceList(FileSystem& fs, std::string_view cnames, bool main_board,
                 TextLineWriter* in_memory);

  ByteFileReader names_;
  ByteFileReader additions_;
  std::unique_ptr<TextFileWriter> file_;  // "dirlist.$$$", unless the lines stay in memory
  TextLineWriter& list_;
  ConferenceRecords records_;
  int64_t listed_ = 0;
};

}  // namespace listora

#endif  // LISTORA_PCBOARD_CONFERENCE_LIST_H_
