/*
 * Answers the command line with a conversion, a set-up check, the help or version text, or a usage
 * error. Whatever the answer, its status becomes the exit code, except that a finished status
 * turns into a stopped one when standard output lost data. Screens and reports go through the one
 * StandardOutput made in main; diagnostics and usage errors go to stderr.
 */
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "host/dos_file_system.h"
#include "host/posix_host_files.h"
#include "host/stop_signals.h"
#include "host/terminal.h"
#include "run/command_line.h"
#include "run/console.h"
#include "run/diagnostics.h"
#include "run/driver.h"
#include "run/setup_check.h"

namespace {

// Convert asks this about the final screen and Check about its whole report, so the quiet flag can
// hold back either of them but not the diagnostics, which both write without asking.
bool PrintsTheEnd(bool quiet, int status) {
  return listora::PrintsTheEnd(quiet, listora::StandardOutput::IsTerminal(),
                               status == listora::kFinished);
}

int Convert(listora::StandardOutput& output, bool quiet, const listora::RunOptions& options) {
  listora::Console console(output, listora::StandardOutput::IsTerminal());
  listora::PosixHostFiles host;
  listora::DosFileSystem fs(host);
  listora::StandardError standard_error;
  listora::Diagnostics diagnostics(fs, &standard_error);
  const int status = listora::RunListora(fs, console, diagnostics, options);
  if (PrintsTheEnd(quiet, status)) console.Finish();
  // Below the last screen on a terminal, after the plain screen off one; never held back by
  // --quiet, as each line asks for a fix.
  std::fputs(diagnostics.text().c_str(), stderr);
  return status;
}

int Check(listora::StandardOutput& output, bool quiet, bool link_tree) {
  listora::PosixHostFiles host;
  listora::DosFileSystem fs(host);
  // The report is held in memory because the warnings are complete only when the check returns,
  // and they have to go out ahead of it.
  listora::MemorySink report;
  listora::Diagnostics diagnostics(fs);
  const int status = listora::CheckSetUp(fs, report, diagnostics, link_tree);
  // The warnings come before the report, so that its verdict is the last line.
  std::fputs(diagnostics.text().c_str(), stderr);
  std::fflush(stderr);
  if (PrintsTheEnd(quiet, status)) output.WriteBytes(report.bytes());
  return status;
}

int Answer(const listora::CommandLine& line, listora::StandardOutput& output) {
  using Action = listora::CommandLine::Action;
  switch (line.action) {
    case Action::kConvert:
      return Convert(output, line.quiet,
                     {.find_page = line.find, .feed = line.feed, .link_tree = line.link_tree});
    case Action::kCheck:
      return Check(output, line.quiet, line.link_tree);
    case Action::kHelp:
      output.WriteBytes(listora::kHelpText);
      return listora::kFinished;
    case Action::kVersion:
      output.WriteBytes("listora " LISTORA_VERSION "\n");
      return listora::kFinished;
    case Action::kUsageError:
      break;
  }
  const std::string message = "listora: " + line.not_understood + "\n";
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fwrite(listora::kUsageLine.data(), 1, listora::kUsageLine.size(), stderr);
  return listora::kUsage;
}

}  // namespace

int main(int argc, char** argv) {
  // Has to come before anything opens a file: POSIX hands out the lowest free descriptor, so with
  // standard output closed a work file could become descriptor 1 and receive the screen output.
  listora::HoldClosedStandardDescriptors();
  listora::HandleStopSignals(listora::StandardOutput::IsTerminal());
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  listora::StandardOutput output;
  int status = Answer(listora::ParseCommandLine(arguments), output);
  // As the core utilities do: output that was lost is no success.
  if (output.ReportFailedWrite() && status == listora::kFinished) status = listora::kStopped;
  return status;
}
