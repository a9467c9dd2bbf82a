#ifndef LISTORA_BASE_RUN_STATUS_H_
#define LISTORA_BASE_RUN_STATUS_H_

#include <string_view>

#include "base/failure.h"
#include "base/number.h"

namespace listora {

// What the stages tell the operator while they run: the progress screens, and the warnings
// that go to standard error once the run is over. Every stage tells it, from config/ up to
// run/, while only the driver and the set-up check know how it is drawn and collected.
class RunStatus {
 public:
  virtual ~RunStatus() = default;

  // The running conference number of the conference stage, written over the one before.
  virtual void ShowConferenceNumber(Number conference) = 0;
  // One line of the conference list being read, with the highest conference number.
  virtual void ShowConferenceScreen(std::string_view conference_line,
                                    Number num_of_conferences) = 0;
  // The page screen, in two halves: the directory text once it is open, then the page file
  // name once it is made; the screen is drawn with the second.
  virtual void ShowPageScreen(std::string_view directory_path) = 0;
  virtual void ShowPageFileName(std::string_view page_file_name) = 0;

  // A failure that a policy passed over, the run going on without `passed_over`.
  virtual void PassedOver(const Failure& failure, std::string_view passed_over) = 0;
  // A set-up mistake in the DOS file `file` that changes nothing in the run, worded as its
  // fix.
  virtual void Warn(std::string_view file, std::string_view warning) = 0;
};

}  // namespace listora

#endif  // LISTORA_BASE_RUN_STATUS_H_
