#ifndef LISTORA_CONFIG_RECORDED_STATUS_FOR_TEST_H_
#define LISTORA_CONFIG_RECORDED_STATUS_FOR_TEST_H_

// A run status that keeps every call as a line of text, for unit tests of the stages. Not part
// of the program.

#include <string>
#include <string_view>
#include <vector>

#include "base/run_status.h"
#include "text/numbers.h"

namespace listora::test_status {

class RecordedStatus : public RunStatus {
 public:
  void ShowConferenceNumber(Number conference) override {
    screens.push_back("conference number" + NumberText(conference));
  }
  void ShowConferenceScreen(std::string_view conference_line, Number num_of_conferences) override {
    screens.push_back("conference screen " + std::string(conference_line) + " of" +
                      NumberText(num_of_conferences));
  }
  void ShowPageScreen(std::string_view directory_path) override {
    screens.push_back("page screen " + std::string(directory_path));
  }
  void ShowPageFileName(std::string_view page_file_name) override {
    screens.push_back("page file name " + std::string(page_file_name));
  }

  // "passed over WHAT: error N at FILE", FILE being the failure's DOS path.
  void PassedOver(const Failure& failure, std::string_view passed_over) override {
    diagnostics.push_back("passed over " + std::string(passed_over) + ": error " +
                          std::to_string(failure.error_number()) + " at " + failure.dos_path());
  }
  void Warn(std::string_view file, std::string_view warning) override {
    diagnostics.push_back("warning " + std::string(file) + ": " + std::string(warning));
  }

  std::vector<std::string> screens;
  std::vector<std::string> diagnostics;
};

}  // namespace listora::test_status

#endif  // LISTORA_CONFIG_RECORDED_STATUS_FOR_TEST_H_
