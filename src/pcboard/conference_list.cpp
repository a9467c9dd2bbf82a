#include "pcboard/conference_list.h"

#include <string>

#include "config/work_files.h"

namespace listora {

ConferenceList::ConferenceList(FileSystem& fs, std::string_view cnames, bool main_board)
    : names_(fs.OpenForReading(std::string(cnames) + ".@@@", FailurePoint::kOpenConferenceNames)),
      additions_(
          fs.OpenForReading(std::string(cnames) + ".add", FailurePoint::kOpenConferenceAdditions)),
      list_(fs, kDirectoryListFile, WriteMode::kCreate, FailurePoint::kCreateConferenceList,
            FailurePoint::kWriteConferenceLine, FailurePoint::kCloseConferenceList),
      records_(*names_, *additions_) {
  if (main_board) {
    const std::string name = records_.FullConferenceName(0);
    list_.WriteLine(ConferenceLine(0, records_.DirListPath(0), name));
  }
}

void ConferenceList::ListConference(int64_t conference, RunStatus& status) {
  status.ShowConferenceNumber(static_cast<Number>(conference));
  const std::string name = records_.FullConferenceName(conference);
  const std::string path = records_.DirListPath(conference);
  if (path.find(':') != std::string::npos) {
    list_.WriteLine(ConferenceLine(conference, path, name));
  }
}

}  // namespace listora
