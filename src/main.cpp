#include <cstdio>
#include <cstring>

#include "host/dos_file_system.h"
#include "host/posix_host_files.h"
#include "host/terminal.h"
#include "run/console.h"
#include "run/driver.h"

int main(int argc, char** argv) {
  if (argc > 1) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
      std::printf(
          "Usage: listora [--help | --version]\n"
          "Converts the PCBoard file directories named by listora.cfg in the current folder\n"
          "into HTML pages. Run it with no arguments; see listora(1) for the configuration,\n"
          "the drive map listora.drv and the files it reads and writes.\n");
      return listora::kFinished;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
      std::printf("listora %s\n", LISTORA_VERSION);
      return listora::kFinished;
    }
    std::fprintf(stderr, "usage: listora [--help | --version]\n");
    return listora::kUsage;
  }
  listora::StandardOutput output;
  listora::Console console(output, listora::StandardOutput::IsTerminal());
  listora::PosixHostFiles host;
  listora::DosFileSystem fs(host);
  const int status = listora::RunListora(fs, console);
  console.Finish();
  return status;
}
