#include "host/terminal.h"

#include <unistd.h>

#include <cerrno>

namespace listora {

bool StandardOutput::IsTerminal() { return isatty(STDOUT_FILENO) == 1; }

void StandardOutput::WriteBytes(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;  // the screen is assumed to take everything; a closed output loses it
    bytes.remove_prefix(static_cast<size_t>(count));
  }
}

}  // namespace listora
