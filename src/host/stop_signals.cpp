#include "host/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace listora {
namespace {

// Everything the handler touches is prepared beforehand: it may only call functions that are
// safe in a signal handler (unlinkat, write, _exit). A page's temporary file, the search data's
// (written while the pages are) and a hard-linked file's copy can be open at once, hence three
// places. Each is a path from the folder of its handle: the current folder's for a file, the
// tree folder's for a link.
constexpr int kPlaces = 3;
char removed_on_stop[kPlaces][4096];
int folder_of_place[kPlaces] = {};
volatile sig_atomic_t place_in_use[kPlaces] = {};
volatile sig_atomic_t resets_terminal = 0;

// A stop can cut a drawing short, with auto-wrap off or insert mode on: the terminal gets its
// own colours and both modes back.
constexpr std::string_view kTerminalReset = "\x1b[0m\x1b[?7h\x1b[4l";

struct StopSignal {
  int number;
  std::string_view line;
};
constexpr StopSignal kStopSignals[] = {
    {SIGINT, "listora: stopped by SIGINT\n"},
    {SIGTERM, "listora: stopped by SIGTERM\n"},
    {SIGHUP, "listora: stopped by SIGHUP\n"},
};

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(fd, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(count));
  }
}

void StopAtOnce(int signal_number) {
  for (int place = 0; place < kPlaces; ++place) {
    if (place_in_use[place]) unlinkat(folder_of_place[place], removed_on_stop[place], 0);
  }
  if (resets_terminal) WriteAll(STDOUT_FILENO, kTerminalReset);
  for (const StopSignal& stop : kStopSignals) {
    if (stop.number == signal_number) WriteAll(STDERR_FILENO, stop.line);
  }
  _exit(128 + signal_number);
}

}  // namespace

void HandleStopSignals(bool terminal_output) {
  resets_terminal = terminal_output ? 1 : 0;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);

  // While one stop is handled the others wait: the program ends with the first.
  struct sigaction handler {};
  handler.sa_handler = StopAtOnce;
  sigemptyset(&handler.sa_mask);
  for (const StopSignal& stop : kStopSignals) sigaddset(&handler.sa_mask, stop.number);
  for (const StopSignal& stop : kStopSignals) {
    // A signal ignored from the start stays ignored, as shells and the core utilities leave
    // it: nohup ignores SIGHUP so that the run outlives its terminal, and a script's
    // background job is started with SIGINT ignored.
    struct sigaction inherited {};
    if (sigaction(stop.number, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) {
      continue;
    }
    sigaction(stop.number, &handler, nullptr);
  }
}

void RemoveOnStopIn(int folder_handle, const std::string& name) {
  if (name.size() >= sizeof(removed_on_stop[0])) return;
  int free_place = -1;
  for (int place = 0; place < kPlaces; ++place) {
    if (!place_in_use[place]) {
      if (free_place < 0) free_place = place;
    } else if (folder_of_place[place] == folder_handle && name == removed_on_stop[place]) {
      return;
    }
  }
  if (free_place < 0) return;
  std::memcpy(removed_on_stop[free_place], name.c_str(), name.size() + 1);
  folder_of_place[free_place] = folder_handle;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  place_in_use[free_place] = 1;
}

void KeepOnStopIn(int folder_handle, const std::string& name) {
  for (int place = 0; place < kPlaces; ++place) {
    if (place_in_use[place] && folder_of_place[place] == folder_handle &&
        name == removed_on_stop[place]) {
      place_in_use[place] = 0;
    }
  }
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

void RemoveOnStop(const std::string& host_path) { RemoveOnStopIn(AT_FDCWD, host_path); }

void KeepOnStop(const std::string& host_path) { KeepOnStopIn(AT_FDCWD, host_path); }

}  // namespace listora
