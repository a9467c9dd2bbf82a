/*
 * Forwards each call unchanged, the progress calls to the screen functions along with the console
 * to draw on, the notices to the diagnostics.
 */
#include "run/console_status.h"

#include "run/screens.h"

namespace listora {

void ConsoleStatus::ShowConferenceNumber(Number conference) {
  // The namespace has to be spelled out: inside the class the plain name finds this method first,
  // which hides the free function and does not take a console.
  listora::ShowConferenceNumber(console_, conference);
}

void ConsoleStatus::ShowConferenceScreen(std::string_view conference_line,
                                         Number num_of_conferences) {
  listora::ShowConferenceScreen(console_, conference_line, num_of_conferences);
}

void ConsoleStatus::ShowPageScreen(std::string_view directory_path) {
  listora::ShowPageScreen(console_, directory_path);
}

void ConsoleStatus::ShowPageFileName(std::string_view page_file_name) {
  listora::ShowPageFileName(console_, page_file_name);
}

void ConsoleStatus::PassedOver(const Failure& failure, std::string_view passed_over) {
  diagnostics_.PassedOver(failure, passed_over);
}

void ConsoleStatus::Warn(std::string_view file, std::string_view warning) {
  diagnostics_.Warn(file, warning);
}

}  // namespace listora
