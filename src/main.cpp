#include <cstdio>
#include <cstring>

#include "host/dos_file_system.h"
#include "host/posix_host_files.h"
#include "host/stop_signals.h"
#include "host/terminal.h"
#include "run/console.h"
#include "run/diagnostics.h"
#include "run/driver.h"

namespace {

int AnswerArguments(int argc, char** argv, listora::StandardOutput& output) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    output.WriteBytes(
        "Usage: listora [--help | --version]\n"
        "Converts the PCBoard file directories named by listora.cfg in the current folder\n"
        "into HTML pages. Run it with no arguments; see listora(1) for the configuration,\n"
        "the drive map listora.drv and the files it reads and writes.\n");
    return listora::kFinished;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    output.WriteBytes("listora " LISTORA_VERSION "\n");
    return listora::kFinished;
  }
  std::fprintf(stderr, "usage: listora [--help | --version]\n");
  return listora::kUsage;
}

int Convert(listora::StandardOutput& output) {
  listora::Console console(output, listora::StandardOutput::IsTerminal());
  listora::PosixHostFiles host;
  listora::DosFileSystem fs(host);
  listora::Diagnostics diagnostics(fs);
  const int status = listora::RunListora(fs, console, diagnostics);
  console.Finish();
  // Below the last screen on a terminal, after the plain screen off one.
  std::fputs(diagnostics.text().c_str(), stderr);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  listora::HoldClosedStandardDescriptors();
  listora::HandleStopSignals(listora::StandardOutput::IsTerminal());
  listora::StandardOutput output;
  int status = argc > 1 ? AnswerArguments(argc, argv, output) : Convert(output);
  // As the core utilities do: output that was lost is no success.
  if (output.ReportFailedWrite() && status == listora::kFinished) status = listora::kStopped;
  return status;
}
