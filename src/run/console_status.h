#ifndef LISTORA_RUN_CONSOLE_STATUS_H_
#define LISTORA_RUN_CONSOLE_STATUS_H_

#include "base/run_status.h"
#include "run/console.h"
#include "run/diagnostics.h"

namespace listora {

// What the stages tell the operator, as the program shows it: the progress screens on the
// console, the warnings kept for standard error.
class ConsoleStatus : public RunStatus {
 public:
  ConsoleStatus(Console& console, Diagnostics& diagnostics)
      : console_(console), diagnostics_(diagnostics) {}

  void ShowConferenceNumber(Number conference) override;
  void ShowConferenceScreen(std::string_view conference_line, Number num_of_conferences) override;
  void ShowPageScreen(std::string_view directory_path) override;
  void ShowPageFileName(std::string_view page_file_name) override;
  void PassedOver(const Failure& failure, std::string_view passed_over) override;
  void Warn(std::string_view file, std::string_view warning) override;

 private:
  Console& console_;
  Diagnostics& diagnostics_;
};

}  // namespace listora

#endif  // LISTORA_RUN_CONSOLE_STATUS_H_
