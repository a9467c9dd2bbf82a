/*
 * Writes screen bytes straight to descriptor 1 and keeps the first errno in error_, which is never
 * cleared, so after one failure WriteBytes writes nothing more.
 */
#include "host/terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace listora {

bool StandardOutput::IsTerminal() { return isatty(STDOUT_FILENO) == 1; }

void StandardOutput::WriteBytes(std::string_view bytes) {
  while (error_ == 0 && !bytes.empty()) {
    const ssize_t count = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      // A count of 0 sets no errno, so ENOSPC is stored: error_ must be nonzero to stop later
      // writes.
      error_ = count < 0 ? errno : ENOSPC;
      return;
    }
    // After a short write the next round sends the rest.
    bytes.remove_prefix(static_cast<size_t>(count));
  }
}

bool StandardOutput::ReportFailedWrite() const {
  if (error_ == 0) return false;
  std::fprintf(stderr, "listora: write error on standard output: %s\n", std::strerror(error_));
  return true;
}

void StandardError::WriteBytes(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  std::fflush(stderr);
}

void HoldClosedStandardDescriptors() {
  // The order must ascend, so that lower numbers are already filled when a higher one is opened.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    // open() takes the lowest free number, which is this one.
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", O_RDONLY);
  }
}

}  // namespace listora
