#ifndef LISTORA_HOST_STOP_SIGNALS_H_
#define LISTORA_HOST_STOP_SIGNALS_H_

#include <string>

namespace listora {

// Makes SIGINT, SIGTERM and SIGHUP end the program at once: the file named by RemoveOnStop()
// is removed, a terminal gets its colours and modes reset, one line naming the signal goes to
// standard error, and the exit status is 128 + the signal number. SIGPIPE is ignored, so that
// output to a reader that has gone is a failed write like any other.
void HandleStopSignals(bool terminal_output);

// The one file a stop removes from now on: a page being written under its temporary name.
// A path too long to keep cannot be opened either, so it is not kept.
void RemoveOnStop(const std::string& host_path);
// From now on a stop removes nothing.
void RemoveNothingOnStop();

}  // namespace listora

#endif  // LISTORA_HOST_STOP_SIGNALS_H_
